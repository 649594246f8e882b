/*
 * Reads a settings file through Qt's file classes, telling a missing file from a link to nothing.
 */
#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>

SettingsFile SettingsFile::read(const QString& path, qint64 mostBytes, Translate translate)
{
    const QFileInfo info(path);
    // exists() follows a link, so a broken one also needs isSymLink().
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.exists())
        return {State::Unreadable,
                {},
                translate("SettingsFile", "a link to %1, which does not exist")
                    .arg(info.symLinkTarget())};
    if (!info.isFile())
        return {State::Unreadable, {}, translate("SettingsFile", "not a regular file")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {State::Unreadable, {}, file.errorString()};
    // The one byte more shows an excess: with a bound of 100, 101 bytes mean too large.
    QByteArray content = file.read(mostBytes + 1);
    if (content.size() > mostBytes)
        return {State::TooLarge, {}, {}};
    return {State::Read, content, {}};
}
