#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The machine's choice of the devices behind COM 1 and COM 2, as a ports.conf
// file writes it:
//
//     # comments and blank lines are ignored
//     COM1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0
//     COM2 = /dev/ttyUSB1
//
// One port a line: COM1 or COM2 (any case, "COM 1" too), "=", the device.
// The last line for a port counts. A line written otherwise is a warning
// that names the file and the line, and is ignored.
struct PortsFile {
    // A device named by a file, with where it is named.
    struct Choice {
        QString device;
        QString file;
        int line = 0;
        bool operator==(const Choice&) const = default;
    };

    std::array<std::optional<Choice>, 2> ports; // COM 1, COM 2
    QStringList warnings;                       // one line each, "FILE:LINE: what is wrong; ..."

    std::optional<Choice> choice(int port) const;

    // The text of the file at that path.
    static PortsFile parse(const QString& text, const QString& path);
    // The file itself: a missing one names nothing and says nothing; one
    // that cannot be read is a warning.
    static PortsFile read(const QString& path);
    // These files in turn, a later one's choice of a port winning over an
    // earlier one's, the warnings of all.
    static PortsFile readAll(const QStringList& paths);
};
