<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>BrokerFile</name>
    <message>
        <source>%1:%2: %3; the line is ignored.</source>
        <translation>%1:%2: %3; la riga è ignorata.</translation>
    </message>
    <message>
        <source>expected &apos;NAME = VALUE&apos;</source>
        <translation>attesa una riga &apos;NOME = VALORE&apos;</translation>
    </message>
    <message>
        <source>nothing after &apos;=&apos;</source>
        <translation>niente dopo &apos;=&apos;</translation>
    </message>
    <message>
        <source>discovery is &apos;yes&apos; or &apos;no&apos;, not &apos;%1&apos;</source>
        <translation>discovery è &apos;yes&apos; o &apos;no&apos;, non &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is none of url, topic, credentials, ca, discovery</source>
        <translation>&apos;%1&apos; non è nessuno di url, topic, credentials, ca, discovery</translation>
    </message>
    <message>
        <source>%1: cannot be read (%2); the file is ignored.</source>
        <translation>%1: non si può leggere (%2); il file è ignorato.</translation>
    </message>
    <message>
        <source>%1: larger than %2 KiB, which no broker&apos;s file is; the file is ignored.</source>
        <translation>%1: più grande di %2 KiB, come nessun file del broker; il file è ignorato.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>COM 1 and COM 2 open the devices that --com1 and --com2 name, else
SORVANE_COM1 and SORVANE_COM2, else COM1 and COM2.
</source>
        <translation>COM 1 e COM 2 aprono i dispositivi che indicano --com1 e --com2, altrimenti
SORVANE_COM1 e SORVANE_COM2, altrimenti COM1 e COM2.
</translation>
    </message>
    <message>
        <source>COM 1 and COM 2 open the devices that --com1 and --com2 name, else
SORVANE_COM1 and SORVANE_COM2, else the lines &quot;COM1 = DEVICE&quot; and
&quot;COM2 = DEVICE&quot; of ~/.config/sorvane/ports.conf and of
/etc/sorvane/ports.conf, else the machine&apos;s 1st and 2nd serial ports.
</source>
        <translation>COM 1 e COM 2 aprono i dispositivi che indicano --com1 e --com2, altrimenti
SORVANE_COM1 e SORVANE_COM2, altrimenti le righe &quot;COM1 = DISPOSITIVO&quot; e
&quot;COM2 = DISPOSITIVO&quot; di ~/.config/sorvane/ports.conf e di
/etc/sorvane/ports.conf, altrimenti la 1ª e la 2ª porta seriale del computer.
</translation>
    </message>
    <message>
        <source>Prints this help and exits.</source>
        <translation>Stampa questo aiuto ed esce.</translation>
    </message>
    <message>
        <source>Prints the version and exits.</source>
        <translation>Stampa la versione ed esce.</translation>
    </message>
    <message>
        <source>Opens DEVICE as COM 1, as SORVANE_COM1 does.</source>
        <translation>Apre DISPOSITIVO come COM 1, come fa SORVANE_COM1.</translation>
    </message>
    <message>
        <source>DEVICE</source>
        <translation>DISPOSITIVO</translation>
    </message>
    <message>
        <source>Opens DEVICE as COM 2, as SORVANE_COM2 does.</source>
        <translation>Apre DISPOSITIVO come COM 2, come fa SORVANE_COM2.</translation>
    </message>
    <message>
        <source>Appends to FILE (- for standard output) a line for each change of what the panel shows, with its time.</source>
        <translation>Aggiunge a FILE (- per lo standard output) una riga per ogni cambiamento di ciò che mostra il pannello, con la sua ora.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Receives on COM 1 at once, without a window; the record goes to standard output unless --record names a file.</source>
        <translation>Riceve subito su COM 1, senza finestra; il registro va sullo standard output, se --record non indica un file.</translation>
    </message>
    <message>
        <source>Publishes what the panel shows to the MQTT broker at URL: mqtt://HOST[:PORT] (port 1883) or mqtts://HOST[:PORT] (TLS, port 8883).</source>
        <translation>Pubblica ciò che mostra il pannello sul broker MQTT all&apos;indirizzo URL: mqtt://HOST[:PORTA] (porta 1883) o mqtts://HOST[:PORTA] (TLS, porta 8883).</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Publishes under PREFIX (sorvane/HOSTNAME unless given): PREFIX/status, port, reason, device1 and device2, retained, and PREFIX/events.</source>
        <translation>Pubblica sotto PREFISSO (sorvane/NOMEHOST se non indicato): PREFISSO/status, port, reason, device1 e device2, conservati, e PREFISSO/events.</translation>
    </message>
    <message>
        <source>PREFIX</source>
        <translation>PREFISSO</translation>
    </message>
    <message>
        <source>Logs into the broker with the lines &quot;username = NAME&quot; and &quot;password = SECRET&quot; of FILE, which only its owner may read.</source>
        <translation>Accede al broker con le righe &quot;username = NOME&quot; e &quot;password = SEGRETO&quot; di FILE, che solo il suo proprietario può leggere.</translation>
    </message>
    <message>
        <source>Trusts the mqtts broker whose certificate the authority in FILE signed, instead of the system&apos;s authorities.</source>
        <translation>Si fida del broker mqtts il cui certificato è firmato dall&apos;autorità in FILE, invece che dalle autorità del sistema.</translation>
    </message>
    <message>
        <source>Also publishes Home Assistant&apos;s discovery messages, so that a hub shows the two devices and the port by itself.</source>
        <translation>Pubblica anche i messaggi di rilevamento di Home Assistant, così che un hub mostri da sé i due dispositivi e la porta.</translation>
    </message>
    <message>
        <source>Prints the machine&apos;s serial ports, the devices that COM 1 and COM 2 stand for and why, and the lines of a ports file that keep them, and exits.</source>
        <translation>Stampa le porte seriali del computer, i dispositivi che indicano COM 1 e COM 2 e perché, e le righe di un file delle porte che li fissano, ed esce.</translation>
    </message>
    <message>
        <source>Receives command telegrams on a serial line without a window, on COM 1 at once;
