/*
 * Keeps the panel's latest state and its waiting events, and feeds both to a BrokerLink whenever
 * that is connected. setState() and addEvent() record first and publish second, so what is said
 * while the broker is away goes out through publishAll() at the next connection. A failed link
 * comes back through tryAgainLater() and the m_retry timer. finish() turns the same signals
 * towards the end: the last acknowledgement or the m_patience timer leads to sayGoodbye(), and the
 * link's disconnected() becomes finished().
 */
#include "BrokerSession.h"

#include "PanelPayload.h"
#include "RetryPause.h"

// m_link and m_events are built from m_settings, which must therefore stay declared before them.
BrokerSession::BrokerSession(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_link(m_settings.link, this),
      m_events(m_settings.queueBound)
{
    // What a subscriber gets before the panel has shown anything.
    setState(PanelTopics::kStatus, panelPayload::status(true));
    setState(PanelTopics::kPort, panelPayload::port(false));
    setState(PanelTopics::kReason, {});
    setState(PanelTopics::kDevice1, panelPayload::device(false, false));
    setState(PanelTopics::kDevice2, panelPayload::device(false, false));

    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, &m_link, &BrokerLink::connectToBroker);
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, &BrokerSession::sayGoodbye);
    connect(&m_link, &BrokerLink::connected, this, [this] {
        // Both are reset so that a later loss starts again from the shortest count and is told
        // anew.
        m_failures = 0;
        m_told = false;
        publishAll();
        Q_EMIT reached();
        if (m_finishing)
            sayGoodbye();
    });
    connect(&m_link, &BrokerLink::failed, this, &BrokerSession::tryAgainLater);
    connect(&m_link, &BrokerLink::acknowledged, this, [this] {
        if (m_finishing && m_link.allAcknowledged())
            sayGoodbye();
    });
    connect(&m_link, &BrokerLink::disconnected, this, &BrokerSession::finished);
}

void BrokerSession::start()
{
    m_link.connectToBroker();
}

void BrokerSession::setState(const char* leaf, const QByteArray& payload)
{
    const QString topic = m_settings.topics.topic(leaf);
    auto held = std::find_if(m_state.begin(), m_state.end(),
                             [&topic](const auto& entry) { return entry.first == topic; });
    if (held == m_state.end())
        m_state.emplace_back(topic, payload);
    else if (held->second == payload)
        return;
    else
        held->second = payload;
    // The result is not needed: if the link is down, m_state holds the value for publishAll().
    m_link.publish(topic, payload, true);
}

void BrokerSession::addEvent(const QStringList& fields)
{
    m_events.push(fields);
    publishEvents();
}

void BrokerSession::finish(std::chrono::milliseconds patience)
{
    if (m_finishing)
        return;
    m_finishing = true;
    // Without this a waiting retry could open a new connection during the end.
    m_retry.stop();
    setState(PanelTopics::kPort, panelPayload::port(false));
    setState(PanelTopics::kStatus, panelPayload::status(false));
    // Away, or with nothing left to acknowledge, there is no acknowledgement to wait for.
    if (!m_link.isConnected() || m_link.allAcknowledged()) {
        sayGoodbye();
        return;
    }
    m_patience.start(patience);
}

void BrokerSession::publishAll()
{
    for (const auto& [topic, payload] : m_settings.announcements)
        m_link.publish(topic, payload, true);
    for (const auto& [topic, payload] : m_state)
        m_link.publish(topic, payload, true);
    publishEvents();
}

void BrokerSession::publishEvents()
{
    // Must come before take(), which removes the event from the queue: without a connection it
    // would be lost.
    if (!m_link.isConnected())
        return;
    const QString topic = m_settings.topics.topic(PanelTopics::kEvents);
    while (const auto event = m_events.take())
        m_link.publish(topic, panelPayload::event(event->fields, event->dropped), false);
}

void BrokerSession::tryAgainLater(const BrokerProblem& problem)
{
    if (m_finishing) {
        Q_EMIT finished();
        return;
    }
    ++m_failures;
    // Three failures in a row raise m_failures to 1, 2 and 3, and each sets its own pause, but
    // only the first emits unreachable().
    if (!m_told) {
        m_told = true;
        Q_EMIT unreachable(problem);
    }
    m_retry.start(retryPause(m_failures));
}

void BrokerSession::sayGoodbye()
{
    m_patience.stop();
    m_link.disconnectFromBroker();
}
