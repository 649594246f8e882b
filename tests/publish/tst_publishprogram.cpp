/*
 * Runs the built programs as separate processes, with a pseudo-terminal for COM 1, and checks what
 * a real broker hands to subscribers. Publishing holds what a test needs; the usual order is to
 * start the broker, wait until the watching subscriber is subscribed, then run the program,
 * because events are not retained and one published earlier would be missed. Telegrams written to
 * the line come back as retained topics, as events and as lines of the record. Most tests end the
 * program with SIGTERM and expect status 0.
 */
#include "BuiltProgram.h"
#include "MqttBroker.h"
#include "MqttSubscriber.h"
#include "PacedLine.h"
#include "PtyPair.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

// The longest a single wait may take. The waits poll and go on as soon as their condition holds,
// so a generous value costs time only when a test fails.
constexpr int kPatienceMs = 20'000;
// Given to the program by run() and used to read the topics back. The literals "sorvane/test/" in
// retainedState and "sorvane_test" in discovery have to change along with it.
const QString kPrefix = QStringLiteral("sorvane/test");

// Bytes for the line: 0x16 followed by the command letter, repeated. A count of 1 gives two bytes,
// the default 15 gives thirty.
QByteArray telegrams(char command, int count = 15)
{
    return QByteArray("\x16").append(command).repeated(count);
}

// What a subscriber that arrives now is given at once.
using State = QMap<QString, QByteArray>;

// Builds the state a test expects, with the topics named without their prefix, as
// MqttSubscriber::stateUnder gives them. The status comes last because it is online unless the
// program has ended.
State state(const char* port, const char* device1, const char* device2,
            const char* status = "online")
{
    return {{"status", status}, {"port", port}, {"device1", device1}, {"device2", device2}};
}

// The events' JSON objects, as [source, event] pairs.
QList<QStringList> eventsOf(const MqttSubscriber& subscriber)
{
    QList<QStringList> events;
    // Keeps the order of arrival, which the tests compare. The time is left out of the pairs
    // because it differs from run to run.
    for (const QByteArray& payload : subscriber.payloadsOf(kPrefix + "/events")) {
        const QJsonObject object = QJsonDocument::fromJson(payload).object();
        events << QStringList{object.value("source").toString(), object.value("event").toString()};
    }
    return events;
}

// The program on a line and a broker of the test's own, its record on
// standard output, and a subscriber watching all it publishes.
struct Publishing {
    // Declared first because the broker's directory lies in it. Members are destroyed in reverse
    // order, so the program and the subscriber are gone before the broker, and the directory goes
    // last.
    QTemporaryDir room{QStringLiteral(TEST_ROOM "/publish-XXXXXX")};
    MqttBroker broker;
    PtyPair pty;
    // Empty until watchFrom() is called, as program is until run(). stateNow() and saidTimes() use
    // these pointers without asking, so the matching call has to come first.
    std::unique_ptr<MqttSubscriber> watch;
    std::unique_ptr<BuiltProgram> program;

    // Prepares the broker without starting it. Tests do that themselves, because one of them needs
    // the program to run first and another needs no broker.
    explicit Publishing(MqttBroker::Kind kind = MqttBroker::Kind::Open)
        : broker(room.filePath("broker"), kind)
    {
    }

    // Gives a path inside the test's own directory; it does not create the file.
    QString file(const QString& name) const { return room.filePath(name); }

    // Subscribes to "#", which covers topics outside the prefix too, so a test can also show that
    // nothing was published elsewhere. Returns false if the subscription is not confirmed in time.
    bool watchFrom(int port, bool durable = false)
    {
        watch = std::make_unique<MqttSubscriber>(port, "#", durable);
        // The wait matters: an event published before the subscription stands is not retained and
        // would be lost to the test.
        return QTest::qWaitFor([this] { return watch->isSubscribed(); }, kPatienceMs);
    }