the record goes to standard output unless --record names a file.

</source>
        <translation>Riceve telegrammi di comando su una linea seriale senza finestra, subito su COM 1;
il registro va sullo standard output, se --record non indica un file.

</translation>
    </message>
    <message>
        <source>Receives command telegrams on a serial line in a window.

</source>
        <translation>Riceve telegrammi di comando su una linea seriale in una finestra.

</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform, -display, -style, ...) work as in any Qt
program.</source>
        <translation>Le opzioni di Qt (-platform, -display, -style, ...) valgono come in ogni
programma Qt.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Opzione sconosciuta &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argomento inatteso &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Empty device after &apos;--%1&apos;.</source>
        <translation>Dispositivo vuoto dopo &apos;--%1&apos;.</translation>
    </message>
    <message>
        <source>Empty file after &apos;--record&apos;.</source>
        <translation>File vuoto dopo &apos;--record&apos;.</translation>
    </message>
    <message>
        <source>Empty %1 after &apos;--%2&apos;.</source>
        <translation>%1 vuoto dopo &apos;--%2&apos;.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opzioni:</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Uso: %1 [opzioni]</translation>
    </message>
    <message>
        <source>
As a service, the record of /dev/ttyUSB0 goes to the journal:
  systemctl start sorvane-record@ttyUSB0
  journalctl -u sorvane-record@ttyUSB0
</source>
        <translation>
Come servizio, il registro di /dev/ttyUSB0 va nel journal:
  systemctl start sorvane-record@ttyUSB0
  journalctl -u sorvane-record@ttyUSB0
</translation>
    </message>
    <message>
        <source>
The panel on a broker, and what it publishes there:
  %1 --mqtt mqtt://broker.example
  mosquitto_sub -h broker.example -t &apos;sorvane/#&apos; -v
</source>
        <translation>
Il pannello su un broker, e ciò che vi pubblica:
  %1 --mqtt mqtt://broker.example
  mosquitto_sub -h broker.example -t &apos;sorvane/#&apos; -v
</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Messages lost because standard error took none in time: %1.</source>
        <translation>Messaggi persi perché lo standard error non li ha presi in tempo: %1.</translation>
    </message>
</context>
<context>
    <name>PanelBroker</name>
    <message>
        <source>The MQTT library cannot be loaded (%1), so --mqtt and mqtt.conf cannot be followed.</source>
        <translation>Impossibile caricare la libreria MQTT (%1): --mqtt e mqtt.conf non si possono seguire.</translation>
    </message>
    <message>
        <source>This build of the program has no MQTT: it was made without libmosquitto, so --mqtt and mqtt.conf cannot be followed.</source>
        <translation>Questa versione del programma non ha MQTT: è stata costruita senza libmosquitto, quindi --mqtt e mqtt.conf non si possono seguire.</translation>
    </message>
</context>
<context>
    <name>PortListing</name>
    <message>
        <source> (the kernel&apos;s console: not opened)</source>
        <translation> (la console del kernel: non aperta)</translation>
    </message>
    <message>
        <source> none
</source>
        <translation> nessuna
