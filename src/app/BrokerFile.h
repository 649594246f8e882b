#pragma once

#include "MessageWords.h"

#include <QString>
#include <QStringList>

#include <optional>

// The broker the panel is published to, as a configuration file (mqtt.conf,
// beside ports.conf) names it:
//
//     # comments and blank lines are ignored
//     url = mqtts://broker.example.org
//     topic = plant/line-3
//     credentials = /etc/sorvane/mqtt-credentials
//     ca = /etc/sorvane/broker-ca.pem
//     discovery = yes
//
// A file named without a folder is in the file's own folder. The last line
// of a name counts; a line written otherwise is a warning that names the file
// and the line, and is ignored.
struct BrokerFile {
    std::optional<QString> url;
    std::optional<QString> topic;
    std::optional<QString> credentials;
    std::optional<QString> ca;
    std::optional<bool> discovery;
    QStringList warnings; // one line each, "FILE:LINE: what is wrong; ..."

    static constexpr const char* kFileName = "mqtt.conf";
    // No broker's file comes near this: a larger one is refused whole.
    static constexpr qint64 kMostBytes = 64 * 1024;

    // The warnings are in the words that `translate` gives.
    static BrokerFile parse(const QString& text, const QString& path,
                            Translate translate = asWritten);
    // A missing file names nothing and says nothing.
    static BrokerFile read(const QString& path, Translate translate = asWritten);
    // These files in turn, a later one's lines winning over an earlier one's.
    static BrokerFile readAll(const QStringList& paths, Translate translate = asWritten);
};
