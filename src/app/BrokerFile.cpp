#include "BrokerFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Every way of saying yes and no that such files use.
std::optional<bool> yesOrNo(const QString& word)
{
    const QString lower = word.toLower();
    for (const char* yes : {"yes", "true", "on", "1"})
        if (lower == QLatin1String(yes))
            return true;
    for (const char* no : {"no", "false", "off", "0"})
        if (lower == QLatin1String(no))
            return false;
    return std::nullopt;
}

template <class T> void take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

} // namespace

BrokerFile BrokerFile::parse(const QString& text, const QString& path, Translate translate)
{
    BrokerFile file;
    const auto warn = [&file, &path, translate](int line, const QString& what) {
        file.warnings << translate("BrokerFile", "%1:%2: %3; the line is ignored.")
                             .arg(path)
                             .arg(line)
                             .arg(what);
    };
    const QDir folder = QFileInfo(path).dir();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString name = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (equals < 0) {
            warn(number, translate("BrokerFile", "expected 'NAME = VALUE'"));
            continue;
        }
        if (value.isEmpty()) {
            warn(number, translate("BrokerFile", "nothing after '='"));
            continue;
        }
        if (name == QLatin1String("url"))
            file.url = value;
        else if (name == QLatin1String("topic"))
            file.topic = value;
        else if (name == QLatin1String("credentials"))
            file.credentials = folder.absoluteFilePath(value);
        else if (name == QLatin1String("ca"))
            file.ca = folder.absoluteFilePath(value);
        else if (name == QLatin1String("discovery")) {
            file.discovery = yesOrNo(value);
            if (!file.discovery)
                warn(number,
                     translate("BrokerFile", "discovery is 'yes' or 'no', not '%1'").arg(value));
        } else
            warn(number,
                 translate("BrokerFile", "'%1' is none of url, topic, credentials, ca, discovery")
                     .arg(line.left(equals).trimmed()));
    }
    return file;
}

BrokerFile BrokerFile::read(const QString& path, Translate translate)
{
    constexpr qint64 kMostBytes = 64 * 1024;
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const auto unread = [&path, translate](const QString& why) {
        BrokerFile file;
        file.warnings << translate("BrokerFile", "%1: cannot be read (%2); the file is ignored.")
                             .arg(path, why);
        return file;
    };
    // Only a regular file: opening a pipe or a device could wait forever.
    if (!info.isFile())
        return unread(translate("BrokerFile", "not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return unread(file.errorString());
    return parse(QString::fromUtf8(file.read(kMostBytes)), path, translate);
}

BrokerFile BrokerFile::readAll(const QStringList& paths, Translate translate)
{
    BrokerFile all;
    for (const QString& path : paths) {
        const BrokerFile one = read(path, translate);
        take(all.url, one.url);
        take(all.topic, one.topic);
        take(all.credentials, one.credentials);
        take(all.ca, one.ca);
        take(all.discovery, one.discovery);
        all.warnings << one.warnings;
    }
    return all;
}
