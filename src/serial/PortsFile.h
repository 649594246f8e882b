#pragma once

#include "MessageWords.h"
#include "PortConfiguration.h"

#include <QString>
#include <QStringList>

// The devices behind COM 1 and COM 2 as a ports file (ports.conf) names them:
//
//     # comments and blank lines are ignored
//     COM1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0
//     COM2 = /dev/ttyUSB1
//
// One port a line: COM1 or COM2 (any case, "COM 1" too), "=", the device.
// The last line for a port counts. A line written otherwise is a warning
// that names the file and the line, and is ignored.
struct PortsFile {
    // Far more than any ports file holds, read whole; a larger file is
    // refused, never cut where it happens to be cut.
    static constexpr qint64 kMostBytes = 1024 * 1024;
    // The longest device name the system opens, in bytes, and the longest
    // part of it between slashes (Linux's PATH_MAX less its end, NAME_MAX).
    static constexpr qsizetype kLongestName = 4095;
    static constexpr qsizetype kLongestPart = 255;

    PortConfiguration ports; // each choice with its file and line
    QStringList warnings;    // one line each, "FILE:LINE: what is wrong; ..."

    // The text of the file at that path. The warnings are in the words that
    // `translate` gives.
    static PortsFile parse(const QString& text, const QString& path,
                           Translate translate = asWritten);
    // The file itself: a missing one names nothing and says nothing; one
    // that cannot be read, or is larger than kMostBytes, is one warning that
    // says why.
    static PortsFile read(const QString& path, Translate translate = asWritten);
    // These files in turn, a later one's choice of a port winning over an
    // earlier one's, the warnings of all.
    static PortsFile readAll(const QStringList& paths, Translate translate = asWritten);
};
