#include "ReceivedText.h"

QString prependChunk(const QString& chunk, const QString& text, qsizetype bound)
{
    if (chunk.size() >= bound)
        return chunk.first(bound);
    QString result;
    const qsizetype kept = qMin(text.size(), bound - chunk.size());
    result.reserve(chunk.size() + kept);
    result.append(chunk);
    result.append(QStringView(text).first(kept));
    return result;
}
