#pragma once

#include <QString>

// The words of a message outside the window (a ports file's warning): its
// English source text of `context`, in the language the program speaks
// outside its window. The program's start hands its choice in; without one
// the English stays as written.
using Translate = QString (*)(const char* context, const char* source);

inline QString asWritten(const char* /*context*/, const char* source)
{
    return QString::fromUtf8(source);
}
