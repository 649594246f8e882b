#pragma once

#include "LampLooks.h"

#include <QAccessible>
#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

// A lamp: a circle or a rounded square, with a border, a back that is painted
// or left to the window, and a fill that is either on (lit) or off. A screen
// reader hears its state in words and is told of each change.
//
// Told the plain colour that its window paints beneath it, the lamp copies
// a picture of itself, lit or out, made once over that colour for its size
// and the screen's scale, rather than drawing its antialiased figure again
// over the window's background at every change: the same pixels, and the
// window paints nothing under it.
class LampWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFilled = 0;      // fill setting of a lit lamp
    static constexpr int kTransparent = 1; // fill setting of a lamp that is out

    struct StateTexts {
        QString lit;
        QString out;
    };

    // Where the lamp hands the events that tell a screen reader of a change.
    using Announce = std::function<void(QAccessibleEvent*)>;

    explicit LampWidget(const LampLooks& looks, QWidget* parent = nullptr);

    int fillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);
    bool isLit() const { return m_fillStyle == kFilled; }

    // The window beneath the lamp is this colour, all of it.
    void setBackdrop(QColor colour);

    void setStateTexts(const StateTexts& texts) { m_stateTexts = texts; }
    QString stateText() const { return isLit() ? m_stateTexts.lit : m_stateTexts.out; }

    // The accessibility layer by default. Qt drops every event on a platform
    // without an accessibility back end (the offscreen one among them), before
    // any update handler sees it; a listener set here hears them there too.
    void setAnnounce(Announce announce) { m_announce = std::move(announce); }

Q_SIGNALS:
    void fillStyleChanged(int style);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void announceDescription();
    void draw(QPainter& painter) const;
    // The picture of the lamp as it is now, made when it is first needed.
    const QPixmap& picture(qreal pixelRatio);

    LampLooks m_looks;
    int m_fillStyle = kTransparent;
    StateTexts m_stateTexts;
    QString m_announcedToolTip;
    Announce m_announce = &QAccessible::updateAccessibility;
    std::optional<QColor> m_backdrop;
    std::array<QPixmap, 2> m_pictures; // out, lit: for this size and scale
};
