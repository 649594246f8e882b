#pragma once

// Lets the accessibility layer describe the window's own kinds of control
// (the window, the lamps, the control groups); the toolkit describes the rest.
// For the whole process: call it once the application exists.
void installAccessibleFactory();
