#pragma once

#include "RecordFile.h"
#include "RecordWriter.h"
#include "Recorder.h"

#include <functional>
#include <memory>
#include <optional>

class Messages;

// The record of what the panel shows, when one is asked for or the broker
// hears its lines: the writer of its file, when there is one, and the
// recorder that makes its lines, with the port's reasons in the words of the
// port lamp's tool tip.
struct Record {
    std::unique_ptr<RecordWriter> writer;
    Recorder recorder;

    // `port` gives the COM number that the port stands for now.
    Record(std::optional<RecordFile> opened, std::function<int()> port);
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Opens the record's file. A record that cannot be kept is refused, with
    // its reason told, before anything is shown or opened; a reader of
    // standard output that goes away fails a write from then on, and does
    // not end reception.
    static std::optional<RecordFile> open(const QString& path, const Messages& messages);
};
