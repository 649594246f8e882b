#include "RecordText.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>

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

QString fileName(const QString& path)
{
    return path == QLatin1String("-") ? tr("l'uscita standard") : path;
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
    case EROFS: return tr("il disco è di sola lettura");
    case ENOSPC: return tr("il disco è pieno");
#ifdef EDQUOT // not on Windows
    case EDQUOT: return tr("lo spazio concesso all'utente sul disco è esaurito");
#endif
    case EIO: return tr("errore di scrittura sul disco o sul dispositivo");
    case EPIPE: return tr("nessun programma legge più l'uscita");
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

QString othersGone()
{
    return tr("La linea non è più aperta da altri programmi");
}

QString failure(const RecordFailure& failure)
{
    const QString file = fileName(failure.path);
    const QString why = systemErrorText(failure.systemError);
    if (failure.stage == RecordFailure::Stage::Open)
        return tr("Impossibile aprire il registro %1: %2.").arg(file, why);
    return tr("Impossibile scrivere il registro %1: %2. La ricezione continua, senza "
              "registro.")
        .arg(file, why);
}

} // namespace recordText
