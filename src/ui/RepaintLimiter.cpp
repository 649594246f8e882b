#include "RepaintLimiter.h"

#include <QWidget>

RepaintLimiter::RepaintLimiter(QWidget* widget) : QObject(widget), m_widget(widget)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RepaintLimiter::release);
}

void RepaintLimiter::hold()
{
    if (!m_timer.isActive()) {
        m_timer.start();
        return;
    }
    if (m_widget->updatesEnabled())
        m_widget->setUpdatesEnabled(false);
}

void RepaintLimiter::release()
{
    if (m_widget->updatesEnabled())
        return;
    m_widget->setUpdatesEnabled(true); // repaints the widget once
    m_timer.start();
}
