/*
 * Turns the text of a ports file into device choices for COM 1 and COM 2, plus a warning for each
 * line or file it has to refuse. Reading goes from readAll() through read() to parse(), and each
 * step returns a PortsFile of its own that the caller merges or passes on. Nothing here opens a
 * device or checks that it exists; a name is only measured against the length limits.
 */
#include "PortsFile.h"

#include "DeviceNames.h"
#include "SettingLines.h"
#include "SettingsFile.h"

#include <QRegularExpression>

namespace {

// Any number but 1 lands on COM 2, so callers must have narrowed the port to 1 or 2 first, as
// parse() and readAll() do.
std::optional<PortChoice>& choiceOf(PortConfiguration& ports, int port)
{
    return port == 1 ? ports.com1 : ports.com2;
}

// Why the system would refuse a device of this name before looking for it;
// empty when it would not.
QString tooLong(const QString& device, Translate translate)
{
    // The limits count bytes, not characters, so the name is measured in its encoded form: a
    // letter outside ASCII may take several bytes.
    const QByteArray bytes = deviceNameBytes(device);
    if (bytes.size() > PortsFile::kLongestName)
        return translate("PortsFile", "the device's name is %1 bytes long, longer than the system "
                                      "allows (%2)")
            .arg(bytes.size())
            .arg(PortsFile::kLongestName);
    // The slash that starts an absolute path yields an empty first part, which passes:
    // "/dev/ttyS0" splits into "", "dev" and "ttyS0".
    for (const QByteArray& part : bytes.split('/'))
        if (part.size() > PortsFile::kLongestPart)
            return translate("PortsFile",
                             "a part of the device's name is %1 bytes long, longer than "
                             "the system allows (%2)")
                .arg(part.size())
                .arg(PortsFile::kLongestPart);
    return {};
}

} // namespace

PortsFile PortsFile::parse(const QString& text, const QString& path, Translate translate)
{
    static const QRegularExpression kComName(QStringLiteral("^COM ?([0-9]+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    PortsFile file;
    const auto warn = [&file, &path, translate](int line, const QString& what) {
        file.warnings << translate("PortsFile", "%1:%2: %3; the line is ignored.")
                             .arg(path)
                             .arg(line)
                             .arg(what);
    };
    for (const SettingLine& line : settingLines(text)) {
        const int number = line.number;
        if (!line.hasEquals) {
            warn(number, translate("PortsFile", "expected 'COM1 = DEVICE' or 'COM2 = DEVICE'"));
            continue;
        }
        const QString& name = line.name;
        const QString& device = line.value;
        const QRegularExpressionMatch com = kComName.match(name);
        if (!com.hasMatch()) {
            warn(number,
                 translate("PortsFile", "'%1' is no port: COM1 or COM2 is named here").arg(name));
            continue;
        }
        // The pattern lets through any run of digits. A number too large for int converts to 0 and
        // is refused below like COM0, while "COM01" converts to 1 and is accepted.
        const int port = com.captured(1).toInt();
        if (port != 1 && port != 2) {
            warn(number,
                 translate("PortsFile", "only COM1 and COM2 can be named, not '%1'").arg(name));
            continue;
        }
        if (device.isEmpty()) {
            warn(number, translate("PortsFile", "no device after '='"));
            continue;
        }
        if (const QString why = tooLong(device, translate); !why.isEmpty()) {
            warn(number, why);
            continue;
        }
        choiceOf(file.ports, port) = PortChoice{device, PortChoice::Origin::File, path, number};
    }
    return file;
}

PortsFile PortsFile::read(const QString& path, Translate translate)
{
    const SettingsFile content = SettingsFile::read(path, kMostBytes, translate);
    PortsFile file;
    switch (content.state) {
    case SettingsFile::State::Missing: return file;
    case SettingsFile::State::Read:
        return parse(QString::fromLocal8Bit(content.content), path, translate);
    case SettingsFile::State::Unreadable:
        file.warnings << translate("PortsFile", "%1: cannot be read (%2); the file is ignored.")
                             .arg(path, content.why);
        return file;
    case SettingsFile::State::TooLarge:
        file.warnings << translate("PortsFile",
                                   "%1: larger than %2 KiB, which no ports file is; the "
                                   "file is ignored.")
                             .arg(path)
                             .arg(kMostBytes / 1024);
        return file;
    }
    return file;
}

PortsFile PortsFile::readAll(const QStringList& paths, Translate translate)
{
    PortsFile all;
    for (const QString& path : paths) {
        const PortsFile one = read(path, translate);
        // A port that this file does not name keeps the choice of an earlier file, so a later file
        // may override COM 2 alone.
        for (const int port : {1, 2})
            if (const auto choice = one.ports.choiceFor(port))
                choiceOf(all.ports, port) = choice;
        all.warnings << one.warnings;
    }
    return all;
}
