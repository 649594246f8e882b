/*
 * Relays what it is shown to the view behind, if there is one, and gives the sink a topic's
 * payload when it differs from the last one told. Lamp changes are gathered in m_lit, and
 * deviceLampsSet makes payloads of them.
 */
#include "Publisher.h"

#include "PanelPayload.h"
#include "PanelTopics.h"

Publisher::Publisher(Reason reason, StateSink sink)
    : m_reason(std::move(reason)), m_sink(std::move(sink))
{
}

void Publisher::finish()
{
    // Silent if the port was already told as closed; the view behind is not called.
    tell(PanelTopics::kPort, panelPayload::port(false));
}

void Publisher::showReceivedText(const QString& text)
{
    if (m_shown)
        m_shown->showReceivedText(text);
}

void Publisher::setLampLit(Lamp lamp, bool lit)
{
    if (m_shown)
        m_shown->setLampLit(lamp, lit);
    m_lit[static_cast<std::size_t>(lamp)] = lit;
}

// The state goes before the record's line of the same change, which the
// views behind make.
void Publisher::deviceLampsSet(LampsSetBy by)
{
    tell(PanelTopics::kDevice1, panelPayload::device(lit(Lamp::Device1On), lit(Lamp::Device1Off)));
    tell(PanelTopics::kDevice2, panelPayload::device(lit(Lamp::Device2On), lit(Lamp::Device2Off)));
    if (m_shown)
        m_shown->deviceLampsSet(by);
}

void Publisher::showPort(bool open, const std::optional<PortReason>& reason)
{
    tell(PanelTopics::kPort, panelPayload::port(open));
    // No reason gives an empty payload, which in MQTT clears a retained message.
    tell(PanelTopics::kReason, reason ? m_reason(*reason).toUtf8() : QByteArray());
    if (m_shown)
        m_shown->showPort(open, reason);
}

void Publisher::tell(const char* leaf, const QByteArray& payload)
{
    const QByteArray key(leaf);
    // A leaf not told before has no entry, so its first payload goes out even when empty.
    const auto told = m_told.constFind(key);
    if (told != m_told.constEnd() && *told == payload)
        return;
    m_told.insert(key, payload);
    m_sink(leaf, payload);
}
