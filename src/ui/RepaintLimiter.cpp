#include "RepaintLimiter.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The user acting on a window: a key, a click, a drag.
bool isUserAction(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop: return true;
    case QEvent::MouseMove: return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
    default: return false;
    }
}

// Where the box draws its text and cursor: inside the frame.
QRect textArea(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.state |= QStyle::State_Sunken;
    return box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
}

} // namespace

RepaintLimiter::RepaintLimiter(QLineEdit* box, std::chrono::milliseconds interval)
    : QObject(box), m_box(box), m_style(box->style()->name())
{
    m_box->setStyle(&m_style);
    m_timer.setSingleShot(true);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_waiting) {
            showWaiting();
            m_timer.start();
        }
    });
    qApp->installEventFilter(this); // a click on a button counts as well
}

QString RepaintLimiter::text() const
{
    return m_waiting ? *m_waiting : m_box->text();
}

void RepaintLimiter::setText(const QString& text)
{
    m_waiting = text;
    if (!m_timer.isActive()) {
        showWaiting();
        m_timer.start();
    }
}

bool RepaintLimiter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_waiting || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if ((isUserAction(*event) && widget->window() == m_box->window()) ||
        (event->type() == QEvent::FocusIn && widget == m_box))
        showWaiting();
    return false;
}

void RepaintLimiter::showWaiting()
{
    const QString text = *std::exchange(m_waiting, std::nullopt);
    // The box would repaint itself whole; only its text area changes.
    const bool repaintTextOnly = m_box->updatesEnabled();
    if (repaintTextOnly)
        m_box->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_box->setText(text);
    m_box->setCursorPosition(0); // the newest characters stand in front
    if (repaintTextOnly) {
        m_box->setAttribute(Qt::WA_UpdatesDisabled, false);
        m_box->update(textArea(*m_box));
    }
}
