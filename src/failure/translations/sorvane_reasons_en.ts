<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
<context>
    <name>PortFailure</name>
    <message>
        <source>un altro programma</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>un programma</source>
        <translation>a program</translation>
    </message>
    <message>
        <source>%1 (PID %2)</source>
        <translation>%1 (PID %2)</translation>
    </message>
    <message>
        <source>echo &apos;KERNEL==&quot;%1&quot;, GROUP=&quot;%2&quot;, MODE=&quot;0660&quot;&apos; | sudo tee -a /etc/udev/rules.d/70-sorvane.rules, poi sudo udevadm trigger %3</source>
        <translation>echo &apos;KERNEL==&quot;%1&quot;, GROUP=&quot;%2&quot;, MODE=&quot;0660&quot;&apos; | sudo tee -a /etc/udev/rules.d/70-sorvane.rules, then sudo udevadm trigger %3</translation>
    </message>
    <message>
        <source>DISPOSITIVO</source>
        <translation>DEVICE</translation>
    </message>
    <message>
        <source>permesso negato: l&apos;utente %1 non può leggere il dispositivo %2.</source>
        <translation>permission denied: the user %1 may not read the device %2.</translation>
    </message>
    <message>
        <source>permesso negato: il dispositivo %2 è dell&apos;utente %1, ma non si lascia leggere neppure da lui; ne vanno corretti i permessi (chmod u+r %2).</source>
        <translation>permission denied: the device %2 belongs to the user %1, but not even they may read it; its permissions want mending (chmod u+r %2).</translation>
    </message>
    <message>
        <source>permesso negato: il dispositivo %1 è del gruppo %2, che non è un gruppo per le linee seriali; lo si dà al gruppo %3 con una regola di udev (%4)</source>
        <translation>permission denied: the device %1 belongs to the group %2, which is no group for serial lines; a udev rule gives it to the group %3 (%4)</translation>
    </message>
    <message>
        <source>%1, e l&apos;utente %2 deve far parte del gruppo %3 (sudo adduser %2 %3, poi uscire e rientrare).</source>
        <translation>%1, and the user %2 must be in the group %3 (sudo adduser %2 %3, then log out and in again).</translation>
    </message>
    <message>
        <source>permesso negato: il dispositivo %2, del gruppo %1, non si lascia leggere neppure dal gruppo; ne vanno corretti i permessi (sudo chmod g+r %2).</source>
        <translation>permission denied: the device %2, of the group %1, may not be read even by the group; its permissions want mending (sudo chmod g+r %2).</translation>
    </message>
    <message>
        <source>permesso negato: il dispositivo %3, del gruppo %1, non si lascia leggere neppure dal gruppo; ne vanno corretti i permessi (sudo chmod g+r %3), e l&apos;utente %2 deve far parte del gruppo (sudo adduser %2 %1, poi uscire e rientrare).</source>
        <translation>permission denied: the device %3, of the group %1, may not be read even by the group; its permissions want mending (sudo chmod g+r %3), and the user %2 must be in the group (sudo adduser %2 %1, then log out and in again).</translation>
    </message>
    <message>
        <source>permesso negato: il dispositivo %3 appartiene al gruppo %1, e l&apos;utente %2 deve farne parte (sudo adduser %2 %1, poi uscire e rientrare).</source>
        <translation>permission denied: the device %3 belongs to the group %1, and the user %2 must be in it (sudo adduser %2 %1, then log out and in again).</translation>
    </message>
    <message>
        <source>un file normale</source>
        <translation>a plain file</translation>
    </message>
    <message>
        <source>una cartella</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>una FIFO (una coda tra programmi)</source>
        <translation>a FIFO (a queue between programs)</translation>
    </message>
    <message>
        <source>un collegamento simbolico</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>un socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>un dispositivo di altro tipo</source>
        <translation>a device of another kind</translation>
    </message>
    <message>
        <source>qualcosa di altro tipo</source>
        <translation>something of another kind</translation>
    </message>
    <message>
        <source>il dispositivo non esiste, e questo computer non ha porte seriali. Un adattatore si sceglie con %1 (per esempio --com%2 %3).</source>
        <translation>the device does not exist, and this computer has no serial ports. An adapter is chosen with %1 (for example --com%2 %3).</translation>
    </message>
    <message>
        <source>il dispositivo non esiste. Porte seriali di questo computer: %1. Un&apos;altra si sceglie con %2.</source>
        <translation>the device does not exist. This computer&apos;s serial ports: %1. Another is chosen with %2.</translation>
    </message>
    <message>
        <source>la linea è occupata secondo il file di blocco %1, ancora vuoto: un programma lo sta scrivendo. Se resta vuoto, va cancellato (sudo rm %1).</source>
        <translation>the line is taken by the lock file %1, still empty: a program is writing it. If it stays empty, it is to be deleted (sudo rm %1).</translation>
    </message>
    <message>
        <source>la linea è occupata da %1, secondo il file di blocco %2.</source>
        <translation>the line is taken by %1, by the lock file %2.</translation>
    </message>
    <message>
        <source>la linea è occupata da %1, che la tiene bloccata.</source>
        <translation>the line is taken by %1, which holds it locked.</translation>
    </message>
    <message>
        <source>la linea è aperta in esclusiva da %1.</source>
        <translation>the line is open exclusively in %1.</translation>
    </message>
    <message>
        <source>la linea è già aperta da %1, senza un file di blocco.</source>
        <translation>the line is already open in %1, without a lock file.</translation>
    </message>
    <message>
        <source>il file di blocco %1, lasciato da un programma terminato, non si può rimuovere: va cancellato (sudo rm %1).</source>
        <translation>the lock file %1, left by a program that has ended, cannot be removed: it is to be deleted (sudo rm %1).</translation>
    </message>
    <message>
        <source>dispositivo scollegato o linea guasta.</source>
        <translation>device unplugged or line failed.</translation>
    </message>
    <message>
        <source>non è una linea seriale, ma %1. Come COM 1 o COM 2 va indicata una porta seriale, con --com1, --com2, SORVANE_COM1 o SORVANE_COM2 (per esempio /dev/ttyUSB0); sorvane --list-ports elenca quelle del computer.</source>
        <translation>it is no serial line, but %1. COM 1 or COM 2 is to name a serial port, with --com1, --com2, SORVANE_COM1 or SORVANE_COM2 (for example /dev/ttyUSB0); sorvane --list-ports lists the computer&apos;s.</translation>
    </message>
    <message>
        <source>il nome porta a un giro di collegamenti simbolici che non arriva ad alcun dispositivo: va indicato il dispositivo stesso (ls -l mostra dove porta ciascun collegamento).</source>
        <translation>the name leads into a loop of symbolic links that reaches no device: name the device itself (ls -l shows where each link leads).</translation>
    </message>
    <message>
        <source>il nome del dispositivo è più lungo di quanto il sistema consenta (al più 4095 byte, e 255 per ciascuna parte tra le barre): va indicato il dispositivo stesso (per esempio %1).</source>
        <translation>the device&apos;s name is longer than the system allows (at most 4095 bytes, and 255 for each part between slashes): name the device itself (for example %1).</translation>
    </message>
    <message>
        <source>ci sono troppi file aperti, nel programma o nel sistema: va chiuso qualche programma, o alzato il limite (ulimit -n), e poi riprovato.</source>
        <translation>too many files are open, in the program or in the system: close some program, or raise the limit (ulimit -n), and try again.</translation>
    </message>
    <message>
        <source>al posto del file di blocco %1 c&apos;è %2, che nessun programma per porte seriali vi lascia: va rimosso (sudo rm -r %1), poi riprovato.</source>
        <translation>in the lock file %1&apos;s place there is %2, which no program for serial ports leaves there: remove it (sudo rm -r %1), then try again.</translation>
    </message>
    <message>
        <source>la linea è la console del sistema (%1): il kernel vi scrive i suoi messaggi e vi può attendere un accesso. Per liberarla va tolto console=%1 dalla riga di comando del kernel (GRUB_CMDLINE_LINUX in /etc/default/grub, poi sudo update-grub e un riavvio) e fermato l&apos;accesso su di essa (sudo systemctl disable --now serial-getty@%1.service); altrimenti si scelga un&apos;altra porta.</source>
        <translation>the line is the system&apos;s console (%1): the kernel writes its messages there and may wait there for a login. To free it, take console=%1 off the kernel&apos;s command line (GRUB_CMDLINE_LINUX in /etc/default/grub, then sudo update-grub and a restart) and stop the login on it (sudo systemctl disable --now serial-getty@%1.service); else choose another port.</translation>
    </message>
    <message>
        <source>la porta è in uso da un altro programma.</source>
        <translation>the port is in use by another program.</translation>
    </message>
    <message>
        <source>errore di sistema numero %1.</source>
        <translation>system error number %1.</translation>
    </message>
    <message>
        <source>errore della porta seriale numero %1.</source>
        <translation>serial port error number %1.</translation>
    </message>
    <message>
        <source>anche %1 ha aperto la linea: i due programmi si dividono i caratteri in arrivo e alcuni telegrammi andranno persi. La ricezione continua; va chiuso l&apos;altro programma.</source>
        <translation>%1 has opened the line too: the two programs share the characters that arrive, and some telegrams will be lost. Reception goes on; close the other program.</translation>
    </message>
    <message>
        <source>Attenzione su %1: %2</source>
        <translation>Warning on %1: %2</translation>
    </message>
    <message>
        <source>Impossibile aprire %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>Collegamento perso su %1: %2</source>
        <translation>Connection lost on %1: %2</translation>
    </message>
    <message>
        <source>--com1 o --com2, con SORVANE_COM1 o SORVANE_COM2, o nel file ~/.config/sorvane/ports.conf (COM%1 = DISPOSITIVO)</source>
        <translation>--com1 or --com2, with SORVANE_COM1 or SORVANE_COM2, or in the file ~/.config/sorvane/ports.conf (COM%1 = DEVICE)</translation>
    </message>
    <message>
        <source>--com1 o --com2, o con SORVANE_COM1 o SORVANE_COM2</source>
        <translation>--com1 or --com2, or with SORVANE_COM1 or SORVANE_COM2</translation>
    </message>
    <message>
        <source>il nome porta a un giro di collegamenti simbolici che non arriva ad alcun dispositivo: va indicato il dispositivo stesso (ls -l %1 mostra dove porta il collegamento).</source>
        <translation>the name leads into a loop of symbolic links that reaches no device: name the device itself (ls -l %1 shows where the link leads).</translation>
    </message>
