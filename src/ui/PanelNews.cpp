#include "PanelNews.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PanelNews", text);
}

// What each device lamp shows when it lights, in the order of kDeviceLamps.
QString commandShown(size_t lamp)
{
    switch (lamp) {
    case 0: return tr("Dispositivo 1 spento");
    case 1: return tr("Dispositivo 1 acceso");
    case 2: return tr("Dispositivo 2 spento");
    case 3: return tr("Dispositivo 2 acceso");
    }
    return {};
}

// The reason as a screen reader says it at once: its first sentence, with
// commas for colons, which a screen reader reads out as words. The whole
// reason stays in the port lamp's description.
QString spokenReason(const QString& why)
{
    const qsizetype end = why.indexOf(QStringLiteral(". "));
    QString first = end < 0 ? why : why.left(end);
    if (first.endsWith(u'.'))
        first.chop(1);
    return first.replace(QStringLiteral(": "), QStringLiteral(", "));
}

} // namespace

QString deviceNews(const DeviceLamps& before, const DeviceLamps& after)
{
    for (size_t lamp = 0; lamp < after.size(); ++lamp)
        if (after[lamp] && !before[lamp])
            return commandShown(lamp);
    const bool wasLit = std::find(before.begin(), before.end(), true) != before.end();
    const bool isLit = std::find(after.begin(), after.end(), true) != after.end();
    return wasLit && !isLit ? tr("Nessun comando") : QString();
}

QString portNews(const PortNews& news)
{
    if (news.open == news.wasOpen && news.why.isEmpty())
        return {};
    QString said;
    if (news.open)
        said = news.wasOpen ? QStringLiteral("COM %1") : tr("COM %1 aperta");
    else
        said = news.wasOpen ? tr("COM %1 chiusa") : tr("COM %1 non aperta");
    said = said.arg(news.port);
    return news.why.isEmpty() ? said : said + QStringLiteral(", ") + spokenReason(news.why);
}
