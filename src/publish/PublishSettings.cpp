/*
 * Turns a request into settings step by step: the URL, the topic prefix, the credentials, then the
 * certificate authority. The first problem ends the work and is returned as text, so a caller that
 * gets settings knows that each step passed.
 */
#include "PublishSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PublishSettings", text);
}

} // namespace

std::variant<PublishSettings, QString> PublishSettings::from(const BrokerRequest& request,
                                                             const QString& hostName)
{
    PublishSettings settings;
    auto url = BrokerUrl::parse(request.url);
    if (const auto* problem = std::get_if<QString>(&url))
        return *problem;
    settings.url = std::get<BrokerUrl>(url);

    // A topic that is given but empty is not replaced by the default: problemWith refuses it.
    settings.topics.prefix = request.topic ? *request.topic : PanelTopics::defaultPrefix(hostName);
    if (const auto problem = PanelTopics::problemWith(settings.topics.prefix))
        return *problem;

    if (request.credentials) {
        auto credentials = Credentials::read(*request.credentials);
        if (const auto* problem = std::get_if<QString>(&credentials))
            return *problem;
        settings.credentials = std::get<Credentials>(credentials);
    }
    if (request.ca) {
        // This needs the URL parsed above, which says whether TLS is used.
        if (!settings.url.tls)
            return tr("--mqtt-ca is for a broker reached by mqtts://, not %1.")
                .arg(settings.url.text());
        const QFileInfo file(*request.ca);
        // Opening the file is the test that it can be read; just its path is kept. A directory
        // exists but is no file, so it gets the first of the two phrases.
        QFile readable(*request.ca);
        if (!file.isFile() || !readable.open(QIODevice::ReadOnly))
            return tr("Impossibile usare l'autorità %1: %2.")
                .arg(*request.ca, file.exists() ? tr("il file non si lascia leggere")
                                                : tr("il file non esiste"));
        settings.caFile = *request.ca;
    }
    settings.discovery = request.discovery;
    return settings;
}
