#include "AccessibleFactory.h"
#include "AppendFile.h"
#include "CommandLine.h"
#include "Configuration.h"
#include "CsvLine.h"
#include "Display.h"
#include "DisplayGuard.h"
#include "EndOnSignal.h"
#include "FailureText.h"
#include "ParentConsole.h"
#include "QtOptions.h"
#include "ReceptionWindow.h"
#include "RecordFile.h"
#include "RecordText.h"
#include "Recorder.h"
#include "SerialComponent.h"
#include "SessionGuard.h"
#include "Version.h"
#include "Windowless.h"

#ifdef SORVANE_MQTT
#include "BrokerText.h"
#include "PublishSettings.h"
#include "Publishing.h"
#endif

#include <QApplication>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void tell(const QString& why)
{
    std::fprintf(stderr, "sorvane: %s\n", why.toLocal8Bit().constData());
}

QString reasonOf(const PortFailure& reason, bool open)
{
    return reasonText(reason, open);
}

// The lines of the record of what the panel shows, when a record or the
// broker is asked for: the file, when there is one, and the recorder that
// makes them.
struct Record {
    std::optional<RecordFile> file;
    Recorder recorder;

    Record(std::optional<RecordFile> opened, std::function<int()> port)
        : file(std::move(opened)), recorder(makeRecorder(file, std::move(port)))
    {
    }

private:
    static Recorder makeRecorder(std::optional<RecordFile>& file, std::function<int()> port)
    {
        Recorder::Sources sources{[] { return QDateTime::currentDateTime(); }, std::move(port),
                                  &reasonOf};
        return file ? Recorder(*file, std::move(sources)) : Recorder(std::move(sources));
    }
};

#ifdef SORVANE_MQTT
// The panel on the broker, in front of the record: the record's lines go as
// its events, the broker's state on standard error and in the record.
std::unique_ptr<Publishing> startPublishing(const std::optional<PublishSettings>& settings,
                                            Record& record)
{
    if (!settings)
        return nullptr;
    auto publishing =
        std::make_unique<Publishing>(*settings, &reasonOf, QString::fromLatin1(kVersion));
    Publishing* published = publishing.get();
    publishing->publisher().showOn(record.recorder);
    record.recorder.onLine([published](const QStringList& fields) { published->addEvent(fields); });
    QObject::connect(published, &Publishing::said, published,
                     [&record](const QString& source, const QString& event) {
                         tell(source + u' ' + event);
                         record.recorder.note(source, event);
                     });
    return publishing;
}
#else
// Without libmosquitto, nothing of the broker is built.
struct PublishSettings {};
struct Publishing {};
std::unique_ptr<Publishing> startPublishing(const std::optional<PublishSettings>&, Record&)
{
    return nullptr;
}
#endif

// The view reception shows on: the publisher in front of the record, else the
// record.
ReceptionView& frontOf(Record& record, const std::unique_ptr<Publishing>& publishing)
{
#ifdef SORVANE_MQTT
    if (publishing)
        return publishing->publisher();
#else
    Q_UNUSED(publishing);
#endif
    return record.recorder;
}

void endPublishing(const std::unique_ptr<Publishing>& publishing)
{
#ifdef SORVANE_MQTT
    if (publishing)
        publishing->end();
#else
    Q_UNUSED(publishing);
#endif
}

// The broker asked for, checked before anything is shown or opened: nothing
// when none is asked for; one line and status 2 when it is unsound.
std::variant<std::optional<PublishSettings>, int> brokerSettings(const Configuration& configuration)
{
    if (!configuration.broker)
        return std::optional<PublishSettings>();
#ifdef SORVANE_MQTT
    auto settings = PublishSettings::from(*configuration.broker, QSysInfo::machineHostName());
    if (const auto* problem = std::get_if<QString>(&settings)) {
        tell(*problem);
        return 2;
    }
    return std::optional(std::get<PublishSettings>(settings));
#else
    tell(QStringLiteral("This build of the program has no MQTT: it was made without "
                        "libmosquitto, so --mqtt and mqtt.conf cannot be followed."));
    return 2;
#endif
}

