#pragma once

#include "BrokerLink.h"
#include "EventQueue.h"
#include "PanelTopics.h"

#include <QObject>
#include <QTimer>

#include <utility>
#include <vector>

// What the broker is to hold of the panel, and the link that takes it
// there: the retained state, latest value of each topic, published whole at
// every connection; the events in order, waiting in a bounded queue while
// the broker is away. A broker that cannot be reached is tried again after a
// growing pause. Lives in the publishing thread.
class BrokerSession : public QObject {
    Q_OBJECT

public:
    struct Settings {
        BrokerLink::Settings link;
        PanelTopics topics;
        // Retained messages published before the state at each connection
        // (a hub's discovery): topic and payload.
        std::vector<std::pair<QString, QByteArray>> announcements;
        qsizetype queueBound = 1000;
    };

    explicit BrokerSession(Settings settings, QObject* parent = nullptr);

    // From the publishing thread's event loop.
    void start();
    // The topic's state now; published when it differs from what it was.
    void setState(const char* leaf, const QByteArray& payload);
    void addEvent(const QStringList& fields);
    // The program ends: offline and closed published and acknowledged, and a
    // clean goodbye; or none of it when the broker is away. finished()
    // follows.
    void finish(std::chrono::milliseconds patience);

Q_SIGNALS:
    // Reached, at start or after a loss.
    void reached();
    // Not reached, or lost: told once, until it is reached again.
    void unreachable(const BrokerProblem& problem);
    void finished();

private:
    void publishAll();
    void publishEvents();
    void tryAgainLater(const BrokerProblem& problem);
    void sayGoodbye();

    Settings m_settings;
    BrokerLink m_link;
    std::vector<std::pair<QString, QByteArray>> m_state; // by topic, in the order first set
    EventQueue m_events;
    QTimer m_retry{this};
    QTimer m_patience{this};
    int m_failures = 0;  // since the broker was last reached
    bool m_told = false; // the broker's absence has been said
    bool m_finishing = false;
};
