#pragma once

#include <QAccessible>

#include <functional>

class QLineEdit;

// Puts a text into a line edit the way a screen reader wants to be told of
// it: only what changed, one event per change (the characters that arrived,
// those dropped), the caret left where it stands in front.
//
// Taking a text, the line edit itself tells its whole old text removed and
// its whole new one inserted, and two moves of the caret; those are held
// back while it takes it.
class BoxTextTeller {
public:
    // Where the events go: the accessibility layer by default.
    using Announce = std::function<void(QAccessibleEvent*)>;

    explicit BoxTextTeller(QLineEdit* box) : m_box(box) {}

    // The box holds this text, its front in view; a screen reader is told
    // what changed.
    void put(const QString& text);
    void setAnnounce(Announce announce)
    {
        m_announce = std::move(announce);
        m_ownAnnounce = true;
    }

private:
    QLineEdit* m_box;
    Announce m_announce = &QAccessible::updateAccessibility;
    bool m_ownAnnounce = false; // told whether or not a screen reader is active
};
