#pragma once

#include "LineKeeper.h"

#include <QStringList>

// A keeper that writes down what the serial component asks of it ("claim
// /dev/ttyUSB0", "keep", "release"), refuses a claim or answers the look as
// the test says: at once, or when the test calls answer().
class FakeLineKeeper : public LineKeeper {
    Q_OBJECT

public:
    using LineKeeper::LineKeeper;

    QStringList calls;
    QStringList looksAhead;             // the devices looked at ahead, in turn
    std::optional<PortFailure> refusal; // the next claims fail so
    bool answersAtOnce = true;          // else the look waits for answer()

    std::optional<PortFailure> claim(const QString& name, const QString&,
                                     const LinePlaces&) override
    {
        calls << QStringLiteral("claim ") + name;
        if (refusal)
            return refusal;
        m_looking = true;
        if (answersAtOnce)
            answer(std::nullopt);
        return std::nullopt;
    }
    void keep() override { calls << QStringLiteral("keep"); }
    void lookAhead(const QString& device) override { looksAhead << device; }
    void release() override
    {
        calls << QStringLiteral("release");
        m_looking = false;
    }

    // The look is done, as `held` says; nothing when none is under way.
    void answer(const std::optional<PortFailure>& held)
    {
        if (!m_looking)
            return;
        m_looking = false;
        Q_EMIT lookDone(held);
    }
    // Another program opens the line, or the others let it go.
    void othersOpen(const std::optional<PortWarning>& other) { Q_EMIT othersChanged(other); }

private:
    bool m_looking = false;
};
