/*
 * Tests the way from received text to lamps in two separate steps: commandCode picks the code of
 * the character that decides, and showCommand writes the lamps for a code. The table test passes
 * codes in directly, so its result does not depend on the search for SYN. FakeView logs the
 * writes, which lets the order be compared as well as the outcome.
 */
#include "CommandDecoder.h"
#include "FakeReception.h"

#include <QTest>

namespace {
const QString SYN{QChar(kSyncCharacter)};
}

// The command a text holds, and the lamps that the command table lights for it.
class TestCommandDecoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("character behind SYN") << SYN + "F" << int('F');
        QTest::newRow("no SYN: first character") << "Pxyz" << int('P');
        QTest::newRow("first SYN counts") << SYN + "Z" + SYN + "F" << int('Z');
        QTest::newRow("SYN inside the text") << "xx" + SYN + "dxx" << int('d');
        // The character behind the first SYN counts even if it is a SYN itself: the result is its
        // own code, 22, and the F is not reached.
        QTest::newRow("SYN behind SYN") << SYN + SYN + "F" << 22;
        // A QString carries its length, so the NUL is a real character here and gives code 0.
        QTest::newRow("NUL behind SYN") << SYN + QChar(0) << 0;
        QTest::newRow("code 255") << SYN + QChar(255) << 255;
        // A SYN with nothing behind it does not fall back to the first character: the answer is
        // kNoCommand, not 'x'.
        QTest::newRow("SYN last: nothing behind it") << "xx" + SYN << kNoCommand;
        QTest::newRow("SYN alone") << SYN << kNoCommand;
        QTest::newRow("empty text") << QString() << kNoCommand;
    }
    void commandCode()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        // The slot has the same name and hides the function inside the class, so the :: is needed
        // to reach the one under test.
        QCOMPARE(::commandCode(text), code);
    }

    void commandTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("writes");
        // The lamp to light is written first, then the other three in the order device 1 off,
        // device 1 on, device 2 off, device 2 on.
        QTest::newRow("F: device 1 on") << int('F')
                                        << QStringList{"device 1 on: lit", "device 1 off: out",
                                                       "device 2 off: out", "device 2 on: out"};
        QTest::newRow("P: device 1 off") << int('P')
                                         << QStringList{"device 1 off: lit", "device 1 on: out",
                                                        "device 2 off: out", "device 2 on: out"};
        QTest::newRow("Z: device 2 on") << int('Z')
                                        << QStringList{"device 2 on: lit", "device 1 off: out",
                                                       "device 1 on: out", "device 2 off: out"};
        QTest::newRow("d: device 2 off") << int('d')
                                         << QStringList{"device 2 off: lit", "device 1 off: out",
                                                        "device 1 on: out", "device 2 on: out"};
        const QStringList allOut{"device 1 off: out", "device 1 on: out", "device 2 off: out",
                                 "device 2 on: out"};
        QTest::newRow("f: case matters") << int('f') << allOut;
        QTest::newRow("D: case matters") << int('D') << allOut;
        QTest::newRow("A: not a command") << int('A') << allOut;
        QTest::newRow("no command character") << kNoCommand << allOut;
    }
    void commandTable()
    {
        QFETCH(int, code);
        QFETCH(QStringList, writes);
        QStringList log;
        FakeView view(log);
        showCommand(code, view);
        QCOMPARE(log, writes);
    }
};

QTEST_APPLESS_MAIN(TestCommandDecoder)
#include "tst_commanddecoder.moc"
