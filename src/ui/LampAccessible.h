#pragma once

#include <QAccessibleWidget>

class LampWidget;

// A lamp as a screen reader finds it: a status indicator named by the
// window's captions, whose description is its state in words ("acceso",
// "spento"; for the port lamp "aperta", "chiusa") followed by the reason of a
// failure, when its tool tip gives one.
//
// Qt offers an Indicator role, but hands it to AT-SPI as "unknown" and to UI
// Automation as a custom control; a status bar is what both know as an object
// that "displays non-quantitative status information", which a lamp is.
class LampAccessible : public QAccessibleWidget {
public:
    explicit LampAccessible(LampWidget* lamp);

    QString text(QAccessible::Text t) const override;

private:
    const LampWidget* lamp() const;
};
