/*
 * Reads a user name and an optional password from a small text file. read() fetches the bytes
 * under a size limit and hands them, decoded as UTF-8, to parse(), which goes line by line and
 * stops at the first one it cannot use. Either way the caller gets the credentials or one message
 * for the user.
 */
#include "Credentials.h"

#include "CredentialsFile.h"

#include <QCoreApplication>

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
        // The first equals sign divides the line, so a password may hold others: "password = a=b"
        // gives "a=b". Blanks around the value are lost.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
        // The message gives only file and line number, since the line itself may hold a password.
        if (equals < 0 || (key != QLatin1String("username") && key != QLatin1String("password")))
            return tr("%1: la riga non è né \"username = …\" né \"password = …\".").arg(where);
        if (key == QLatin1String("username")) {
            if (value.isEmpty())
                return tr("%1: il nome utente è vuoto.").arg(where);
            credentials.username = value;
            named = true;
        } else {
            // May be empty; if a key is repeated, the last line counts.
            credentials.password = value;
        }
    }
    if (!named)
        return cannotUse(path, tr("manca la riga \"username = …\""));
    return credentials;
}

std::variant<Credentials, QString> Credentials::read(const QString& path)
{
    const auto bytes = readCredentialsFile(path, kMostBytes);
    if (const QString* problem = std::get_if<QString>(&bytes))
        return cannotUse(path, *problem);
    return parse(QString::fromUtf8(std::get<QByteArray>(bytes)), path);
}
