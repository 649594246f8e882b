/*
 * Opens the file, checks through the open descriptor that it is regular, closed to group and
 * others and small enough, and then reads it. The first check that fails sets a phrase, which is
 * returned instead of the bytes once the descriptor is closed.
 */
#include "CredentialsFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Credentials", text);
}

} // namespace

std::variant<QByteArray, QString> readCredentialsFile(const QString& path, qint64 mostBytes)
{
    // Looked at through the descriptor it is read from, so that what is
    // checked is what is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Copied at once, since a later call may change errno.
        const int error = errno;
        if (error == ENOENT)
            return tr("il file non esiste");
        if (error == EACCES)
            return tr("permesso negato");
        return QString::fromLocal8Bit(std::strerror(error));
    }
    // O_NONBLOCK above lets the open return on a FIFO without a writer; S_ISREG then turns it
    // away.
    struct stat status {};
    QByteArray bytes;
    QString problem;
    // Mode 0640, for example, has the group's read bit set, so it is refused and shown as 0640.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        problem = tr("non è un file normale");
    else if (status.st_mode & (S_IRGRP | S_IROTH))
        problem = tr("altri utenti possono leggerlo (permessi %1); va reso "
                     "leggibile dal solo proprietario: chmod 600 %2")
                      .arg(status.st_mode & 0777, 4, 8, QLatin1Char('0'))
                      .arg(path);
    else if (status.st_size > mostBytes)
        problem = tr("è troppo grande per essere un file di credenziali");
    else {
        bytes.resize(qsizetype(status.st_size));
        // A file that has shrunk since fstat yields fewer bytes, and truncate cuts the buffer to
        // them.
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        if (got < 0)
            problem = QString::fromLocal8Bit(std::strerror(errno));
        else
            bytes.truncate(got);
    }
    ::close(fd);
    if (!problem.isEmpty())
        return problem;
    return bytes;
}
