#pragma once

#include "Lamp.h"
#include "ReasonLanguage.h"
#include "RecordFailure.h"

#include <QString>
#include <QStringList>

// The record's words, in Italian as the window's: the column heads, what a
// line says of the devices and of the port, and why the record stopped.
namespace recordText {

// The header line's fields: the time, the device, what changed.
QStringList header();

// A device lamp lit by a decoding: the column and the row that name it on the
// window ("Dispositivo 1", "Accende"). Empty for the port lamp.
QString device(Lamp lamp);
QString change(Lamp lamp);

// The four device lamps put out, by a command that lights none or by the
// idle timeout: the device field, and the change for each.
QString bothDevices();
QString outByCommand();
QString outWhenIdle();

// The port as the window's option buttons name it ("COM 1"), and what a
// line says when it opens or is closed at the user's wish.
QString port(int number);
QString portOpened();
QString portClosed();
// While the port stays open: the other programs that had the line open too
// have let it go, and the warning about them ends.
QString othersGone();

// The record's own lines: the device field that names the record itself, and
// how many lines a slow reader lost.
QString recordItself();
QString linesLost(qsizetype count);

// What the user is told, on standard error and in the port lamp's tool tip,
// when the record cannot be opened or written, or was found replaced: in the
// window's Italian, or in English for standard error.
QString failure(const RecordFailure& failure, ReasonLanguage language = ReasonLanguage::Italian);

} // namespace recordText
