#pragma once

#include "BoxTextTeller.h"
#include "CachedPanelStyle.h"
#include "FrontPainter.h"
#include "TextFront.h"

#include <QAccessible>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;

// Shows the received text in its box: at most once per interval while the
// text changes, and at once whenever the user touches the box.
//
// Laying a text out and painting it costs far more than receiving it, and the
// eye cannot follow the text change by change anyway: a few shows a second
// still read as live. So a text goes into the box, laid out and painted, only
// when it is shown: a change after a quiet interval is shown at once; later
// ones with the first change after the interval, there and then, so that
// while characters flow showing them wakes the program no more often than
// they do. Should they stop, the last one is shown a little after its
// interval. The box takes the waiting text at once when the user touches it
// (a key, a click, the focus, a menu, a drop), so that typing, selecting and
// copying act on all that has arrived. A screen reader is told of the text
// as it is shown, and only of what changed: it reads what the eye sees, no
// more often. Unless the box has the focus or a screen reader is active, it
// gets only the front of the text that it can show (TextFront): laid out, a
// character past its edge costs as much as one in view. Only the text area
// is repainted; the panel under the text, which never changes, is drawn from
// a picture that covers the whole box, so the window paints nothing under it.
// While the box holds only a front, it lays nothing out itself (it echoes
// nothing) and FrontPainter paints it as it would paint itself, laying the
// text out once instead of twice.
class ReceivedTextBox : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kInterval{250};

    explicit ReceivedTextBox(QLineEdit* box, std::chrono::milliseconds interval = kInterval,
                             Clock clock = &std::chrono::steady_clock::now);
    ~ReceivedTextBox() override;

    // The newest received text, its front in view once shown.
    void show(const QString& text);
    // The window has closed: a text still waiting is never shown.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The last change when characters stop is shown this long after its interval.
    static constexpr std::chrono::milliseconds kLate{50};

    void accessibilityActiveChanged(bool active) override;
    void showNow();
    // Where the box draws its text, worked out once for each size of the box.
    QRect textArea();
    // Puts the waiting text into the box; the box repaints itself, or else
    // showNow() does, and then the box gets only what it can show, unless it
    // has the focus or a screen reader is active.
    void putIntoBox(bool boxRepaints);
    // The user or a screen reader comes to the box: it holds the whole text.
    void putWholeIntoBox();
    // The box paints itself again, its text laid out and its line placed as
    // if it had painted every show itself.
    void leaveFrontPainter();

    QLineEdit* m_box;
    CachedPanelStyle m_style;
    BoxTextTeller m_teller{m_box};
    std::chrono::milliseconds m_interval;
    Clock m_clock;
    std::optional<QString> m_waiting; // newer than what the box holds
    std::optional<QString> m_partOf;  // the whole, when the box holds its front only
    std::optional<TextFront> m_front; // for the box's font
    FrontPainter m_painter;
    std::optional<Qt::InputMethodHints> m_ownHints; // the box's own, while m_painter paints it
    std::optional<std::chrono::steady_clock::time_point> m_shownAt;
    QTimer m_lateShow;
    std::optional<std::pair<QSize, QRect>> m_textArea; // for a box of that size
};
