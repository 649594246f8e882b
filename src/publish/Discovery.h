#pragma once

#include "PanelTopics.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The configuration messages of Home Assistant's MQTT discovery, retained,
// so that a hub shows the two devices as binary sensors and the port as a
// connectivity sensor with no configuration of its own, PREFIX/status
// telling whether they are available:
// homeassistant/binary_sensor/NODE/OBJECT/config, NODE made of the prefix.
std::vector<std::pair<QString, QByteArray>> discoveryMessages(const PanelTopics& topics,
                                                              const QString& version);
