#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Lets a widget repaint at most once per interval. The received text changes
// with every character at 300 bit/s, and each repaint of the box (its frame,
// its text, the copy to the screen) costs well over half a millisecond: 30 a
// second would cost more than everything else the program does, and the eye
// cannot follow them. Five a second still read as live.
class RepaintLimiter : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 200;

    explicit RepaintLimiter(QWidget* widget);

    // Call before each change. A change after a quiet interval shows at
    // once; later ones are held and show together when the interval ends.
    void hold();

private:
    void release();

    QWidget* m_widget;
    QTimer m_timer;
};
