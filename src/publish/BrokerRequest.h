#pragma once

#include <QString>

#include <optional>

// What publishing the panel is asked for, on the command line or in a
// configuration file (mqtt.conf), nothing checked yet.
struct BrokerRequest {
    QString url;                        // mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
    std::optional<QString> topic;       // the prefix; sorvane/HOSTNAME unless given
    std::optional<QString> credentials; // a file of username = / password = lines
    std::optional<QString> ca;          // the authority an mqtts broker is trusted by
    bool discovery = false;             // Home Assistant's discovery messages too
};