    // Starts a program on the test's line and topic, with the test's own arguments after the
    // common ones. The environment is taken by value because two variables are set in it. The
    // broker's URL is not added here, so that a test can leave it out or give a bad one.
    void run(const QStringList& arguments,
             QProcessEnvironment environment = BuiltProgram::withoutDesktop(),
             const QString& path = QStringLiteral(SORVANE_PATH))
    {
        // No configuration files but the test's.
        environment.insert("SORVANE_SYSTEM_CONFIG_DIR", file("etc"));
        // The user's settings are led into the test's directory like the machine's, so a
        // configuration on the computer running the tests cannot change the result.
        environment.insert("XDG_CONFIG_HOME", file("config"));
        program = std::make_unique<BuiltProgram>(
            path, QStringList{"--com1", pty.device(), "--mqtt-topic", kPrefix} + arguments,
            environment);
    }
    // The common case: no window, and the address of the test's broker, which is known even before
    // the broker is started.
    void runWindowless(const QStringList& more = {})
    {
        run(QStringList{"--no-window", "--mqtt", broker.programUrl()} + more);
    }
    // The retained picture that state() describes. Events are a sequence and not a state, and the
    // reason is left out because state() has no entry for it, so both are removed before
    // comparing.
    State stateNow() const
    {
        State now = watch->stateUnder(kPrefix);
        now.remove("events");
        now.remove("reason");
        return now;
    }
    // Counts occurrences on standard error. "raggiunto" and "non raggiungibile" can be counted
    // apart, since neither contains the other.
    int saidTimes(const QByteArray& words) const { return int(program->err.count(words)); }
};

// The mode is set after the file is written and closed, so it may be one that forbids writing, and
// it does not depend on the umask. Returns false if the file cannot be opened or its mode not set.
bool writeFile(const QString& path, const QByteArray& contents, int mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

} // namespace

