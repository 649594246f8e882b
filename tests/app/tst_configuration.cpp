/*
 * Checks which device COM1 and COM2 each get, which MQTT broker is taken, which warnings come out
 * and which folders are looked in. The two choosing tests go the whole way: a row's texts become
 * files in a fresh temporary folder, a hand-built environment points the configuration folders
 * there, and Configuration::from() combines arguments, variables and folders. The files must
 * therefore be written before from() is called. The outcome is flattened to short strings with the
 * temporary path cut away, so that a row can state it as a constant. The other tests compare the
 * list of files alone and write nothing.
 */
#include "CommandLine.h"
#include "Configuration.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "device, origin" as a test reads it.
QString said(const std::optional<PortChoice>& choice, const QString& folder)
{
    // No choice at all is a result of its own, so a row can tell it from a device that was chosen
    // somewhere.
    if (!choice)
        return QStringLiteral("the machine's");
    switch (choice->origin) {
    case PortChoice::Origin::CommandLine: return choice->device + ", option";
    case PortChoice::Origin::Environment: return choice->device + ", variable";
    case PortChoice::Origin::File:
        return QStringLiteral("%1, %2:%3")
            .arg(choice->device, QDir(folder).relativeFilePath(choice->file))
            .arg(choice->line);
    }
    // Reached only by an origin outside the three cases; the empty text then matches no expected
    // value.
    return {};
}

