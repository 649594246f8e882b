/*
 * Cuts the text at its newlines, drops lines with nothing to say and splits the others into name
 * and value.
 */
#include "SettingLines.h"

#include <QStringList>

QList<SettingLine> settingLines(const QString& text)
{
    QList<SettingLine> said;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first '=' divides: "A = B=C" gives "A" and "B=C".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            said.append({int(i) + 1, line, {}, false});
        else
            said.append(
                {int(i) + 1, line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), true});
    }
    return said;
}
