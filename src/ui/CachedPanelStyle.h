#pragma once

#include <QPixmap>
#include <QProxyStyle>

// The style of a text box, drawing its panel (background and frame) from a
// picture of it, made over the window's background.
//
// The received-text box repaints with every shown change of the text, while
// its panel never changes: copying a picture of the panel is cheaper than
// drawing its antialiased lines again, and only where the box repaints. The
// picture is made anew when the box's size, state or colours change, so the
// box looks as it always did. Because the picture holds the window's
// background in the panel's rounded corners, the box covers all of itself,
// and the window need not paint its own background under it first
// (Qt::WA_OpaquePaintEvent).
class CachedPanelStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Draws as `styleName` does (the application's style).
    explicit CachedPanelStyle(const QString& styleName);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // What the picture of the frame depends on.
    struct Key {
        QSize size;
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        int frameShape = 0;
        qreal pixelRatio = 0;
        bool operator==(const Key&) const = default;
    };

    mutable Key m_key;
    mutable QPixmap m_picture;
};
