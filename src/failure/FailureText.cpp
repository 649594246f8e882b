/*
 * Turns a PortFailure or a PortWarning into one message that says what happened and what the user
 * can do. reasonText chooses the opening words and the language, then takes the body from
 * failureText or warningText. failureText picks a wording by the kind held in the variant, with
 * helpers for the holder of a line, for refused permission and for what stands in a device's
 * place. The fixed words pass through reasonWords, which reads a language set per thread, so a
 * caller of failureText alone gets whatever language is then in force on its thread.
 */
#include "FailureText.h"

#include "PlatformWords.h"
#include "PrintableText.h"
#include "ReasonLanguage.h"

#include <variant>

namespace {

// Looks a text up under PortFailure whatever context it is given, since the one-argument
// reasonWords supplies that context itself. A text filed under another context needs the
// two-argument reasonWords instead.
QString translate(const char* context, const char* text)
{
    Q_UNUSED(context); // always the reasons'
    return reasonWords(text);
}

// Overloads for std::visit, one for each kind of failure.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

// The PID decides first: without one, even a known program name is left out. PID 812 with an empty
// name gives "un programma (PID 812)"; PID 0 gives "un altro programma".
QString holderText(const PortFailure::Holder& holder)
{
    // Holder uses 0 for a PID that could not be seen, and a negative one is treated alike.
    if (holder.pid <= 0)
        return translate("PortFailure", "un altro programma");
    const QString program =
        holder.program.isEmpty() ? translate("PortFailure", "un programma") : holder.program;
    return translate("PortFailure", "%1 (PID %2)").arg(program).arg(holder.pid);
}

// The udev rule that gives a device to the serial lines' group, as a command
// that appends it to its file, and the command that applies it.
QString udevRuleText(const PortFailure::NoPermission& failure)
{
    // KERNEL in a udev rule is matched against the name without its folder, so /dev/ttyUSB0
    // becomes ttyUSB0 there, while udevadm trigger is given the full path.
    QString kernelName = failure.file;
    if (kernelName.startsWith(QLatin1String("/dev/")))
        kernelName.remove(0, 5);
    // The single quotes keep the rule's double quotes intact in the shell. The file is written by
    // tee under sudo, because a plain redirection would run with the user's own rights. The
    // trigger is needed because a new rule does not touch a device already present until an event
    // for it arrives.
    return translate("PortFailure",
                     "echo 'KERNEL==\"%1\", GROUP=\"%2\", MODE=\"0660\"' | sudo tee -a "
                     "/etc/udev/rules.d/70-sorvane.rules, poi sudo udevadm trigger %3")
        .arg(kernelName, failure.lineGroup, failure.file);
}

// The tests run from the most particular case to the general one, and each return relies on those
// before it having failed. Moving one changes the advice: a group that is not for serial lines
// must be caught before any text that tells the user to join the device's group.
QString permissionText(const PortFailure::NoPermission& failure)
{
    // An unknown user becomes $USER, which the shell fills in when the suggested command is run.
    const QString user = failure.user.isEmpty() ? QStringLiteral("$USER") : failure.user;
    const QString file =
        failure.file.isEmpty() ? translate("PortFailure", "DISPOSITIVO") : failure.file;
    // Without the group's name there is no adduser or chgrp advice to build, so the message only
    // states the refusal.
    if (failure.group.isEmpty())
        return translate("PortFailure",
                         "permesso negato: l'utente %1 non può leggere il dispositivo %2.")
            .arg(user, file);
    // For a file's owner the system looks at the owner's bits alone, so joining the group would
    // not help; this is why ownership is tested before the group.
    if (failure.isOwner)
        return translate("PortFailure",
                         "permesso negato: il dispositivo %2 è dell'utente %1, ma non si lascia "
                         "leggere neppure da lui; ne vanno corretti i permessi (chmod u+r %2).")
            .arg(user, file);
    if (!failure.serialGroup) {
        // Never the advice to join root's group, or any other that is not
        // the serial lines' own.
        const QString rule =
            translate(
                "PortFailure",
                "permesso negato: il dispositivo %1 è del gruppo %2, che non è un gruppo per le "
                "linee seriali; lo si dà al gruppo %3 con una regola di udev (%4)")
                .arg(file, failure.group, failure.lineGroup, udevRuleText(failure));
        // The rule's text ends without a full stop, so that it can close here or run on into the
        // adduser advice below.
        if (failure.inLineGroup)
            return rule + QLatin1Char('.');
        // The multi-argument arg() fills the places in a single pass, so a percent sign inside the
        // rule's text is not taken for another place.
        return translate("PortFailure",
                         "%1, e l'utente %2 deve far parte del gruppo %3 (sudo adduser %2 %3, poi "
                         "uscire e rientrare).")
            .arg(rule, user, failure.lineGroup);
    }
    // From here on the group is one for serial lines. A user already in it gains nothing from
    // adduser, so only the group's read bit is mentioned.
    if (failure.inGroup)
        return translate("PortFailure",
                         "permesso negato: il dispositivo %2, del gruppo %1, non si lascia leggere "
                         "neppure dal gruppo; ne vanno corretti i permessi (sudo chmod g+r %2).")
            .arg(failure.group, file);
    // Two things are missing here, the read bit and the membership; mending just one would leave
    // the device refused.
    if (!failure.groupMayRead)
        return translate("PortFailure",
                         "permesso negato: il dispositivo %3, del gruppo %1, non si lascia leggere "
                         "neppure dal gruppo; ne vanno corretti i permessi (sudo chmod g+r %3), e "
                         "l'utente %2 deve far parte del gruppo (sudo adduser %2 %1, poi uscire e "
                         "rientrare).")
            .arg(failure.group, user, file);
    // What remains is a group that may read and a user outside it. Logging in again is part of the
    // advice because a running session keeps the groups it began with.
    return translate(
               "PortFailure",
               "permesso negato: il dispositivo %3 appartiene al gruppo %1, e l'utente %2 deve "
               "farne parte (sudo adduser %2 %1, poi uscire e rientrare).")
        .arg(failure.group, user, file);
}

// What stands where a device or a lock file was expected.
QString entryText(PortFailure::Entry entry)
{
    using Entry = PortFailure::Entry;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new kind of entry here. Unknown leaves the switch for the general words below it.
    switch (entry) {
    case Entry::File: return translate("PortFailure", "un file normale");
    case Entry::Folder: return translate("PortFailure", "una cartella");
    case Entry::Fifo: return translate("PortFailure", "una FIFO (una coda tra programmi)");
    case Entry::Link: return translate("PortFailure", "un collegamento simbolico");
    case Entry::Socket: return translate("PortFailure", "un socket");
    case Entry::Device: return translate("PortFailure", "un dispositivo di altro tipo");
    case Entry::Unknown: break;
    }
    return translate("PortFailure", "qualcosa di altro tipo");
}

} // namespace

