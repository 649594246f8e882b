/*
 * Makes Qt round fractional scales: 1.5 becomes 1, 1.75 becomes 2.
 */
#include "ScreenScale.h"

#include <QGuiApplication>

void layOutAtTheScreensDpi()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}
