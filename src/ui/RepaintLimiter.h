#pragma once

#include "CachedFrameStyle.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QLineEdit;

// Repaints the received text in its box at most once per interval; whatever
// the user does to the box shows at once.
//
// At 300 bit/s the text changes 30 times a second, and each repaint of the
// box costs more than the change itself: 30 a second would cost more than
// everything else the program does, while the eye cannot follow them anyway;
// five a second still read as live. The text itself goes into the box with
// every change, so the box always holds the whole received text, for the
// decoding and for the user alike. A change after a quiet interval is painted
// at once; later ones are painted with the first change after the interval,
// there and then, so that while characters flow painting them wakes the
// program no more often than they do. Should they stop, the last one is
// painted a little after its interval. Only the text area is repainted, and
// the frame around it, which never changes, is drawn from a picture. The box
// repaints itself as ever for the user's typing, clicks and focus.
class RepaintLimiter : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{200};

    explicit RepaintLimiter(QLineEdit* box, std::chrono::milliseconds interval = kInterval);

    // The box's new text, its front in view.
    void setText(const QString& text);

private:
    // The last change when characters stop is painted this long after its interval.
    static constexpr std::chrono::milliseconds kLate{50};

    void paintTextArea();

    QLineEdit* m_box;
    CachedFrameStyle m_style;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sincePainted;
    QTimer m_latePaint;
};
