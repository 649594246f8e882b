#include "BoxTextTeller.h"

#include "TextChanges.h"

#include <QLineEdit>

namespace {

void holdBack(QAccessibleEvent*) {}

// While it lives, what the accessibility layer is handed goes nowhere.
class HeldBack {
public:
    HeldBack() : m_previous(QAccessible::installUpdateHandler(&holdBack)) {}
    ~HeldBack() { QAccessible::installUpdateHandler(m_previous); }
    HeldBack(const HeldBack&) = delete;
    HeldBack& operator=(const HeldBack&) = delete;

private:
    QAccessible::UpdateHandler m_previous;
};

} // namespace

void BoxTextTeller::put(const QString& text)
{
    // With no screen reader active the accessibility layer drops every
    // event: what changed need not be worked out.
    const bool telling = m_ownAnnounce || QAccessible::isActive();
    const QString before = telling ? m_box->text() : QString();
    const int caretBefore = m_box->cursorPosition();
    const bool hadSelection = m_box->hasSelectedText();
    {
        const HeldBack quiet;
        m_box->setText(text);
        m_box->setCursorPosition(0); // the newest characters stand in front
    }
    if (!telling)
        return;
    for (const TextChange& change : textChanges(before, m_box->text())) {
        if (change.removed.isEmpty()) {
            QAccessibleTextInsertEvent inserted(m_box, change.position, change.inserted);
            m_announce(&inserted);
        } else if (change.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent removed(m_box, change.position, change.removed);
            m_announce(&removed);
        } else {
            QAccessibleTextUpdateEvent updated(m_box, change.position, change.removed,
                                               change.inserted);
            m_announce(&updated);
        }
    }
    if (hadSelection) {
        QAccessibleTextSelectionEvent unselected(m_box, 0, 0);
        m_announce(&unselected);
    }
    if (caretBefore != m_box->cursorPosition()) {
        QAccessibleTextCursorEvent moved(m_box, m_box->cursorPosition());
        m_announce(&moved);
    }
}
