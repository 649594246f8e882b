#include "ReceivedText.h"

QString prependChunk(const QString& chunk, const QString& text, qsizetype bound)
{
    // A chunk longer than the bound (a burst) keeps its newest characters,
    // which stand at its end.
    if (chunk.size() >= bound)
        return chunk.last(bound);
    QString result;
    const qsizetype kept = qMin(text.size(), bound - chunk.size());
    result.reserve(chunk.size() + kept);
    result.append(chunk);
    result.append(QStringView(text).first(kept));
    return result;
}
