#include "Credentials.h"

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

QString cannotUse(const QString& path, const QString& why)
{
    return tr("Impossibile usare il file delle credenziali %1: %2.").arg(path, why);
}

// A credentials file is small; anything bigger is not one.
constexpr qint64 kMostBytes = 64 * 1024;

} // namespace

std::variant<Credentials, QString> Credentials::parse(const QString& text, const QString& path)
{
    Credentials credentials;
    bool named = false;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
        if (equals < 0 || (key != QLatin1String("username") && key != QLatin1String("password")))
            return tr("%1: la riga non è né \"username = …\" né \"password = …\".").arg(where);
        if (key == QLatin1String("username")) {
            if (value.isEmpty())
                return tr("%1: il nome utente è vuoto.").arg(where);
            credentials.username = value;
            named = true;
        } else {
            credentials.password = value;
        }
    }
    if (!named)
        return cannotUse(path, tr("manca la riga \"username = …\""));
    return credentials;
}

std::variant<Credentials, QString> Credentials::read(const QString& path)
{
    // Looked at through the descriptor it is read from, so that what is
    // checked is what is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return cannotUse(path, tr("il file non esiste"));
        if (error == EACCES)
            return cannotUse(path, tr("permesso negato"));
        return cannotUse(path, QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat status {};
    QByteArray bytes;
    QString problem;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        problem = cannotUse(path, tr("non è un file normale"));
    else if (status.st_mode & (S_IRGRP | S_IROTH))
        problem = cannotUse(path, tr("altri utenti possono leggerlo (permessi %1); va reso "
                                     "leggibile dal solo proprietario: chmod 600 %2")
                                      .arg(status.st_mode & 0777, 4, 8, QLatin1Char('0'))
                                      .arg(path));
    else if (status.st_size > kMostBytes)
        problem = cannotUse(path, tr("è troppo grande per essere un file di credenziali"));
    else {
        bytes.resize(qsizetype(status.st_size));
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        if (got < 0)
            problem = cannotUse(path, QString::fromLocal8Bit(std::strerror(errno)));
        else
            bytes.truncate(got);
    }
    ::close(fd);
    if (!problem.isEmpty())
        return problem;
    return parse(QString::fromUtf8(bytes), path);
}