// Each test builds its own Publishing, with its own directory, broker and line, so no retained
// message or record passes from one to the next. The programs run beside the test, which is why
// results are waited for with the QTRY macros instead of being compared at once.
class TestPublishProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The command letter picks the device and the lamp: F and P switch device 1 on and off, Z and
    // d device 2. The other device stays at none.
    void retainedState_data()
    {
        QTest::addColumn<char>("command");
        QTest::addColumn<State>("lit");
        QTest::addColumn<QStringList>("event");
        QTest::newRow("F") << 'F' << state("open", "on", "none")
                           << QStringList{"Dispositivo 1", "Accende"};
        QTest::newRow("P") << 'P' << state("open", "off", "none")
                           << QStringList{"Dispositivo 1", "Spegne"};
        QTest::newRow("Z") << 'Z' << state("open", "none", "on")
                           << QStringList{"Dispositivo 2", "Accende"};
        QTest::newRow("d") << 'd' << state("open", "none", "off")
                           << QStringList{"Dispositivo 2", "Spegne"};
    }
    // While telegrams flow, a subscriber that comes late gets the lamp that
    // is lit; after the idle timeout, both devices none; each change an
    // event, as the record has it; the end, offline and closed.
    void retainedState()
    {
        QFETCH(char, command);
        QFETCH(State, lit);
        QFETCH(QStringList, event);
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        publishing.runWindowless();
        // Waiting for the state at rest first makes sure that the port is open before telegrams
        // are sent, and that the lamp seen later comes from them.
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);

        PacedLine line(publishing.pty);
        // One telegram is given, and the line goes on sending it until stop(). The lamp has to
        // stay lit while the late subscriber below connects, and a single telegram could run into
        // the idle timeout.
        line.stream(telegrams(command, 1));
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), lit, kPatienceMs);
        {
            // The block ends this subscriber before the line falls silent, so it sees the lit
            // state and no later change.
            MqttSubscriber late(publishing.broker.watchPort(), kPrefix + "/#");
            QTRY_VERIFY_WITH_TIMEOUT(late.isSubscribed(), kPatienceMs);
            // No reason: none is retained.
            QTRY_COMPARE_WITH_TIMEOUT(late.stateUnder(kPrefix), lit, kPatienceMs);
            // A broker marks as retained what it had stored when the subscription came in. A
            // message without the mark would have been published just then, although the repeated
            // telegrams change nothing.
            for (const auto& message : late.messages())
                QVERIFY2(message.retained, qPrintable(message.topic));
        }
        // With the line silent the idle timeout puts the lamps out, and both devices go back to
        // none.
        line.stop();
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);

        // SIGTERM is the orderly end: the program still has the time to publish closed and offline
        // itself, unlike in lastWillAfterKill.
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("closed", "none", "none", "offline"),
                                  kPatienceMs);
        // Five events are due: the broker reached, the port opened, the lamp, the timeout and the
        // port closed. The last may arrive after the state has changed, hence a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(eventsOf(*publishing.watch).size() >= 5, kPatienceMs);
        // The broker reached is an event of its own, before or after the port
        // opened, whichever came first.
        QList<QStringList> events = eventsOf(*publishing.watch);
        const QStringList reached{"Broker MQTT " + publishing.broker.programUrl(),
                                  "raggiunto: il pannello è pubblicato sotto sorvane/test/."};
        // Takes the event out so that the order of the rest can be compared, and checks through
        // the returned count that it came exactly once.
        QCOMPARE(events.removeAll(reached), 1);
        QCOMPARE(events, (QList<QStringList>{{"COM 1", "Porta aperta"},
                                             event,
                                             {"Dispositivi 1 e 2", "Spie spente per inattività"},
                                             {"COM 1", "Porta chiusa"}}));
        // Every event carries the time of its record line.
        const QJsonObject first =
            QJsonDocument::fromJson(publishing.watch->payloadsOf(kPrefix + "/events").first())
                .object();
        QVERIFY(QDateTime::fromString(first.value("time").toString(), Qt::ISODateWithMs).isValid());
        // The record on standard output says the same.
        QVERIFY(publishing.program->out.contains(
            ",Broker MQTT " + publishing.broker.programUrl().toUtf8() + ",raggiunto"));
    }

    // The broker says offline for a program that dies without a word.
    void lastWillAfterKill()
    {
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        publishing.runWindowless();
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);
        // The program gets no chance to publish anything, so the offline below can come only from
        // the will it left with the broker on connecting. A connection has a single will, which is
        // why the status topic alone is compared.
        QVERIFY(publishing.program->killed());
        QTRY_COMPARE_WITH_TIMEOUT(publishing.watch->latest(kPrefix + "/status"),
                                  QByteArray("offline"), kPatienceMs);
        // A subscriber that comes after the death gets the same answer, which shows that the will
        // was left as a retained message.
        MqttSubscriber late(publishing.broker.watchPort(), kPrefix + "/status");
        QTRY_COMPARE_WITH_TIMEOUT(late.latest(kPrefix + "/status"), QByteArray("offline"),
                                  kPatienceMs);
    }

    // The broker goes away while the line is received, and comes back: the
    // record goes on meanwhile, the loss is said once, and once the broker is
    // back the whole state is there and the events of the absence follow in
    // order.
    void brokerBackWhileReceiving()
    {
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        // The true asks for a durable subscriber: this one has to live through the broker's stop
        // and get the events that follow its return.
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort(), true));
        publishing.runWindowless();
        PacedLine line(publishing.pty);
        line.stream(telegrams('F', 1));
        // Waits until the lamp is published, so that its event marks the last point before the
        // loss; the comparison below starts from there.
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "on", "none"), kPatienceMs);

        publishing.broker.stop();
        // The program has to notice the loss before the line stops. The event of the loss then
        // stands ahead of the timeout's, in the order compared at the end.
        QTRY_VERIFY_WITH_TIMEOUT(publishing.saidTimes("non raggiungibile") == 1, kPatienceMs);
        line.stop();
        // The record on standard output goes on without the broker, so it shows when the timeout
        // has happened while nothing can be published.
        QTRY_VERIFY_WITH_TIMEOUT(publishing.program->out.contains("Spie spente per inattività"),
                                 kPatienceMs);
        // A second run of telegrams, fifteen and then silence, adds a lamp event and another
        // timeout to those waiting for the broker. The broker is started again only once the
        // record shows that second timeout.
        PacedLine again(publishing.pty);
        again.send(telegrams('d'));
        QTRY_VERIFY_WITH_TIMEOUT(publishing.program->out.count("Spie spente per inattività") == 2,
                                 kPatienceMs);

        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        // The second time the broker is reached; the first was at the start.
        QTRY_VERIFY_WITH_TIMEOUT(publishing.saidTimes("raggiunto") == 2, kPatienceMs);
        // The state alone would not show that the waiting events came through, as it is at rest
        // before and after, so the wait is for one of the events.
        QTRY_VERIFY_WITH_TIMEOUT(
            eventsOf(*publishing.watch).contains(QStringList{"Dispositivo 2", "Spegne"}),
            kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);
        const QList<QStringList> events = eventsOf(*publishing.watch);
        // The last one: an acknowledgement lost with the broker sends it again.
        const qsizetype lost = events.lastIndexOf(QStringList{"Dispositivo 1", "Accende"});
        // A failed search gives -1, and the positions counted from it below would then point at
        // the wrong events.
        QVERIFY(lost >= 0);
        // value() gives an empty entry where the list is too short, so a missing event fails the
        // comparison instead of stopping the test program, as an index out of range would.
        QCOMPARE(events.mid(lost + 1, 4).value(0).value(0),
                 "Broker MQTT " + publishing.broker.programUrl());
        QVERIFY(events.mid(lost + 1, 4).value(0).value(1).startsWith("non raggiungibile"));
        // After the loss itself come the events of the absence: the first timeout, the lamp of
        // device 2, the second timeout.
        QCOMPARE(events.mid(lost + 2, 3),
                 (QList<QStringList>{{"Dispositivi 1 e 2", "Spie spente per inattività"},
                                     {"Dispositivo 2", "Spegne"},
                                     {"Dispositivi 1 e 2", "Spie spente per inattività"}}));
        // The attempts to connect again add no line of their own, so the reason checked next is
        // the one for which the connection was first lost.
        QCOMPARE(publishing.saidTimes("non raggiungibile"), 1);
        QVERIFY(publishing.program->err.contains("non raggiungibile: il collegamento si è "
                                                 "interrotto."));
    }

    // No broker at first: reception starts all the same, the absence is said
    // once, and the broker that then starts gets the state.
    void brokerLaterThanTheProgram()
    {
        Publishing publishing;
        // The program is started with the address of a broker that is not running yet.
        publishing.runWindowless();
        // Reception must not wait for the broker: the port is opened and recorded although nothing
        // can be published.
        QTRY_VERIFY_WITH_TIMEOUT(publishing.program->out.contains("COM 1,Porta aperta"),
                                 kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(publishing.saidTimes("non raggiungibile") == 1, kPatienceMs);
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        // This subscriber may come before or after the program's own connection. It makes no
        // difference here, because the state is retained.
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);
        // Still one after the broker has been reached: the failed attempts before that were not
        // reported one by one.
        QCOMPARE(publishing.saidTimes("non raggiungibile"), 1);
        // The whole sentence is compared, with the port the broker was given for this test, so the
        // user is told the number actually tried.
        QVERIFY(publishing.program->err.contains(
            "non raggiungibile: nessun broker ascolta sulla porta " +
            QByteArray::number(publishing.broker.programPort()) +
            "; il broker va avviato, o va corretta la porta."));
        // Ending in good order gives status 0 even though the broker was absent at the start.
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
    }

    // The column said decides between two outcomes: where it is empty the panel has to be
    // published, otherwise the text has to appear on standard error.
    void logins_data()
    {
        QTest::addColumn<MqttBroker::Kind>("kind");
        QTest::addColumn<QStringList>("arguments"); // AUTHORITY, CREDENTIALS stand for the files
        QTest::addColumn<QByteArray>("credentials");
        QTest::addColumn<QByteArray>("said"); // empty: published
        // The login that logins() adds to the broker; the two have to agree.
        const QByteArray right = "username = sala3\npassword = giusta\n";
        QTest::newRow("TLS, the test's authority")
            << MqttBroker::Kind::Tls << QStringList{"--mqtt-ca", "AUTHORITY"} << QByteArray()
            << QByteArray();
        // The test's broker has a certificate signed by an authority of its own, which the system
        // does not know, so without --mqtt-ca the connection is refused.
        QTest::newRow("TLS, the system's authorities")
            << MqttBroker::Kind::Tls << QStringList{} << QByteArray()
            << QByteArray("il certificato del broker non è verificato; con --mqtt-ca va indicata "
                          "l'autorità che lo ha firmato");
        QTest::newRow("the right password")
            << MqttBroker::Kind::Password << QStringList{"--mqtt-credentials", "CREDENTIALS"}
            << right << QByteArray();
        QTest::newRow("a wrong password")
            << MqttBroker::Kind::Password << QStringList{"--mqtt-credentials", "CREDENTIALS"}
            << QByteArray("username = sala3\npassword = sbagliata\n")
            << QByteArray("il broker ha rifiutato l'accesso con il nome utente e la password del "
                          "file di --mqtt-credentials");
        // The same refusal by the broker as for a wrong password, but with no credentials given
        // the words and the remedy are different.
        QTest::newRow("no password") << MqttBroker::Kind::Password << QStringList{} << QByteArray()
                                     << QByteArray("il broker chiede un nome utente e una "
                                                   "password; vanno scritti in un file");
    }
    // A login the broker takes publishes; one it refuses is said once, in
    // words with the remedy, and reception goes on.
    void logins()
    {
        QFETCH(MqttBroker::Kind, kind);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, credentials);
        QFETCH(QByteArray, said);
        Publishing publishing(kind);
        // The account is needed only by the broker that asks for a password, and is there before
        // the broker starts.
        if (kind == MqttBroker::Kind::Password)
            QVERIFY2(publishing.broker.addUser("sala3", "giusta"),
                     qPrintable(publishing.broker.error()));
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        // The subscriber comes in by a port of its own and gives neither a login nor an authority,
        // so it can watch whichever kind of broker the program has to deal with.
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        // Written for every row, even where no argument names it. The mode has to keep other users
        // out, or the program would refuse the file before trying to log in.
        QVERIFY(writeFile(publishing.file("credentials"), credentials, 0600));
        // QFETCH made a local copy, so the table keeps its placeholders. The replacement minds the
        // case: "--mqtt-credentials" stays as it is while "CREDENTIALS" becomes the path.
        arguments.replaceInStrings("AUTHORITY", publishing.broker.authorityFile());
        arguments.replaceInStrings("CREDENTIALS", publishing.file("credentials"));
        publishing.runWindowless(arguments);
        if (said.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                      kPatienceMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(publishing.program->err.contains(said), kPatienceMs);
            // Reception goes on although the broker turned the program away.
            QTRY_VERIFY_WITH_TIMEOUT(publishing.program->out.contains("COM 1,Porta aperta"),
                                     kPatienceMs);
            QCOMPARE(publishing.saidTimes("non raggiungibile"), 1);
            // A refused client gets nothing onto the broker, not even a status.
            QVERIFY(publishing.stateNow().isEmpty());
        }
        // Neither password may show up on standard error, whether the login was taken or refused.
        QVERIFY(!publishing.program->err.contains("giusta"));
        QVERIFY(!publishing.program->err.contains("sbagliata"));
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
    }

    // Arguments that must stop the program before it does anything, with the complete line it has
    // to print, as the test compares the text exactly.
    void refusedAtStart_data()
    {
        QTest::addColumn<QStringList>("arguments"); // CREDENTIALS stands for the file
        QTest::addColumn<int>("mode");              // of the credentials file
        QTest::addColumn<QString>("said");          // the one line, after "sorvane: "
        QTest::newRow("another scheme")
            << QStringList{"--mqtt", "http://127.0.0.1"} << 0600
            << "The broker's URL 'http://127.0.0.1' begins neither with mqtt:// nor with mqtts://.";
        QTest::newRow("a port out of range")
            << QStringList{"--mqtt", "mqtt://127.0.0.1:70000"} << 0600
            << "The port in the broker's URL 'mqtt://127.0.0.1:70000' is not a number from 1 to "
               "65535.";
        QTest::newRow("a wildcard in the topic")
            << QStringList{"--mqtt", "mqtt://127.0.0.1", "--mqtt-topic", "a/#"} << 0600
            << "The topic prefix 'a/#' holds a wildcard (+ or #), which only subscribers use.";
        // The placeholder stands in the expected text as well, twice, since the remedy repeats the
        // path in the chmod command.
        QTest::newRow("credentials others can read")
            << QStringList{"--mqtt", "mqtt://127.0.0.1", "--mqtt-credentials", "CREDENTIALS"}
            << 0644
            << "Impossibile usare il file delle credenziali CREDENTIALS: altri utenti possono "
               "leggerlo (permessi 0644); va reso leggibile dal solo proprietario: chmod 600 "
               "CREDENTIALS.";
        // The credentials file serves here as a file that exists. It is the scheme that makes the
        // option wrong, and the message shows the URL with the port filled in, 1883.
        QTest::newRow("an authority for a plain broker")
            << QStringList{"--mqtt", "mqtt://127.0.0.1", "--mqtt-ca", "CREDENTIALS"} << 0600
            << "--mqtt-ca is for a broker reached by mqtts://, not mqtt://127.0.0.1:1883.";
        QTest::newRow("an authority that is not there")
            << QStringList{"--mqtt", "mqtts://127.0.0.1", "--mqtt-ca", "/nonexistent/ca.pem"}
            << 0600 << "Impossibile usare l'autorità /nonexistent/ca.pem: il file non esiste.";
    }
    // Before the port is opened or anything published: one line, status 2.
    void refusedAtStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, said);
        Publishing publishing;
        const QString credentials = publishing.file("credentials");
        // The contents are sound in each row, so a complaint about this file can come only from
        // its mode.
        QVERIFY(writeFile(credentials, "username = u\npassword = p\n", mode));
        arguments.replaceInStrings("CREDENTIALS", credentials);
        // The expected text gets the same path as the arguments, because the directory's name is
        // new in each run.
        said.replace("CREDENTIALS", credentials);
        // run() and not runWindowless(), which would add the URL of the test's broker beside the
        // row's own. No broker is started: the program has to end before it would need one.
        publishing.run(QStringList{"--no-window"} + arguments);
        QCOMPARE(publishing.program->ended(), 2);
        // Exact equality rules out a second line. The output is decoded as local text because the
        // Italian messages contain accented letters.
        QCOMPARE(QString::fromLocal8Bit(publishing.program->err), "sorvane: " + said + "\n");
        // An empty record shows that the port was not opened, which would have left a line here.
        QCOMPARE(publishing.program->out, QByteArray());
    }

    // A hub's discovery: three configurations, retained, with the topics and
    // words the program publishes.
    void discovery()
    {
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        publishing.runWindowless({"--mqtt-discovery"});
        // The hub subscribes once the program has reached the broker. If it came earlier, it would
        // get the configurations as they are published, without the retained mark checked below.
        QTRY_VERIFY_WITH_TIMEOUT(publishing.saidTimes("raggiunto") == 1, kPatienceMs);
        MqttSubscriber hub(publishing.broker.watchPort(), "homeassistant/#");
        QTRY_VERIFY_WITH_TIMEOUT(hub.messages().size() == 3, kPatienceMs);
        // A QMap keeps its keys sorted, so the topics can be compared with a fixed list, device1,
        // device2, port, whatever order they came in.
        QMap<QString, QJsonObject> configs;
        for (const auto& message : hub.messages()) {
            QVERIFY(message.retained);
            configs[message.topic] = QJsonDocument::fromJson(message.payload).object();
        }
        // The prefix sorvane/test with its slash turned into an underscore, so that it takes up
        // one level of the hub's topic.
        const QString node = "homeassistant/binary_sensor/sorvane_test/";
        QCOMPARE(configs.keys(), (QStringList{node + "device1/config", node + "device2/config",
                                              node + "port/config"}));
        const QJsonObject port = configs[node + "port/config"];
        QCOMPARE(port.value("device_class").toString(), "connectivity");
        // The topic and the two words have to be those the program really publishes, or the hub
        // would wait for a state that does not come; state() expects the same words.
        QCOMPARE(port.value("state_topic").toString(), kPrefix + "/port");
        QCOMPARE(port.value("payload_on").toString(), "open");
        QCOMPARE(port.value("payload_off").toString(), "closed");
        for (const QJsonObject& config : configs) {
            QCOMPARE(config.value("availability_topic").toString(), kPrefix + "/status");
            QVERIFY(!config.value("unique_id").toString().isEmpty());
            QVERIFY(config.value("device").toObject().contains("identifiers"));
        }
        QCOMPARE(configs[node + "device1/config"].value("state_topic").toString(),
                 kPrefix + "/device1");
        QCOMPARE(configs[node + "device2/config"].value("payload_on").toString(), "on");
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
    }

    // The broker named in the machine's mqtt.conf, the topic on the command
    // line over the file's.
    void fromTheConfigurationFile()
    {
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        // run() names this directory as the place of the machine's settings, and the file has to
        // be there before the program starts.
        QVERIFY(QDir().mkpath(publishing.file("etc")));
        QVERIFY(writeFile(
            publishing.file("etc/mqtt.conf"),
            "# the control room's broker\nurl = " + publishing.broker.programUrl().toUtf8() +
                "\ntopic = elsewhere/line\n",
            0644));
        // No --mqtt here, so the broker can only come from the file. The topic on the command line
        // is the one run() adds, and it has to win over the file's.
        publishing.run({"--no-window"});
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);
        // The subscriber watches every topic, so it would have seen anything published under the
        // file's prefix.
        QVERIFY(publishing.watch->stateUnder("elsewhere/line").isEmpty());
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
    }

    // The receiver without a desktop publishes through the same code.
    void theReceiver()
    {
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        // The other program is given by its path. It gets no --no-window.
        publishing.run({"--mqtt", publishing.broker.programUrl()}, BuiltProgram::withoutDesktop(),
                       QStringLiteral(SORVANED_PATH));
        PacedLine line(publishing.pty);
        line.stream(telegrams('P', 1));
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "off", "none"), kPatienceMs);
        // The messages begin with the name of the program that was started, not with "sorvane: ".
        QVERIFY(publishing.program->err.startsWith("sorvaned: Broker MQTT "));
        line.stop();
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
        // The program is ended right after the line stops, without waiting for the idle timeout,
        // so the check is limited to the status.
        QTRY_COMPARE_WITH_TIMEOUT(publishing.watch->latest(kPrefix + "/status"),
                                  QByteArray("offline"), kPatienceMs);
    }

    // The window publishes what it shows, and its close publishes the end.
    void theWindow()
    {
        Publishing publishing;
        QVERIFY2(publishing.broker.start(), qPrintable(publishing.broker.error()));
        QVERIFY(publishing.watchFrom(publishing.broker.watchPort()));
        // The window needs a Qt platform, so this test starts from the full environment and not
        // from the one without a desktop. The offscreen platform draws without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Tells Qt where to look for the plugin named in the next line, which has to be loaded
        // when the program starts.
        environment.insert("QT_PLUGIN_PATH", PLUGIN_DIR);
        environment.insert("QT_QPA_GENERIC_PLUGINS", "pressreceive"); // presses "Ricevi i dati"
        publishing.run({"--mqtt", publishing.broker.programUrl()}, environment);
        // The port opens once the button has been pressed, so this state also shows that the
        // plugin was found and did its work.
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);
        PacedLine line(publishing.pty);
        line.stream(telegrams('Z', 1));
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "on"), kPatienceMs);
        line.stop();
        // Waits for the timeout before the program is ended, so that the final state is known to
        // have both devices at none.
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("open", "none", "none"),
                                  kPatienceMs);
        QCOMPARE(::kill(pid_t(publishing.program->pid()), SIGTERM), 0);
        QCOMPARE(publishing.program->ended(), 0);
        // Closing the window has to leave the same final state as the end of the program without
        // one, in retainedState.
        QTRY_COMPARE_WITH_TIMEOUT(publishing.stateNow(), state("closed", "none", "none", "offline"),
                                  kPatienceMs);
        QVERIFY(eventsOf(*publishing.watch).contains(QStringList{"Dispositivo 2", "Accende"}));
    }
};

// The test itself needs no display; the window of theWindow belongs to a process of its own.
QTEST_GUILESS_MAIN(TestPublishProgram)
#include "tst_publishprogram.moc"
