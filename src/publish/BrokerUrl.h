#pragma once

#include <QString>

#include <variant>

// Where the broker listens, as --mqtt names it: mqtt://HOST[:PORT] (1883 by
// default) or mqtts://HOST[:PORT] (TLS, 8883 by default). An IPv6 address
// stands in brackets, as in mqtt://[::1]:1883.
struct BrokerUrl {
    bool tls = false;
    QString host;
    int port = 1883;

    // The URL, or one line saying what is wrong with it.
    static std::variant<BrokerUrl, QString> parse(const QString& url);
    // The URL with its port, as messages name the broker.
    QString text() const;

    friend bool operator==(const BrokerUrl&, const BrokerUrl&) = default;
};
