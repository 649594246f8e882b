#pragma once

#include "ReceptionView.h"

#include <QString>

#include <functional>

// A view in front of the view: each reason told of the port (an open
// refused, the line lost, another program on it) also goes out as one of the
// program's messages, for a user who started it from a terminal, in the
// user's language. Everything is handed on unchanged.
class ReasonMessages : public ReceptionView {
public:
    // Writes one of the program's messages: one line, no name in front.
    using Say = std::function<void(const QString& line)>;

    ReasonMessages(ReceptionView& shown, Say say) : m_shown(shown), m_say(std::move(say)) {}

    void showReceivedText(const QString& text) override { m_shown.showReceivedText(text); }
    void setLampLit(Lamp lamp, bool lit) override { m_shown.setLampLit(lamp, lit); }
    void deviceLampsSet(LampsSetBy by) override { m_shown.deviceLampsSet(by); }
    void showPort(bool open, const std::optional<PortReason>& reason) override;

private:
    ReceptionView& m_shown;
    Say m_say;
};
