#pragma once

#include "PublishSettings.h"
#include "Publisher.h"

#include <QObject>
#include <QStringList>

#include <optional>

class BrokerSession;
class QThread;

// The panel published to a broker while the program runs: the publisher that
// stands in front of the window's view (or of nothing), and the session with
// the broker in a thread of its own. The broker's name is resolved and its
// connection made inside the library's calls; there, and nowhere near
// reception, the window or the record, they may take their time. What the
// panel shows reaches that thread as messages and never waits.
class Publishing : public QObject {
    Q_OBJECT

public:
    Publishing(const PublishSettings& settings, Publisher::Reason reason, const QString& version,
               QObject* parent = nullptr);
    ~Publishing() override;

    // Why nothing can be published from this machine: the loader's words for
    // why libmosquitto cannot be loaded; nothing when it can. Ask before
    // making one.
    static std::optional<QString> cannotPublish();

    // The view to hang in front of the one that draws.
    Publisher& publisher() { return m_publisher; }
    // A line of the record, published as an event.
    void addEvent(const QStringList& fields);
    // The program ends: offline and closed published, and a clean goodbye,
    // within a second; at once when the broker is away.
    void end();

Q_SIGNALS:
    // The broker's state in words, when it changes: reached, or not
    // (trouble). The source names the broker as the record does, and the
    // event says what happened.
    void said(const QString& source, const QString& event, bool trouble);

private:
    PublishSettings m_settings;
    Publisher m_publisher;
    QThread* m_thread = nullptr;
    BrokerSession* m_session = nullptr;
    bool m_ended = false;
};
