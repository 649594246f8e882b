#include "PanelPayload.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace panelPayload {

namespace {

// A JSON string, quoted and escaped as JSON has it.
QByteArray jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray status(bool online)
{
    return online ? "online" : "offline";
}

QByteArray port(bool open)
{
    return open ? "open" : "closed";
}

QByteArray device(bool onLit, bool offLit)
{
    if (onLit)
        return "on";
    return offLit ? "off" : "none";
}

QByteArray event(const QStringList& fields, qint64 dropped)
{
    // The record's order, which a JSON object of Qt's would sort away.
    static constexpr const char* kNames[]{"time", "source", "event"};
    QByteArray json = "{";
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            json += ',';
        json += '"' + QByteArray(kNames[i]) + "\":" + jsonString(fields.value(i));
    }
    if (dropped > 0)
        json += ",\"dropped\":" + QByteArray::number(dropped);
    return json + '}';
}

} // namespace panelPayload
