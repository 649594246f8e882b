#pragma once

#include "Lamp.h"
#include "ReceptionView.h"
#include "RecordFailure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RecordWriter;

// Writes a line of the record for each change of what the panel shows: a
// device lamp that a decoding lights, the device lamps put out by a command
// or by the idle timeout, the port opened or closed, and each reason told of
// it (an open refused, the line lost, another program on it). What is shown
// again writes nothing. It stands in front of the view that draws (none
// without a window) and hands everything on to it unchanged.
class Recorder : public ReceptionView {
public:
    // What a line needs from elsewhere: its time, the COM number that the
    // port stands for now, and a reason in the words of the port lamp's tool
    // tip.
    struct Sources {
        std::function<QDateTime()> clock;
        std::function<int()> port;
        std::function<QString(const PortReason&)> reason;
    };
    using FailureHandler = std::function<void(const RecordFailure&)>;
    // A line's three fields, as the record has them: its time, the device,
    // what changed.
    using LineHandler = std::function<void(const QStringList& fields)>;

    Recorder(RecordWriter& writer, Sources sources);
    // The same lines, made for their hearers alone: no file is written.
    explicit Recorder(Sources sources);

    // The view that draws what reception shows.
    void showOn(ReceptionView& shown) { m_shown = &shown; }
    // Hears of the first failed write, after which the record stops and
    // reception goes on, and of a file found replaced and opened again.
    void onFailure(FailureHandler handler);
    // Hears each line as it is made, whether or not a file takes it.
    void onLine(LineHandler handler) { m_onLine = std::move(handler); }
    // The program ends: a port the record last said open closes with it, and
    // what waits for a slow reader has a last, short chance to go.
    void finish();
    // A line of its own about something else the panel tells (the broker
    // reached or lost): its source and what happened.
    void note(const QString& source, const QString& event) { write(source, event); }

    // ReceptionView
    void showReceivedText(const QString& text) override;
    void setLampLit(Lamp lamp, bool lit) override;
    void deviceLampsSet(LampsSetBy by) override;
    void showPort(bool open, const std::optional<PortReason>& reason) override;

private:
    void recordPort(bool open, const std::optional<PortReason>& reason);
    void write(const QString& device, const QString& change);

    RecordWriter* m_writer = nullptr; // none: the lines go to their hearer alone
    Sources m_sources;
    ReceptionView* m_shown = nullptr;
    LineHandler m_onLine;
    std::optional<Lamp> m_setLit;      // the device lamp lit now, as the lamps were set
    std::optional<Lamp> m_recordedLit; // and as the record last said
    std::optional<int> m_openPort;     // COM n, while the record says it is open
    QString m_recordedReason;          // the last reason written, until the port opens
};
