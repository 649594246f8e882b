/*
 * RecordFile is put to work on real files in temporary folders and on /dev/full, and its effects
 * are then read from outside: bytes through contentsOf(), the mode through stat(), descriptor
 * flags through /proc. open() hands back a variant, so each test settles which alternative it
 * holds before std::get takes it. write() answers with something that is true on failure, so
 * success is written QVERIFY(!...write()). Qt Test runs a slot once for each row of the _data()
 * slot that shares its name.
 */
#include "RecordContents.h"
#include "RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor of this process that has the file open, or -1.
int descriptorOf(const QString& path)
{
    // Entries here are links named after descriptor numbers, so a matching name converts straight
    // to the number. The kernel gives resolved targets; the canonical path matches them even when
    // the temporary folder is reached through a link.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == QFileInfo(path).canonicalFilePath())
            return fd.fileName().toInt();
    return -1;
}

} // namespace

class TestRecordFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The second row shows that size decides, not existence: an empty file gets the header just as
    // a missing one does.
    void headerOnlyWhenNew_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing: made, header first")
            << false << QByteArray() << kRecordHeader + "a\n";
        QTest::newRow("empty: header first") << true << QByteArray() << kRecordHeader + "a\n";
        QTest::newRow("holding a record: appended to, no header") << true << kRecordHeader + "old\n"
                                                                  << kRecordHeader + "old\na\n";
    }
    void headerOnlyWhenNew()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        // The scope closes the file, which flushes Qt's buffer. Left open, its bytes might not
        // have reached the disk, and RecordFile would take the file for an empty one.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }
        auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        QVERIFY(!std::get<RecordFile>(opened).write("a\n"));
        QCOMPARE(contentsOf(path), after);
    }

    // Each line goes to the end as it is written, whatever another writer
    // added meanwhile; nothing waits in a buffer.
    void appendsEachLineAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        RecordFile& file = std::get<RecordFile>(opened);
        QVERIFY(!file.write("one\n"));
        QCOMPARE(contentsOf(path), kRecordHeader + "one\n");
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Append));
        QCOMPARE(other.write("other\n"), 6);
        other.close();
        // Needs O_APPEND: written at an offset remembered from before, "two\n" would cover "othe"
        // and leave "two\nr\n" after the first line.
        QVERIFY(!file.write("two\n"));
        QCOMPARE(contentsOf(path), kRecordHeader + "one\nother\ntwo\n");
    }

    void modeAndDescriptor_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022: rw-r--r--") << 022 << 0644;
        QTest::newRow("umask 077: rw-------") << 077 << 0600;
        // The row that tells 0644 from 0666 as the mode asked for: 0666 & ~002 would give 0664,
        // while under 022 both end as 0644.
        QTest::newRow("umask 002: rw-r--r--") << 002 << 0644;
    }
    // Made readable by all, as the umask allows; not handed on to a program
    // that the process may start.
    void modeAndDescriptor()
    {
        QFETCH(int, umask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        // The umask belongs to the whole process. It is put back before the first check, since a
        // failed QVERIFY leaves the slot at once.
        const mode_t saved = ::umask(mode_t(umask));
        auto opened = RecordFile::open(path, kRecordHeader);
        ::umask(saved);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
        const int fd = descriptorOf(path);
        QVERIFY(fd >= 0);
        QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        QVERIFY(::fcntl(fd, F_GETFL) & O_APPEND);
    }

    void refusedAtOpen_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder
        QTest::addColumn<int>("error");
        QTest::newRow("in a folder that does not exist") << "missing/record.csv" << ENOENT;
        // cleanPath() below reduces this to the temporary folder itself.
        QTest::newRow("a folder") << "." << EISDIR;
        QTest::newRow("below a file") << "file/record.csv" << ENOTDIR;
    }
    void refusedAtOpen()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString path = QDir::cleanPath(dir.filePath(name));
        const auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFailure>(opened));
        const RecordFailure& failure = std::get<RecordFailure>(opened);
        QCOMPARE(failure.stage, RecordFailure::Stage::Open);
        QCOMPARE(failure.path, path);
        QCOMPARE(failure.systemError, error);
    }

    // A full disk: the open succeeds, the write says why it failed.
    void fullDiskFailsTheWrite()
    {
        auto opened = RecordFile::open(QStringLiteral("/dev/full"), kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        const auto failure = std::get<RecordFile>(opened).write("a\n");
        // Stops the slot here if the write succeeded, so the lines below never look into an absent
        // failure.
        QVERIFY(failure);
        QCOMPARE(failure->stage, RecordFailure::Stage::Write);
        QCOMPARE(failure->path, "/dev/full");
        QCOMPARE(failure->systemError, ENOSPC);
    }
};

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
