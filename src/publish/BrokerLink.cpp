/*
 * Turns libmosquitto's calls and callbacks into Qt signals. connectToBroker() opens the socket and
 * watchSocket() hangs the library's read, write and keep-alive steps on the event loop; the result
 * of each step goes to settle(), which either keeps the socket watched or tears it down and emits
 * failed() or disconnected(). The static callbacks run inside the library's calls and leave what
 * they learn in m_refusal, m_certificateRefused and m_connected, which settle() and problemOf()
 * read afterwards. A non-null m_read marks an attempt or a connection under way.
 */
#include "BrokerLink.h"

#include "Mosquitto.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace {

// libmosquitto, loaded when the broker was asked for.
const Mosquitto& lib()
{
    // The library has to be loaded before the first BrokerLink is built.
    return *Mosquitto::library();
}

// As a temporary the result lasts to the end of the full expression, so bytes(x).constData() may
// be passed straight to a call but not kept in a pointer.
QByteArray bytes(const QString& text)
{
    return text.toUtf8();
}

} // namespace

BrokerLink::BrokerLink(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
    // A clean session: nothing of an earlier run is owed to this one, and the
    // whole state is published at every connection.
    m_mosquitto = lib().mosquitto_new(nullptr, true, this);
    lib().mosquitto_connect_callback_set(m_mosquitto, &BrokerLink::onConnect);
    lib().mosquitto_publish_callback_set(m_mosquitto, &BrokerLink::onPublish);
    lib().mosquitto_log_callback_set(m_mosquitto, &BrokerLink::onLog);
    // The will travels in the login packet, so it has to be set before connectToBroker().
    if (!m_settings.willTopic.isEmpty())
        lib().mosquitto_will_set(m_mosquitto, bytes(m_settings.willTopic).constData(),
                                 int(m_settings.willPayload.size()),
                                 m_settings.willPayload.constData(), 1, true);
    if (m_settings.credentials) {
        const QByteArray password = bytes(m_settings.credentials->password);
        // An empty password goes as null: the login then carries a user name and no password
        // field.
        lib().mosquitto_username_pw_set(m_mosquitto,
                                        bytes(m_settings.credentials->username).constData(),
                                        password.isEmpty() ? nullptr : password.constData());
    }
    if (m_settings.url.tls) {
        if (m_settings.caFile.isEmpty())
            lib().mosquitto_int_option(m_mosquitto, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        else
            lib().mosquitto_tls_set(m_mosquitto, QFile::encodeName(m_settings.caFile).constData(),
                                    nullptr, nullptr, nullptr, nullptr);
    }
    // The panel's changes go out as they come, not gathered by the system.
    lib().mosquitto_int_option(m_mosquitto, MOSQ_OPT_TCP_NODELAY, 1);
    m_housekeeping.setInterval(std::chrono::seconds(1));
    connect(&m_housekeeping, &QTimer::timeout, this,
            [this] { settle(lib().mosquitto_loop_misc(m_mosquitto)); });
}

BrokerLink::~BrokerLink()
{
    // The notifiers must let go of the descriptor before the library closes it. No signal is
    // emitted here.
    dropSocket();
    lib().mosquitto_destroy(m_mosquitto);
}

void BrokerLink::connectToBroker()
{
    if (m_read)
        return;
    // What the last attempt left behind is cleared first, or problemOf() would blame an old
    // refusal or certificate for a new failure.
    m_ending = false;
    m_refusal = 0;
    m_certificateRefused = false;
    m_unacknowledged.clear();
    errno = 0;
    // The name is resolved here, which is why the link has a thread of its
    // own; the socket then connects without waiting.
    const int result =
        lib().mosquitto_connect_async(m_mosquitto, bytes(m_settings.url.host).constData(),
                                      m_settings.url.port, int(m_settings.keepAlive.count()));
    // Copied at once, since any later call may overwrite errno.
    const int error = errno;
    if (result != MOSQ_ERR_SUCCESS) {
        // Emitted directly: with m_read still null, settle() would take the failure for one
        // already told.
        Q_EMIT failed(problemOf(result, error));
        return;
    }
    watchSocket();
    settle(MOSQ_ERR_SUCCESS);
}

bool BrokerLink::publish(const QString& topic, const QByteArray& payload, bool retained)
{
    if (!m_connected)
        return false;
    int id = 0;
    const int result =
        lib().mosquitto_publish(m_mosquitto, &id, bytes(topic).constData(), int(payload.size()),
                                payload.constData(), 1, retained);
    // At QoS 1 the library reports the message through onPublish() only when the broker's
    // acknowledgement is read, so the id is in the set by then.
    if (result == MOSQ_ERR_SUCCESS)
        m_unacknowledged.insert(id);
    // Only a missing connection counts as a loss. After another error, such as a payload too
    // large, the link stays up and settle() just looks at the socket and at what waits to be
    // written.
    settle(result == MOSQ_ERR_NO_CONN ? MOSQ_ERR_CONN_LOST : MOSQ_ERR_SUCCESS);
    return result == MOSQ_ERR_SUCCESS;
}

void BrokerLink::disconnectFromBroker()
{
    // Set before any call into the library, so that settle() reports the closing socket as
    // disconnected() and not as failed().
    m_ending = true;
    const bool wasConnected = m_connected;
    m_connected = false;
    if (wasConnected && m_read) {
        // The goodbye is written from the event loop; the library closes the
        // socket once it is out.
        lib().mosquitto_disconnect(m_mosquitto);
        settle(MOSQ_ERR_SUCCESS);
        return;
    }
    // No login has been completed, or a goodbye is already under way, so nothing is waited for.
    // Dropping the notifiers first keeps settle() silent; the signal is queued so that it reaches
    // the caller's slots after this method has returned.
    dropSocket();
    lib().mosquitto_disconnect(m_mosquitto);
    QMetaObject::invokeMethod(this, &BrokerLink::disconnected, Qt::QueuedConnection);
}

void BrokerLink::watchSocket()
{
    const int fd = lib().mosquitto_socket(m_mosquitto);
    if (fd < 0)
        return;
    m_read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    m_write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_read.get(), &QSocketNotifier::activated, this,
            [this] { settle(lib().mosquitto_loop_read(m_mosquitto, 1)); });
    connect(m_write.get(), &QSocketNotifier::activated, this,
            [this] { settle(lib().mosquitto_loop_write(m_mosquitto, 1)); });
    m_housekeeping.start();
}

