#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

struct mosquitto;

// A subscriber of the test's broker, as a dashboard is one: connected to
// 127.0.0.1 at that port, subscribed to one filter, gathering every message
// on libmosquitto's own thread.
class MqttSubscriber {
public:
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;
        std::chrono::steady_clock::time_point arrived;
    };

    // A durable subscriber keeps its session at the broker, which holds its
    // messages while it is away, across the broker's own restart.
    MqttSubscriber(int port, const QString& filter, bool durable = false);
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    // The broker has confirmed the subscription: the retained messages follow.
    bool isSubscribed() const;
    QList<Message> messages() const;
    // The payloads of one topic, in the order they came.
    QList<QByteArray> payloadsOf(const QString& topic) const;
    // The last payload of a topic, if any came.
    std::optional<QByteArray> latest(const QString& topic) const;
    // The latest payload of each topic that begins with prefix/.
    QMap<QString, QByteArray> stateUnder(const QString& prefix) const;

private:
    static void onConnect(mosquitto*, void* self, int code);
    static void onSubscribe(mosquitto*, void* self, int, int, const int*);
    static void onMessage(mosquitto*, void* self, const struct mosquitto_message* message);

    QByteArray m_filter;
    mosquitto* m_mosquitto = nullptr;
    mutable std::mutex m_mutex;
    bool m_subscribed = false; // under m_mutex
    QList<Message> m_messages; // under m_mutex
};
