#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Lets a widget repaint at most once per interval. The received text changes
// with every character at 300 bit/s, and 30 repaints a second of the box cost
// more than everything else the program does; the eye cannot follow them.
class RepaintLimiter : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 100;

    explicit RepaintLimiter(QWidget* widget);

    // Call before each change. A change after a quiet interval shows at
    // once; later ones are held and show together when the interval ends.
    void hold();

private:
    void release();

    QWidget* m_widget;
    QTimer m_timer;
};
