#pragma once

#include <QString>

#include <optional>

// The topics the panel is published under, all below one prefix
// (sorvane/HOSTNAME unless chosen): PREFIX/status, PREFIX/port, ...
struct PanelTopics {
    QString prefix;

    // The leaves below the prefix.
    static constexpr const char* kStatus = "status";   // online, offline
    static constexpr const char* kPort = "port";       // open, closed
    static constexpr const char* kReason = "reason";   // the port lamp's reason
    static constexpr const char* kDevice1 = "device1"; // on, off, none
    static constexpr const char* kDevice2 = "device2";
    static constexpr const char* kEvents = "events"; // one JSON message per record line

    QString topic(const char* leaf) const
    {
        return prefix + QLatin1Char('/') + QLatin1String(leaf);
    }

    // The prefix of a machine of this name: sorvane/NAME, or sorvane alone
    // when the machine has no name.
    static QString defaultPrefix(const QString& hostName);
    // What is wrong with a prefix a subscriber could not follow, in one line;
    // nothing when it is sound: no wildcard (+, #), no empty level, no $ in
    // front (the broker's own topics), and short enough for every leaf.
    static std::optional<QString> problemWith(const QString& prefix);
};
