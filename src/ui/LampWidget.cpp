#include "LampWidget.h"

#include <QPainter>
#include <QPainterPath>

LampWidget::LampWidget(const LampLooks& looks, QWidget* parent) : QWidget(parent), m_looks(looks)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void LampWidget::setFillStyle(int style)
{
    if (style == m_fillStyle)
        return; // a decoding sets every device lamp: only a change repaints and is heard
    m_fillStyle = style;
    update();
    Q_EMIT fillStyleChanged(style);
    announceDescription(); // the state is the lamp's accessible description
}

bool LampWidget::event(QEvent* event)
{
    // The tool tip gives the reason of a failure, and a screen reader reads it
    // with the state: a new reason is heard, the same one told again is not.
    if (event->type() == QEvent::ToolTipChange && toolTip() != m_announcedToolTip) {
        m_announcedToolTip = toolTip();
        announceDescription();
    }
    return QWidget::event(event);
}

void LampWidget::announceDescription()
{
    QAccessibleEvent change(this, QAccessible::DescriptionChanged);
    m_announce(&change);
}

void LampWidget::setBackdrop(QColor colour)
{
    m_backdrop = colour;
    m_pictures = {};
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers all of the lamp
}

const QPixmap& LampWidget::picture(qreal pixelRatio)
{
    QPixmap& made = m_pictures[isLit() ? 1 : 0];
    const QSize pixels = size() * pixelRatio;
    if (made.size() == pixels && made.devicePixelRatio() == pixelRatio)
        return made;
    made = QPixmap(pixels);
    made.setDevicePixelRatio(pixelRatio);
    made.fill(*m_backdrop);
    QPainter painter(&made);
    draw(painter);
    return made;
}

void LampWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn at a scale of whole pixels, a picture of the lamp lines up with
    // the window's pixels as the lamp itself would; at any other, the lamp
    // is drawn where it stands.
    const qreal ratio = devicePixelRatioF();
    if (m_backdrop && ratio == qRound(ratio)) {
        painter.drawPixmap(0, 0, picture(ratio));
        return;
    }
    if (m_backdrop) // past the edge too: at such a scale it may fall between pixels
        painter.fillRect(rect().adjusted(-1, -1, 1, 1), *m_backdrop);
    draw(painter);
}

void LampWidget::draw(QPainter& painter) const
{
    // The largest figure that fits, centred; the border lies inside its edge.
    const qreal side = qMin(width(), height());
    const qreal inset = m_looks.borderWidth / 2.0;
    const QRectF figure((width() - side) / 2 + inset, (height() - side) / 2 + inset,
                        side - 2 * inset, side - 2 * inset);
    QPainterPath path;
    if (m_looks.figure == LampLooks::Figure::Circle) {
        path.addEllipse(figure);
    } else {
        const qreal radius = side / 6;
        path.addRoundedRect(figure, radius, radius);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    if (m_looks.opaque)
        painter.fillPath(path, QColor(m_looks.backColor));
    if (isLit())
        painter.fillPath(path, QColor(m_looks.fillColor));
    if (m_looks.borderWidth > 0)
        painter.strokePath(path, QPen(QColor(m_looks.borderColor), m_looks.borderWidth));
}
