#pragma once

#include "BrokerRequest.h"
#include "BrokerUrl.h"
#include "Credentials.h"
#include "PanelTopics.h"

#include <QString>

#include <optional>
#include <variant>

// Publishing as it will run: the broker, the topics, the login and the trust,
// each checked before reception starts.
struct PublishSettings {
    BrokerUrl url;
    PanelTopics topics;
    std::optional<Credentials> credentials;
    QString caFile; // empty: the system's authorities
    bool discovery = false;

    // The request made sound, or one line saying what is wrong, for a
    // machine of this name.
    static std::variant<PublishSettings, QString> from(const BrokerRequest& request,
                                                       const QString& hostName);
};
