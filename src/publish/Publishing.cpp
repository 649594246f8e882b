/*
 * Runs a BrokerSession in a thread of its own and ties it to the Publisher. States and events
 * reach the session as queued calls, and its signals come back as words through said. The
 * constructor starts the thread and then the session; end() tells the session to finish, waits for
 * the thread and frees both.
 */
#include "Publishing.h"

#include "BrokerSession.h"
#include "BrokerText.h"
#include "Discovery.h"
#include "Mosquitto.h"
#include "PanelPayload.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// libmosquitto, loaded when the broker was asked for.
const Mosquitto& lib()
{
    // The table is null when loading failed, so cannotPublish() must have returned nothing first.
    return *Mosquitto::library();
}

using namespace std::chrono_literals;

// The end waits this long for the broker's acknowledgements, and the thread
// this long in all; the program ends within a second either way.
constexpr auto kGoodbyePatience = 700ms;
// Longer than the goodbye's patience, which leaves 300 ms for the thread to stop.
constexpr int kEndMs = 1000;

} // namespace

std::optional<QString> Publishing::cannotPublish()
{
    QString why;
    if (Mosquitto::library(&why))
        return std::nullopt;
    return why;
}

Publishing::Publishing(const PublishSettings& settings, Publisher::Reason reason,
                       const QString& version, QObject* parent)
    : QObject(parent), m_settings(settings),
      m_publisher(std::move(reason), [this](const char* leaf, const QByteArray& payload) {
          // m_session is read when the sink is called, as it is set further down. The leaf travels
          // as a bare pointer and must outlive the queued call, as the constants of PanelTopics
          // do.
          QMetaObject::invokeMethod(
              m_session, [session = m_session, leaf, payload] { session->setState(leaf, payload); },
              Qt::QueuedConnection);
      })
{
    lib().mosquitto_lib_init();
    BrokerSession::Settings session;
    session.link.url = settings.url;
    session.link.credentials = settings.credentials;
    session.link.caFile = settings.caFile;
    session.link.willTopic = settings.topics.topic(PanelTopics::kStatus);
    session.link.willPayload = panelPayload::status(false);
    session.topics = settings.topics;
    if (settings.discovery)
        session.announcements = discoveryMessages(settings.topics, version);
    m_session = new BrokerSession(std::move(session));
    // Without a parent, since end() may leave the thread running, and Qt aborts when a running
    // QThread is destroyed.
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("broker"));
    m_session->moveToThread(m_thread);

    const bool withCredentials = settings.credentials.has_value();
    // With this object as context the lambda runs in its thread, though the session emits from the
    // broker's.
    connect(m_session, &BrokerSession::reached, this, [this] {
        Q_EMIT said(brokerText::source(m_settings.url),
                    brokerText::reached(m_settings.topics.prefix), false);
    });
    connect(m_session, &BrokerSession::unreachable, this,
            [this, withCredentials](const BrokerProblem& problem) {
                Q_EMIT said(brokerText::source(m_settings.url),
                            brokerText::unreachable(m_settings.url, problem, withCredentials),
                            true);
            });
    // A copy, so that the lambda does not touch this object, which may be gone if end() stopped
    // waiting.
    QThread* thread = m_thread;
    connect(m_session, &BrokerSession::finished, m_session, [thread] { thread->quit(); });
    m_thread->start();
    QMetaObject::invokeMethod(m_session, &BrokerSession::start, Qt::QueuedConnection);
}

Publishing::~Publishing()
{
    end();
}

void Publishing::addEvent(const QStringList& fields)
{
    QMetaObject::invokeMethod(
        m_session, [session = m_session, fields] { session->addEvent(fields); },
        Qt::QueuedConnection);
}

void Publishing::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Before the session's finish is queued: queued calls run in the order posted, so the closed
    // port reaches the session first.
    m_publisher.finish();
    QMetaObject::invokeMethod(
        m_session, [session = m_session] { session->finish(kGoodbyePatience); },
        Qt::QueuedConnection);
    if (!m_thread->wait(QDeadlineTimer(kEndMs))) {
        // Still inside the library, resolving the broker's name: the thread
        // and the session are left to the process's end rather than waited
        // for.
        return;
    }
    // The thread has ended, so the session can be deleted from here. The library is cleaned up
    // last, after the session that uses it.
    delete m_session;
    delete m_thread;
    m_session = nullptr;
    m_thread = nullptr;
    lib().mosquitto_lib_cleanup();
}
