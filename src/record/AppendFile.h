#pragma once

#include <QString>

// What differs between systems in keeping the record's file: opening it for
// appending, made when missing, kept from any program started from ours; and
// whether a descriptor we were given is open at all.

// The descriptor, or -1 with errno set.
int openForAppending(const QString& path);
bool isOpenDescriptor(int fd);
// A reader of the record that goes away (a closed pipe) fails a write,
// which the record says; it does not end the program.
void outliveGoneReaders();
