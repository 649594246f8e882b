/*
 * Checks the Italian text that failureText() gives for a port failure. Each row fills a
 * PortFailure by hand and lists fragments the text must contain, so the wording between the
 * fragments may change freely. The test function then applies rules that hold for every row: a
 * single line, none of a few English words, and no advice to join a group the user is already in.
 */
#include "FailureText.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Sets the kind alone; the other fields keep the defaults of PortFailure, which is how rows
// describe a holder that was not seen.
PortFailure failure(PortFailure::Kind kind)
{
    return PortFailure(kind);
}

// Fills lockFile whatever the kind, but among the rows built with it only the HeldByLock ones
// expect the path in the text.
PortFailure heldBy(PortFailure::Kind kind, const QString& program, qint64 pid)
{
    PortFailure held(kind);
    held.holder = program;
    held.holderPid = pid;
    held.lockFile = "/run/lock/LCK..ttyUSB0";
    return held;
}

} // namespace

class TestFailureText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKindHasItsItalianReason_data()
    {
        using Kind = PortFailure::Kind;
        QTest::addColumn<PortFailure>("failure");
        QTest::addColumn<QStringList>("says");

        PortFailure missing(Kind::Missing);
        // Two ports, so that the expected "/dev/ttyS0, /dev/ttyUSB0" also fixes their order and
        // the separator.
        missing.machinePorts = {"/dev/ttyS0", "/dev/ttyUSB0"};
        // Every way of naming another device.
        QStringList choosing{"--com1", "--com2", "SORVANE_COM1", "SORVANE_COM2"};
#ifndef Q_OS_WIN
        // Required only off Windows; on Windows the row neither asks for this name nor forbids it.
        choosing << "ports.conf";
#endif
        QTest::newRow("missing, on a machine with ports")
            << missing << QStringList{"non esiste", "/dev/ttyS0, /dev/ttyUSB0"} + choosing;
        QTest::newRow("missing, on a machine without ports")
            << failure(Kind::Missing)
            << QStringList{"non esiste", "non ha porte seriali"} + choosing;
        QTest::newRow("held by a lock file")
            << heldBy(Kind::HeldByLock, "minicom", 4242)
            << QStringList{"occupata", "minicom (PID 4242)", "/run/lock/LCK..ttyUSB0"};
        // With an empty program name the PID still has to identify the holder.
        QTest::newRow("held by a lock file of an unknown program")
            << heldBy(Kind::HeldByLock, "", 4242)
            << QStringList{"occupata", "(PID 4242)", "/run/lock/LCK..ttyUSB0"};
        QTest::newRow("held by flock()")
            << heldBy(Kind::HeldByFlock, "tio", 77) << QStringList{"occupata", "tio (PID 77)"};
        QTest::newRow("opened exclusively, holder unseen")
            << failure(Kind::HeldExclusive) << QStringList{"esclusiva", "un altro programma"};
        // Expected as one whole sentence, so the program's name must stand exactly where the text
        // for an unseen holder has other words.
        QTest::newRow("opened exclusively by a program we see")
            << heldBy(Kind::HeldExclusive, "cu", 31)
            << QStringList{"la linea è aperta in esclusiva da cu (PID 31)."};
        QTest::newRow("open in a program without a lock")
            << heldBy(Kind::HeldOpen, "minicom", 4242)
            << QStringList{"la linea è già aperta da minicom (PID 4242), senza un file di blocco."};
        QTest::newRow("open in a program without a lock, holder unseen")
            << failure(Kind::HeldOpen) << QStringList{"già aperta da un altro programma"};
        // One object serves the four permission rows. Streaming it stores a copy, so a later
        // change does not reach earlier rows, but the flags add up: the last row has groupMayRead
        // false with both inGroup and isOwner true. Reordering these rows changes what they test.
        PortFailure denied(Kind::NoPermission);
        denied.group = "dialout";
        denied.user = "anna";
        QTest::newRow("no permission") << denied
                                       << QStringList{"permesso negato", "gruppo dialout", "anna",
                                                      "sudo adduser anna dialout"};
        // Two obstacles at once: the group lacks the read right and the user is not set as a
        // member, so both commands are expected.
        denied.groupMayRead = false;
        QTest::newRow("no permission, and not even the group may read")
            << denied
            << QStringList{"permesso negato", "gruppo dialout", "sudo chmod g+r",
                           "sudo adduser anna dialout"};
        denied.inGroup = true;
        QTest::newRow("no permission, though in the group")
            << denied
            << QStringList{"permesso negato: il dispositivo, del gruppo dialout, non si lascia "
                           "leggere neppure dal gruppo; ne vanno corretti i permessi (sudo "
                           "chmod g+r)."};
        // inGroup is still true here, yet the advice expected is the owner's, chmod u+r. The row
        // also passes through the check that adduser is not mentioned.
        denied.isOwner = true;
        QTest::newRow("no permission, though the owner")
            << denied << QStringList{"permesso negato", "utente anna", "chmod u+r"};
        PortFailure stale(Kind::StaleLock);
        stale.lockFile = "/run/lock/LCK..ttyS0";
        QTest::newRow("stale lock we may not remove")
            << stale << QStringList{"/run/lock/LCK..ttyS0", "terminato", "sudo rm"};
        QTest::newRow("line lost") << failure(Kind::LineLost) << QStringList{"scollegato"};
        // Kind::Other covers two sources of a number. This row sets only systemError and the next
        // only portError, and each expects its own wording beside its number, 5 or 12.
        PortFailure system(Kind::Other);
        system.systemError = 5;
        QTest::newRow("system error") << system << QStringList{"errore di sistema", "5"};
        PortFailure port(Kind::Other);
        port.portError = 12;
        QTest::newRow("the port's own error") << port << QStringList{"porta seriale", "12"};
    }
    void everyKindHasItsItalianReason()
    {
        QFETCH(PortFailure, failure);
        QFETCH(QStringList, says);
        // The whole text is the message of the checks below, so a failing row shows what was
        // actually said.
        const QString text = failureText(failure);
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(text));
        // Joining the group is advised only where the group may read.
        if (failure.kind == PortFailure::Kind::NoPermission && failure.inGroup)
            QVERIFY2(!text.contains("adduser"), qPrintable(text));
        // One line on the standard error output, one tool tip.
        QVERIFY(!text.contains('\n'));
        // Never the serial library's English.
        static const QRegularExpression english("\\b(error|denied|busy|not found|device)\\b",
                                                QRegularExpression::CaseInsensitiveOption);
        // The word boundaries let Italian through: in "errore di sistema" the letters "error" are
        // followed by another letter, so they do not match, while a separate "error" or "Error"
        // would.
        QVERIFY2(!text.contains(english), qPrintable(text));
    }
};

// Only text is built here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestFailureText)
#include "tst_failuretext.moc"
