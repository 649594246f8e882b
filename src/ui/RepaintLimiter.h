#pragma once

#include "CachedFrameStyle.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QLineEdit;

// Shows the received text in its box at most once per interval, and at once
// whenever the user acts on the window.
//
// At 300 bit/s the text changes 30 times a second. Setting it into the box
// lays it out anew and repaints the box, and 30 of those a second would cost
// more than everything else the program does, while the eye cannot follow
// them anyway; five a second still read as live. So a change after a quiet
// interval goes into the box at once; later ones wait, and the newest goes in
// with the first change after the interval, painted there and then, so that
// while characters flow showing them wakes the program no more often than
// they do. Should they stop, the last one shows a little after its interval.
// Only the text area is repainted, and the frame around it, which never
// changes, is drawn from a picture.
//
// The text that waits is still the box's text: text() gives it, and it goes
// into the box before any key, click or drop reaches the window and before
// the box takes the focus. So the user always types into, selects or copies
// the whole text, and a click of "Blocca  la ricezione" leaves the box
// showing all that came before it.
class RepaintLimiter : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{200};

    explicit RepaintLimiter(QLineEdit* box, std::chrono::milliseconds interval = kInterval);

    // The box's whole text, the one that waits to be shown included.
    QString text() const;
    // The box's new text, its front in view.
    void setText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change waiting when characters stop shows this long after its interval.
    static constexpr std::chrono::milliseconds kLate{50};
    enum class Paint { Now, WithTheEvent };

    void showWaiting(Paint paint);

    QLineEdit* m_box;
    CachedFrameStyle m_style;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceShown;
    QTimer m_lateShow;
    std::optional<QString> m_waiting;
};
