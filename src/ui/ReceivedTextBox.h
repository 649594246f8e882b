#pragma once

#include "CachedPanelStyle.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QLineEdit;

// The received-text box: holds the newest received text, and shows it at most
// once per interval; whatever the user does to the box acts on the whole text
// and shows at once.
//
// At 300 bit/s the text changes 30 times a second. Each time the box takes a
// new text it lays it out again, and each repaint costs more than that: done
// 30 times a second, the two would cost more than everything else the program
// does, while the eye cannot follow them anyway; four a second still read as
// live. So a new text goes into the box, laid out and painted, only when it is
// shown: a change after a quiet interval is shown at once; later ones with the
// first change after the interval, there and then, so that while characters
// flow showing them wakes the program no more often than they do. Should they
// stop, the last one is shown a little after its interval. Until then text()
// is the whole newest text, which is what the decoding reads. The box takes
// it at once when the user touches the box (a key, a click, the focus, a
// menu, a drop), so that typing, selecting and copying act on all of it and
// show at once; and with every change while a screen reader is active, which
// reads and edits the box itself. Only the text area is repainted; the panel
// under the text, which never changes, is drawn from a picture that covers
// the whole box, so the window paints nothing under it.
class ReceivedTextBox : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kInterval{250};

    explicit ReceivedTextBox(QLineEdit* box, std::chrono::milliseconds interval = kInterval);
    ~ReceivedTextBox() override;

    // The whole received text: the newest one, shown yet or not.
    QString text() const;
    // The new text, its front in view once shown.
    void setText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The last change when characters stop is shown this long after its interval.
    static constexpr std::chrono::milliseconds kLate{50};

    void accessibilityActiveChanged(bool active) override;
    void show();
    // Puts the newest text into the box; the box repaints itself, or else show() does.
    void putIntoBox(bool boxRepaints);

    QLineEdit* m_box;
    CachedPanelStyle m_style;
    std::chrono::milliseconds m_interval;
    QString m_newest;
    bool m_newestInBox = true;
    bool m_screenReader = QAccessible::isActive();
    QElapsedTimer m_sinceShown;
    QTimer m_lateShow;
};
