/*
 * Opens a record's file and ties its writer to the recorder. The file is opened first, and a
 * refusal is told at once; the opened file, or nothing, then goes to the constructor, which makes
 * a recorder with or without a writer.
 */
#include "Record.h"

#include "AppendFile.h"
#include "CsvLine.h"
#include "FailureText.h"
#include "Messages.h"
#include "RecordText.h"

#include <QDateTime>

namespace {

Recorder recorderOf(RecordWriter* writer, std::function<int()> port)
{
    Recorder::Sources sources{[] { return QDateTime::currentDateTime(); }, std::move(port),
                              [](const PortReason& reason) { return reasonText(reason); }};
    return writer ? Recorder(*writer, std::move(sources)) : Recorder(std::move(sources));
}

} // namespace

// The recorder is built on `writer.get()`, so `writer` must stay declared before `recorder`:
// members are initialised in the order of their declaration.
Record::Record(std::optional<RecordFile> opened, std::function<int()> port)
    : writer(opened ? std::make_unique<RecordWriter>(std::move(*opened)) : nullptr),
      recorder(recorderOf(writer.get(), std::move(port)))
{
}

std::optional<RecordFile> Record::open(const QString& path, const Messages& messages)
{
    auto file = RecordFile::open(path, csvLine(recordText::header()));
    if (const auto* failure = std::get_if<RecordFailure>(&file)) {
        messages.say(recordText::failure(*failure, messagesReasonLanguage()));
        return std::nullopt;
    }
    outliveGoneReaders();
    return std::move(std::get<RecordFile>(file));
}
