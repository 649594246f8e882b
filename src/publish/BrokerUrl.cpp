/*
 * Splits a broker's URL into scheme, host and port, and writes it back in full. parse() strips the
 * scheme, refuses what a broker's URL may not hold, separates host from port and checks both; each
 * failure returns a message in place of a BrokerUrl. text() puts back the brackets that parse()
 * took off and names the port even when it was the default.
 */
#include "BrokerUrl.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("BrokerUrl", text);
}

struct Scheme {
    const char* prefix;
    bool tls;
    int port;
};

constexpr Scheme kSchemes[]{{"mqtt://", false, 1883}, {"mqtts://", true, 8883}};

} // namespace

std::variant<BrokerUrl, QString> BrokerUrl::parse(const QString& url)
{
    const Scheme* scheme = nullptr;
    // At most one prefix can match, since the two differ at their fifth character; the order of
    // the table does not matter.
    for (const Scheme& candidate : kSchemes)
        if (url.startsWith(QLatin1String(candidate.prefix), Qt::CaseInsensitive))
            scheme = &candidate;
    if (!scheme)
        return tr("The broker's URL '%1' begins neither with mqtt:// nor with mqtts://.").arg(url);
    QString rest = url.mid(qsizetype(qstrlen(scheme->prefix)));
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (rest.contains(QLatin1Char('@')))
        // Not repeated: what stands before the @ may be a password.
        return tr("The broker's URL holds a user name: the user name and the password go in a "
                  "file named by --mqtt-credentials, where others cannot read them.");
    if (rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('?')) ||
        rest.contains(QLatin1Char('#')))
        return tr("The broker's URL '%1' has more than a host and a port.").arg(url);

    BrokerUrl broker;
    broker.tls = scheme->tls;
    broker.port = scheme->port;
    QString portText;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return tr("The broker's URL '%1' opens a bracket that it does not close.").arg(url);
        // For "[::1]:1883" close is 4, so the host is the three characters "::1" and the rest,
        // ":1883", gives the port.
        broker.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            return tr("The broker's URL '%1' has more than a host and a port.").arg(url);
        if (!after.isEmpty())
            portText = after.mid(1);
        // An empty portText means the scheme's default port. A colon with nothing after it gets
        // "-" instead, which the number check below refuses.
        if (after == QLatin1String(":"))
            portText = QStringLiteral("-");
    } else {
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        broker.host = colon < 0 ? rest : rest.left(colon);
        if (colon >= 0) {
            portText = rest.mid(colon + 1);
            // A second colon means an IPv6 address without brackets: "fe80::1" would split into
            // the host "fe80" and the port ":1", so it is refused as a bad port.
            if (portText.isEmpty() || portText.contains(QLatin1Char(':')))
                portText = QStringLiteral("-");
        }
    }
    if (broker.host.isEmpty())
        return tr("The broker's URL '%1' names no host.").arg(url);
    for (const QChar c : broker.host)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return tr("The broker's URL '%1' has a blank or a control character in its host.")
                .arg(url);
    if (!portText.isEmpty()) {
        bool number = false;
        const int port = portText.toInt(&number);
        // toInt() also takes a sign, so "+1883" would pass as a number; the digit check refuses
        // it.
        const bool digits = std::all_of(portText.begin(), portText.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!number || !digits || port < 1 || port > 65535)
            return tr("The port in the broker's URL '%1' is not a number from 1 to 65535.")
                .arg(url);
        broker.port = port;
    }
    return broker;
}

QString BrokerUrl::text() const
{
    const QString shownHost =
        host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("%1://%2:%3")
        .arg(tls ? QStringLiteral("mqtts") : QStringLiteral("mqtt"), shownHost)
        .arg(port);
}
