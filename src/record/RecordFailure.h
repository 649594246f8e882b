#pragma once

#include <QString>

// Why the record could not be opened, or a line of it not written: the file
// as the command line named it ("-": standard output) and the system's error.
struct RecordFailure {
    enum class Stage {
        Open,  // at start: the program does not begin
        Write, // later: reception goes on without the record
    };

    Stage stage = Stage::Open;
    QString path;
    int systemError = 0; // errno; 0 for a line only partly written
};
