#pragma once

#include <QString>

// The system's error number behind the text that Qt Serial Port keeps of a
// failed open (it keeps only the text, made by qt_error_string()): errno on
// Unix, the Windows error code on Windows; 0 for a text of no error we know.
int systemErrorOf(const QString& text);
