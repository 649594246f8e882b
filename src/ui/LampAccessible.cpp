/*
 * Builds a lamp's spoken description afresh from the widget on each query, leaving other texts to
 * Qt.
 */
#include "LampAccessible.h"

#include "Shape.h"

LampAccessible::LampAccessible(Shape* lamp) : QAccessibleWidget(lamp, QAccessible::StatusBar) {}

QString LampAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Description)
        return QAccessibleWidget::text(t);
    const QString reason = lamp()->toolTip();
    // State "chiusa" and tip "busy" give "chiusa. busy".
    return reason.isEmpty() ? lamp()->stateText()
                            : lamp()->stateText() + QStringLiteral(". ") + reason;
}

const Shape* LampAccessible::lamp() const
{
    return static_cast<const Shape*>(widget());
}
