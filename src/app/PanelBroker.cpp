/*
 * Checks the broker asked for, then puts a publisher between reception and the record. check()
 * comes first and leaves either usable settings or none; start() builds the publisher only from
 * settings, and front() returns it from then until end(), and the recorder at other times. In a
 * build without SORVANE_MQTT a request is refused in check(), start() and end() do nothing, and
 * front() is the recorder.
 */
#include "PanelBroker.h"

#include "Configuration.h"
#include "FailureText.h"
#include "MessageLanguage.h"
#include "Messages.h"
#include "Record.h"
#include "Version.h"

#ifdef SORVANE_MQTT
#include "PublishSettings.h"
#include "Publishing.h"

#include <QSysInfo>
#endif

// Kept on the heap, so its address stays the same when the PanelBroker is moved: the handler
// connected in start() holds a pointer to it.
struct PanelBroker::Parts {
#ifdef SORVANE_MQTT
    std::optional<PublishSettings> settings;
    std::unique_ptr<Publishing> publishing;
#endif
    std::function<void(const QString&)> onTrouble;
};

PanelBroker::PanelBroker(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}
PanelBroker::PanelBroker(PanelBroker&&) noexcept = default;
PanelBroker& PanelBroker::operator=(PanelBroker&&) noexcept = default;

PanelBroker::~PanelBroker()
{
    // A moved-from object has no parts left, and end() would dereference them.
    if (m_parts)
        end();
}

std::optional<PanelBroker> PanelBroker::check(const Configuration& configuration,
                                              const Messages& messages)
{
    auto parts = std::make_unique<Parts>();
    if (!configuration.broker)
        return PanelBroker(std::move(parts));
#ifdef SORVANE_MQTT
    auto settings = PublishSettings::from(*configuration.broker, QSysInfo::machineHostName());
    if (const auto* problem = std::get_if<QString>(&settings)) {
        messages.say(*problem);
        return std::nullopt;
    }
    // Asked at the start, so that a library that does not load refuses the request here, with its
    // reason, before any publishing begins.
    if (const auto why = Publishing::cannotPublish()) {
        messages.say(translate("PanelBroker", "The MQTT library cannot be loaded (%1), so --mqtt "
                                              "and mqtt.conf cannot be followed.")
                         .arg(*why));
        return std::nullopt;
    }
    parts->settings = std::get<PublishSettings>(settings);
    return PanelBroker(std::move(parts));
#else
    messages.say(translate("PanelBroker", "This build of the program has no MQTT: it was made "
                                          "without libmosquitto, so --mqtt and mqtt.conf cannot "
                                          "be followed."));
    return std::nullopt;
#endif
}

bool PanelBroker::isAsked() const
{
#ifdef SORVANE_MQTT
    return m_parts->settings.has_value();
#else
    return false;
#endif
}

void PanelBroker::start(Record& record, const Messages& messages)
{
#ifdef SORVANE_MQTT
    if (!m_parts->settings || m_parts->publishing)
        return;
    m_parts->publishing = std::make_unique<Publishing>(
        *m_parts->settings, [](const PortReason& reason) { return reasonText(reason); },
        QString::fromLatin1(kVersion));
    Publishing* publishing = m_parts->publishing.get();
    publishing->publisher().showOn(record.recorder);
    record.recorder.onLine(
        [publishing](const QStringList& fields) { publishing->addEvent(fields); });
    // The trouble handler is looked up through the parts at each signal, so onTrouble() may be
    // called before or after start().
    Parts* parts = m_parts.get();
    // The messages are copied into the handler, but the record is held by reference and must
    // outlive the publishing. With the publishing as context too, the connection goes when it
    // does. News without trouble passes an empty string, which clears what was told before.
    QObject::connect(
        publishing, &Publishing::said, publishing,
        [&record, messages, parts](const QString& source, const QString& event, bool trouble) {
            messages.say(source + u' ' + event);
            record.recorder.note(source, event);
            if (parts->onTrouble)
                parts->onTrouble(trouble ? source + u' ' + event : QString());
        });
#else
    Q_UNUSED(record);
    Q_UNUSED(messages);
#endif
}

ReceptionView& PanelBroker::front(Record& record)
{
#ifdef SORVANE_MQTT
    // This reference is good only until end() destroys the publisher, so take it after start() and
    // let go of it before the end.
    if (m_parts->publishing)
        return m_parts->publishing->publisher();
#endif
    return record.recorder;
}

void PanelBroker::onTrouble(std::function<void(const QString&)> handler)
{
    m_parts->onTrouble = std::move(handler);
}

// May be called more than once: after the reset there is nothing left to end, so the destructor's
// own call does no harm.
void PanelBroker::end()
{
#ifdef SORVANE_MQTT
    // Ended, it no longer hears the record, which may go before it.
    if (m_parts->publishing)
        m_parts->publishing->end();
    m_parts->publishing.reset();
#endif
}