</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1ª</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>2ª</translation>
    </message>
    <message>
        <source>from --com%1</source>
        <translation>da --com%1</translation>
    </message>
    <message>
        <source>from SORVANE_COM%1</source>
        <translation>da SORVANE_COM%1</translation>
    </message>
    <message>
        <source>from %1, line %2</source>
        <translation>da %1, riga %2</translation>
    </message>
    <message>
        <source>the system&apos;s COM%1</source>
        <translation>la COM%1 del sistema</translation>
    </message>
    <message>
        <source>the machine&apos;s %1 serial port</source>
        <translation>la %1 porta seriale del computer</translation>
    </message>
    <message>
        <source>the classic PC&apos;s device: this machine has no %1 serial port</source>
        <translation>il dispositivo del PC classico: questo computer non ha una %1 porta seriale</translation>
    </message>
    <message>
        <source>Serial ports, in COM order</source>
        <translation>Porte seriali, in ordine di COM</translation>
    </message>
    <message>
        <source>Other serial ports, without a COM number</source>
        <translation>Altre porte seriali, senza un numero di COM</translation>
    </message>
    <message>
        <source> (missing: no such device)</source>
        <translation> (mancante: il dispositivo non esiste)</translation>
    </message>
    <message>
        <source>  # COM%1: %2 is the kernel&apos;s console; name another line here
</source>
        <translation>  # COM%1: %2 è la console del kernel; qui va indicata un&apos;altra linea
</translation>
    </message>
    <message>
        <source>%1 for this user</source>
        <translation>%1 per questo utente</translation>
    </message>
    <message>
        <source>%1 for every user</source>
        <translation>%1 per ogni utente</translation>
    </message>
    <message>
        <source>
To keep this choice, put these lines in a ports file,
</source>
        <translation>
Per mantenere questa scelta, queste righe vanno messe in un file delle porte,
</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
</context>
<context>
    <name>PortsFile</name>
    <message>
        <source>the device&apos;s name is %1 bytes long, longer than the system allows (%2)</source>
        <translation>il nome del dispositivo è lungo %1 byte, più di quanto il sistema consenta (%2)</translation>
    </message>
    <message>
        <source>a part of the device&apos;s name is %1 bytes long, longer than the system allows (%2)</source>
        <translation>una parte del nome del dispositivo è lunga %1 byte, più di quanto il sistema consenta (%2)</translation>
    </message>
    <message>
        <source>%1:%2: %3; the line is ignored.</source>
        <translation>%1:%2: %3; la riga è ignorata.</translation>
    </message>
    <message>
        <source>expected &apos;COM1 = DEVICE&apos; or &apos;COM2 = DEVICE&apos;</source>
        <translation>attesa una riga &apos;COM1 = DISPOSITIVO&apos; o &apos;COM2 = DISPOSITIVO&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no port: COM1 or COM2 is named here</source>
        <translation>&apos;%1&apos; non è una porta: qui si nomina COM1 o COM2</translation>
    </message>
    <message>
        <source>only COM1 and COM2 can be named, not &apos;%1&apos;</source>
        <translation>si possono nominare solo COM1 e COM2, non &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no device after &apos;=&apos;</source>
        <translation>nessun dispositivo dopo &apos;=&apos;</translation>
    </message>
    <message>
        <source>%1: cannot be read (%2); the file is ignored.</source>
        <translation>%1: non si può leggere (%2); il file è ignorato.</translation>
    </message>
    <message>
        <source>%1: larger than %2 KiB, which no ports file is; the file is ignored.</source>
        <translation>%1: più grande di %2 KiB, come nessun file delle porte; il file è ignorato.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>permission denied</source>
        <translation>permesso negato</translation>
    </message>
    <message>
        <source>its links lead round in a loop</source>
        <translation>i suoi collegamenti girano in tondo</translation>
    </message>
    <message>
        <source>a part of its path is not a folder</source>
        <translation>una parte del suo percorso non è una cartella</translation>
    </message>
    <message>
        <source>its name is longer than the system allows</source>
        <translation>il suo nome è più lungo di quanto il sistema consenta</translation>
    </message>
    <message>
        <source>the disk could not be read</source>
        <translation>il disco non si è potuto leggere</translation>
    </message>
    <message>
        <source>a folder on its path may not be searched</source>
        <translation>una cartella del suo percorso non si può attraversare</translation>
    </message>
    <message>
        <source>a link to %1, which does not exist</source>
        <translation>un collegamento a %1, che non esiste</translation>
    </message>
    <message>
        <source>a link to %1, on whose path a folder may not be searched</source>
        <translation>un collegamento a %1, nel cui percorso una cartella non si può attraversare</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>non è un file regolare</translation>
    </message>
</context>
</TS>
