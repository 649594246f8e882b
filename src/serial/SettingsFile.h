#pragma once

#include "MessageWords.h"

#include <QByteArray>
#include <QString>

// A small file of settings (a ports file), read whole without ever blocking:
// what it holds, or why it cannot be read, in words.
struct SettingsFile {
    enum class State {
        Missing,    // nothing at that path: it says nothing
        Read,       // `content` is the whole file
        Unreadable, // `why` says why
        TooLarge,   // more than the bound: no such file is ever that large
    };
    State state = State::Missing;
    QByteArray content;
    QString why;

    // The file at that path, if it is a regular file of at most `mostBytes`;
    // `why` in the words `translate` gives.
    static SettingsFile read(const QString& path, qint64 mostBytes,
                             Translate translate = asWritten);
};
