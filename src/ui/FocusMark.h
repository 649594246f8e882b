#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// A frame around the control of the window that has the keyboard's focus,
// drawn on the window itself, just outside the control: a person sees at a
// glance where a key goes. It is the window's paint, not a widget of its own,
// so a screen reader finds no new control and every control keeps its looks.
class FocusMark : public QObject {
    Q_OBJECT

public:
    // The frame's width and its distance from the control, in the window's
    // pixels at 96 dots per inch; a screen of more dots gets as many more
    // (three at 150 %, whether the desktop scales the window or gives it
    // 144 dots per inch).
    static constexpr int kWidth = 2;
    static constexpr int kGap = 1;

    FocusMark(QWidget& window, QColor colour);

    // Where the frame stands for a control, in the window's coordinates.
    QRect frameOf(const QWidget& control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* now);
    int scaled(int pixels) const;

    QWidget& m_window;
    QColor m_colour;
    QPointer<QWidget> m_marked;
};