</context>
<context>
    <name>Record</name>
    <message>
        <source>sull&apos;uscita standard</source>
        <translation>on standard output</translation>
    </message>
    <message>
        <source>è un dispositivo (un terminale, una linea seriale o altro)</source>
        <translation>it is a device (a terminal, a serial line or another)</translation>
    </message>
    <message>
        <source>è un disco o una sua parte</source>
        <translation>it is a disk or a part of one</translation>
    </message>
    <message>
        <source>è un socket</source>
        <translation>it is a socket</translation>
    </message>
    <message>
        <source>non è un file</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>%1; il registro va in un file, in una pipe o in una FIFO</source>
        <translation>%1; the record goes to a file, a pipe or a FIFO</translation>
    </message>
    <message>
        <source>è una FIFO che nessun programma sta leggendo</source>
        <translation>it is a FIFO that no program is reading</translation>
    </message>
    <message>
        <source>passa per il collegamento %1, che un altro utente ha messo in una cartella in cui tutti possono scrivere</source>
        <translation>it passes through the link %1, which another user put in a folder where everyone may write</translation>
    </message>
    <message>
        <source>lo sta già scrivendo un altro programma</source>
        <translation>another program is already writing it</translation>
    </message>
    <message>
        <source>lo sta già scrivendo %1 (PID %2)</source>
        <translation>%1 (PID %2) is already writing it</translation>
    </message>
    <message>
        <source>un altro programma</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>la riga è stata scritta solo in parte</source>
        <translation>the line was written only in part</translation>
    </message>
    <message>
        <source>la cartella che dovrebbe contenerlo non esiste</source>
        <translation>the folder that should hold it does not exist</translation>
    </message>
    <message>
        <source>una parte del percorso non è una cartella</source>
        <translation>a part of its path is not a folder</translation>
    </message>
    <message>
        <source>permesso negato</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>è una cartella</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>il nome è troppo lungo</source>
        <translation>its name is too long</translation>
    </message>
    <message>
        <source>il percorso passa per troppi collegamenti simbolici</source>
        <translation>its path passes through too many symbolic links</translation>
    </message>
    <message>
        <source>il file ha raggiunto la dimensione massima consentita</source>
        <translation>the file has reached the largest size allowed</translation>
    </message>
    <message>
        <source>il disco è di sola lettura</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>il disco è pieno</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>lo spazio concesso all&apos;utente sul disco è esaurito</source>
        <translation>the user&apos;s share of the disk is used up</translation>
    </message>
    <message>
        <source>errore di scrittura sul disco o sul dispositivo</source>
        <translation>a write error on the disk or the device</translation>
    </message>
    <message>
        <source>nessun programma lo legge più</source>
        <translation>no program reads it any more</translation>
    </message>
    <message>
        <source>l&apos;uscita non è aperta</source>
        <translation>the output is not open</translation>
    </message>
    <message>
        <source>errore di sistema numero %1</source>
        <translation>system error number %1</translation>
    </message>
    <message>
        <source>Impossibile aprire il registro %1: %2.</source>
        <translation>Cannot open the record %1: %2.</translation>
    </message>
    <message>
        <source>Il registro %1 è stato cancellato o sostituito: la registrazione continua in un nuovo file %1.</source>
        <translation>The record %1 was deleted or replaced: recording goes on in a new file %1.</translation>
    </message>
    <message>
        <source>Impossibile scrivere il registro %1: %2. La ricezione continua, senza registro.</source>
        <translation>Cannot write the record %1: %2. Reception goes on, without a record.</translation>
    </message>
</context>
</TS>
