#pragma once

#include <QString>

#include <variant>

// The user name and password the broker is logged into with, from a file of
// their own, never from the command line, where every user of the machine
// can read them:
//
//     # comments and blank lines are ignored
//     username = panel-room-3
//     password = a long secret, blanks and all
//
struct Credentials {
    QString username;
    QString password; // may be empty: a broker may ask for the name alone

    // The file's text, or one line saying what is wrong with it.
    static std::variant<Credentials, QString> parse(const QString& text, const QString& path);
    // The file itself, refused when others (its group or everyone) may read
    // it, or when it cannot be read.
    static std::variant<Credentials, QString> read(const QString& path);
};
