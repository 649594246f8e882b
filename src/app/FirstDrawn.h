#pragma once

#include <functional>

class QObject;
class QWidget;

// Work that can wait until the user sees the window: `then` runs once, from
// the event loop, after the window's first drawing has gone to the screen,
// unless `context` has gone by then. A window never drawn runs nothing.
void afterFirstDrawn(QWidget& window, QObject* context, std::function<void()> then);
