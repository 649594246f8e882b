/*
 * Runs failureText() and warningText() over hand-built failures and warnings and looks for Italian
 * phrases in the text that comes back. Each slot ending in _data fills a table; Qt Test then calls
 * the slot of the same name without the suffix once per row, where QFETCH reads the columns back
 * by name. One table goes through the kinds of failure, the other through the missing device's
 * text for COM 1 and COM 2. The slots also check for words that must be absent. Phrases are sought
 * one by one, so their order in the text is not checked.
 */
#include "FailureText.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A failure of a kind that names its holder.
template <class Held> PortFailure heldBy(const QString& program, qint64 pid)
{
    Held held;
    held.holder = {program, pid};
    // Settled for each type at compile time: a kind without a lockFile member drops the
    // assignment, so one helper serves them all. The path is the one the HeldByLock rows expect to
    // find in their text.
    if constexpr (requires { held.lockFile; })
        held.lockFile = "/run/lock/LCK..ttyUSB0";
    return held;
}

} // namespace

class TestFailureText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKindHasItsItalianReason_data()
    {
        using F = PortFailure;
        // The cells of a row must follow the order and types of these columns, and the names must
        // match those given to QFETCH.
        QTest::addColumn<PortFailure>("failure");
        QTest::addColumn<QStringList>("says");

        F::Missing missing;
        missing.machinePorts = {"/dev/ttyS0", "/dev/ttyUSB0"};
        // Every way of naming another device.
        QStringList choosing{"--com1", "--com2", "SORVANE_COM1", "SORVANE_COM2"};
#ifndef Q_OS_WIN
        // The configuration file is expected as a way of choosing only outside Windows.
        choosing << "ports.conf";
#endif
        // The + binds tighter than <<, so both lists join into the single "says" cell instead of
        // filling two.
        QTest::newRow("missing, on a machine with ports")
            << PortFailure(missing)
            << QStringList{"non esiste", "/dev/ttyS0, /dev/ttyUSB0"} + choosing;
        // With no ports to list, the text must say that the computer has none, and still offer the
        // same ways of choosing.
        QTest::newRow("missing, on a machine without ports")
            << PortFailure(F::Missing{})
            << QStringList{"non esiste", "non ha porte seriali"} + choosing;
        QTest::newRow("held by a lock file")
            << heldBy<F::HeldByLock>("minicom", 4242)
            << QStringList{"occupata", "minicom (PID 4242)", "/run/lock/LCK..ttyUSB0"};
        QTest::newRow("held by a lock file of an unknown program")
            << heldBy<F::HeldByLock>("", 4242)
            << QStringList{"occupata", "(PID 4242)", "/run/lock/LCK..ttyUSB0"};
        // With pid 0 there is no process to name, so the reason turns to the lock file itself: it
        // is called still empty, and the command that removes it is given.
        QTest::newRow("held by a lock file still empty")
            << heldBy<F::HeldByLock>("", 0)
            << QStringList{"occupata", "/run/lock/LCK..ttyUSB0, ancora vuoto",
                           "sudo rm /run/lock/LCK..ttyUSB0"};
        QTest::newRow("held by flock()")
            << heldBy<F::HeldByFlock>("tio", 77) << QStringList{"occupata", "tio (PID 77)"};
        // A holder left unset must read as "un altro programma"; the next row sets one and expects
        // its name and PID instead.
        QTest::newRow("opened exclusively, holder unseen")
            << PortFailure(F::HeldExclusive{}) << QStringList{"esclusiva", "un altro programma"};
        QTest::newRow("opened exclusively by a program we see")
            << heldBy<F::HeldExclusive>("cu", 31)
            << QStringList{"la linea è aperta in esclusiva da cu (PID 31)."};
        // The phrase runs to the full stop, so this row also fixes that nothing comes between the
        // PID and the remark about the missing lock file.
        QTest::newRow("open in a program without a lock")
            << heldBy<F::HeldOpen>("minicom", 4242)
            << QStringList{"la linea è già aperta da minicom (PID 4242), senza un file di blocco."};
        QTest::newRow("open in a program without a lock, holder unseen")
            << PortFailure(F::HeldOpen{}) << QStringList{"già aperta da un altro programma"};
        // This struct is changed step by step and reused. Each row keeps its own copy, so a later
        // change leaves earlier rows alone, but a flag once set stays set for the rows below:
        // moving a row changes what it tests.
        F::NoPermission denied;
        denied.group = "dialout";
        denied.serialGroup = true;
        denied.user = "anna";
        denied.file = "/dev/ttyUSB0";
        QTest::newRow("no permission") << PortFailure(denied)
                                       << QStringList{"permesso negato", "gruppo dialout", "anna",
                                                      "sudo adduser anna dialout"};
        // Joining the group is not enough when the group itself may not read, so both commands are
        // expected: chmod for the device and adduser for the user.
        denied.groupMayRead = false;
        QTest::newRow("no permission, and not even the group may read")
            << PortFailure(denied)
            << QStringList{"permesso negato", "gruppo dialout", "sudo chmod g+r",
                           "sudo adduser anna dialout"};
        // Already a member, the user gains nothing from adduser; only the device's permissions are
        // left to correct.
        denied.inGroup = true;
        QTest::newRow("no permission, though in the group")
            << PortFailure(denied)
            << QStringList{"permesso negato: il dispositivo /dev/ttyUSB0, del gruppo dialout, non "
                           "si lascia leggere neppure dal gruppo; ne vanno corretti i permessi "
                           "(sudo chmod g+r /dev/ttyUSB0)."};
        // The flags groupMayRead = false and inGroup = true still hold here, yet u+r is expected
        // rather than g+r: Unix applies the owner's permission bits to the owner and does not go
        // on to the group's.
        denied.isOwner = true;
        QTest::newRow("no permission, though the owner")
            << PortFailure(denied)
            << QStringList{"permesso negato", "utente anna", "chmod u+r /dev/ttyUSB0"};
        F::NoPermission rootOnly;
        rootOnly.user = "anna";
        rootOnly.group = "root";
        rootOnly.groupMayRead = false;
        rootOnly.file = "/dev/ttyUSB0";
        // KERNEL takes the device's name without its folder, so /dev/ttyUSB0 gives ttyUSB0. The
        // group written in the rule is the one for serial lines, not the device's present group,
        // root.
        const QString rule = "echo 'KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"' | "
                             "sudo tee -a /etc/udev/rules.d/70-sorvane.rules";
        QTest::newRow("no permission, a device only root may open: a udev rule")
            << PortFailure(rootOnly)
            << QStringList{"permesso negato", "/dev/ttyUSB0 è del gruppo root", rule,
                           "sudo udevadm trigger /dev/ttyUSB0", "sudo adduser anna dialout"};
        // The closing bracket straight after the trigger command shows that no adduser command
        // follows it for a user already in the line group.
        rootOnly.inLineGroup = true;
        QTest::newRow("no permission, a device only root may open, already in dialout")
            << PortFailure(rootOnly) << QStringList{rule, "sudo udevadm trigger /dev/ttyUSB0)."};
        // Copied after inLineGroup became true, which is why it is set back to false below. With
        // lineGroup "uucp", both the rule and the adduser command must name uucp, while disk is
        // named only as the group the device has now.
        F::NoPermission otherGroup = rootOnly;
        otherGroup.group = "disk";
        otherGroup.groupMayRead = true;
        otherGroup.lineGroup = "uucp";
        otherGroup.inLineGroup = false;
        QTest::newRow("no permission, a device of a group that is not for serial lines")
            << PortFailure(otherGroup)
            << QStringList{"gruppo disk", "GROUP=\"uucp\"", "sudo adduser anna uucp"};
        QTest::newRow("stale lock we may not remove")
            << PortFailure(F::StaleLock{"/run/lock/LCK..ttyS0"})
            << QStringList{"/run/lock/LCK..ttyS0", "terminato", "sudo rm"};
        QTest::newRow("line lost") << PortFailure(F::LineLost{}) << QStringList{"scollegato"};
        const auto notSerial = [](F::Entry entry) { return PortFailure(F::NotSerial{entry}); };
        QTest::newRow("not a serial line: a FIFO")
            << notSerial(F::Entry::Fifo)
            << QStringList{"non è una linea seriale", "FIFO", "--com1", "SORVANE_COM1",
                           "--list-ports"};
        QTest::newRow("not a serial line: a device of another kind")
            << notSerial(F::Entry::Device)
            << QStringList{"non è una linea seriale", "dispositivo di altro tipo"};
        QTest::newRow("not a serial line: a folder")
            << notSerial(F::Entry::Folder) << QStringList{"una cartella"};
        QTest::newRow("not a serial line: a file")
            << notSerial(F::Entry::File) << QStringList{"un file normale"};
        QTest::newRow("a loop of links")
            << PortFailure(F::LinkLoop{}) << QStringList{"giro di collegamenti", "ls -l"};
        // The second argument is the device's name; given it, the text must put that name into the
        // ls command.
        QTest::newRow("a loop of links, the command naming its link")
            << PortFailure(F::LinkLoop{}, "/dev/serial/by-id/usb-adapter")
            << QStringList{"ls -l /dev/serial/by-id/usb-adapter mostra dove porta"};
        QTest::newRow("a name longer than the system allows")
            << PortFailure(F::NameTooLong{})
            << QStringList{"più lungo di quanto il sistema consenta", "4095", "255"};
        QTest::newRow("too many open files")
            << PortFailure(F::TooManyFiles{}) << QStringList{"troppi file aperti", "ulimit -n"};
        F::LockNotFile planted{"/run/lock/LCK..ttyUSB0", F::Entry::Fifo};
        QTest::newRow("a FIFO in a lock file's place")
            << PortFailure(planted)
            << QStringList{"al posto del file di blocco /run/lock/LCK..ttyUSB0 c'è una FIFO",
                           "sudo rm -r /run/lock/LCK..ttyUSB0"};
        // Only the entry changes; the lock file's path stays the one set above.
        planted.entry = F::Entry::Link;
        QTest::newRow("a link in a lock file's place")
            << PortFailure(planted) << QStringList{"c'è un collegamento simbolico"};
        QTest::newRow("the kernel's console")
            << PortFailure(F::Console{"ttyS0"})
            << QStringList{"console del sistema (ttyS0)", "console=ttyS0", "sudo update-grub",
                           "serial-getty@ttyS0.service", "un'altra porta"};
        QTest::newRow("port kept by another program")
            << PortFailure(F::InUse{}) << QStringList{"la porta è in uso da un altro programma."};
        // The number shown comes from whichever field is filled: 5 from the first here, 12 from
        // the port's own error in the next row.
        QTest::newRow("system error") << PortFailure(F::Other{5, F::PortError::None})
                                      << QStringList{"errore di sistema", "5"};
        QTest::newRow("the port's own error")
            << PortFailure(F::Other{0, F::PortError(12)}) << QStringList{"porta seriale", "12"};
    }
    void everyKindHasItsItalianReason()
    {
        QFETCH(PortFailure, failure);
        QFETCH(QStringList, says);
        const QString text = failureText(failure);
        // QVERIFY2 leaves the slot at the first phrase not found and prints the whole text, so one
        // run reports one missing phrase per row.
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(text));
        // Joining the group is advised only where the group may read.
        const auto* denied = std::get_if<PortFailure::NoPermission>(&failure.what);
        // The group that counts is the device's own when it serves serial lines, otherwise the
        // line group. With serialGroup and inGroup both true, as in the row "though in the group",
        // the text must not contain adduser.
        if (denied && (denied->serialGroup ? denied->inGroup : denied->inLineGroup))
            QVERIFY2(!text.contains("adduser"), qPrintable(text));
        // Never a group that gives more than serial lines; every command
        // names its file.
        if (denied && !denied->serialGroup)
            QVERIFY2(!text.contains("adduser anna " + denied->group), qPrintable(text));
        // Matches a chmod closed by a bracket with no file before it: "chmod g+r)" fails, "chmod
        // g+r /dev/ttyUSB0)" passes.
        if (denied)
            QVERIFY2(!text.contains(QRegularExpression("chmod [ug]\\+r\\)")), qPrintable(text));
        // One line on the standard error output, one tool tip.
        QVERIFY(!text.contains('\n'));
        // Words, not a bare number, for whatever a user can bring about.
        if (!failure.is<PortFailure::Other>())
            QVERIFY2(!text.contains("numero"), qPrintable(text));
        // Never the serial library's English.
        static const QRegularExpression english("\\b(error|denied|busy|not found|device)\\b",
                                                QRegularExpression::CaseInsensitiveOption);
        // The word boundaries let Italian through: "errore di sistema" holds "error" only as part
        // of a longer word, so it does not match.
        QVERIFY2(!text.contains(english), qPrintable(text));
    }

    // Another reader beside us: reception goes on, and the user knows what
    // it costs and what to do.
    void warningSaysReceptionGoesOn()
    {
        const QString text = warningText(PortWarning{"/dev/ttyUSB0", {"minicom", 4242}});
        for (const char* part : {"anche minicom (PID 4242) ha aperto la linea", "persi",
                                 "La ricezione continua", "va chiuso l'altro programma"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
        QVERIFY(!text.contains('\n'));
    }

    // A missing device's reason, part by part: what is there instead, every
    // way of choosing another, and the line of the file that keeps the choice
    // for the port the reason is about.
    void missingDeviceSaysEveryWayOut_data()
    {
        QTest::addColumn<QStringList>("machinePorts");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QString>("never");
        const QStringList ways{"--com1 o --com2", "SORVANE_COM1 o SORVANE_COM2"};
#ifdef Q_OS_WIN
        // A null QString is found in any text, so on Windows these two cells demand nothing.
        const QString file1, file2;
#else
        const QString file1 = "nel file ~/.config/sorvane/ports.conf (COM1 = DISPOSITIVO)";
        const QString file2 = "nel file ~/.config/sorvane/ports.conf (COM2 = DISPOSITIVO)";
#endif
        // The forbidden "COM2 =" includes the equals sign because SORVANE_COM2 must appear in the
        // same text; only the other port's line of the file is ruled out.
        QTest::newRow("COM 1, a machine with ports")
            << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << 1
            << ways + QStringList{"il dispositivo non esiste.",
                                  "Porte seriali di questo computer: /dev/ttyS0, /dev/ttyUSB0.",
                                  "Un'altra si sceglie con", file1}
            << "COM2 =";
        QTest::newRow("COM 2, a machine with ports")
            << QStringList{"/dev/ttyS0"} << 2
            << ways + QStringList{"Porte seriali di questo computer: /dev/ttyS0.", file2}
            << "COM1 =";
        // The space after --com1 requires the example to go on after the option.
        QTest::newRow("COM 1, a machine without ports")
            << QStringList{} << 1
            << ways + QStringList{"il dispositivo non esiste, e questo computer non ha porte "
                                  "seriali.",
                                  "Un adattatore si sceglie con", "(per esempio --com1 ", file1}
            << "COM2 =";
        QTest::newRow("COM 2, a machine without ports")
            << QStringList{} << 2
            << ways + QStringList{"non ha porte seriali", "(per esempio --com2 ", file2}
            << "COM1 =";
    }
    void missingDeviceSaysEveryWayOut()
    {
        QFETCH(QStringList, machinePorts);
        QFETCH(int, port);
        QFETCH(QStringList, says);
        QFETCH(QString, never);
        PortFailure::Missing missing;
        missing.machinePorts = machinePorts;
        missing.port = port;
        const QString text = failureText(PortFailure(missing));
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(text));
        QVERIFY2(!text.contains(never), qPrintable(text));
    }
};

// Runs the slots under a QCoreApplication, without a display. The .moc include must follow the
// class, since Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestFailureText)
#include "tst_failuretext.moc"
