/*
 * Reports a group's bounds as its members' area, shifted to screen coordinates, which
 * accessibility clients expect.
 */
#include "GroupAccessible.h"

#include "ControlGroup.h"

GroupAccessible::GroupAccessible(ControlGroup* group)
    : QAccessibleWidget(group, QAccessible::Grouping)
{
}

QRect GroupAccessible::rect() const
{
    const QRect area = static_cast<const ControlGroup*>(widget())->membersArea();
    return QRect(widget()->mapToGlobal(area.topLeft()), area.size());
}
