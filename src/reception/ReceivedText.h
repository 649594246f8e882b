#pragma once

#include <QString>

// The received text: each chunk in front of what came before, so chunks stand
// newest first. Only the newest characters are kept (the bound): a decoding
// needs only the newest telegram, and the box shows little more.
class ReceivedText {
public:
    static constexpr qsizetype kBound = 192;

    const QString& text() const { return m_text; }

    // The chunk in front; of a chunk longer than the bound, its newest end.
    void prepend(const QString& chunk);
    // What the user made of the text in the box: it stands as it is.
    void replace(const QString& text) { m_text = text; }

private:
    QString m_text;
};
