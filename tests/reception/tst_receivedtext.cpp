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
    void prependKeepsNewestFirst_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bound");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text") << "ab"
                                    << "" << 8 << "ab";
        QTest::newRow("chunk in front, order inside kept") << "cd"
                                                           << "ab" << 8 << "cdab";
        QTest::newRow("oldest end goes") << "cd"
                                         << "abxyz" << 4 << "cdab";
        QTest::newRow("exactly the bound") << "cd"
                                           << "ab" << 4 << "cdab";
        QTest::newRow("burst longer than the bound: its newest end") << "123456"
                                                                     << "ab" << 4 << "3456";
    }
    void prependKeepsNewestFirst()
    {
        QFETCH(QString, chunk);
        QFETCH(QString, text);
        QFETCH(int, bound);
        QFETCH(QString, expected);
        QCOMPARE(prependChunk(chunk, text, bound), expected);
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
        QTest::newRow("F: device 1 on")
            << int('F') << QStringList{"Shape5 on", "Shape4 off", "Shape6 off", "Shape7 off"};
        QTest::newRow("P: device 1 off")
            << int('P') << QStringList{"Shape4 on", "Shape5 off", "Shape6 off", "Shape7 off"};
        QTest::newRow("Z: device 2 on")
            << int('Z') << QStringList{"Shape7 on", "Shape4 off", "Shape5 off", "Shape6 off"};
        QTest::newRow("d: device 2 off")
            << int('d') << QStringList{"Shape6 on", "Shape4 off", "Shape5 off", "Shape7 off"};
        const QStringList allOut{"Shape4 off", "Shape5 off", "Shape6 off", "Shape7 off"};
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
