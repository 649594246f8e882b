/*
 * Checks that printable() turns control characters and the like into visible escapes and leaves
 * ordinary text alone, and that printableLines() does the same but keeps line ends. The table
 * pairs each input with its expected form, and the slot that reads it compares them.
 */
#include "DeviceNames.h"
#include "PrintableText.h"

#include <QTest>

// Names from outside reach a terminal as text: whatever it would act on is
// shown escaped, the rest as it is.
class TestPrintableText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsWhatATerminalWouldActOn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a plain device") << "/dev/ttyUSB0"
                                        << "/dev/ttyUSB0";
        // The last character takes two UTF-16 units in a QString; they must pass through together.
        QTest::newRow("Italian words and a program beyond the first 65536 characters")
            << QString::fromUtf8("perché \xF0\x9F\x93\x9F")
            << QString::fromUtf8("perché \xF0\x9F\x93\x9F");
        QTest::newRow("an escape sequence that clears the screen") << "/tmp/x\x1B[2J\x1B[H"
                                                                   << "/tmp/x\\x1B[2J\\x1B[H";
        QTest::newRow("a title set by an operating system command") << "evil\x1B]0;owned\x07"
                                                                    << "evil\\x1B]0;owned\\x07";
        // Escapes have two digits: in \x0Dc the c is the next letter.
        QTest::newRow("a line end, a carriage return, a tab, a backspace")
            << "a\nb\rc\td\be"
            << "a\\x0Ab\\x0Dc\\x09d\\x08e";
        // Added as a QChar because a lone 0x9B byte in a literal is not valid UTF-8.
        QTest::newRow("delete, and the C1 control that starts a sequence")
            << QString("x\x7F") + QChar(0x9B) + "y"
            << "x\\x7F\\x9By";
        QTest::newRow("a character that turns the text around")
            << QString("ab") + QChar(0x202E) + "cd"
            << "ab\\u{202E}cd";
        QTest::newRow("a byte that is not UTF-8 in a device's name")
            << deviceNameFromBytes("/dev/tty\xFF\x1B") << "/dev/tty\\xFF\\x1B";
    }
    // The second comparison holds only while printable() leaves backslashes as they are.
    void showsWhatATerminalWouldActOn()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(printable(text), shown);
        // Shown once, shown the same again: a message made of shown parts is
        // shown as it is.
        QCOMPARE(printable(shown), shown);
    }

    void linesStayLines()
    {
        // Both line feeds survive, where printable() would give \x0A.
        QCOMPARE(printableLines("first \x1B[1m\nsecond\n"), "first \\x1B[1m\nsecond\n");
    }
};

QTEST_GUILESS_MAIN(TestPrintableText)
#include "tst_printabletext.moc"
