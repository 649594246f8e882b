#include "FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QWidget>

FocusMark::FocusMark(QWidget& window, QColor colour)
    : QObject(&window), m_window(window), m_colour(colour)
{
    window.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

QRect FocusMark::frameOf(const QWidget& control) const
{
    QRect place(control.mapTo(&m_window, QPoint(0, 0)), control.size());
    // An option button's place runs on past its caption: the frame holds the
    // button and the caption, as a person reads them.
    if (qobject_cast<const QRadioButton*>(&control))
        place.setWidth(qMin(place.width(), control.sizeHint().width()));
    const int outside = scaled(kGap) + scaled(kWidth);
    return place.adjusted(-outside, -outside, outside, outside);
}

int FocusMark::scaled(int pixels) const
{
    return qRound(pixels * m_window.logicalDpiX() / 96.0);
}

void FocusMark::follow(QWidget* now)
{
    if (now && (now == &m_window || now->window() != &m_window))
        now = nullptr;
    if (now == m_marked)
        return;
    if (m_marked)
        m_window.update(frameOf(*m_marked));
    m_marked = now;
    if (m_marked)
        m_window.update(frameOf(*m_marked));
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    // The window's background is filled before its paint event is sent; the
    // controls are painted after it, each within its own place, so the frame
    // around one shows.
    if (watched == &m_window && event->type() == QEvent::Paint && m_marked &&
        m_marked->isVisible()) {
        const QRect outer = frameOf(*m_marked);
        const int width = scaled(kWidth);
        const QRect inner = outer.adjusted(width, width, -width, -width);
        QPainter painter(&m_window);
        painter.setClipRegion(QRegion(outer).subtracted(QRegion(inner)));
        painter.fillRect(outer, m_colour);
    }
    return QObject::eventFilter(watched, event);
}
