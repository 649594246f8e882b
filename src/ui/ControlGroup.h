#pragma once

#include <QWidget>

// Controls that belong together, such as the two port option buttons, held
// so that a screen reader finds them as one named group, while each keeps its
// place and looks. The holder paints nothing and stands at the window's
// corner, so that its members' places on it are their places on the window;
// only the area that its members cover is its own, for the mouse and for the
// accessibility layer alike.
class ControlGroup : public QWidget {
    Q_OBJECT

public:
    explicit ControlGroup(QWidget* parent = nullptr);

    // Once the members stand in their places.
    void fitToMembers();
    // Tab stops at the selected member only, in its place in the window's
    // order, as in any group of option buttons; the arrow keys move the
    // selection between members.
    void stopTabAtSelected();
    QRect membersArea() const { return m_membersArea; }

private:
    QRect m_membersArea;
};
