/*
 * Answers a request for a lamp's description from its current state and tool tip, and leaves other
 * texts to Qt.
 */
#include "LampAccessible.h"

#include "LampWidget.h"

LampAccessible::LampAccessible(LampWidget* lamp) : QAccessibleWidget(lamp, QAccessible::StatusBar)
{
}

QString LampAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Description)
        return QAccessibleWidget::text(t);
    const QString reason = lamp()->toolTip();
    return reason.isEmpty() ? lamp()->stateText()
                            : lamp()->stateText() + QStringLiteral(". ") + reason;
}

const LampWidget* LampAccessible::lamp() const
{
    // The constructor accepts only a LampWidget, so this cast holds.
    return static_cast<const LampWidget*>(widget());
}
