#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <functional>

// Says a short phrase to a screen reader that is running, whatever has the
// focus: a notice that shows in a status bar, as Orca speaks those of other
// programs, without a role name. Neither ever shows on the screen.
//
// A lamp never takes the focus, and a screen reader says a change of an
// object other than the focused one only for such notices.
class Announcer : public QWidget {
    Q_OBJECT

public:
    // Where the notice hands the events that make a screen reader speak.
    using Announce = std::function<void(QAccessibleEvent*)>;

    explicit Announcer(QWidget* parent);

    // Says it now; the notice then holds it, as its name.
    void say(const QString& phrase);
    // The accessibility layer by default; a listener set here hears the
    // notices on a platform without one (the offscreen one among them).
    void setAnnounce(Announce announce) { m_announce = std::move(announce); }

private:
    QWidget* m_notice;
    Announce m_announce = &QAccessible::updateAccessibility;
};

// The notice itself, which holds the last phrase said.
class Notice : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};
