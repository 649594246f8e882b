/*
 * Makes a default topic prefix from the machine's name, and checks a prefix against the rules for
 * topics that are published to. The first rule broken gives the message.
 */
#include "PanelTopics.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PanelTopics", text);
}

// A topic is at most this many bytes of UTF-8; the longest leaf follows the
// prefix.
constexpr qsizetype kTopicBytes = 65535;
// The slash that topic() adds counts too: 1 + 7 = 8. A longer leaf in PanelTopics must raise this.
constexpr qsizetype kLongestLeaf = 8; // "/device1"

} // namespace

QString PanelTopics::defaultPrefix(const QString& hostName)
{
    // A machine called panel/3 gets sorvane/panel_3, one level below sorvane.
    QString name = hostName;
    // A machine's name holds none of these; a topic's level must not.
    for (const QChar c : {u'/', u'+', u'#'})
        name.replace(c, u'_');
    return name.isEmpty() ? QStringLiteral("sorvane") : QStringLiteral("sorvane/") + name;
}

std::optional<QString> PanelTopics::problemWith(const QString& prefix)
{
    if (prefix.isEmpty())
        return tr("The topic prefix is empty.");
    if (prefix.contains(u'+') || prefix.contains(u'#'))
        return tr("The topic prefix '%1' holds a wildcard (+ or #), which only subscribers use.")
            .arg(prefix);
    // Splitting "/a", "a/" or "a//b" yields an empty part.
    if (prefix.split(u'/').contains(QString()))
        return tr("The topic prefix '%1' has an empty level: a / at its start or end, or two "
                  "together.")
            .arg(prefix);
    if (prefix.startsWith(u'$'))
        return tr("The topic prefix '%1' begins with $, which names the broker's own topics.")
            .arg(prefix);
    for (const QChar c : prefix)
        if (c.isNull() || c.category() == QChar::Other_Control)
            return tr("The topic prefix '%1' holds a control character.").arg(prefix);
    // Counted in UTF-8 bytes, not characters: the prefix may take 65535 - 8 = 65527 of them.
    if (prefix.toUtf8().size() + kLongestLeaf > kTopicBytes)
        return tr("The topic prefix is longer than a topic may be.");
    return std::nullopt;
}
