#include "AccessibleFactory.h"
#include "AppendFile.h"
#include "CommandLine.h"
#include "Configuration.h"
#include "CsvLine.h"
#include "Display.h"
#include "DisplayGuard.h"
#include "EndOnSignal.h"
#include "FailureText.h"
#include "MSComm.h"
#include "ParentConsole.h"
#include "QtOptions.h"
#include "ReceptionWindow.h"
#include "RecordFile.h"
#include "RecordText.h"
#include "RecordWriter.h"
#include "Recorder.h"
#include "SessionGuard.h"
#include "Version.h"
#include "Windowless.h"

#include <QApplication>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void tell(const QString& why)
{
    std::fprintf(stderr, "sorvane: %s\n", why.toLocal8Bit().constData());
}

// The record of what the panel shows, when one is asked for: its file and
// the recorder that writes it.
struct Record {
    RecordWriter writer;
    Recorder recorder;

    Record(RecordFile opened, std::function<int()> port)
        : writer(std::move(opened)),
          recorder(writer,
                   {[] { return QDateTime::currentDateTime(); }, std::move(port),
                    [](const PortFailure& reason, bool open) { return reasonText(reason, open); }})
    {
    }
};

int receiveWithoutWindow(int argc, char* argv[], Record& record, const Configuration& configuration,
                         EndOnSignal& endOnSignal)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    record.recorder.onFailure(
        [](const RecordFailure& failure) { tell(recordText::failure(failure)); });
    Windowless reception(configuration.ports, record.recorder);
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

    // Ended from its terminal, the program ends as through its close box.
    // The handlers come before anything that must be undone, and outlive the
    // window: a later signal of the same burst (a closing terminal sends
    // several) must not end the process while its port is open.
    EndOnSignal endOnSignal;

    if (!configuration.window) {
        Record record(std::move(*opened), [] { return 1; });
        return receiveWithoutWindow(argc, argv, record, configuration, endOnSignal);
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
    const MSComm* comm = nullptr;
    std::optional<Record> record;
    if (opened)
        record.emplace(std::move(*opened), [&comm] { return comm ? comm->commPort() : 1; });
    ReceptionWindow window(configuration.ports, record ? &record->recorder : nullptr);
    Form1& form = window.form();
    comm = &form.comm1();
    QObject::connect(&endOnSignal, &EndOnSignal::received, &form, &QWidget::close);
    endOnSignal.listen();
    form.show();
    const int status = app.exec();
    if (record)
        record->recorder.finish();
    return status;
}
