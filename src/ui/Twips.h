#pragma once

#include <QRect>
#include <QtMath>

// Places and sizes of the form are kept in twips, 1440 to the inch.
inline int twipsToPixels(int twips, qreal dotsPerInch)
{
    return qRound(twips * dotsPerInch / 1440.0);
}

inline QRect twipsToPixels(const QRect& twips, qreal dotsPerInch)
{
    return {twipsToPixels(twips.left(), dotsPerInch), twipsToPixels(twips.top(), dotsPerInch),
            twipsToPixels(twips.width(), dotsPerInch), twipsToPixels(twips.height(), dotsPerInch)};
}
