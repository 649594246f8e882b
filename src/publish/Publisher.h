#pragma once

#include "Lamp.h"
#include "ReceptionView.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <functional>

// Publishes what the panel shows: stands in front of the view that draws
// (none without a window), hands everything on to it unchanged, and tells
// the retained state of each topic as it changes: the port open or closed,
// its reason in the words of the port lamp's tool tip, each device on, off or
// none once all four device lamps are set.
class Publisher : public ReceptionView {
public:
    // A topic's leaf (PanelTopics::kPort, ...) and its payload now.
    using StateSink = std::function<void(const char* leaf, const QByteArray& payload)>;
    // The reason as the port lamp's tool tip words it.
    using Reason = std::function<QString(const PortReason&)>;

    Publisher(Reason reason, StateSink sink);

    void showOn(ReceptionView& shown) { m_shown = &shown; }
    // The program ends: the port closes with it.
    void finish();

    // ReceptionView
    void showReceivedText(const QString& text) override;
    void setLampLit(Lamp lamp, bool lit) override;
    void deviceLampsSet(LampsSetBy by) override;
    void showPort(bool open, const std::optional<PortReason>& reason) override;

private:
    bool lit(Lamp lamp) const { return m_lit[static_cast<std::size_t>(lamp)]; }
    // To the sink only when it changes: a stream of telegrams that shows the
    // same lamps costs the publishing thread nothing.
    void tell(const char* leaf, const QByteArray& payload);

    Reason m_reason;
    StateSink m_sink;
    ReceptionView* m_shown = nullptr;
    std::array<bool, 5> m_lit{};
    QHash<QByteArray, QByteArray> m_told; // by leaf, the payload last given to the sink
};
