/*
 * Builds, for each row of kSensors, the topic and the compact JSON of a Home Assistant discovery
 * message. The prefix turned into an id names the node in the topic, in the unique ids and in the
 * device, which gathers the sensors under one device. The state and availability topics keep the
 * prefix unchanged.
 */
#include "Discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A node's and an object's id hold letters, digits, _ and - alone.
QString idOf(const QString& text)
{
    // A slash, a dot or a letter outside ASCII becomes _, so sorvane/panel.3 gives
    // sorvane_panel_3.
    QString id;
    for (const QChar c : text)
        id += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' ? c : u'_';
    return id;
}

// One row per sensor. The payloads must be the very words panelPayload publishes on that leaf, or
// the hub cannot match them.
struct Sensor {
    const char* object;
    const char* leaf;
    const char* name;
    const char* payloadOn;
    const char* payloadOff;
    const char* deviceClass; // none: a plain binary sensor
};

// As the window's captions name them.
constexpr Sensor kSensors[]{
    {"device1", PanelTopics::kDevice1, "Dispositivo 1", "on", "off", nullptr},
    {"device2", PanelTopics::kDevice2, "Dispositivo 2", "on", "off", nullptr},
    {"port", PanelTopics::kPort, "Porta", "open", "closed", "connectivity"},
};

} // namespace

std::vector<std::pair<QString, QByteArray>> discoveryMessages(const PanelTopics& topics,
                                                              const QString& version)
{
    const QString node = idOf(topics.prefix);
    const QJsonObject device{
        {"identifiers", QJsonArray{node}},
        {"name", QStringLiteral("sorvane %1").arg(topics.prefix)},
        {"model", "sorvane"},
        {"sw_version", version},
    };
    std::vector<std::pair<QString, QByteArray>> messages;
    for (const Sensor& sensor : kSensors) {
        QJsonObject config{
            {"name", QString::fromUtf8(sensor.name)},
            {"unique_id", node + u'_' + QLatin1String(sensor.object)},
            {"state_topic", topics.topic(sensor.leaf)},
            {"payload_on", sensor.payloadOn},
            {"payload_off", sensor.payloadOff},
            {"availability_topic", topics.topic(PanelTopics::kStatus)},
            {"payload_available", "online"},
            {"payload_not_available", "offline"},
            {"qos", 1},
            {"device", device},
        };
        // The rows without a class are the two devices, whose third payload matches neither on nor
        // off; the template turns it into None, an unknown state. The port is either open or
        // closed and needs no template.
        if (sensor.deviceClass)
            config.insert("device_class", sensor.deviceClass);
        else // "none", both lamps out: neither on nor off
            config.insert("value_template", "{{ value if value != 'none' else None }}");
        // With the prefix sorvane/hall the port goes to
        // homeassistant/binary_sensor/sorvane_hall/port/config.
        messages.emplace_back(QStringLiteral("homeassistant/binary_sensor/%1/%2/config")
                                  .arg(node, QLatin1String(sensor.object)),
                              QJsonDocument(config).toJson(QJsonDocument::Compact));
    }
    return messages;
}
