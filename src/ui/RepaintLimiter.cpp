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
    : QObject(box), m_box(box), m_style(box->style()->name()), m_interval(interval)
{
    m_box->setStyle(&m_style);
    m_lateShow.setSingleShot(true);
    connect(&m_lateShow, &QTimer::timeout, this, [this] {
        if (m_waiting)
            showWaiting(Paint::Now);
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
    const auto sinceShown = std::chrono::milliseconds(m_sinceShown.elapsed());
    if (!m_sinceShown.isValid() || sinceShown >= m_interval)
        showWaiting(Paint::Now);
    else if (!m_lateShow.isActive())
        m_lateShow.start(m_interval - sinceShown + kLate);
}

bool RepaintLimiter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_waiting || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if ((isUserAction(*event) && widget->window() == m_box->window()) ||
        (event->type() == QEvent::FocusIn && widget == m_box))
        showWaiting(Paint::WithTheEvent);
    return false;
}

void RepaintLimiter::showWaiting(Paint paint)
{
    const QString text = *std::exchange(m_waiting, std::nullopt);
    m_lateShow.stop();
    m_sinceShown.start();
    // The box would repaint itself whole; only its text area changes.
    const bool textAreaOnly = m_box->updatesEnabled();
    if (textAreaOnly)
        m_box->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_box->setText(text);
    m_box->setCursorPosition(0); // the newest characters stand in front
    if (!textAreaOnly)
        return;
    m_box->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Painted now, the change costs no wake-up of its own; a user's action
    // repaints the box anyway, together with this change.
    if (paint == Paint::Now)
        m_box->repaint(textArea(*m_box));
    else
        m_box->update(textArea(*m_box));
}
