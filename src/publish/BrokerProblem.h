#pragma once

#include <QString>

// Why the broker could not be reached, or was lost: what the link knows of
// it, worded for the user by brokerText.
struct BrokerProblem {
    enum class Kind {
        UnknownHost,  // the name does not resolve
        NoListener,   // nothing listens at that port
        NoAnswer,     // the host or its network does not answer
        Certificate,  // the broker's certificate does not verify
        Tls,          // the TLS handshake failed otherwise
        LoginRefused, // the broker refused the user name and password, or their absence
        Refused,      // the broker refused the connection for another reason
        Lost,         // the connection ended
        Other,
    };
    Kind kind = Kind::Other;
    QString detail; // the system's or the library's words, when they help

    friend bool operator==(const BrokerProblem&, const BrokerProblem&) = default;
};
