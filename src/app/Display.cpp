/*
 * Reads three environment variables and returns at the first case that decides, an empty value
 * counting as unset; no connection to a display is tried.
 */
#include "Display.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>

std::optional<QString> missingDisplay(const QProcessEnvironment& environment)
{
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    const QString platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (platforms.isEmpty()) {
        if (x11 || wayland)
            return std::nullopt;
        return QStringLiteral("no display to show the window on: neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set.");
    }
    // Qt tries each platform of the list in turn.
    const QStringList tried = platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // What follows a colon is cut off before comparing. "wayland;xcb" is not X alone, so it passes
    // even with DISPLAY unset, while "xcb" by itself then gives the message.
    const bool onlyX11 = std::all_of(tried.begin(), tried.end(), [](const QString& platform) {
        return platform.section(QLatin1Char(':'), 0, 0) == QLatin1String("xcb");
    });
    if (onlyX11 && !x11)
        return QStringLiteral("no X display to show the window on: DISPLAY is not set.");
    return std::nullopt;
}
