#include "CommandDecoder.h"
#include "FakeReception.h"
#include "ReceivedText.h"

#include <QTest>

namespace {
const QString SYN{QChar(kSyncCharacter)};
}

class TestReceivedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The box keeps the newest 192 characters, newest chunk first.
    void prependKeepsNewestFirst_data()
    {
        QTest::addColumn<QStringList>("chunks"); // oldest first
        QTest::addColumn<QString>("expected");
        QTest::newRow("one chunk") << QStringList{"ab"} << "ab";
        QTest::newRow("chunk in front, order inside kept") << QStringList{"ab", "cd"} << "cdab";
        QTest::newRow("192 characters all stay")
            << QStringList{QString(190, 'a'), "cd"} << "cd" + QString(190, 'a');
        QTest::newRow("the oldest end goes past 192")
            << QStringList{QString(190, 'a') + "z", "cd"} << "cd" + QString(190, 'a');
        QTest::newRow("a burst longer than 192: its newest end")
            << QStringList{"old", "xy" + QString(192, 'b')} << QString(192, 'b');
    }
    void prependKeepsNewestFirst()
    {
        QFETCH(QStringList, chunks);
        QFETCH(QString, expected);
        ReceivedText text;
        for (const QString& chunk : chunks)
            text.prepend(chunk);
        QCOMPARE(text.text(), expected);
    }

    void userTextStandsAsItIs()
    {
        ReceivedText text;
        text.prepend("abc");
        const QString typed = QString(300, 'u'); // longer than the bound: the user's own
        text.replace(typed);
        QCOMPARE(text.text(), typed);
        text.prepend("n");
        QCOMPARE(text.text(), "n" + QString(191, 'u'));
    }

    void commandCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("character behind SYN") << SYN + "F" << int('F');
        QTest::newRow("no SYN: first character") << "Pxyz" << int('P');
        QTest::newRow("first SYN counts") << SYN + "Z" + SYN + "F" << int('Z');
        QTest::newRow("SYN inside the text") << "xx" + SYN + "dxx" << int('d');
        QTest::newRow("SYN behind SYN") << SYN + SYN + "F" << 22;
        QTest::newRow("NUL behind SYN") << SYN + QChar(0) << 0;
        QTest::newRow("code 255") << SYN + QChar(255) << 255;
        QTest::newRow("SYN last: nothing behind it") << "xx" + SYN << kNoCommand;
        QTest::newRow("SYN alone") << SYN << kNoCommand;
        QTest::newRow("empty text") << QString() << kNoCommand;
    }
    void commandCode()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(::commandCode(text), code);
    }

    void commandTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("writes");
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

QTEST_APPLESS_MAIN(TestReceivedText)
#include "tst_receivedtext.moc"
