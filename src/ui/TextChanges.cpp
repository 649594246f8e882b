#include "TextChanges.h"

#include <algorithm>

namespace {

qsizetype told(const QList<TextChange>& changes)
{
    qsizetype characters = 0;
    for (const TextChange& change : changes)
        characters += change.removed.size() + change.inserted.size();
    return characters;
}

// The text that differs between the two, as one stretch: what lies between
// their common beginning and their common end.
QList<TextChange> oneStretch(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {{.position = int(head),
             .removed = before.mid(head, before.size() - head - tail),
             .inserted = after.mid(head, after.size() - head - tail)}};
}

// The newest characters in front of what was there, the oldest dropped at the
// end: the fewest new characters that say it, or nothing when the text is not
// of that shape.
QList<TextChange> arrivedInFront(const QString& before, const QString& after)
{
    for (qsizetype fresh = 1; fresh <= after.size(); ++fresh) {
        const QStringView kept = QStringView(after).mid(fresh);
        if (!QStringView(before).startsWith(kept))
            continue;
        QList<TextChange> changes{{.position = 0, .removed = {}, .inserted = after.left(fresh)}};
        if (kept.size() < before.size())
            changes.append({.position = int(after.size()), .removed = before.mid(kept.size()), .inserted = {}});
        return changes;
    }
    return {};
}

} // namespace

QList<TextChange> textChanges(const QString& before, const QString& after)
{
    if (before == after)
        return {};
    const QList<TextChange> stretch = oneStretch(before, after);
    const QList<TextChange> inFront = arrivedInFront(before, after);
    return !inFront.isEmpty() && told(inFront) < told(stretch) ? inFront : stretch;
}
