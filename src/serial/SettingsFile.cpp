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

QString errorWords(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("permission denied");
    case ELOOP: return QStringLiteral("its links lead round in a loop");
    case ENOTDIR: return QStringLiteral("a part of its path is not a folder");
    case ENAMETOOLONG: return QStringLiteral("its name is longer than the system allows");
    case EIO: return QStringLiteral("the disk could not be read");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Where a link leads, as it says.
QString linkTarget(const QByteArray& name)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

} // namespace

SettingsFile SettingsFile::read(const QString& path, qint64 mostBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0) {
        if (errno == ENOENT)
            return {};
        if (errno == EACCES)
            return unreadable(QStringLiteral("a folder on its path may not be searched"));
        return unreadable(errorWords(errno));
    }
    if (S_ISLNK(entry.st_mode) && ::stat(name.constData(), &entry) != 0) {
        if (errno == ENOENT)
            return unreadable(
                QStringLiteral("a link to %1, which does not exist").arg(linkTarget(name)));
        if (errno == EACCES)
            return unreadable(
                QStringLiteral("a link to %1, on whose path a folder may not be searched")
                    .arg(linkTarget(name)));
        return unreadable(errorWords(errno));
    }
    // Only a regular file: opening a pipe or a device could wait forever.
    if (!S_ISREG(entry.st_mode))
        return unreadable(QStringLiteral("not a regular file"));
    const int file = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return unreadable(errorWords(errno));
    struct stat opened {};
    if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(file);
        return unreadable(QStringLiteral("not a regular file"));
    }
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(file, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0) {
            const int error = errno;
            ::close(file);
            return unreadable(errorWords(error));
        }
        if (length == 0)
            break;
        content.append(buffer, length);
        if (content.size() > mostBytes) {
            ::close(file);
            return {State::TooLarge, {}, {}};
        }
    }
    ::close(file);
    return {State::Read, content, {}};
}
