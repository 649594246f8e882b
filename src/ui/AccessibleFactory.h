#pragma once

// Lets the accessibility layer describe the window's own kinds of control
// (the window, the lamps, the control groups); the toolkit describes the rest.
void installAccessibleFactory();
