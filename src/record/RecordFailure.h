#pragma once

#include <QString>

// Why the record could not be opened, or a line of it not written, or that
// its file was replaced: the file as the command line named it ("-":
// standard output) and the system's error, or what the record refuses.
struct RecordFailure {
    enum class Stage {
        Open,     // at start: the program does not begin
        Write,    // later: reception goes on without the record
        Replaced, // the path names another file now, or none: the record goes on in a new one
    };
    // What the record will not write to, whatever the system would allow.
    enum class Refusal {
        None,        // the system's error says why
        NotAFile,    // a device (a terminal, a serial line, ...) or a socket: fileType says which
        NoReader,    // a FIFO that no program reads
        PlantedLink, // through a link of another user in a folder that everybody may write
        Held,        // another program records into it
    };

    static RecordFailure ofSystem(Stage stage, const QString& path, int error)
    {
        RecordFailure failure;
        failure.stage = stage;
        failure.path = path;
        failure.systemError = error;
        return failure;
    }

    Stage stage = Stage::Open;
    QString path;
    int systemError = 0; // errno; 0 for a line only partly written
    Refusal refusal = Refusal::None;
    int fileType = 0;     // NotAFile: st_mode & S_IFMT
    QString link;         // PlantedLink: the link, as the path reached it
    QString holder;       // Held: the program's name, when known
    qint64 holderPid = 0; // and its PID, when known
};
