#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// A record as a reader of its file finds it: the header line of a new file,
// then one line a change.
inline const QByteArray kRecordHeader = "Data e ora,Dispositivo,Evento\n";

inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file's lines after its one header, each without its time.
inline QList<QByteArray> changesIn(const QByteArray& record)
{
    QList<QByteArray> lines = record.split('\n');
    if (lines.value(0) + '\n' != kRecordHeader || !lines.last().isEmpty())
        return {"not a record: " + record};
    lines = lines.mid(1, lines.size() - 2);
    for (QByteArray& line : lines)
        line = line.mid(line.indexOf(',') + 1);
    return lines;
}
