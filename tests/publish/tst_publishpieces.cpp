/*
 * Checks the parts that publishing over MQTT is put together from, without a broker, a serial line
 * or a window. Text goes in as a user would write it, and out comes a parsed value or a line
 * saying what is wrong: BrokerUrl and Credentials return one or the other in a std::variant,
 * PanelTopics an optional problem. Most tests are pairs, a _data slot that fills a table and the
 * slot of the same name, which Qt Test runs once per row. The later tests feed events and lamp
 * changes by hand to the queue and the Publisher and compare what comes out, in order.
 */
#include "BrokerText.h"
#include "BrokerUrl.h"
#include "Credentials.h"
#include "Discovery.h"
#include "EventQueue.h"
#include "PanelPayload.h"
#include "PanelTopics.h"
#include "Publisher.h"
#include "RetryPause.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

// Makes the duration known to QVariant, in which a test table keeps its cells; retryPause_data has
// a column of this type. The macro specialises a template, so it stands at global scope and ahead
// of that column.
Q_DECLARE_METATYPE(std::chrono::milliseconds)

class TestPublishPieces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A URL without a port takes the one that goes with its scheme: 1883 for mqtt, 8883 for mqtts.
    void brokerUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("plain, its own port") << "mqtt://127.0.0.1" << false << "127.0.0.1" << 1883;
        QTest::newRow("TLS, its own port")
            << "mqtts://broker.example" << true << "broker.example" << 8883;
        QTest::newRow("a port given") << "mqtt://127.0.0.1:18830" << false << "127.0.0.1" << 18830;
        // One slash after the port is let through and is not taken for part of the number, while
        // the "/topic" of badBrokerUrl_data is refused.
        QTest::newRow("a slash at the end") << "mqtts://b.example:9/" << true << "b.example" << 9;
        // The scheme is recognised whatever its case, and still picks the port: "MQTT" gives 1883.
        QTest::newRow("scheme in capitals") << "MQTT://h" << false << "h" << 1883;
        // The brackets tell the colons of the address from the one before the port. The host is
        // kept without them, and text() has to put them back.
        QTest::newRow("IPv6 in brackets") << "mqtt://[::1]:1884" << false << "::1" << 1884;
    }
    void brokerUrl()
    {
        QFETCH(QString, url);
        const auto parsed = BrokerUrl::parse(url);
        // QFAIL leaves the test with the parser's own words, so the std::get below is not reached
        // with the wrong alternative, which would throw.
        if (const auto* problem = std::get_if<QString>(&parsed))
            QFAIL(qPrintable(*problem));
        const BrokerUrl broker = std::get<BrokerUrl>(parsed);
        // QTEST compares with the cell of that name in the current row, so the expected values
        // need no QFETCH.
        QTEST(broker.tls, "tls");
        QTEST(broker.host, "host");
        QTEST(broker.port, "port");
    }

    // URLs that must be refused, each with a fragment of the message that tells this reason from
    // the others. Four reasons about the port's digits and range share one wording.
    void badBrokerUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("said"); // part of the one line
        QTest::newRow("another scheme") << "http://h"
                                        << "neither with mqtt:// nor with mqtts://";
        QTest::newRow("no scheme") << "127.0.0.1:1883"
                                   << "neither with mqtt://";
        QTest::newRow("no host") << "mqtt://"
                                 << "names no host";
        QTest::newRow("no host before the port") << "mqtt://:1883"
                                                 << "names no host";
        // Both ends of the range are tried just outside it: 0 here and 65536 in the next row.
        QTest::newRow("port 0") << "mqtt://h:0"
                                << "from 1 to 65535";
        QTest::newRow("port too high") << "mqtt://h:65536"
                                       << "from 1 to 65535";
        QTest::newRow("port not a number") << "mqtt://h:x1"
                                           << "from 1 to 65535";
        // A colon announces a port, so nothing after it is an error and does not fall back to
        // 1883.
        QTest::newRow("a colon and no port") << "mqtt://h:"
                                             << "from 1 to 65535";
        // The number 80 is in range, but the sign is not a digit. A plain conversion to a number
        // would let it pass.
        QTest::newRow("signed port") << "mqtt://h:+80"
                                     << "from 1 to 65535";
        QTest::newRow("a path") << "mqtt://h/topic"
                                << "more than a host and a port";
        // The login belongs in a file, so the message has to name the option for it. The word
        // "secret" also sets off the check on the password at the end of badBrokerUrl.
        QTest::newRow("a user in the URL") << "mqtt://me:secret@h"
                                           << "--mqtt-credentials";
        QTest::newRow("open bracket") << "mqtt://[::1"
                                      << "does not close";
        QTest::newRow("a blank in the host") << "mqtt://a b"
                                             << "blank";
    }
    void badBrokerUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, said);
        const auto parsed = BrokerUrl::parse(url);
        QVERIFY(std::holds_alternative<QString>(parsed));
        const QString line = std::get<QString>(parsed);
        QVERIFY2(line.contains(said), qPrintable(line));
        // The problem is shown as a single line of the program's error output, so it may not
        // contain a line feed.
        QVERIFY(!line.contains(u'\n'));
        // Applies to the row with a user in its URL: quoting the URL in the message would put the
        // password on the screen or in a log.
        if (url.contains(QLatin1String("secret")))
            QVERIFY2(!line.contains(QLatin1String("secret")), "the password is not repeated");
    }

    void brokerUrlText()
    {
        QCOMPARE(std::get<BrokerUrl>(BrokerUrl::parse("mqtts://b")).text(), "mqtts://b:8883");
        QCOMPARE(std::get<BrokerUrl>(BrokerUrl::parse("mqtt://[::1]")).text(), "mqtt://[::1]:1883");
    }

    void topicPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("said"); // empty: sound
        QTest::newRow("the default's shape") << "sorvane/host-1"
                                             << "";
        QTest::newRow("one level") << "line3"
                                   << "";
        // Blanks and letters outside ASCII are legal in an MQTT topic, so they must not be refused
        // along with the control characters.
        QTest::newRow("blanks and accents") << "impianto/linea tre/è"
                                            << "";
        QTest::newRow("empty") << ""
                               << "empty";
        QTest::newRow("plus") << "sorvane/+/x"
                              << "wildcard";
        QTest::newRow("hash") << "sorvane/#"
                              << "wildcard";
        // In a subscription a plus is a wildcard only as a whole level, but the name of a topic
        // may not contain one anywhere, so this one is refused too.
        QTest::newRow("a plus inside a level") << "a+b"
                                               << "wildcard";
        QTest::newRow("leading slash") << "/sorvane"
                                       << "empty level";
        QTest::newRow("trailing slash") << "sorvane/"
                                        << "empty level";
        QTest::newRow("two slashes") << "sorvane//x"
                                     << "empty level";
        // Topics that begin with a dollar sign are reserved for the broker's own use.
        QTest::newRow("the broker's own") << "$SYS/x"
                                          << "$";
        QTest::newRow("control character") << QStringLiteral("a\u0001b") << "control";
        // The prefix alone would still fit into the 65535 bytes MQTT allows a topic. With
        // "/status" behind it, 7 bytes more, it comes to 65537, so the check has to leave room for
        // what is appended.
        QTest::newRow("longer than a topic") << QString(65530, u'a') << "longer";
    }
    void topicPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, said);
        const auto problem = PanelTopics::problemWith(prefix);
        // Compares in both directions: a sound prefix that is refused fails here just as an
        // unsound one that is accepted.
        QCOMPARE(problem.has_value(), !said.isEmpty());
        if (problem)
            QVERIFY2(problem->contains(said), qPrintable(*problem));
    }

    void defaultPrefix_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("a name") << "sala-controllo"
                                << "sorvane/sala-controllo";
        QTest::newRow("a full name") << "rx1.plant.example"
                                     << "sorvane/rx1.plant.example";
        // Without a host name the slash goes too: "sorvane/" would end in an empty level, which
        // problemWith refuses.
        QTest::newRow("no name") << ""
                                 << "sorvane";
    }
    void defaultPrefix()
    {
        QFETCH(QString, host);
        QTEST(PanelTopics::defaultPrefix(host), "prefix");
        // The default is used when the user gives no prefix, so it has to pass the same check as
        // one typed by hand.
        QVERIFY(!PanelTopics::problemWith(PanelTopics::defaultPrefix(host)));
    }

    // The two lamps of a device, Accende and Spegne, are folded into one word: the lit one decides
    // between on and off, and none says that both are out.
    void devicePayload_data()
    {
        QTest::addColumn<bool>("onLit");
        QTest::addColumn<bool>("offLit");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("Accende lit") << true << false << QByteArray("on");
        QTest::newRow("Spegne lit") << false << true << QByteArray("off");
        QTest::newRow("both out") << false << false << QByteArray("none");
    }
    void devicePayload()
    {
        QFETCH(bool, onLit);
        QFETCH(bool, offLit);
        QTEST(panelPayload::device(onLit, offLit), "payload");
    }

    // The fields are time, source and event, in that order. The count of dropped events is written
    // when it is above zero: the rows with 0 have no such key, the one with 12 ends in
    // "dropped":12.
    void eventJson_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<QByteArray>("json");
        // The bytes are compared, so the order of the keys counts. A QJsonObject would write them
        // alphabetically, event before source before time.
        QTest::newRow("a device lamp")
            << QStringList{"2027-01-03T09:41:07.123+01:00", "Dispositivo 1", "Accende"} << 0ll
            << QByteArray(
                   "{\"time\":\"2027-01-03T09:41:07.123+01:00\",\"source\":\"Dispositivo 1\","
                   "\"event\":\"Accende\"}");
        // The event's text is a quoted word, then C:\x, a line feed and "ora". In the payload the
        // quote and the backslash get a backslash before them, and the line feed becomes a
        // backslash and an n, which keeps the payload on one line.
        QTest::newRow("quotes, a backslash and a line feed")
            << QStringList{"t", "COM 1", "Impossibile \"aprire\" C:\\x\nora"} << 0ll
            << QByteArray(
                   "{\"time\":\"t\",\"source\":\"COM 1\",\"event\":\"Impossibile \\\"aprire\\\" "
                   "C:\\\\x\\nora\"}");
        QTest::newRow("after events dropped")
            << QStringList{"t", "COM 1", "Porta chiusa"} << 12ll
            << QByteArray("{\"time\":\"t\",\"source\":\"COM 1\",\"event\":\"Porta "
                          "chiusa\",\"dropped\":12}");
    }
    void eventJson()
    {
        QFETCH(QStringList, fields);
        QFETCH(qint64, dropped);
        QFETCH(QByteArray, json);
        const QByteArray made = panelPayload::event(fields, dropped);
        QCOMPARE(made, json);
        QJsonParseError error{};
        // Reading the payload back shows that the expected bytes are themselves valid JSON and
        // that the escapes lead back to the event's original text.
        const QJsonObject object = QJsonDocument::fromJson(made, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.value("event").toString(), fields.at(2));
    }

    // The accented letter is compared after parsing, so what counts is that a reader gets it back,
    // not how it is written in the payload. The call leaves out the count of dropped events.
    void eventUtf8()
    {
        const QByteArray made = panelPayload::event({"t", "Dispositivi 1 e 2", "inattività"});
        QCOMPARE(QJsonDocument::fromJson(made).object().value("event").toString(),
                 QStringLiteral("inattività"));
    }

    // The pause starts at one second and doubles with each failure in a row: 1, 2, 4, 8, 16. The
    // sixth would be 32 seconds and is held at 30.
    void retryPause_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<std::chrono::milliseconds>("pause");
        QTest::newRow("the first") << 1 << std::chrono::milliseconds(1s);
        QTest::newRow("the second") << 2 << std::chrono::milliseconds(2s);
        QTest::newRow("the fifth") << 5 << std::chrono::milliseconds(16s);
        QTest::newRow("the sixth, at the bound") << 6 << std::chrono::milliseconds(30s);
        // Doubling 999 times would overflow an integer long before the end, so the bound must hold
        // without computing the full power.
        QTest::newRow("many more") << 1000 << std::chrono::milliseconds(30s);
    }
    void retryPause()
    {
        QFETCH(int, failures);
        // The leading colons are needed: inside the class the plain name means this test slot,
        // which hides the function under test.
        QTEST(::retryPause(failures), "pause");
    }

    // Three events exactly fill a queue of three, so they come out in the order they went in and
    // none reports a loss.
    void queueInOrder()
    {
        EventQueue queue(3);
        for (const char* event : {"a", "b", "c"})
            queue.push({"t", "s", event});
        for (const char* event : {"a", "b", "c"}) {
            const auto taken = queue.take();
            QVERIFY(taken);
            QCOMPARE(taken->fields.at(2), QString::fromLatin1(event));
            QCOMPARE(taken->dropped, 0);
        }
        // Taking from an empty queue gives an empty result rather than waiting or failing, which
        // is how a caller learns that nothing is left.
        QVERIFY(!queue.take());
    }

    void queuePastItsBound_data()
    {
        QTest::addColumn<int>("pushed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("dropped");
        QTest::newRow("one past") << 4 << "1" << 1;
        // The events are numbered 0 to 102. The queue keeps the last three, 100, 101 and 102, so
        // the first one taken is "100" and reports the 100 numbered 0 to 99 as lost.
        QTest::newRow("many past") << 103 << "100" << 100;
    }
    // The oldest go; the first that stays says how many went before it, the
    // others nothing.
    void queuePastItsBound()
    {
        QFETCH(int, pushed);
        EventQueue queue(3);
        for (int i = 0; i < pushed; ++i)
            queue.push({"t", "s", QString::number(i)});
        // The size stays at the bound however many are pushed. A failure here ends the test, so
        // the results of take() can be used below without asking whether they are empty.
        QCOMPARE(queue.size(), 3);
        const auto first = queue.take();
        QTEST(first->fields.at(2), "first");
        // QTEST wants the value in the type of the column, int, hence the cast.
        QTEST(int(first->dropped), "dropped");
        QCOMPARE(queue.take()->dropped, 0);
        // Two have been taken, so there is room and this push drops nothing. The next take returns
        // the last of the old events, which stands ahead of "late", and its count is zero: the
        // loss was reported once and is not repeated.
        queue.push({"t", "s", "late"});
        QCOMPARE(queue.take()->dropped, 0);
    }

    void credentials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("both") << "username = sala3\npassword = s3gret0\n"
                              << "sala3"
                              << "s3gret0";
        // Comment lines and empty lines are passed over, and blanks around the name and the value
        // are cut off, as is the carriage return. The blank inside "due parole" stays.
        QTest::newRow("comments, blanks, CRLF, blanks in the password")
            << "# login\r\n\r\n  username=sala3\r\npassword =  due parole  \r\n"
            << "sala3"
            << "due parole";
        // A broker may ask for a name without a password, so the second line may be missing and
        // the password is then empty.
        QTest::newRow("a name alone") << "username = sala3"
                                      << "sala3"
                                      << "";
        // The first equals sign ends the name; a further one belongs to the value, giving "a=b".
        QTest::newRow("an equals sign in the password") << "username = u\npassword = a=b"
                                                        << "u"
                                                        << "a=b";
    }
    void credentials()
    {
        QFETCH(QString, text);
        // The second argument is the name the file has in messages: badCredentials_data expects
        // lines that begin with "creds:1:" or "creds:2:".
        const auto parsed = Credentials::parse(text, "creds");
        if (const auto* problem = std::get_if<QString>(&parsed))
            QFAIL(qPrintable(*problem));
        QTEST(std::get<Credentials>(parsed).username, "username");
        QTEST(std::get<Credentials>(parsed).password, "password");
    }

    // Where one line is at fault, the message gives the file's name and the line, counted from 1.
    // A missing user name has no such line, so that row asks for the words alone.
    void badCredentials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("no user name") << "password = x\n"
                                      << "manca la riga \"username = …\"";
        QTest::newRow("an empty user name") << "username =\n"
                                            << "creds:1: il nome utente è vuoto";
        QTest::newRow("another line") << "username = u\nuser u\n"
                                      << "creds:2: la riga non è";
        // An unknown name is refused instead of being passed over, so a misspelt "password" does
        // not end as a login without one.
        QTest::newRow("another name") << "username = u\nsecret = x\n"
                                      << "creds:2:";
    }
    void badCredentials()
    {
        QFETCH(QString, text);
        QFETCH(QString, said);
        const auto parsed = Credentials::parse(text, "creds");
        QVERIFY(std::holds_alternative<QString>(parsed));
        QVERIFY2(std::get<QString>(parsed).contains(said), qPrintable(std::get<QString>(parsed)));
    }

    // The modes are octal. 0640 lets the group read and 0604 everyone else, and either one is
    // enough for the file to be refused; the message quotes the mode in the same four digits.
    void credentialsFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("said"); // empty: read
        QTest::newRow("the owner's alone") << 0600 << "";
        QTest::newRow("read-only, the owner's alone") << 0400 << "";
        QTest::newRow("the group may read it") << 0640
                                               << "altri utenti possono leggerlo (permessi "
                                                  "0640); va reso leggibile dal solo "
                                                  "proprietario: chmod 600";
        QTest::newRow("everyone may read it") << 0604 << "(permessi 0604)";
    }
    void credentialsFile()
    {
        QFETCH(int, mode);
        QFETCH(QString, said);
        // The X's are replaced by characters that make the name unique, and the directory is
        // removed with its contents when dir goes out of scope.
        QTemporaryDir dir(QStringLiteral(TEST_ROOM "/credentials-XXXXXX"));
        const QString path = dir.filePath("mqtt-credentials");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("username = sala3\npassword = s3gret0\n");
        // Closing writes out what is still buffered, so that Credentials::read finds the full
        // text.
        file.close();
        // The mode is set explicitly because the one a new file gets depends on the umask of
        // whoever runs the tests.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const auto read = Credentials::read(path);
        if (said.isEmpty()) {
            QVERIFY(std::holds_alternative<Credentials>(read));
            QCOMPARE(std::get<Credentials>(read).password, "s3gret0");
            return;
        }
        QVERIFY(std::holds_alternative<QString>(read));
        const QString line = std::get<QString>(read);
        QVERIFY2(line.startsWith("Impossibile usare il file delle credenziali " + path),
                 qPrintable(line));
        QVERIFY2(line.contains(said), qPrintable(line));
        // The file is readable and holds a password even where it is refused, so the message must
        // not quote from it.
        QVERIFY(!line.contains("s3gret0"));
    }

    void missingCredentialsFile()
    {
        const auto read = Credentials::read("/nonexistent/sorvane-credentials");
        QCOMPARE(std::get<QString>(read), "Impossibile usare il file delle credenziali "
                                          "/nonexistent/sorvane-credentials: il file non esiste.");
    }

    // The words depend on the kind of problem and, for a refused login, on whether credentials
    // were given: with them they are to be corrected, without them the user is told that the
    // broker asks for some.
    void brokerWords_data()
    {
        using Kind = BrokerProblem::Kind;
        QTest::addColumn<BrokerProblem>("problem");
        QTest::addColumn<bool>("withCredentials");
        QTest::addColumn<QString>("said"); // the reason and its remedy
        QTest::newRow("an unknown host")
            << BrokerProblem{Kind::UnknownHost, {}} << false
            << "il nome broker.example non è noto; va corretto in --mqtt o nel file mqtt.conf";
        QTest::newRow("nothing listens")
            << BrokerProblem{Kind::NoListener, {}} << false
            << "nessun broker ascolta sulla porta 8883; il broker va avviato, o va corretta la "
               "porta.";
        QTest::newRow("a certificate that does not verify")
            << BrokerProblem{Kind::Certificate, {}} << false
            << "il certificato del broker non è verificato; con --mqtt-ca va indicata l'autorità "
               "che lo ha firmato, o il broker va dotato di un certificato valido per "
               "broker.example.";
        QTest::newRow("a refused login")
            << BrokerProblem{Kind::LoginRefused, {}} << true
            << "il broker ha rifiutato l'accesso con il nome utente e la password del file di "
               "--mqtt-credentials; vanno corretti lì o nel broker.";
        QTest::newRow("a login asked for") << BrokerProblem{Kind::LoginRefused, {}} << false
                                           << "il broker chiede un nome utente e una password";
        // The second member of the problem is a detail in words, which the text puts in
        // parentheses after the reason.
        QTest::newRow("no answer") << BrokerProblem{Kind::NoAnswer, "tempo scaduto"} << false
                                   << "l'host non risponde (tempo scaduto); vanno controllati";
        QTest::newRow("TLS otherwise") << BrokerProblem{Kind::Tls, {}} << false
                                       << "la connessione sicura (TLS) non è riuscita; il broker "
                                          "deve ascoltare con TLS su quella porta";
    }
    // Each reason in words with its remedy, the broker named, and reception
    // said to go on.
    void brokerWords()
    {
        QFETCH(BrokerProblem, problem);
        QFETCH(bool, withCredentials);
        QFETCH(QString, said);
        // The URL has no port, so the 8883 in the rows' texts comes from the mqtts scheme.
        const BrokerUrl url = std::get<BrokerUrl>(BrokerUrl::parse("mqtts://broker.example"));
        QCOMPARE(brokerText::source(url), "Broker MQTT mqtts://broker.example:8883");
        const QString event = brokerText::unreachable(url, problem, withCredentials);
        // Only the beginning is compared, so a row may stop in the middle of its sentence; the
        // check below covers the common ending.
        QVERIFY2(event.startsWith("non raggiungibile: " + said), qPrintable(event));
        QVERIFY(event.endsWith("La ricezione continua; il pannello sarà pubblicato appena il "
                               "broker risponde."));
    }

    // The publisher tells each topic when it changes and hands everything on
    // to the view behind it.
    void publisherTellsChanges()
    {
        QStringList told;
        // Puts a port's reason into words. The test gives no reason, so "why" must not turn up in
        // what is told: the topic is sent empty instead.
        Publisher publisher([](const PortReason&) { return QStringLiteral("why"); },
                            [&told](const char* leaf, const QByteArray& payload) {
                                told << QString::fromLatin1(leaf) + u'=' +
                                            QString::fromUtf8(payload);
                            });
        // Takes the place of the window behind the publisher and notes each call as a word, so
        // that the calls passed on can be counted and their order seen.
        struct Behind : ReceptionView {
            QStringList seen;
            void showReceivedText(const QString& text) override { seen << text; }
            void setLampLit(Lamp, bool lit) override { seen << (lit ? "lit" : "out"); }
            void deviceLampsSet(LampsSetBy) override { seen << "set"; }
            void showPort(bool open, const std::optional<PortReason>&) override
            {
                seen << (open ? "open" : "closed");
            }
        } behind;
        publisher.showOn(behind);
        // Plays one decoded telegram: the given lamp lit and the other device lamps out, then
        // deviceLampsSet to say that the group is complete.
        const auto decode = [&publisher](Lamp lit) {
            for (const Lamp lamp : kDeviceLamps)
                publisher.setLampLit(lamp, lamp == lit);
            publisher.deviceLampsSet(LampsSetBy::Decoding);
        };
        publisher.showPort(true, std::nullopt);
        QCOMPARE(told, (QStringList{"port=open", "reason="}));
        told.clear();
        decode(Lamp::Device1On);
        // Device 2 is told as well, although its lamps were out before: nothing had been said of
        // it yet, so none is news.
        QCOMPARE(told, (QStringList{"device1=on", "device2=none"}));
        told.clear();
        decode(Lamp::Device1On); // the same telegram again: nothing
        publisher.showPort(true, std::nullopt);
        QCOMPARE(told, QStringList());
        decode(Lamp::Device2Off);
        // One telegram changes both devices: device 1 goes from on to none because its lamp was
        // put out, and device 2 from none to off.
        QCOMPARE(told, (QStringList{"device1=none", "device2=off"}));
        told.clear();
        for (const Lamp lamp : kDeviceLamps)
            publisher.setLampLit(lamp, false);
        publisher.deviceLampsSet(LampsSetBy::IdleTimeout);
        publisher.finish();
        // Device 1 was at none already, so the timeout tells of device 2 alone. The port's closing
        // comes from finish(), without a call to showPort.
        QCOMPARE(told, (QStringList{"device2=none", "port=closed"}));
        publisher.showReceivedText("\x16F");
        QCOMPARE(behind.seen.first(), "open");
        // Three decoded telegrams and one timeout make four. The repeated telegram is among them:
        // it told the broker nothing, but the view still got it.
        QCOMPARE(behind.seen.count("set"), 4);
        // This text was shown after finish(), which therefore ends the publishing but not the
        // handing on.
        QCOMPARE(behind.seen.last(), "\x16F");
    }

    // Each object's topic and the fields a hub reads.
    void discovery()
    {
        // The slash and the blank in the prefix become underscores in the discovery topics,
        // sorvane_sala_3, while the state topics keep the prefix as it is.
        const auto messages = discoveryMessages(PanelTopics{"sorvane/sala 3"}, "1.00");
        QCOMPARE(messages.size(), 3u);
        // What is expected of one message. An empty deviceClass stands for a key that is absent,
        // since a missing JSON value reads as an empty string.
        struct Expected {
            const char* topic;
            const char* state;
            const char* on;
            const char* off;
            const char* deviceClass;
        };
        const Expected expected[]{
            {"homeassistant/binary_sensor/sorvane_sala_3/device1/config", "sorvane/sala 3/device1",
             "on", "off", ""},
            {"homeassistant/binary_sensor/sorvane_sala_3/device2/config", "sorvane/sala 3/device2",
             "on", "off", ""},
            {"homeassistant/binary_sensor/sorvane_sala_3/port/config", "sorvane/sala 3/port",
             "open", "closed", "connectivity"},
        };
        QStringList uniqueIds;
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(messages[i].first, QString::fromLatin1(expected[i].topic));
            const QJsonObject config = QJsonDocument::fromJson(messages[i].second).object();
            QCOMPARE(config.value("state_topic").toString(), expected[i].state);
            QCOMPARE(config.value("payload_on").toString(), expected[i].on);
            QCOMPARE(config.value("payload_off").toString(), expected[i].off);
            QCOMPARE(config.value("device_class").toString(), expected[i].deviceClass);
            QCOMPARE(config.value("availability_topic").toString(), "sorvane/sala 3/status");
            QCOMPARE(config.value("payload_available").toString(), "online");
            QCOMPARE(config.value("payload_not_available").toString(), "offline");
            // The same identifier in the three messages lets the hub show the objects as parts of
            // one device.
            QCOMPARE(config.value("device").toObject().value("identifiers").toArray(),
                     QJsonArray{"sorvane_sala_3"});
            QVERIFY(!config.value("name").toString().isEmpty());
            uniqueIds << config.value("unique_id").toString();
        }
        // removeDuplicates returns how many it took out, so 0 means that the three ids differ. A
        // single empty id would pass this, hence the check after it.
        QCOMPARE(uniqueIds.removeDuplicates(), 0);
        QVERIFY(!uniqueIds.contains(QString()));
    }
};

// Runs with a QCoreApplication and so needs no display.
QTEST_GUILESS_MAIN(TestPublishPieces)
#include "tst_publishpieces.moc"
