/*
 * Builds the texts that go into the record's lines, and the message that tells the user why the
 * record stopped or moved to a new file. Fixed words go through italian(), while the parts of the
 * message go through translate(), which can give English. failure() takes its reason from the
 * refusal or else from the system's error, and the stage then chooses the sentence around it.
 */
#include "RecordText.h"

#include "ReasonLanguage.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <sys/stat.h>

namespace recordText {

namespace {

// The record's own words, Italian as the window's whatever the locale.
QString italian(const char* text)
{
    return QCoreApplication::translate("Record", text);
}

// A text of why the record stopped: Italian, or its English where the
// failure is worded for the program's messages in English.
QString translate(const char* context, const char* text)
{
    return reasonWords(context, text);
}

// A device lamp as the window names it: its column and its row.
struct LampWords {
    Lamp lamp;
    const char* device;
    const char* change;
};

// Holds the untranslated texts; device() and change() translate them at each call. A lamp needs a
// row here to have words at all.
constexpr std::array<LampWords, 4> kLampWords{{
    {Lamp::Device1Off, "Dispositivo 1", "Spegne"},
    {Lamp::Device1On, "Dispositivo 1", "Accende"},
    {Lamp::Device2Off, "Dispositivo 2", "Spegne"},
    {Lamp::Device2On, "Dispositivo 2", "Accende"},
}};

// Returns nullptr for a lamp without a row, which the callers must check for: they turn it into an
// empty string.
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
    // With "-" the sentence runs on as "Impossibile aprire il registro sull'uscita standard". A
    // path is put in as it is, untranslated.
    return path == QLatin1String("-") ? translate("Record", "sull'uscita standard") : path;
}

QString fileTypeText(int fileType)
{
    // A type without a case gets the general words after the switch. The #ifdef lines keep this
    // building on systems that lack the constant.
    switch (fileType) {
    case S_IFCHR:
        return translate("Record", "è un dispositivo (un terminale, una linea seriale o altro)");
#ifdef S_IFBLK // not on Windows
    case S_IFBLK: return translate("Record", "è un disco o una sua parte");
#endif
#ifdef S_IFSOCK
    case S_IFSOCK: return translate("Record", "è un socket");
#endif
    }
    return translate("Record", "non è un file");
}

// What the record will not write to, and what it takes instead.
QString refusalText(const RecordFailure& failure)
{
    switch (failure.refusal) {
    case RecordFailure::Refusal::None: break;
    case RecordFailure::Refusal::NotAFile:
        // The type's phrase opens the text: for S_IFSOCK it reads "è un socket; il registro va in
        // un file, in una pipe o in una FIFO".
        return translate("Record", "%1; il registro va in un file, in una pipe o in una FIFO")
            .arg(fileTypeText(failure.fileType));
    case RecordFailure::Refusal::NoReader:
        return translate("Record", "è una FIFO che nessun programma sta leggendo");
    case RecordFailure::Refusal::PlantedLink:
        return translate(
                   "Record",
                   "passa per il collegamento %1, che un altro utente ha messo in una cartella "
                   "in cui tutti possono scrivere")
            .arg(failure.link);
    case RecordFailure::Refusal::Held:
        // Without a PID the holder's name is not shown even if it is set. With PID 4321 and no
        // name, the text below reads "lo sta già scrivendo un altro programma (PID 4321)".
        if (failure.holderPid <= 0)
            return translate("Record", "lo sta già scrivendo un altro programma");
        return translate("Record", "lo sta già scrivendo %1 (PID %2)")
            .arg(failure.holder.isEmpty() ? translate("Record", "un altro programma")
                                          : failure.holder)
            .arg(failure.holderPid);
    }
    return {};
}

QString systemErrorText(int error)
{
    // These texts follow a colon inside the sentences of failure(), which adds the full stop, so
    // they begin in lower case and end without one.
    switch (error) {
    // Not an errno: 0 marks a line of which only a part went out.
    case 0: return translate("Record", "la riga è stata scritta solo in parte");
    case ENOENT: return translate("Record", "la cartella che dovrebbe contenerlo non esiste");
    case ENOTDIR: return translate("Record", "una parte del percorso non è una cartella");
    case EACCES:
    case EPERM: return translate("Record", "permesso negato");
    case EISDIR: return translate("Record", "è una cartella");
    case ENAMETOOLONG: return translate("Record", "il nome è troppo lungo");
#ifdef ELOOP // not on Windows
    case ELOOP: return translate("Record", "il percorso passa per troppi collegamenti simbolici");
#endif
    case EFBIG: return translate("Record", "il file ha raggiunto la dimensione massima consentita");
    case EROFS: return translate("Record", "il disco è di sola lettura");
    case ENOSPC: return translate("Record", "il disco è pieno");
#ifdef EDQUOT // not on Windows
    case EDQUOT: return translate("Record", "lo spazio concesso all'utente sul disco è esaurito");
#endif
    case EIO: return translate("Record", "errore di scrittura sul disco o sul dispositivo");
    case EPIPE: return translate("Record", "nessun programma lo legge più");
    case EBADF: return translate("Record", "l'uscita non è aperta");
    }
    // An error without a text of its own still shows its number: 24 gives "errore di sistema
    // numero 24".
    return translate("Record", "errore di sistema numero %1").arg(error);
}

} // namespace

