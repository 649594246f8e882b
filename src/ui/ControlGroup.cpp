#include "ControlGroup.h"

ControlGroup::ControlGroup(QWidget* parent) : QWidget(parent) {}

void ControlGroup::fitToMembers()
{
    QRect area;
    for (const QWidget* member : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        area |= member->geometry();
    m_membersArea = area;
    setGeometry(0, 0, area.right() + 1, area.bottom() + 1);
    setMask(area);
}
