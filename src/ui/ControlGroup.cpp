/*
 * Sizes and masks the holder from its direct children, and lets each button's checked state decide
 * its focus policy.
 */
#include "ControlGroup.h"

#include <QAbstractButton>

ControlGroup::ControlGroup(QWidget* parent) : QWidget(parent) {}

void ControlGroup::fitToMembers()
{
    QRect area;
    for (const QWidget* member : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        area |= member->geometry();
    m_membersArea = area;
    // QRect::right() is left + width - 1: a member at 10, 20 wide, ends at 29 and needs a width of
    // 30.
    setGeometry(0, 0, area.right() + 1, area.bottom() + 1);
    setMask(area);
}

void ControlGroup::stopTabAtSelected()
{
    for (QAbstractButton* member : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        const auto follow = [member](bool selected) {
            member->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
        };
        follow(member->isChecked());
        connect(member, &QAbstractButton::toggled, member, follow);
    }
}
