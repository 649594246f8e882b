#pragma once

#include <QAccessibleWidget>

class ControlGroup;

// A control group as a screen reader finds it: a grouping named by its
// caption (the label whose buddy it is), as large as its members' area.
class GroupAccessible : public QAccessibleWidget {
public:
    explicit GroupAccessible(ControlGroup* group);

    QRect rect() const override;
};
