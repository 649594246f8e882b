/*
 * Builds the Italian sentences about the broker from a BrokerUrl and a BrokerProblem. why() picks
 * cause and remedy by the problem's kind, and unreachable() wraps that sentence in a longer one.
 * Details from the system or the library are optional, so most of the sentences that can show one
 * leave a %1 for withDetail() to fill or remove.
 */
#include "BrokerText.h"

#include <QCoreApplication>

namespace brokerText {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Broker", text);
}

// The text must hold a %1 placed right after a word, with no blank before it. "interrotto%1." with
// the detail "chiuso dal broker" gives "interrotto (chiuso dal broker)."; with an empty detail it
// gives "interrotto."
QString withDetail(const QString& text, const QString& detail)
{
    return text.arg(detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + u')');
}

} // namespace

QString source(const BrokerUrl& url)
{
    return tr("Broker MQTT %1").arg(url.text());
}

QString reached(const QString& prefix)
{
    return tr("raggiunto: il pannello è pubblicato sotto %1/.").arg(prefix);
}

QString unreachable(const BrokerUrl& url, const BrokerProblem& problem, bool withCredentials)
{
    // Each sentence from why() ends with its own full stop, so the text goes on after %1 with a
    // capital letter.
    return tr("non raggiungibile: %1 La ricezione continua; il pannello sarà pubblicato appena "
              "il broker risponde.")
        .arg(why(url, problem, withCredentials));
}

QString why(const BrokerUrl& url, const BrokerProblem& problem, bool withCredentials)
{
    using Kind = BrokerProblem::Kind;
    // There is no default label, so a compiler can warn when a new Kind has no sentence; Other
    // leaves the switch for the general one at the end.
    switch (problem.kind) {
    case Kind::UnknownHost:
        return tr("il nome %1 non è noto; va corretto in --mqtt o nel file mqtt.conf, o va "
                  "controllato il servizio dei nomi della rete.")
            .arg(url.host);
    case Kind::NoListener:
        return tr("nessun broker ascolta sulla porta %1; il broker va avviato, o va corretta la "
                  "porta.")
            .arg(url.port);
    case Kind::NoAnswer:
        return withDetail(tr("l'host non risponde%1; vanno controllati la rete e l'indirizzo."),
                          problem.detail);
    case Kind::Certificate:
        // Two places are filled in two steps: this arg() puts the host in %2 and writes %1 back as
        // itself, so that withDetail() still finds its place.
        return withDetail(tr("il certificato del broker non è verificato%1; con --mqtt-ca va "
                             "indicata l'autorità che lo ha firmato, o il broker va dotato di un "
                             "certificato valido per %2.")
                              .arg(QStringLiteral("%1"), url.host),
                          problem.detail);
    case Kind::Tls:
        return withDetail(tr("la connessione sicura (TLS) non è riuscita%1; il broker deve "
                             "ascoltare con TLS su quella porta, o va usato mqtt://."),
                          problem.detail);
    case Kind::LoginRefused:
        return withCredentials
                   ? tr("il broker ha rifiutato l'accesso con il nome utente e la password del "
                        "file di --mqtt-credentials; vanno corretti lì o nel broker.")
                   : tr("il broker chiede un nome utente e una password; vanno scritti in un "
                        "file, indicato con --mqtt-credentials.");
    case Kind::Refused:
        return withDetail(tr("il broker ha rifiutato il collegamento%1."), problem.detail);
    case Kind::Lost: return withDetail(tr("il collegamento si è interrotto%1."), problem.detail);
    case Kind::Other: break;
    }
    return withDetail(tr("errore del collegamento%1."), problem.detail);
}

} // namespace brokerText
