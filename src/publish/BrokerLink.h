#pragma once

#include "BrokerProblem.h"
#include "BrokerUrl.h"
#include "Credentials.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <set>

struct mosquitto;

// One connection to a broker over libmosquitto, driven by the event loop of
// the thread it lives in: the library's socket through two QSocketNotifiers
// (reading always, writing while the library has something to send) and its
// housekeeping (keep-alive) by a timer. Connecting never waits: the socket
// connects in the background, and the outcome comes as connected() or
// failed(). Messages go with QoS 1.
class BrokerLink : public QObject {
    Q_OBJECT

public:
    struct Settings {
        BrokerUrl url;
        std::optional<Credentials> credentials;
        QString caFile;    // mqtts: the authority to trust; empty: the system's
        QString willTopic; // said by the broker if the connection dies
        QByteArray willPayload;
        std::chrono::seconds keepAlive{10}; // a silent broker is found lost in 1.5 times this
    };

    explicit BrokerLink(Settings settings, QObject* parent = nullptr);
    ~BrokerLink() override;
    BrokerLink(const BrokerLink&) = delete;
    BrokerLink& operator=(const BrokerLink&) = delete;

    const Settings& settings() const { return m_settings; }
    // Starts an attempt to reach the broker; a link connected or connecting
    // stays as it is.
    void connectToBroker();
    bool isConnected() const { return m_connected; }
    // Hands one message to the broker; false when not connected.
    bool publish(const QString& topic, const QByteArray& payload, bool retained);
    // Every message handed on has been acknowledged by the broker.
    bool allAcknowledged() const { return m_unacknowledged.empty(); }
    // Ends the connection with a clean goodbye (the last will is not said),
    // or gives up the attempt under way; disconnected() follows.
    void disconnectFromBroker();

Q_SIGNALS:
    void connected();
    // An attempt failed, or the connection was lost.
    void failed(const BrokerProblem& problem);
    void acknowledged();
    void disconnected();

private:
    static void onConnect(mosquitto*, void* self, int code);
    static void onPublish(mosquitto*, void* self, int messageId);
    static void onLog(mosquitto*, void* self, int level, const char* text);

    void watchSocket();
    void dropSocket();
    // After each call into the library: what it did to the connection.
    void settle(int result);
    BrokerProblem problemOf(int result, int error) const;

    Settings m_settings;
    mosquitto* m_mosquitto = nullptr;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
    QTimer m_housekeeping{this};
    bool m_connected = false;
    bool m_ending = false;
    int m_refusal = 0;                 // the broker's answer to the last login, when it refused
    bool m_certificateRefused = false; // the library said so in the last attempt
    std::set<int> m_unacknowledged;
};
