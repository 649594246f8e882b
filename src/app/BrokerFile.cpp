/*
 * Turns the text of broker settings files into one BrokerFile. readAll goes through the paths in
 * order, read fetches each file within a size limit, and parse sorts its lines into the optional
 * fields. Nothing here fails outright: a line or file that cannot be used adds a warning to the
 * result, and the reading goes on. An empty optional means that no value was given, and the caller
 * picks the default.
 */
#include "BrokerFile.h"

#include "SettingLines.h"
#include "SettingsFile.h"

#include <QDir>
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

// Copies only a value that is there, so a later file that leaves a name out does not erase what an
// earlier one said.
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
    // Relative file names are resolved here and not where they are opened: ca = broker-ca.pem in
    // /etc/sorvane/mqtt.conf becomes /etc/sorvane/broker-ca.pem, while an absolute name stays as
    // it is.
    const QDir folder = QFileInfo(path).dir();
    for (const SettingLine& line : settingLines(text)) {
        const int number = line.number;
        const QString name = line.name.toLower();
        const QString& value = line.value;
        if (!line.hasEquals) {
            warn(number, translate("BrokerFile", "expected 'NAME = VALUE'"));
            continue;
        }
        // An empty value never reaches the fields, so a later "url =" cannot clear an earlier url.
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
                     .arg(line.name));
    }
    return file;
}

BrokerFile BrokerFile::read(const QString& path, Translate translate)
{
    // Read as a ports file is: whole, never waiting on a pipe or a device.
    const SettingsFile content = SettingsFile::read(path, kMostBytes, translate);
    BrokerFile file;
    switch (content.state) {
    case SettingsFile::State::Missing: return file;
    case SettingsFile::State::Read:
        return parse(QString::fromUtf8(content.content), path, translate);
    case SettingsFile::State::Unreadable:
        file.warnings << translate("BrokerFile", "%1: cannot be read (%2); the file is ignored.")
                             .arg(path, content.why);
        return file;
    case SettingsFile::State::TooLarge:
        file.warnings << translate("BrokerFile",
                                   "%1: larger than %2 KiB, which no broker's file is; the "
                                   "file is ignored.")
                             .arg(path)
                             .arg(kMostBytes / 1024);
        return file;
    }
    return file;
}

BrokerFile BrokerFile::readAll(const QStringList& paths, Translate translate)
{
    BrokerFile all;
    for (const QString& path : paths) {
        // Each file is parsed on its own first, so its relative names already point into its own
        // folder when the results are merged. With url and topic in the first file and only topic
        // in the second, the url of the first stays and the topic of the second wins.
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
