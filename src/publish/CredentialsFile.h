#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

// The credentials file read whole, or why it may not be: it must be a
// regular file of at most `mostBytes` that no other user of the machine may
// read. What is wrong comes as a phrase to finish "Impossibile usare il file
// … :".
std::variant<QByteArray, QString> readCredentialsFile(const QString& path, qint64 mostBytes);