// Creates the missing parent folders first, because opening a file for writing does not. The file
// is closed, and its buffer flushed, when it goes out of scope, so the text is there for whoever
// reads it after the call.
bool write(const QString& path, const QString& text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text.toUtf8()) >= 0;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. The class has no fields, so rows share nothing.
class TestConfiguration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The command line over the environment, the environment over the
    // files, the user's file over the machine's; each port on its own.
    void choosesEachPortOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable1"); // SORVANE_COM1, none when empty
        QTest::addColumn<QString>("system");    // etc/ports.conf, none when empty
        QTest::addColumn<QString>("user");      // config/sorvane/ports.conf
        QTest::addColumn<QString>("com1");
        QTest::addColumn<QString>("com2");
        QTest::addColumn<QStringList>("warnings");
        const QString both = "COM1 = /dev/ttyUSB0\nCOM2 = /dev/ttyUSB1\n";

        QTest::newRow("nothing chosen") << QStringList{} << ""
                                        << ""
                                        << ""
                                        << "the machine's"
                                        << "the machine's" << QStringList{};
        QTest::newRow("the machine's file") << QStringList{} << "" << both << ""
                                            << "/dev/ttyUSB0, etc/ports.conf:1"
                                            << "/dev/ttyUSB1, etc/ports.conf:2" << QStringList{};
        QTest::newRow("the user's file wins, port by port")
            << QStringList{} << "" << both << "# mine\nCOM2 = /dev/ttyACM0\n"
            << "/dev/ttyUSB0, etc/ports.conf:1"
            << "/dev/ttyACM0, config/sorvane/ports.conf:2" << QStringList{};
        // The variable names COM1 alone, so COM2 falls through to the files, where both name it
        // and the user's is expected.
        QTest::newRow("the variable wins over the files")
            << QStringList{} << "/dev/pts/7" << both << both << "/dev/pts/7, variable"
            << "/dev/ttyUSB1, config/sorvane/ports.conf:2" << QStringList{};
        // Three sources meet here: the option takes COM2 from the files, while COM1, not given as
        // an option, stays with the variable.
        QTest::newRow("the option wins over all")
            << QStringList{"--com2", "/dev/pts/8"} << "/dev/pts/7" << both << both
            << "/dev/pts/7, variable"
            << "/dev/pts/8, option" << QStringList{};
        QTest::newRow("a wrong line is a warning, the rest counts")
            << QStringList{} << ""
            << "COM1: /dev/ttyUSB0\nCOM2 = /dev/ttyUSB1\n"
            << ""
            << "the machine's"
            << "/dev/ttyUSB1, etc/ports.conf:2"
            << QStringList{"etc/ports.conf:1: expected 'COM1 = DEVICE' or 'COM2 = DEVICE'; the "
                           "line is ignored."};
    }
    void choosesEachPortOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable1);
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(QString, com1);
        QFETCH(QString, com2);
        QFETCH(QStringList, warnings);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A file is written only when the row has text for it, so the other rows also cover a file
        // that does not exist.
        if (!system.isEmpty())
            QVERIFY(write(folder.filePath("etc/ports.conf"), system));
        if (!user.isEmpty())
            QVERIFY(write(folder.filePath("config/sorvane/ports.conf"), user));
        // Starts out empty instead of copying the process's own environment, so the settings of
        // whoever runs the tests cannot change a result.
        QProcessEnvironment environment;
        // Set in every row, unlike the files: a row with an empty text has the variable present
        // but empty.
        environment.insert("SORVANE_COM1", variable1);
        environment.insert("SORVANE_SYSTEM_CONFIG_DIR", folder.filePath("etc"));
        // The user's file lies in a "sorvane" folder below this one, whereas the machine's folder
        // is used as given.
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));

        // "sorvane" stands where the program's name does in a real argument list, ahead of the
        // options.
        const CommandLine line = CommandLine::parse(QStringList{"sorvane"} + arguments);
        const Configuration configuration = Configuration::from(
            line, Configuration::variablesOf(environment), PortsFolders::standard(environment));
        QCOMPARE(said(configuration.ports.com1, folder.path()), com1);
        QCOMPARE(said(configuration.ports.com2, folder.path()), com2);
        QStringList relative;
        for (const QString& warning : configuration.warnings)
            relative << QString(warning).remove(folder.path() + "/");
        QCOMPARE(relative, warnings);
    }

    void choosesTheBroker_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("system");  // etc/mqtt.conf
        QTest::addColumn<QString>("user");    // config/sorvane/mqtt.conf
        QTest::addColumn<bool>("handedOver"); // a service's credentials from systemd
        QTest::addColumn<QString>("broker");  // "URL, topic, credentials, ca, discovery"
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("none asked for") << QStringList{} << ""
                                        << "" << false << "none" << QStringList{};
        QTest::newRow("the command line alone")
            << QStringList{"--mqtt", "mqtt://b", "--mqtt-topic", "t/1", "--mqtt-discovery"} << ""
            << "" << false << "mqtt://b, t/1, -, -, discovery" << QStringList{};
        // A relative path in the file is taken from the file's own folder, so "login" becomes
        // etc/login; the absolute /x/ca.pem stays as it is.
        QTest::newRow("the machine's file, files beside it")
            << QStringList{}
            << "url = mqtts://b\ntopic = t/2\ncredentials = login\nca = /x/ca.pem\n"
            << "" << false << "mqtts://b, t/2, etc/login, /x/ca.pem, -" << QStringList{};
        // The files are merged name by name: the topic survives from the machine's file while the
        // url is replaced. "URL" in capitals counts as url.
        QTest::newRow("the user's file over the machine's, line by line")
            << QStringList{} << "url = mqtt://a\ntopic = t/2\n"
            << "URL = mqtt://b\ndiscovery = yes\n"
            << false << "mqtt://b, t/2, -, -, discovery" << QStringList{};
        QTest::newRow("the command line over the files")
            << QStringList{"--mqtt", "mqtt://c", "--mqtt-credentials", "/x/login"}
            << "url = mqtt://a\ncredentials = login\n"
            << "" << false << "mqtt://c, -, /x/login, -, -" << QStringList{};
        // Without a url there is no broker, and the topic left over gives no warning.
        QTest::newRow("a topic without a broker") << QStringList{"--mqtt-topic", "t"} << ""
                                                  << "" << false << "none" << QStringList{};
        QTest::newRow("lines written otherwise")
            << QStringList{} << "url = mqtt://a\nbroker = x\ndiscovery = maybe\nurl\ntopic =\n"
            << "" << false << "mqtt://a, -, -, -, -"
            << QStringList{"etc/mqtt.conf:2: 'broker' is none of url, topic, credentials, ca, "
                           "discovery; the line is ignored.",
                           "etc/mqtt.conf:3: discovery is 'yes' or 'no', not 'maybe'; the line "
                           "is ignored.",
                           "etc/mqtt.conf:4: expected 'NAME = VALUE'; the line is ignored.",
                           "etc/mqtt.conf:5: nothing after '='; the line is ignored."};
        // Padded with comments past 64 KiB, a file read only in part would
        // take the url cut where the cut fell.
        QTest::newRow("a file larger than any, refused whole")
            << QStringList{} << "# " + QString(70 * 1024, 'x') + "\nurl = mqtt://far\n"
            << "" << false << "none"
            << QStringList{"etc/mqtt.conf: larger than 64 KiB, which no broker's file is; the "
                           "file is ignored."};
        // What is expected is the path of the file handed over, not the user name written in it.
        QTest::newRow("a service's credentials from systemd")
            << QStringList{"--mqtt", "mqtt://b"} << ""
            << "" << true << "mqtt://b, -, credentials/mqtt-credentials, -, -" << QStringList{};
        QTest::newRow("named credentials over systemd's")
            << QStringList{"--mqtt", "mqtt://b", "--mqtt-credentials", "/x/login"} << ""
            << "" << true << "mqtt://b, -, /x/login, -, -" << QStringList{};
    }
    // The command line over the user's mqtt.conf, that over the machine's.
    void choosesTheBroker()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, system);
        QFETCH(QString, user);
        QFETCH(bool, handedOver);
        QFETCH(QStringList, warnings);
        QTemporaryDir folder;
        if (!system.isEmpty())
            QVERIFY(write(folder.filePath("etc/mqtt.conf"), system));
        if (!user.isEmpty())
            QVERIFY(write(folder.filePath("config/sorvane/mqtt.conf"), user));
        QProcessEnvironment environment;
        environment.insert("SORVANE_SYSTEM_CONFIG_DIR", folder.filePath("etc"));
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        // The variable names the folder, and the file in it must be called mqtt-credentials for
        // the row's expected path to come out.
        if (handedOver) {
            QVERIFY(write(folder.filePath("credentials/mqtt-credentials"), "username = u\n"));
            environment.insert("CREDENTIALS_DIRECTORY", folder.filePath("credentials"));
        }
        const Configuration configuration = Configuration::from(
            CommandLine::parse(QStringList{"sorvane"} + arguments),
            Configuration::variablesOf(environment), PortsFolders::standard(environment));
        // This is the actual outcome as text; it stays "none" when the optional broker is empty.
        QString broker = QStringLiteral("none");
        if (const auto& asked = configuration.broker) {
            // Works on a copy, since remove() changes the string it is called on. A path outside
            // the test's folder, such as /x/login, passes unchanged, and a missing one becomes
            // "-".
            const auto relative = [&folder](const std::optional<QString>& path) {
                return path ? QString(*path).remove(folder.path() + "/") : QStringLiteral("-");
            };
            broker =
                QStringList{asked->url, asked->topic.value_or("-"), relative(asked->credentials),
                            relative(asked->ca), asked->discovery ? "discovery" : "-"}
                    .join(", ");
        }
        // QTEST fetches the expected value from the column of that name itself, which is why
        // broker is not among the QFETCH lines.
        QTEST(broker, "broker");
        QStringList relative;
        for (const QString& warning : configuration.warnings)
            relative << QString(warning).remove(folder.path() + "/");
        QCOMPARE(relative, warnings);
    }

    // No folders given, no file read: the tests never read /etc.
    void readsNoFileUnlessTold()
    {
        // from() gets no folders here. Passing PortsFolders::standard() would not do: even with an
        // empty environment it names the machine's file, as the "no home" row below shows.
        QCOMPARE(Configuration::from(CommandLine{}, Configuration::variablesOf({})).folders.files(),
                 QStringList());
    }

    void findsTheFolders_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE
        QTest::addColumn<QStringList>("files");
        QTest::newRow("the desktop's defaults")
            << QStringList{"HOME=/home/ada"}
            << QStringList{"/etc/sorvane/ports.conf", "/home/ada/.config/sorvane/ports.conf"};
        QTest::newRow("XDG_CONFIG_HOME")
            << QStringList{"HOME=/home/ada", "XDG_CONFIG_HOME=/srv/ada-config"}
            << QStringList{"/etc/sorvane/ports.conf", "/srv/ada-config/sorvane/ports.conf"};
        // The value is dropped as if unset, so the folder falls back to .config under HOME.
        QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
            << QStringList{"HOME=/home/ada", "XDG_CONFIG_HOME=config"}
            << QStringList{"/etc/sorvane/ports.conf", "/home/ada/.config/sorvane/ports.conf"};
        QTest::newRow("no home: the machine's file only")
            << QStringList{} << QStringList{"/etc/sorvane/ports.conf"};
        QTest::newRow("another machine folder")
            << QStringList{"SORVANE_SYSTEM_CONFIG_DIR=/tmp/try", "HOME=/root"}
            << QStringList{"/tmp/try/ports.conf", "/root/.config/sorvane/ports.conf"};
    }
    void findsTheFolders()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, files);
        QProcessEnvironment environment;
        // Splits at the first '=' only, so a value may contain more of them: "A=b=c" would give
        // the name A and the value b=c.
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
#ifdef Q_OS_WIN
        // On Windows the standard folders are expected to name no file, whatever the row says.
        files.clear();
#endif
        // The order counts as well: the machine's file comes first, the user's after it.
        QCOMPARE(PortsFolders::standard(environment).files(), files);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
