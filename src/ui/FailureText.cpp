/*
 * Puts a port's failure into Italian sentences for the user. reasonText() chooses the opening and
 * sets the device and the reason from failureText() into it; failureText() chooses by the kind of
 * failure and leaves the holder, the permissions and the ways to choose another port to the
 * helpers. Every sentence is looked up for translation before its values are filled in.
 */
#include "FailureText.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PortFailure", text);
}

QString holderText(const PortFailure& failure)
{
    // Without a process number the holder stays unnamed, even if a name is there.
    if (failure.holderPid <= 0)
        return tr("un altro programma");
    const QString program = failure.holder.isEmpty() ? tr("un programma") : failure.holder;
    return tr("%1 (PID %2)").arg(program).arg(failure.holderPid);
}

// The order of the cases follows the system's own check: an owner is judged by the owner's
// permissions alone, a member by the group's, so being in the group does not help an owner who is
// shut out.
QString permissionText(const PortFailure& failure)
{
    const QString user = failure.user.isEmpty() ? QStringLiteral("$USER") : failure.user;
    if (failure.group.isEmpty())
        return tr("permesso negato: l'utente %1 non può leggere il dispositivo.").arg(user);
    if (failure.isOwner)
        return tr("permesso negato: il dispositivo è dell'utente %1, ma non si lascia "
                  "leggere neppure da lui; ne vanno corretti i permessi (chmod u+r).")
            .arg(user);
    // A member who is still refused needs the group's permission changed, not another membership.
    if (failure.inGroup)
        return tr("permesso negato: il dispositivo, del gruppo %1, non si lascia leggere "
                  "neppure dal gruppo; ne vanno corretti i permessi (sudo chmod g+r).")
            .arg(failure.group);
    // Here both are lacking, the group's right to read and the user's membership; when only the
    // membership is, the last text serves.
    if (!failure.groupMayRead)
        return tr("permesso negato: il dispositivo, del gruppo %1, non si lascia leggere "
                  "neppure dal gruppo; ne vanno corretti i permessi (sudo chmod g+r), e "
                  "l'utente %2 deve far parte del gruppo (sudo adduser %2 %1, poi uscire e "
                  "rientrare).")
            .arg(failure.group, user);
    return tr("permesso negato: il dispositivo appartiene al gruppo %1, e l'utente %2 deve "
              "farne parte (sudo adduser %2 %1, poi uscire e rientrare).")
        .arg(failure.group, user);
}

// Every way of naming another device for COM 1 or COM 2.
QString choosingAPort()
{
#ifdef Q_OS_WIN
    return tr("--com1 o --com2, o con SORVANE_COM1 o SORVANE_COM2");
#else
    return tr("--com1 o --com2, con SORVANE_COM1 o SORVANE_COM2, o nel file "
              "~/.config/sorvane/ports.conf (COM1 = DISPOSITIVO)");
#endif
}

} // namespace

QString failureText(const PortFailure& failure)
{
    using Kind = PortFailure::Kind;
    switch (failure.kind) {
    case Kind::Missing:
        if (failure.machinePorts.isEmpty())
            return tr("il dispositivo non esiste, e questo computer non ha porte seriali. "
                      "Un adattatore si sceglie con %1 (per esempio --com1 /dev/ttyUSB0).")
                .arg(choosingAPort());
        return tr("il dispositivo non esiste. Porte seriali di questo computer: %1. "
                  "Un'altra si sceglie con %2.")
            .arg(failure.machinePorts.join(QStringLiteral(", ")), choosingAPort());
    case Kind::HeldByLock:
        return tr("la linea è occupata da %1, secondo il file di blocco %2.")
            .arg(holderText(failure), failure.lockFile);
    case Kind::HeldByFlock:
        return tr("la linea è occupata da %1, che la tiene bloccata.").arg(holderText(failure));
    case Kind::HeldExclusive:
        return tr("la linea è aperta in esclusiva da %1.").arg(holderText(failure));
    case Kind::HeldOpen:
        return tr("la linea è già aperta da %1, senza un file di blocco.").arg(holderText(failure));
    case Kind::NoPermission: return permissionText(failure);
    case Kind::StaleLock:
        return tr("il file di blocco %1, lasciato da un programma terminato, non si può "
                  "rimuovere: va cancellato (sudo rm %1).")
            .arg(failure.lockFile);
    case Kind::LineLost: return tr("dispositivo scollegato o linea guasta.");
    case Kind::Other: break;
    }
    // The system's number goes first, as the more exact; the port's own kind of error serves only
    // when that number is 0.
    if (failure.systemError != 0)
        return tr("errore di sistema numero %1.").arg(failure.systemError);
    return tr("errore della porta seriale numero %1.").arg(failure.portError);
}

QString reasonText(const PortFailure& failure, bool portOpen)
{
    QString what = tr("Impossibile aprire %1: %2");
    // An open port turns any failure into a warning, a lost line included, so this is asked before
    // the kind.
    if (portOpen)
        what = tr("Attenzione su %1: %2");
    else if (failure.kind == PortFailure::Kind::LineLost)
        what = tr("Collegamento perso su %1: %2");
    // Both values go in at once, so a "%1" or "%2" inside the device's name or the reason stays as
    // it is.
    return what.arg(failure.device, failureText(failure));
}
