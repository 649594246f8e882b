#include "ReceivedText.h"

void ReceivedText::prepend(const QString& chunk)
{
    // A burst longer than the bound keeps its newest characters, at its end.
    if (chunk.size() >= kBound) {
        m_text = chunk.last(kBound);
        return;
    }
    const qsizetype kept = qMin(m_text.size(), kBound - chunk.size());
    QString result;
    result.reserve(chunk.size() + kept);
    result.append(chunk);
    result.append(QStringView(m_text).first(kept));
    m_text = std::move(result);
}
