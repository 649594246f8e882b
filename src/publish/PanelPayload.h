#pragma once

#include <QByteArray>
#include <QStringList>

// The words published on the panel's topics, as a subscriber reads them.
namespace panelPayload {

// PREFIX/status: the program runs, or has ended (also its last will).
QByteArray status(bool online);
// PREFIX/port: as the port lamp shows.
QByteArray port(bool open);
// PREFIX/device1 and device2: "on" while its Accende lamp is lit, "off"
// while its Spegne lamp is, "none" when both are out.
QByteArray device(bool onLit, bool offLit);
// PREFIX/events: one line of the record, its time, source and event, as one
// JSON object; when older events were dropped while the broker was away, how
// many ("dropped").
QByteArray event(const QStringList& fields, qint64 dropped = 0);

} // namespace panelPayload
