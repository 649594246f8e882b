#pragma once

#include <QString>

#include <functional>

// The program's own messages, one line each on standard error, after the
// program's name ("sorvane: ", "sorvaned: "): the one writer of them, made
// by main and handed to whatever has something to tell.
class Messages {
public:
    explicit Messages(QString program) : m_program(std::move(program)) {}

    const QString& program() const { return m_program; }
    // One line, its name in front.
    void say(const QString& line) const;
    // Text of several lines as it is (a usage after an error), the first
    // after the name.
    void sayLines(const QString& text) const;
    // `say` for those that take a function, lasting as long as they keep it.
    std::function<void(const QString&)> sayer() const
    {
        return [messages = *this](const QString& line) { messages.say(line); };
    }

private:
    QString m_program;
};
