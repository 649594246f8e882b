/*
 * Checks how RecordFile opens, writes and reopens its file, and what recordText::failure says in
 * Italian when it can't. Opening gives a variant holding either a RecordFile or a RecordFailure,
 * so a test first asserts which one it got, then compares the bytes on disk with what it expects.
 * The program plays two parts: it is normally the test, but fullDiskTakesBackTheLine starts it
 * again with kHelper in the environment, and that copy runs fillDisk and answers through its exit
 * status and standard output. Tests that need root to mount a disk or to give files to other users
 * skip themselves without it.
 */
#include "FifoReader.h"
#include "HelperMode.h"
#include "PtyPair.h"
#include "RecordContents.h"
#include "RecordFile.h"
#include "RecordText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The descriptor of this process that has the file open, or -1.
int descriptorOf(const QString& path)
{
    // Linux shows each open descriptor here as a link named by its number, pointing at the file it
    // has open.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // The link targets are resolved paths, so the path asked for is made canonical too; otherwise
    // a temporary folder reached through a symbolic link would never match.
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == QFileInfo(path).canonicalFilePath())
            return fd.fileName().toInt();
    return -1;
}

// Whether the line went to the file whole.
bool writes(RecordFile& file, const QByteArray& line)
{
    // The result is a byte count or a RecordFailure; a count short of the whole line is taken as a
    // failure too.
    const auto written = file.write(line);
    return std::holds_alternative<qsizetype>(written) &&
           std::get<qsizetype>(written) == line.size();
}

// Name of the environment variable that turns this program into the helper; its value is the
// folder where fillDisk mounts its disk.
const char* const kHelper = "SORVANE_RECORD_FULL_DISK";
// A line of the record as long as a real one with a reason in it.
const QByteArray kLine =
    QByteArray("2027-01-02T22:26:49.253+00:00,COM 1,").leftJustified(99, 'x') + '\n';
// Exit status that tells the test to skip because the mount was refused. It must differ from 0 and
// 1, the other two results of fillDisk.
constexpr int kNoTmpfs = 77;

// In a mount namespace of its own: a disk of two pages in the folder given,
// a record on it written line after line until the disk is full. Prints the
// error of the write that failed on its first line, then what the file holds.
int fillDisk(const QByteArray& folder)
{
    // The process must already be in a mount namespace of its own, as unshare gives it: the mount
    // then covers the folder for this process alone and goes away when it ends.
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=8k") != 0) {
        // The test reads this text from standard error and puts it into its skip message.
        std::fprintf(stderr, "no tmpfs: %s\n", std::strerror(errno));
        return kNoTmpfs;
    }
    // Lies on the small disk, since the mount above now covers the folder.
    const QString path = QFile::decodeName(folder) + QStringLiteral("/record.csv");
    auto opened = RecordFile::open(path, kRecordHeader);
    if (!std::holds_alternative<RecordFile>(opened))
        return 1;
    int error = 0;
    // Lines are 100 bytes, so 8192 bytes are used up after at most 81 of them. The limit of 1000
    // only ends the loop if no write ever fails; error then stays 0 and the test's comparison with
    // ENOSPC fails.
    for (int n = 0; n < 1000 && error == 0; ++n) {
        const auto written = std::get<RecordFile>(opened).write(kLine);
        if (const auto* failure = std::get_if<RecordFailure>(&written))
            error = failure->systemError;
    }
    // The number ends at the first line feed and the raw record follows, which is where the test
    // splits the output. The record has to be sent this way because the parent process can't see
    // this disk.
    std::printf("%d\n", error);
    std::fwrite(contentsOf(path).constData(), 1, size_t(contentsOf(path).size()), stdout);
    return 0;
}

} // namespace

