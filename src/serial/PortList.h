#pragma once

#include <QList>
#include <QString>

#include <optional>

// One serial port of the machine, as the system lists it.
struct PortRecord {
    enum class Kind { BuiltIn, Adapter, Other };

    QString name; // ttyS0, ttyUSB0
    QString path; // /dev/ttyUSB0
    Kind kind = Kind::Other;
    QString place;       // the adapter's socket (its /dev/serial/by-path name), if known
    QString description; // "FT232R USB UART", if the system gives one
};

// The machine's serial ports in COM order: built-in ports by number, then USB
// and ACM adapters by the socket they sit in (else by name). Other kinds of
// port (Bluetooth, on-board UARTs of small boards) take no COM number.
QList<PortRecord> inComOrder(QList<PortRecord> ports);

// The device of COM n: the chosen one when not empty, else the n-th port in
// COM order, else the classic PC's device, so that a failure says what was
// tried.
QString comDevice(int port, const QList<PortRecord>& ports, const QString& chosen);

// The record of the port that a device names (directly or by a link).
std::optional<PortRecord> recordOf(const QString& device, const QList<PortRecord>& ports);

// A port as the system lists it, before we look at where it sits.
struct ListedPort {
    QString name;        // ttyUSB0
    QString path;        // /dev/ttyUSB0
    QString description; // as the system gives it
};

// The records of these ports: each one's kind by its name (ttyS: built in;
// ttyUSB, ttyACM: an adapter; others take no COM number), and an adapter's
// socket from the links in dev/serial/by-path under `root` ("/" on the
// machine itself).
QList<PortRecord> portRecords(const QList<ListedPort>& listed, const QString& root);

// The device with the adapter's description where the system gives one, as
// "/dev/ttyUSB0 - FT232R USB UART".
QString describedPath(const QString& path, const QString& description);

// What the system lists now; an adapter plugged in after start is there.
QList<PortRecord> machinePorts();
// The device of COM n on this machine when nothing chose one: on Linux the
// n-th of these ports in COM order, else the classic PC's device; on Windows
// COMn.
QString machineComDevice(int port, const QList<PortRecord>& machine);