// std::visit needs a lambda for every alternative of What, so a new kind of failure does not
// compile until it is worded here. printable is applied to the finished sentence, which also keeps
// it on one line: a newline in a device's name comes out as \x0A.
QString failureText(const PortFailure& failure)
{
    using F = PortFailure;
    // Names from outside (devices, lock files, other programs) as text only.
    return printable(std::visit(
        Overloaded{
            [](const F::Missing& missing) {
                // With no ports to list, the message shows an example instead: for port 2 on Linux
                // it ends in "--com2 /dev/ttyUSB0".
                if (missing.machinePorts.isEmpty())
                    return translate(
                               "PortFailure",
                               "il dispositivo non esiste, e questo computer non ha porte "
                               "seriali. Un adattatore si sceglie con %1 (per esempio --com%2 %3).")
                        .arg(platformWords::choosingAPort(missing.port))
                        .arg(missing.port)
                        .arg(platformWords::exampleAdapterDevice());
                return translate("PortFailure",
                                 "il dispositivo non esiste. Porte seriali di questo computer: %1. "
                                 "Un'altra si sceglie con %2.")
                    .arg(missing.machinePorts.join(QStringLiteral(", ")),
                         platformWords::choosingAPort(missing.port));
            },
            [](const F::HeldByLock& held) {
                // A lock without a PID is worded as a file still being written, so the advice to
                // delete it holds only if it stays empty.
                if (held.holder.pid <= 0)
                    return translate(
                               "PortFailure",
                               "la linea è occupata secondo il file di blocco %1, ancora vuoto: "
                               "un programma lo sta scrivendo. Se resta vuoto, va cancellato "
                               "(sudo rm %1).")
                        .arg(held.lockFile);
                return translate("PortFailure",
                                 "la linea è occupata da %1, secondo il file di blocco %2.")
                    .arg(holderText(held.holder), held.lockFile);
            },
            [](const F::HeldByFlock& held) {
                return translate("PortFailure", "la linea è occupata da %1, che la tiene bloccata.")
                    .arg(holderText(held.holder));
            },
            [](const F::HeldExclusive& held) {
                return translate("PortFailure", "la linea è aperta in esclusiva da %1.")
                    .arg(holderText(held.holder));
            },
            [](const F::HeldOpen& held) {
                return translate("PortFailure",
                                 "la linea è già aperta da %1, senza un file di blocco.")
                    .arg(holderText(held.holder));
            },
            [](const F::NoPermission& denied) { return permissionText(denied); },
            [](const F::StaleLock& stale) {
                return translate(
                           "PortFailure",
                           "il file di blocco %1, lasciato da un programma terminato, non si può "
                           "rimuovere: va cancellato (sudo rm %1).")
                    .arg(stale.lockFile);
            },
            [](const F::LineLost&) {
                return translate("PortFailure", "dispositivo scollegato o linea guasta.");
            },
            [](const F::NotSerial& none) {
                return translate(
                           "PortFailure",
                           "non è una linea seriale, ma %1. Come COM 1 o COM 2 va indicata una "
                           "porta seriale, con --com1, --com2, SORVANE_COM1 o SORVANE_COM2 (per "
                           "esempio /dev/ttyUSB0); sorvane --list-ports elenca quelle del "
                           "computer.")
                    .arg(entryText(none.entry));
            },
            [&failure](const F::LinkLoop&) {
                // LinkLoop carries no data, so the name comes from the enclosing failure.
                // Capturing it by reference is enough, as the visit ends before failureText
                // returns.
                if (failure.device.isEmpty())
                    return translate("PortFailure",
                                     "il nome porta a un giro di collegamenti simbolici che non "
                                     "arriva ad alcun dispositivo: va indicato il dispositivo "
                                     "stesso (ls -l mostra dove porta ciascun collegamento).");
                return translate("PortFailure",
                                 "il nome porta a un giro di collegamenti simbolici che non arriva "
                                 "ad alcun dispositivo: va indicato il dispositivo stesso (ls -l "
                                 "%1 mostra dove porta il collegamento).")
                    .arg(failure.device);
            },
            [](const F::NameTooLong&) {
                return translate(
                           "PortFailure",
                           "il nome del dispositivo è più lungo di quanto il sistema consenta (al "
                           "più 4095 byte, e 255 per ciascuna parte tra le barre): va indicato "
                           "il dispositivo stesso (per esempio %1).")
                    .arg(platformWords::exampleAdapterDevice());
            },
            [](const F::TooManyFiles&) {
                return translate(
                    "PortFailure",
                    "ci sono troppi file aperti, nel programma o nel sistema: va chiuso "
                    "qualche programma, o alzato il limite (ulimit -n), e poi riprovato.");
            },
            [](const F::LockNotFile& planted) {
                // What stands there may be a folder, which rm removes only with -r.
                return translate(
                           "PortFailure",
                           "al posto del file di blocco %1 c'è %2, che nessun programma per porte "
                           "seriali vi lascia: va rimosso (sudo rm -r %1), poi riprovato.")
                    .arg(planted.lockFile, entryText(planted.entry));
            },
            [](const F::Console& console) {
                return translate(
                           "PortFailure",
                           "la linea è la console del sistema (%1): il kernel vi scrive i suoi "
                           "messaggi e vi può attendere un accesso. Per liberarla va tolto "
                           "console=%1 dalla riga di comando del kernel (GRUB_CMDLINE_LINUX in "
                           "/etc/default/grub, poi sudo update-grub e un riavvio) e fermato "
                           "l'accesso su di essa (sudo systemctl disable --now "
                           "serial-getty@%1.service); altrimenti si scelga un'altra porta.")
                    .arg(console.name);
            },
            [](const F::InUse&) {
                return translate("PortFailure", "la porta è in uso da un altro programma.");
            },
            [](const F::Other& other) {
                // The system's number is preferred, and 0 means it gave none. A default
                // PortFailure has neither, and reads as serial port error number 0.
                if (other.systemError != 0)
                    return translate("PortFailure", "errore di sistema numero %1.")
                        .arg(other.systemError);
                return translate("PortFailure", "errore della porta seriale numero %1.")
                    .arg(int(other.portError));
            },
        },
        failure.what));
}

