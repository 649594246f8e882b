#include "FifoReader.h"
#include "Messages.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// The program's messages on a standard error that a reader stops reading
// and reads again, as a pager held still does: nothing waits, a message
// goes in whole or not at all, and the reader learns how many it missed.
class TestMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_reader.emplace(m_folder.filePath("stderr"));
        QVERIFY(m_reader->isValid());
        // Standard error is the FIFO from the first message on.
        const int writer = ::open(QFile::encodeName(m_reader->path()).constData(),
                                  O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(writer >= 0);
        m_stderr = ::dup(STDERR_FILENO);
        QVERIFY(::dup2(writer, STDERR_FILENO) == STDERR_FILENO);
        ::close(writer);
    }
    void cleanupTestCase()
    {
        if (m_stderr >= 0)
            ::dup2(m_stderr, STDERR_FILENO);
    }

    void lostMessagesAreCounted()
    {
        const Messages messages(QStringLiteral("sorvane"));
        messages.say(QStringLiteral("first"));
        QCOMPARE(m_reader->read(), QByteArray("sorvane: first\n"));

        QVERIFY(m_reader->fill());
        messages.say(QStringLiteral("second"));
        messages.sayLines(QStringLiteral("third\nand its usage\n"));
        const QByteArray held = m_reader->read();
        QCOMPARE(held, QByteArray(held.size(), '#'));

        messages.say(QStringLiteral("fourth"));
        QCOMPARE(m_reader->read(),
                 QByteArray("sorvane: Messages lost because standard error took none in time: 2.\n"
                            "sorvane: fourth\n"));
        messages.say(QStringLiteral("fifth"));
        QCOMPARE(m_reader->read(), QByteArray("sorvane: fifth\n"));
    }

private:
    QTemporaryDir m_folder;
    std::optional<FifoReader> m_reader;
    int m_stderr = -1;
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
