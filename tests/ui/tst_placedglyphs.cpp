/*
 * Compares the glyphs that PlacedGlyphs places by itself with those of a QTextLayout, which serves
 * as the reference. boxFont gives the font and laidOut the reference run; the first test compares
 * the two glyph by glyph up to a given reach. The other tests cover what is turned down: texts for
 * which reaching returns no value, and fonts for which places returns false.
 */
#include "FormTable.h"
#include "PlacedGlyphs.h"

#include <QApplication>
#include <QTest>
#include <QTextLayout>

namespace {

// The form's font, as the received-text box has it.
QFont boxFont()
{
    QFont font(QString::fromLatin1(form::kFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(form::kFontPoints);
    // Both flags are needed: places turns the font down with PreferNoShaping alone, as the last
    // test shows.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
    return font;
}

// The glyphs of `text` as a line edit lays it out.
QGlyphRun laidOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option = layout.textOption();
    // Blanks at the end count in the line's width with this flag; the "telegrams" row ends in one
    // and the "blanks" row holds nothing else.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    // No width is set, so the line takes the whole text, however long, and does not wrap.
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Only a single run can be compared index by index with the placed glyphs.
    return runs.size() == 1 ? runs.front() : QGlyphRun();
}

} // namespace

class TestPlacedGlyphs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Placed from the pairs of characters, the glyphs stand exactly where a
    // layout of the whole text puts them, to the fraction of a pixel.
    void glyphsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("text");
        QString printable;
        // From the blank to U+00FF, without control characters; 0xad, the soft hyphen, is among
        // the texts left to a layout below.
        for (int code = 0x20; code < 0x100; ++code)
            if (QChar(char16_t(code)).isPrint() && code != 0xad)
                printable += QChar(char16_t(code));
        QTest::newRow("telegrams") << QString("F P Z d ").repeated(30);
        QTest::newRow("kerned pairs") << QString("AVTaWaLTYoP.F,").repeated(20);
        QTest::newRow("every printable character") << printable.repeated(2);
        QTest::newRow("blanks") << QString(200, ' ');
    }
    void glyphsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, text);
        const QFont font = boxFont();
        QVERIFY(PlacedGlyphs::places(font));
        PlacedGlyphs placed(font);
        const qreal reach = 300;
        const std::optional<QGlyphRun> run = placed.reaching(text, reach);
        QVERIFY(run);
        const QGlyphRun whole = laidOut(text, font);
        const QList<quint32> glyphs = run->glyphIndexes();
        const QList<QPointF> places = run->positions();
        // Fewer glyphs than characters, so that the whole run still has a glyph at index
        // glyphs.size() for the check of the next one.
        QVERIFY(!glyphs.isEmpty() && glyphs.size() < text.size());
        // A glyph belongs to the front when it starts at or before the reach of 300, even if its
        // shape extends past it.
        QVERIFY(places.back().x() <= reach);
        QVERIFY(whole.positions().at(glyphs.size()).x() > reach); // the next one starts past it
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QCOMPARE(glyphs.at(i), whole.glyphIndexes().at(i));
            QCOMPARE(places.at(i).x(), whole.positions().at(i).x());
            // The layout measures y from the top of the line down to the baseline, while the
            // placed glyphs leave the ascent out, so it is added here.
            QCOMPARE(places.at(i).y() + placed.ascent(), whole.positions().at(i).y());
        }
    }

    // What is not placed so is left to a layout.
    void leftToALayout_data()
    {
        QTest::addColumn<QString>("text");
        // The 200 letters carry the text past the reach, so that the tab, and not a short text, is
        // the reason for the refusal. The next three rows do the same.
        QTest::newRow("a tab") << "ab\tc" + QString(200, 'x');
        QTest::newRow("a soft hyphen") << "ab" + QString(QChar::SoftHyphen) + QString(200, 'x');
        QTest::newRow("a character that draws nothing")
            << "ab" + QString(QChar(0x85)) + QString(200, 'x');
        QTest::newRow("past U+00FF") << QString::fromUtf8("ab€") + QString(200, 'x');
        QTest::newRow("ending before the edge") << QString(10, 'x');
    }
    void leftToALayout()
    {
        QFETCH(QString, text);
        PlacedGlyphs placed(boxFont());
        QVERIFY(!placed.reaching(text, 300));
    }

    void onlyOneFaceWithoutShaping()
    {
        QFont font = boxFont();
        QVERIFY(PlacedGlyphs::places(font));
        // Each case changes one property of a font that is otherwise accepted, starting again from
        // boxFont, so a refusal can come from that property alone. Here NoFontMerging is dropped,
        // and characters could then come from a second face.
        font.setStyleStrategy(QFont::PreferNoShaping);
        QVERIFY(!PlacedGlyphs::places(font));
        font = boxFont();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        QVERIFY(!PlacedGlyphs::places(font));
        font = boxFont();
        font.setUnderline(true);
        QVERIFY(!PlacedGlyphs::places(font));
    }
};

QTEST_MAIN(TestPlacedGlyphs)
#include "tst_placedglyphs.moc"
