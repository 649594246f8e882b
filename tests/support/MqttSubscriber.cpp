/*
 * Gathers MQTT messages on libmosquitto's network thread while a test queries them from its own. A
 * successful connection sends the subscribe request, the broker's answer sets a flag, and arriving
 * messages are appended to one list. One mutex guards both flag and list. The topic queries work
 * on a copy of the list, so two successive calls may see different traffic.
 */
#include "MqttSubscriber.h"

#include <mosquitto.h>

MqttSubscriber::MqttSubscriber(int port, const QString& filter, bool durable)
    : m_filter(filter.toUtf8())
{
    mosquitto_lib_init();
    // A session that outlives its connection needs a fixed client id, so two durable subscribers
    // cannot be connected to one broker at once.
    m_mosquitto = durable ? mosquitto_new("sorvane-test-watch", false, this)
                          : mosquitto_new(nullptr, true, this);
    mosquitto_connect_callback_set(m_mosquitto, &MqttSubscriber::onConnect);
    mosquitto_subscribe_callback_set(m_mosquitto, &MqttSubscriber::onSubscribe);
    mosquitto_message_callback_set(m_mosquitto, &MqttSubscriber::onMessage);
    // The library's thread connects, and connects again after the broker
    // comes back; each connection subscribes afresh.
    mosquitto_reconnect_delay_set(m_mosquitto, 1, 1, false);
    mosquitto_connect_async(m_mosquitto, "127.0.0.1", port, 10);
    mosquitto_loop_start(m_mosquitto);
}

MqttSubscriber::~MqttSubscriber()
{
    mosquitto_disconnect(m_mosquitto);
    mosquitto_loop_stop(m_mosquitto, true);
    mosquitto_destroy(m_mosquitto);
    mosquitto_lib_cleanup();
}

bool MqttSubscriber::isSubscribed() const
{
    std::lock_guard lock(m_mutex);
    return m_subscribed;
}

QList<MqttSubscriber::Message> MqttSubscriber::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QList<QByteArray> MqttSubscriber::payloadsOf(const QString& topic) const
{
    QList<QByteArray> payloads;
    // messages() returns a copy, so the lock is not held during the loop.
    for (const Message& message : messages())
        if (message.topic == topic)
            payloads << message.payload;
    return payloads;
}

std::optional<QByteArray> MqttSubscriber::latest(const QString& topic) const
{
    const QList<QByteArray> payloads = payloadsOf(topic);
    if (payloads.isEmpty())
        return std::nullopt;
    return payloads.last();
}

// With prefix "a/b", topic "a/b/c" gives key "c", while "a/bc" is skipped; later messages
// overwrite earlier ones.
QMap<QString, QByteArray> MqttSubscriber::stateUnder(const QString& prefix) const
{
    QMap<QString, QByteArray> state;
    for (const Message& message : messages())
        if (message.topic.startsWith(prefix + u'/'))
            state[message.topic.mid(prefix.size() + 1)] = message.payload;
    return state;
}

void MqttSubscriber::onConnect(mosquitto* mosq, void* self, int code)
{
    if (code == 0)
        mosquitto_subscribe(mosq, nullptr, static_cast<MqttSubscriber*>(self)->m_filter.constData(),
                            1);
}

void MqttSubscriber::onSubscribe(mosquitto*, void* self, int, int, const int*)
{
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    std::lock_guard lock(subscriber->m_mutex);
    // Never reset, so it stays true through a lost connection.
    subscriber->m_subscribed = true;
}

void MqttSubscriber::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* subscriber = static_cast<MqttSubscriber*>(self);
    // Topic and payload are copied because libmosquitto frees the message after the callback
    // returns.
    Message gathered{QString::fromUtf8(message->topic),
                     QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
                     message->retain, std::chrono::steady_clock::now()};
    std::lock_guard lock(subscriber->m_mutex);
    subscriber->m_messages << gathered;
}
