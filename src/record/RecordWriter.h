#pragma once

#include "LineQueue.h"
#include "RecordFailure.h"
#include "RecordFile.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

// Hands the record's lines to its file without ever making the program
// wait: what a slow reader cannot take yet waits in a bounded queue, and is
// written as soon as the reader takes bytes again, a line of its own first
// saying how many were lost meanwhile. A file that the command line named and
// that was deleted or replaced is opened again at the next line. After the
// first failed write the record stops, and reception goes on without it.
class RecordWriter : public QObject {
    Q_OBJECT

public:
    // A slow reader's lines wait up to this many: at the line's fastest pace
    // (a change at each decoding, a decoding every nine characters at
    // 300 bit/s) about five minutes of a reader that takes nothing, in a few
    // hundred kilobytes at most.
    static constexpr qsizetype kWaitingLines = 1000;
    // At the program's end the waiting lines have this long to go out: the
    // program ends within a second whatever its reader does.
    static constexpr int kLastFlushMs = 300;

    using FailureHandler = std::function<void(const RecordFailure&)>;

    explicit RecordWriter(RecordFile file, QObject* parent = nullptr);
    ~RecordWriter() override;

    // Hears of the first failed write, and of each time the file was found
    // replaced and opened again.
    void onFailure(FailureHandler handler) { m_onFailure = std::move(handler); }
    // One whole line, beginning with its time as the record gives it.
    void add(QByteArray line);
    // The program ends: what waits goes to a reader that takes it soon, the
    // rest is lost with the program.
    void flushBeforeEnd();

private:
    void writeWaiting();
    void sayLost();
    void fail(const RecordFailure& failure);
    void watchReader(bool watch);

    RecordFile m_file;
    LineQueue m_waiting{kWaitingLines};
    FailureHandler m_onFailure;
    QSocketNotifier* m_readerReady = nullptr; // made when a reader first keeps us waiting
    bool m_stopped = false;
};