// Releasing the pointers also leaves m_read null, which lets connectToBroker() start again and
// makes a further settle() return without a second signal.
void BrokerLink::dropSocket()
{
    m_housekeeping.stop();
    // Disabled now, deleted later: this may run inside a notifier's own
    // signal.
    for (auto* notifier : {&m_read, &m_write})
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier).release()->deleteLater();
        }
}

void BrokerLink::settle(int result)
{
    const int error = errno;
    // Success alone is not enough: after a goodbye the library can close the socket and still
    // return success.
    if (result == MOSQ_ERR_SUCCESS && lib().mosquitto_socket(m_mosquitto) >= 0) {
        // A socket is writable nearly all the time, so a write notifier left on with nothing to
        // send would keep the event loop spinning.
        if (m_write)
            m_write->setEnabled(lib().mosquitto_want_write(m_mosquitto));
        return;
    }
    if (!m_read)
        return; // already told
    // The state is reset before any signal goes out, so a slot may call connectToBroker() at once.
    dropSocket();
    const bool wasConnected = m_connected;
    m_connected = false;
    if (m_ending) {
        Q_EMIT disconnected();
        return;
    }
    // A failure with no kind of its own becomes Lost if the login had succeeded: an unlisted errno
    // gives Other during an attempt, but Lost, with the same detail, on a working connection.
    BrokerProblem problem = problemOf(result, error);
    if (wasConnected && problem.kind == BrokerProblem::Kind::Other)
        problem.kind = BrokerProblem::Kind::Lost;
    Q_EMIT failed(problem);
}

// Goes from the most telling evidence to the least: the broker's own answer, then the certificate
// flag, then the result code. A refused login also ends the connection, so the result code alone
// could hide the reason.
BrokerProblem BrokerLink::problemOf(int result, int error) const
{
    using Kind = BrokerProblem::Kind;
    if (m_refusal == 4 || m_refusal == 5) // bad user name or password; not authorised
        return {Kind::LoginRefused, {}};
    if (m_refusal != 0)
        return {Kind::Refused, QString::fromUtf8(lib().mosquitto_connack_string(m_refusal))};
    if (m_certificateRefused)
        return {Kind::Certificate, {}};
    switch (result) {
    case MOSQ_ERR_EAI:
    case MOSQ_ERR_LOOKUP: return {Kind::UnknownHost, {}};
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE: return {Kind::Tls, {}};
    case MOSQ_ERR_KEEPALIVE: return {Kind::Lost, tr("il broker non rispondeva più")};
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN: return {Kind::Lost, {}};
    // This result says only that a system call failed; the cause is in the errno that the caller
    // saved.
    case MOSQ_ERR_ERRNO:
        switch (error) {
        case ECONNREFUSED: return {Kind::NoListener, {}};
        case EHOSTUNREACH:
        case ENETUNREACH: return {Kind::NoAnswer, tr("nessuna strada di rete lo raggiunge")};
        case ETIMEDOUT: return {Kind::NoAnswer, tr("tempo scaduto")};
        case ECONNRESET:
        case EPIPE: return {Kind::Lost, tr("chiuso dal broker")};
        }
        return {Kind::Other, QString::fromLocal8Bit(std::strerror(error))};
    }
    return {Kind::Other, QString::fromUtf8(lib().mosquitto_strerror(result))};
}

void BrokerLink::onConnect(mosquitto*, void* self, int code)
{
    auto* link = static_cast<BrokerLink*>(self);
    // A refusal is only noted here; the signal comes from settle() once the library's call has
    // returned.
    link->m_refusal = code;
    if (code != 0)
        return;
    link->m_connected = true;
    // Told once the library is back from its read and takes messages.
    QMetaObject::invokeMethod(
        link,
        [link] {
            // Checked again because the connection may have ended while this call waited in the
            // queue.
            if (link->m_connected)
                Q_EMIT link->connected();
        },
        Qt::QueuedConnection);
}

void BrokerLink::onPublish(mosquitto*, void* self, int messageId)
{
    auto* link = static_cast<BrokerLink*>(self);
    // Erased before the signal, so that a slot asking allAcknowledged() already counts this
    // message.
    link->m_unacknowledged.erase(messageId);
    Q_EMIT link->acknowledged();
}

void BrokerLink::onLog(mosquitto*, void* self, int level, const char* text)
{
    // The one way the library tells a certificate it would not trust from
    // another failure of TLS.
    if ((level & MOSQ_LOG_ERR) && std::strstr(text, "certificate verify failed"))
        static_cast<BrokerLink*>(self)->m_certificateRefused = true;
}
