/*
 * Draws line-edit panels from one kept pixmap and leaves other primitives to the base style. Each
 * panel call builds a key from the option and the painter's pixel ratio; a changed key or a null
 * pixmap makes the picture anew, and then it is copied to the frame's place.
 */
#include "CachedPanelStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>

CachedPanelStyle::CachedPanelStyle(const QString& styleName)
    : QProxyStyle(QStyleFactory::create(styleName))
{
}

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !frame) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal pixelRatio = painter->device()->devicePixelRatio();
    const Key key{frame->rect.size(),        int(frame->state),      int(frame->direction),
                  frame->palette.cacheKey(), frame->lineWidth,       frame->midLineWidth,
                  int(frame->features),      int(frame->frameShape), pixelRatio};
    if (key != m_key || m_picture.isNull()) {
        // The size is in device pixels: at ratio 1.5 a 100 by 20 frame gets a 150 by 30 pixmap,
        // still drawn in logical coordinates.
        QPixmap picture(frame->rect.size() * pixelRatio);
        picture.setDevicePixelRatio(pixelRatio);
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter onPicture(&picture);
        // A new pixmap holds undefined content, so all of it is filled first.
        onPicture.fillRect(atOrigin.rect, frame->palette.window());
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPicture, widget);
        onPicture.end();
        m_picture = picture;
        m_key = key;
    }
    painter->drawPixmap(frame->rect.topLeft(), m_picture);
}