QStringList header()
{
    // The order is the one the lines must follow; RecordWriter::sayLost() fills time, device and
    // event in the same way.
    return {italian("Data e ora"), italian("Dispositivo"), italian("Evento")};
}

QString device(Lamp lamp)
{
    const LampWords* words = wordsOf(lamp);
    return words ? italian(words->device) : QString();
}

QString change(Lamp lamp)
{
    const LampWords* words = wordsOf(lamp);
    return words ? italian(words->change) : QString();
}

QString bothDevices()
{
    return italian("Dispositivi 1 e 2");
}

QString outByCommand()
{
    return italian("Spie spente da un comando sconosciuto");
}

QString outWhenIdle()
{
    return italian("Spie spente per inattività");
}

QString port(int number)
{
    return italian("COM %1").arg(number);
}

QString portOpened()
{
    return italian("Porta aperta");
}

QString portClosed()
{
    return italian("Porta chiusa");
}

QString recordItself()
{
    return italian("Registro");
}

QString linesLost(qsizetype count)
{
    // One line needs its own text, because the verb and the pronoun change with the noun. Other
    // counts fill %1, so 3 gives "3 righe perse: ...".
    if (count == 1)
        return italian("1 riga persa: chi legge il registro non l'ha presa in tempo");
    return italian("%1 righe perse: chi legge il registro non le ha prese in tempo").arg(count);
}

QString othersGone()
{
    return italian("La linea non è più aperta da altri programmi");
}

QString failure(const RecordFailure& failure, ReasonLanguage language)
{
    // Stands before the first translate() call and lives until the return, so that the file's
    // phrase, the reason and the sentence around them come out in one language.
    const WordedIn worded(language);
    const QString file = fileName(failure.path);
    // A refusal goes first: its systemError may still be the default 0, which would be worded as a
    // line partly written.
    const QString why = failure.refusal == RecordFailure::Refusal::None
                            ? systemErrorText(failure.systemError)
                            : refusalText(failure);
    switch (failure.stage) {
    case RecordFailure::Stage::Open:
        // One arg() call fills both places at once, so a path that itself contains "%2" stays as
        // it is; chained calls would put the reason into it.
        return translate("Record", "Impossibile aprire il registro %1: %2.").arg(file, why);
    case RecordFailure::Stage::Write: break;
    case RecordFailure::Stage::Replaced:
        // The reason is left out, since nothing failed: followPath() sets no error. The single
        // arg() fills both places marked %1 with the same name.
        return translate(
                   "Record",
                   "Il registro %1 è stato cancellato o sostituito: la registrazione continua "
                   "in un nuovo file %1.")
            .arg(file);
    }
    return translate("Record",
                     "Impossibile scrivere il registro %1: %2. La ricezione continua, senza "
                     "registro.")
        .arg(file, why);
}

} // namespace recordText