int receiveWithoutWindow(int argc, char* argv[], Record& record, const Configuration& configuration,
                         const std::optional<PublishSettings>& broker, EndOnSignal& endOnSignal)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    record.recorder.onFailure(
        [](const RecordFailure& failure) { tell(recordText::failure(failure)); });
    const std::unique_ptr<Publishing> publishing = startPublishing(broker, record);
    Windowless reception(configuration.ports, frontOf(record, publishing));
    QObject::connect(&endOnSignal, &EndOnSignal::received, &app, [&reception] {
        reception.end();
        QCoreApplication::quit();
    });
    QObject::connect(&reception, &Windowless::failed, &app, [] { QCoreApplication::exit(1); });
    endOnSignal.listen();
    // From the event loop, which a port that will not open ends at once.
    QTimer::singleShot(0, &reception, &Windowless::start);
    const int status = app.exec();
    record.recorder.finish();
    endPublishing(publishing);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    useParentConsole();
    const CommandLine commandLine = CommandLine::parse(CommandLine::arguments(argc, argv));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Configuration configuration = Configuration::from(
        commandLine, &Configuration::systemVariable, PortsFolders::standard(environment));
    // --help, --version, --list-ports and mistakes end here, with no display.
    if (const auto status = commandLine.runBeforeWindow(configuration))
        return *status;

    if (configuration.window)
        if (const auto why =
                missingDisplay(QtOptions::asQtSees(commandLine.qtOptions, environment))) {
            tell(*why);
            return 1;
        }
    // A record that cannot be kept is refused before anything is shown or
    // opened. A reader of standard output that goes away fails a write; it
    // does not end reception.
    std::optional<RecordFile> opened;
    if (configuration.record) {
        auto file = RecordFile::open(*configuration.record, csvLine(recordText::header()));
        if (const auto* failure = std::get_if<RecordFailure>(&file)) {
            tell(recordText::failure(*failure));
            return 2;
        }
        opened.emplace(std::move(std::get<RecordFile>(file)));
        outliveGoneReaders();
    }
    const auto broker = brokerSettings(configuration);
    if (const int* status = std::get_if<int>(&broker))
        return *status;
    const auto& publishTo = std::get<std::optional<PublishSettings>>(broker);

    // Ended from its terminal, the program ends as through its close box.
    // The handlers come before anything that must be undone, and outlive the
    // window: a later signal of the same burst (a closing terminal sends
    // several) must not end the process while its port is open.
    EndOnSignal endOnSignal;

    if (!configuration.window) {
        Record record(std::move(opened), [] { return 1; });
        return receiveWithoutWindow(argc, argv, record, configuration, publishTo, endOnSignal);
    }

    SessionGuard sessionGuard;

    // Qt ends the process when it cannot reach the display: that end says so
    // in one line instead, and takes the runtime folder with it.
    std::optional<DisplayGuard> displayGuard(std::in_place, [&] { sessionGuard.undo(); });
    QApplication app(argc, argv);
    displayGuard.reset();
    QApplication::setApplicationName(QStringLiteral("sorvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setDesktopFileName(QStringLiteral("sorvane"));
    installAccessibleFactory();

    // The record names the port that the window has chosen.
    const SerialComponent* comm = nullptr;
    std::optional<Record> record;
    if (opened || publishTo)
        record.emplace(std::move(opened), [&comm] { return comm ? comm->commPort() : 1; });
    const std::unique_ptr<Publishing> publishing =
        record ? startPublishing(publishTo, *record) : nullptr;
    ReceptionWindow window(configuration.ports, record ? &record->recorder : nullptr,
                           record ? &frontOf(*record, publishing) : nullptr);
    MainWindow& form = window.form();
    comm = &form.comm1();
#ifdef SORVANE_MQTT
    if (publishing)
        QObject::connect(publishing.get(), &Publishing::said, &form,
                         [&form](const QString& source, const QString& event, bool trouble) {
                             form.showBrokerTrouble(trouble ? source + u' ' + event : QString());
                         });
#endif
    QObject::connect(&endOnSignal, &EndOnSignal::received, &form, &QWidget::close);
    endOnSignal.listen();
    form.show();
    const int status = app.exec();
    if (record)
        record->recorder.finish();
    endPublishing(publishing);
    return status;
}
