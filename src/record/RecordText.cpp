#include "RecordText.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <sys/stat.h>

namespace recordText {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Record", text);
}

// A device lamp as the window names it: its column and its row.
struct LampWords {
    Lamp lamp;
    const char* device;
    const char* change;
};

constexpr std::array<LampWords, 4> kLampWords{{
    {Lamp::Device1Off, "Dispositivo 1", "Spegne"},
    {Lamp::Device1On, "Dispositivo 1", "Accende"},
    {Lamp::Device2Off, "Dispositivo 2", "Spegne"},
    {Lamp::Device2On, "Dispositivo 2", "Accende"},
}};

const LampWords* wordsOf(Lamp lamp)
{
    for (const LampWords& words : kLampWords)
        if (words.lamp == lamp)
            return &words;
    return nullptr;
}

// The record as a sentence names it after "Impossibile aprire il
// registro": a file by its path, standard output by a phrase of its own.
QString fileName(const QString& path)
{
    return path == QLatin1String("-") ? tr("sull'uscita standard") : path;
}

QString fileTypeText(int fileType)
{
    switch (fileType) {
    case S_IFCHR: return tr("è un dispositivo (un terminale, una linea seriale o altro)");
#ifdef S_IFBLK // not on Windows
    case S_IFBLK: return tr("è un disco o una sua parte");
#endif
#ifdef S_IFSOCK
    case S_IFSOCK: return tr("è un socket");
#endif
    }
    return tr("non è un file");
}

// What the record will not write to, and what it takes instead.
QString refusalText(const RecordFailure& failure)
{
    switch (failure.refusal) {
    case RecordFailure::Refusal::None: break;
    case RecordFailure::Refusal::NotAFile:
        return tr("%1; il registro va in un file, in una pipe o in una FIFO")
            .arg(fileTypeText(failure.fileType));
    case RecordFailure::Refusal::NoReader:
        return tr("è una FIFO che nessun programma sta leggendo");
    case RecordFailure::Refusal::PlantedLink:
        return tr("passa per il collegamento %1, che un altro utente ha messo in una cartella "
                  "in cui tutti possono scrivere")
            .arg(failure.link);
    case RecordFailure::Refusal::Held:
        if (failure.holderPid <= 0)
            return tr("lo sta già scrivendo un altro programma");
        return tr("lo sta già scrivendo %1 (PID %2)")
            .arg(failure.holder.isEmpty() ? tr("un altro programma") : failure.holder)
            .arg(failure.holderPid);
    }
    return {};
}

QString systemErrorText(int error)
{
    switch (error) {
    case 0: return tr("la riga è stata scritta solo in parte");
    case ENOENT: return tr("la cartella che dovrebbe contenerlo non esiste");
    case ENOTDIR: return tr("una parte del percorso non è una cartella");
    case EACCES:
    case EPERM: return tr("permesso negato");
    case EISDIR: return tr("è una cartella");
    case ENAMETOOLONG: return tr("il nome è troppo lungo");
#ifdef ELOOP // not on Windows
    case ELOOP: return tr("il percorso passa per troppi collegamenti simbolici");
#endif
    case EFBIG: return tr("il file ha raggiunto la dimensione massima consentita");
    case EROFS: return tr("il disco è di sola lettura");
    case ENOSPC: return tr("il disco è pieno");
#ifdef EDQUOT // not on Windows
    case EDQUOT: return tr("lo spazio concesso all'utente sul disco è esaurito");
#endif
    case EIO: return tr("errore di scrittura sul disco o sul dispositivo");
    case EPIPE: return tr("nessun programma lo legge più");
    case EBADF: return tr("l'uscita non è aperta");
    }
    return tr("errore di sistema numero %1").arg(error);
}

} // namespace

QStringList header()
{
    return {tr("Data e ora"), tr("Dispositivo"), tr("Evento")};
}

QString device(Lamp lamp)
{
    const LampWords* words = wordsOf(lamp);
    return words ? tr(words->device) : QString();
}

QString change(Lamp lamp)
{
    const LampWords* words = wordsOf(lamp);
    return words ? tr(words->change) : QString();
}

QString bothDevices()
{
    return tr("Dispositivi 1 e 2");
}

QString outByCommand()
{
    return tr("Spie spente da un comando sconosciuto");
}

QString outWhenIdle()
{
    return tr("Spie spente per inattività");
}

QString port(int number)
{
    return tr("COM %1").arg(number);
}

QString portOpened()
{
    return tr("Porta aperta");
}

QString portClosed()
{
    return tr("Porta chiusa");
}

QString recordItself()
{
    return tr("Registro");
}

QString linesLost(qsizetype count)
{
    if (count == 1)
        return tr("1 riga persa: chi legge il registro non l'ha presa in tempo");
    return tr("%1 righe perse: chi legge il registro non le ha prese in tempo").arg(count);
}

QString othersGone()
{
    return tr("La linea non è più aperta da altri programmi");
}

QString failure(const RecordFailure& failure)
{
    const QString file = fileName(failure.path);
    const QString why = failure.refusal == RecordFailure::Refusal::None
                            ? systemErrorText(failure.systemError)
                            : refusalText(failure);
    switch (failure.stage) {
    case RecordFailure::Stage::Open:
        return tr("Impossibile aprire il registro %1: %2.").arg(file, why);
    case RecordFailure::Stage::Write: break;
    case RecordFailure::Stage::Replaced:
        return tr("Il registro %1 è stato cancellato o sostituito: la registrazione continua "
                  "in un nuovo file %1.")
            .arg(file);
    }
    return tr("Impossibile scrivere il registro %1: %2. La ricezione continua, senza "
              "registro.")
        .arg(file, why);
}

} // namespace recordText