// The holder is made printable here because this function can be called by itself. When reasonText
// passes the result through printable again, nothing more changes.
QString warningText(const PortWarning& warning)
{
    return translate("PortFailure",
                     "anche %1 ha aperto la linea: i due programmi si dividono i caratteri "
                     "in arrivo e alcuni telegrammi andranno persi. La ricezione continua; "
                     "va chiuso l'altro programma.")
        .arg(printable(holderText(warning.holder)));
}

QString reasonText(const PortReason& reason, ReasonLanguage language)
{
    // This must be a named local: it sets the thread's language for the calls below and restores
    // the earlier one on return. A temporary would end with its own statement and leave the words
    // in the earlier language.
    const WordedIn wordedIn(language);
    if (const auto* warning = std::get_if<PortWarning>(&reason))
        return printable(translate("PortFailure", "Attenzione su %1: %2")
                             .arg(warning->device, warningText(*warning)));
    // PortReason has two alternatives and the warning has already returned, so this get cannot
    // throw.
    const auto& failure = std::get<PortFailure>(reason);
    QString what = translate("PortFailure", "Impossibile aprire %1: %2");
    // A lost line had been open, so "Impossibile aprire" would be untrue of it.
    if (failure.is<PortFailure::LineLost>())
        what = translate("PortFailure", "Collegamento perso su %1: %2");
    return printable(what.arg(failure.device, failureText(failure)));
}
