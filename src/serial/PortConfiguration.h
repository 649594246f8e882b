#pragma once

#include <QString>

#include <optional>

// A device chosen for COM n, and where the choice was made, so that what the
// program tells of a port can say why it stands for that device.
struct PortChoice {
    enum class Origin {
        CommandLine, // --com1, --com2
        Environment, // SORVANE_COM1, SORVANE_COM2
        File,        // a ports file: the user's or the machine's
    };

    QString device;
    Origin origin = Origin::CommandLine;
    QString file = {}; // the file and the line that chose it, for Origin::File
    int line = 0;

    bool operator==(const PortChoice&) const = default;
};

// The devices chosen for COM 1 and COM 2. A port without a choice stands for
// the machine's own port of that number.
struct PortConfiguration {
    std::optional<PortChoice> com1 = {};
    std::optional<PortChoice> com2 = {};

    // The choice for COM n; none for a port without one.
    std::optional<PortChoice> choiceFor(int port) const
    {
        switch (port) {
        case 1: return com1;
        case 2: return com2;
        default: return std::nullopt;
        }
    }
};
