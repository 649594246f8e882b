#pragma once

#include "ReceptionView.h"

#include <QString>

// A view that keeps the received text and draws nothing: what reception
// itself costs, without a window.
class TextOnlyView : public ReceptionView {
public:
    void showReceivedText(const QString& text) override { m_text = text; }
    void setLampLit(Lamp, bool) override {}
    void showPort(bool, const std::optional<PortReason>&) override {}

private:
    QString m_text;
};
