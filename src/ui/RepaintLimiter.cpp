#include "RepaintLimiter.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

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
    m_latePaint.setSingleShot(true);
    connect(&m_latePaint, &QTimer::timeout, this, &RepaintLimiter::paintTextArea);
}

void RepaintLimiter::setText(const QString& text)
{
    // The box would ask to repaint itself whole with the change; the limiter
    // decides when, and only its text area.
    const bool updates = m_box->updatesEnabled();
    if (updates)
        m_box->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_box->setText(text);
    m_box->setCursorPosition(0); // the newest characters stand in front
    if (!updates)
        return;
    m_box->setAttribute(Qt::WA_UpdatesDisabled, false);

    const auto sincePainted = std::chrono::milliseconds(m_sincePainted.elapsed());
    if (!m_sincePainted.isValid() || sincePainted >= m_interval)
        paintTextArea();
    else if (!m_latePaint.isActive())
        m_latePaint.start(m_interval - sincePainted + kLate);
}

void RepaintLimiter::paintTextArea()
{
    m_latePaint.stop();
    m_sincePainted.start();
    m_box->repaint(textArea(*m_box)); // now: no wake-up of its own
}
