/*
 * Reads a settings file in steps, each of which can end the reading with its own state. The entry
 * at the path is looked at first, then what a link leads to; the file is then opened, checked once
 * more and read in pieces up to the bound. Only a path where nothing is found counts as missing: a
 * link that leads nowhere is unreadable.
 */
#include "SettingsFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SettingsFile unreadable(const QString& why)
{
    return {SettingsFile::State::Unreadable, {}, why};
}

QString errorWords(int error, Translate translate)
{
    switch (error) {
    case EACCES:
    case EPERM: return translate("SettingsFile", "permission denied");
    case ELOOP: return translate("SettingsFile", "its links lead round in a loop");
    case ENOTDIR: return translate("SettingsFile", "a part of its path is not a folder");
    case ENAMETOOLONG:
        return translate("SettingsFile", "its name is longer than the system allows");
    case EIO: return translate("SettingsFile", "the disk could not be read");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Where a link leads, as it says.
QString linkTarget(const QByteArray& name)
{
    char target[PATH_MAX];
    // readlink() writes no closing null, so the text is cut by the length it returns.
    const ssize_t length = ::readlink(name.constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

} // namespace

SettingsFile SettingsFile::read(const QString& path, qint64 mostBytes, Translate translate)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    // lstat() looks at a link itself, so a link to nothing still counts as an entry here.
    if (::lstat(name.constData(), &entry) != 0) {
        if (errno == ENOENT)
            return {};
        if (errno == EACCES)
            return unreadable(
                translate("SettingsFile", "a folder on its path may not be searched"));
        return unreadable(errorWords(errno, translate));
    }
    // For a link, stat() overwrites the entry with its target's, which the check for a regular
    // file then judges.
    if (S_ISLNK(entry.st_mode) && ::stat(name.constData(), &entry) != 0) {
        if (errno == ENOENT)
            return unreadable(translate("SettingsFile", "a link to %1, which does not exist")
                                  .arg(linkTarget(name)));
        if (errno == EACCES)
            return unreadable(translate("SettingsFile",
                                        "a link to %1, on whose path a folder may not be searched")
                                  .arg(linkTarget(name)));
        return unreadable(errorWords(errno, translate));
    }
    // Only a regular file: opening a pipe or a device could wait forever.
    if (!S_ISREG(entry.st_mode))
        return unreadable(translate("SettingsFile", "not a regular file"));
    const int file = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return unreadable(errorWords(errno, translate));
    // The path may have come to name something else since the look above, so the opened file
    // itself is judged.
    struct stat opened {};
    if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(file);
        return unreadable(translate("SettingsFile", "not a regular file"));
    }
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(file, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0) {
            // Kept first, since close() may change errno.
            const int error = errno;
            ::close(file);
            return unreadable(errorWords(error, translate));
        }
        if (length == 0)
            break;
        content.append(buffer, length);
        // A file of exactly mostBytes passes; a larger one is given up at most one buffer past the
        // bound.
        if (content.size() > mostBytes) {
            ::close(file);
            return {State::TooLarge, {}, {}};
        }
    }
    ::close(file);
    return {State::Read, content, {}};
}
