#include "Record.h"

#include "AppendFile.h"
#include "CsvLine.h"
#include "FailureText.h"
#include "Messages.h"
#include "RecordText.h"

#include <QDateTime>

Record::Record(RecordFile opened, std::function<int()> port)
    : writer(std::move(opened)),
      recorder(writer,
               {[] { return QDateTime::currentDateTime(); }, std::move(port),
                [](const PortReason& reason) { return reasonText(reason); }})
{
}

std::optional<RecordFile> Record::open(const QString& path, const Messages& messages)
{
    auto file = RecordFile::open(path, csvLine(recordText::header()));
    if (const auto* failure = std::get_if<RecordFailure>(&file)) {
        messages.say(recordText::failure(*failure));
        return std::nullopt;
    }
    outliveGoneReaders();
    return std::move(std::get<RecordFile>(file));
}
