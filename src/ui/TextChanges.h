#pragma once

#include <QList>
#include <QString>

// One change of a text, as a screen reader is told it: at this position,
// these characters went and these came.
struct TextChange {
    int position = 0;
    QString removed;
    QString inserted;

    bool operator==(const TextChange&) const = default;
};

// The changes that turn one text of the box into the next, as few characters
// as can say it: characters that arrived in front with, once the box is full,
// those dropped from its far end (an insertion, then a removal); any other
// change as one stretch that went and came. Nothing when the text is the same.
QList<TextChange> textChanges(const QString& before, const QString& after);