// Qt Test runs each slot by itself; one whose name has a _data twin runs once per row that the
// twin adds. The tests share no members and make their own temporary folder, so they don't depend
// on their order.
class TestRecordFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        // The cut line has no line end, so a lone "a\n" would give "2027-01-02T22a". The expected
        // bytes show a line feed put in between, which leaves the torn line in place and starts
        // the new one cleanly.
        QTest::newRow("ending inside a line: its line end first")
            << true << kRecordHeader + "2027-01-02T22" << kRecordHeader + "2027-01-02T22\na\n";
    }
    void headerOnlyWhenNew()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        if (exists) {
            // The file lives in this block alone: its destructor flushes and closes it, so the
            // bytes are on disk before RecordFile looks at whether the file is empty.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }
        auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        QVERIFY(writes(std::get<RecordFile>(opened), "a\n"));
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
        QVERIFY(writes(file, "one\n"));
        QCOMPARE(contentsOf(path), kRecordHeader + "one\n");
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Append));
        QCOMPARE(other.write("other\n"), 6);
        // QFile buffers what it is given; closing it puts "other\n" on disk before the next line
        // of the record is written.
        other.close();
        // Shows that the write goes to the current end and not to a remembered position: from just
        // after "one\n", the four bytes of "two\n" would overwrite "othe" and leave
        // "one\ntwo\nr\n".
        QVERIFY(writes(file, "two\n"));
        QCOMPARE(contentsOf(path), kRecordHeader + "one\nother\ntwo\n");
    }

    void modeAndDescriptor_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022: rw-r--r--") << 022 << 0644;
        QTest::newRow("umask 077: rw-------") << 077 << 0600;
        // This umask would let the group write, yet 0644 is expected: the file is asked for
        // without group write, since 0666 would have come out as 0664.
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
        // The umask belongs to the whole process, so it is put back right after the open and
        // before any check that could leave the function early; otherwise later tests would create
        // their files under it.
        const mode_t saved = ::umask(mode_t(umask));
        auto opened = RecordFile::open(path, kRecordHeader);
        ::umask(saved);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask drops the file type from st_mode and keeps the permissions together with the
        // setuid, setgid and sticky bits.
        QCOMPARE(int(status.st_mode & 07777), mode);
        // Works only while opened is still alive, as the descriptor is looked up among those this
        // process has open.
        const int fd = descriptorOf(path);
        QVERIFY(fd >= 0);
        // Close-on-exec is a flag of the descriptor (F_GETFD), while O_APPEND below is a status
        // flag of the open file (F_GETFL); the two calls are not interchangeable.
        QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        QVERIFY(::fcntl(fd, F_GETFL) & O_APPEND);
    }

    void refusedAtOpen_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("why");
        QTest::newRow("in a folder that does not exist")
            << "missing/record.csv" << ENOENT << "la cartella che dovrebbe contenerlo non esiste";
        QTest::newRow("a folder") << "." << EISDIR << "è una cartella";
        QTest::newRow("below a file")
            << "file/record.csv" << ENOTDIR << "una parte del percorso non è una cartella";
        QTest::newRow("a loop of links")
            << "loop" << ELOOP << "il percorso passa per troppi collegamenti simbolici";
        // Linux file systems commonly allow 255 bytes for one name, so 300 letters are too many
        // whatever the folder.
        QTest::newRow("a name too long")
            << QString(300, u'n') << ENAMETOOLONG << "il nome è troppo lungo";
    }
    void refusedAtOpen()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QFETCH(QString, why);
        QTemporaryDir dir;
        // Made for every row, though just the row "below a file" uses it: "file/record.csv" treats
        // this plain file as a folder.
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The link points at itself, so following it never ends and the kernel gives up with
        // ELOOP.
        QVERIFY(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
        // Cleaning turns the row "." into the folder's own path, without "/." at its end, so that
        // the path in the failure and in the message can be compared exactly.
        const QString path = QDir::cleanPath(dir.filePath(name));
        const auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFailure>(opened));
        const RecordFailure& failure = std::get<RecordFailure>(opened);
        QCOMPARE(failure.stage, RecordFailure::Stage::Open);
        QCOMPARE(failure.path, path);
        QCOMPARE(failure.systemError, error);
        QCOMPARE(recordText::failure(failure),
                 QStringLiteral("Impossibile aprire il registro %1: %2.").arg(path, why));
    }

    // A full disk takes no part of a line: what went in of the line that
    // did not fit is taken back, the failure says why, and the file holds
    // whole lines only. On a disk of its own, mounted where nothing else
    // sees it.
    void fullDiskTakesBackTheLine()
    {
        if (::geteuid() != 0)
            QSKIP("a disk of its own needs root, to mount a tmpfs in a mount namespace");
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("no unshare(1) to make a mount namespace of its own");
        QTemporaryDir dir;
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kHelper), dir.path());
        helper.setProcessEnvironment(environment);
        // Starts this same program again in a new mount namespace. Private propagation keeps the
        // helper's mount from appearing in the namespace of the test.
        helper.start(unshare, {"--mount", "--propagation", "private",
                               QCoreApplication::applicationFilePath()});
        QVERIFY(helper.waitForFinished(20'000));
        // Looked at before the exit status is compared with 0, so that a machine which forbids the
        // mount skips the test instead of failing it.
        if (helper.exitCode() == kNoTmpfs)
            QSKIP(qPrintable("no tmpfs may be mounted here: " + helper.readAllStandardError()));
        QCOMPARE(helper.exitCode(), 0);
        const QByteArray out = helper.readAllStandardOutput();
        // Splits what fillDisk printed: the error number before the first line feed, the bytes of
        // the record after it.
        const qsizetype end = out.indexOf('\n');
        QCOMPARE(out.left(end).toInt(), ENOSPC);
        const QByteArray record = out.mid(end + 1);
        QVERIFY(record.startsWith(kRecordHeader));
        const QByteArray lines = record.mid(kRecordHeader.size());
        // Without this an empty rest would pass the two checks below, since 0 is a multiple of any
        // line length.
        QVERIFY(!lines.isEmpty());
        // With 100-byte lines, 8000 bytes pass as 80 whole lines and 8050 fail with half a line
        // left over. The comparison that follows divides by the same length and so relies on this
        // check.
        QVERIFY2(lines.size() % kLine.size() == 0, "a line was torn: " + lines.right(40));
        QCOMPARE(lines, kLine.repeated(lines.size() / kLine.size()));
        QVERIFY(!QFileInfo::exists(dir.filePath("record.csv"))); // the disk went with its namespace
    }

    void refusedForWhatItIs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<RecordFailure::Refusal>("refusal");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("why");
        const QString device = QStringLiteral(
            "è un dispositivo (un terminale, una linea seriale o altro); il registro va in un "
            "file, in una pipe o in una FIFO");
        QTest::newRow("a terminal (a serial line's stand-in)")
            << "terminal" << RecordFailure::Refusal::NotAFile << int(S_IFCHR) << device;
        QTest::newRow("another device (/dev/full)")
            << "/dev/full" << RecordFailure::Refusal::NotAFile << int(S_IFCHR) << device;
        QTest::newRow("a socket")
            << "socket" << RecordFailure::Refusal::NotAFile << int(S_IFSOCK)
            << "è un socket; il registro va in un file, in una pipe o in una FIFO";
        // The type is 0 here because a FIFO is an accepted kind of file; it is refused for want of
        // a reader, not for what it is.
        QTest::newRow("a FIFO that nobody reads") << "fifo" << RecordFailure::Refusal::NoReader << 0
                                                  << "è una FIFO che nessun programma sta leggendo";
    }
    // Refused without a write, and said in words; a device is never even
    // opened, so a serial line is left as it was.
    void refusedForWhatItIs()
    {
        QFETCH(QString, kind);
        QFETCH(RecordFailure::Refusal, refusal);
        QFETCH(int, fileType);
        QFETCH(QString, why);
        QTemporaryDir dir;
        // Declared out here, not in the branch that uses it, so that the terminal still exists
        // when the open is tried.
        PtyPair pty;
        // A kind that begins with a slash is itself the path to open; the others become names in
        // the fresh folder.
        QString path = kind.startsWith(u'/') ? kind : dir.filePath(kind);
        if (kind == QLatin1String("terminal")) {
            QVERIFY(pty.isValid());
            path = pty.device();
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("socket")) {
            const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path has to fit into sun_path with its terminator, as qstrncpy cuts a longer one
            // and the socket would then be bound under another name.
            qstrncpy(address.sun_path, QFile::encodeName(path).constData(),
                     sizeof address.sun_path);
            // Binding is what creates the socket in the file system. It stays there after the
            // descriptor is closed, so the open below still finds it.
            QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(sock);
        }
        const auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFailure>(opened));
        const RecordFailure& failure = std::get<RecordFailure>(opened);
        QCOMPARE(failure.stage, RecordFailure::Stage::Open);
        QCOMPARE(failure.refusal, refusal);
        QCOMPARE(failure.fileType, fileType);
        QCOMPARE(recordText::failure(failure),
                 QStringLiteral("Impossibile aprire il registro %1: %2.").arg(path, why));
    }

    // A FIFO with a reader is a record, without a header: its reader takes
    // the lines as they come.
    void fifoWithAReader()
    {
        QTemporaryDir dir;
        // The reader has to be there before the record is opened, because a FIFO that nobody reads
        // is refused.
        FifoReader reader(dir.filePath("fifo"));
        QVERIFY(reader.isValid());
        auto opened = RecordFile::open(reader.path(), kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        QVERIFY(writes(std::get<RecordFile>(opened), "a\n"));
        // Exactly the line and nothing before it: this is what shows that no header was sent.
        QCOMPARE(reader.read(), "a\n");
    }

    void linkInASharedFolder_data()
    {
        // A row is refused when three things meet: the folder is sticky (01000), everybody may
        // write in it (0002), and the link belongs neither to the folder's owner nor to the user.
        // So 01777 can refuse, while 0777 lacks the first bit and 01775 the second.
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<uint>("linkOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("toAFolder"); // the link is a folder of the path, not the record
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("relative"); // the path as given from the test's folder
        const uint me = ::geteuid();
        const uint other = 65534; // nobody
        const uint third = 65533;
        QTest::newRow("another user's link in a sticky folder for all: refused")
            << me << other << 01777 << false << true << false;
        QTest::newRow("another user's link to a folder of the path: refused")
            << me << other << 01777 << true << true << false;
        QTest::newRow("another user's link, the path relative: refused, named as given")
            << me << other << 01777 << false << true << true;
        QTest::newRow("the folder owner's link: followed")
            << other << other << 01777 << false << false << false;
        // The folder belongs to a third user, so the link can be followed here only because it is
        // the user's own.
        QTest::newRow("the user's own link: followed")
            << third << me << 01777 << false << false << false;
        QTest::newRow("not sticky: followed") << me << other << 0777 << false << false << false;
        QTest::newRow("sticky, not for all: followed")
            << me << other << 01775 << false << false << false;
    }
    // A link in a folder where everybody may write and only owners may
    // delete (/tmp) is followed only when it is the folder owner's or the
    // user's, as the kernel's protected_symlinks has it, whatever the
    // machine's setting says: a file that the link points at is never
    // appended to through another user's link.
    void linkInASharedFolder()
    {
        QFETCH(uint, folderOwner);
        QFETCH(uint, linkOwner);
        QFETCH(int, folderMode);
        QFETCH(bool, toAFolder);
        QFETCH(bool, refused);
        QFETCH(bool, relative);
        if (::geteuid() != 0)
            QSKIP("links and folders of other users need root to make them (lchown)");
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        QVERIFY(QDir(dir.path()).mkdir("shared"));
        QVERIFY(QDir(dir.path()).mkdir("private"));
        const QString target = dir.filePath("private/record.csv");
        // Known content in the target shows later whether anything was appended through the link.
        QFile secret(target);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        QCOMPARE(secret.write("secret\n"), 7);
        secret.close();
        const QString link = shared + QStringLiteral("/link");
        QVERIFY(QFile::link(toAFolder ? dir.filePath("private") : target, link));
        // lchown changes the owner of the link itself; chown would follow it and change the target
        // instead.
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner), 0);
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), folderOwner, folderOwner), 0);
        // Set explicitly because mkdir's mode is cut by the umask and has no sticky bit.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
        // With toAFolder the last part of the path is a plain file and the link stands in the
        // middle, so checking the last part alone would miss it.
        QString path = toAFolder ? link + QStringLiteral("/record.csv") : link;
        const QString cwd = QDir::currentPath();
        if (relative) {
            QVERIFY(QDir::setCurrent(dir.path()));
            // Gives "shared/link", which leads to the file only while the test's folder is the
            // current one.
            path = QDir(dir.path()).relativeFilePath(path);
        }
        auto opened = RecordFile::open(path, kRecordHeader);
        // The current folder belongs to the whole process, so it is restored before the checks on
        // the result, any of which may end the function.
        QVERIFY(QDir::setCurrent(cwd));
        if (refused) {
            QVERIFY(std::holds_alternative<RecordFailure>(opened));
            const RecordFailure& failure = std::get<RecordFailure>(opened);
            QCOMPARE(failure.refusal, RecordFailure::Refusal::PlantedLink);
            // The link is expected in the form the caller used: "shared/link" for a relative path,
            // the absolute path otherwise.
            QCOMPARE(failure.link, relative ? QDir(dir.path()).relativeFilePath(link) : link);
            QCOMPARE(recordText::failure(failure),
                     QStringLiteral("Impossibile aprire il registro %1: passa per il collegamento "
                                    "%2, che un altro utente ha messo in una cartella in cui "
                                    "tutti possono scrivere.")
                         .arg(path, failure.link));
            QCOMPARE(contentsOf(target), "secret\n");
        } else {
            QVERIFY(std::holds_alternative<RecordFile>(opened));
            QVERIFY(writes(std::get<RecordFile>(opened), "a\n"));
            // No header goes in, since the target already held something.
            QCOMPARE(contentsOf(target), "secret\na\n");
        }
    }

    // One program per record: a second that names it is refused, told
    // which program holds it.
    void heldByOneProgram()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        auto first = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(first));
        // Both opens are made by this one process, and first must stay alive for the second to be
        // refused; the holder reported is therefore the test itself.
        const auto second = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFailure>(second));
        const RecordFailure& failure = std::get<RecordFailure>(second);
        QCOMPARE(failure.refusal, RecordFailure::Refusal::Held);
        QCOMPARE(failure.holderPid, qint64(::getpid()));
        // Linux keeps at most 15 bytes of a process's name, so a longer program name is compared
        // cut to that length.
        const QString program =
            QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15);
        QCOMPARE(failure.holder, program);
        QCOMPARE(
            recordText::failure(failure),
            QStringLiteral("Impossibile aprire il registro %1: lo sta già scrivendo %2 (PID %3).")
                .arg(path, program)
                .arg(::getpid()));
        // No line has been written yet, so the header went in at the first open, and the refused
        // second one added nothing.
        QCOMPARE(contentsOf(path), kRecordHeader);
        // Assigning a failure to the variant destroys the RecordFile it held, which gives up its
        // hold on the file.
        first = RecordFailure{}; // let go: the next program may record
        QVERIFY(std::holds_alternative<RecordFile>(RecordFile::open(path, kRecordHeader)));
    }

    void replacedWhileRecording_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("after"); // what the path holds then
        QTest::newRow("deleted: a new file, with its header") << "delete" << kRecordHeader + "b\n";
        QTest::newRow("moved away (rotated): a new file, with its header")
            << "rename" << kRecordHeader + "b\n";
        QTest::newRow("replaced by another record: appended to")
            << "replace" << kRecordHeader + "other\nb\n";
    }
    // The path that names another file now, or none, is opened again at the
    // next line, which says so; the lines after go where the path leads.
    void replacedWhileRecording()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.csv");
        auto opened = RecordFile::open(path, kRecordHeader);
        QVERIFY(std::holds_alternative<RecordFile>(opened));
        RecordFile& file = std::get<RecordFile>(opened);
        // Empty as long as the path still names the file that is open; asked again after a write,
        // to show that writing alone doesn't count as a change.
        QVERIFY(!file.followPath());
        QVERIFY(writes(file, "a\n"));
        QVERIFY(!file.followPath());
        if (how == QLatin1String("delete")) {
            QVERIFY(QFile::remove(path));
        } else if (how == QLatin1String("rename")) {
            // The open record keeps its file, now under the name with ".1"; the path itself names
            // nothing until it is opened again.
            QVERIFY(QFile::rename(path, path + ".1"));
        } else {
            QFile other(dir.filePath("other"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            QCOMPARE(other.write(kRecordHeader + "other\n"), kRecordHeader.size() + 6);
            other.close();
            // The system's rename puts the new file in place of the old in one step, whereas
            // QFile::rename refuses when the target exists.
            QCOMPARE(::rename(QFile::encodeName(other.fileName()).constData(),
                              QFile::encodeName(path).constData()),
                     0);
        }
        // Opens the path again and returns a RecordFailure of stage Replaced. Here that is a
        // notice and not an end: file stays usable and now writes to the file the path names.
        const auto followed = file.followPath();
        QVERIFY(followed);
        QCOMPARE(followed->stage, RecordFailure::Stage::Replaced);
        QCOMPARE(recordText::failure(*followed),
                 QStringLiteral("Il registro %1 è stato cancellato o sostituito: la registrazione "
                                "continua in un nuovo file %1.")
                     .arg(path));
        QVERIFY(!file.followPath()); // said once
        QVERIFY(writes(file, "b\n"));
        // The line "a" is absent in all three rows, as it went to the file that was open before
        // the change.
        QCOMPARE(contentsOf(path), after);
        if (how == QLatin1String("rename"))
            QCOMPARE(contentsOf(path + ".1"), kRecordHeader + "a\n");
    }
};

int main(int argc, char* argv[])
{
    // The lambda receives the folder that the test stored under kHelper, and what fillDisk returns
    // is the status the test compares with kNoTmpfs and 0.
    return runTestsOrHelper<TestRecordFile, QCoreApplication>(
        argc, argv, kHelper, [](const QByteArray& folder) { return fillDisk(folder); });
}
#include "tst_recordfile.moc"
