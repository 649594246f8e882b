#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The language of what the program writes outside its window (--help,
// --list-ports, its own lines on standard error): English, or Italian where
// the user's locale asks for it. The window and the record speak Italian
// whatever the locale.
enum class MessageLanguage { English, Italian };

// The language as gettext chooses a catalogue: the first of LC_ALL,
// LC_MESSAGES and LANG that is set names the locale; in a locale other than
// C or POSIX, LANGUAGE's list (it:en:…) comes first; the first language of
// ours wins, else English.
MessageLanguage messageLanguage(const std::function<QByteArray(const char*)>& variable);

// `source`, an English text of `context`, in the language of the user's
// locale (read once, from the environment).
QString translate(const char* context, const char* source);

// Chooses, from the environment, the language of the program's messages:
// its own words and the reasons it writes on standard error.
void useTheUsersLanguage();
