#include "AccessibleFactory.h"
#include "CommandLine.h"
#include "Configuration.h"
#include "Display.h"
#include "DisplayGuard.h"
#include "EndOnSignal.h"
#include "HandOver.h"
#include "MessageLanguage.h"
#include "Messages.h"
#include "PanelBroker.h"
#include "ParentConsole.h"
#include "QtOptions.h"
#include "ReceptionWindow.h"
#include "Record.h"
#include "ScreenScale.h"
#include "SessionGuard.h"
#include "Version.h"
#include "WithoutWindow.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <optional>

int main(int argc, char* argv[])
{
    useParentConsole();
    // Its messages on standard error in the user's language; the window and
    // the record speak Italian.
    useTheUsersLanguage();
    const Messages messages(CommandLine::name(CommandLine::Program::Window));
    const CommandLine commandLine = CommandLine::parse(CommandLine::arguments(argc, argv));
    // Without a window, before anything is said or opened: sorvaned carries
    // on in this process, without the window's libraries in its memory.
    if (commandLine.action == CommandLine::Action::NoWindow)
        handOver::toTheReceiver(argv);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Configuration configuration = Configuration::from(
        commandLine, &Configuration::systemVariable, PortsFolders::standard(environment));
    // --help, --version, --list-ports and mistakes end here, with no display.
    if (const auto status = commandLine.runBeforeReception(configuration, messages))
        return *status;

    if (configuration.window)
        if (const auto why =
                missingDisplay(QtOptions::asQtSees(commandLine.qtOptions, environment))) {
            messages.say(*why);
            return 1;
        }
    std::optional<RecordFile> opened;
    if (configuration.record) {
        opened = Record::open(*configuration.record, messages);
        if (!opened)
            return 2;
    }
    std::optional<PanelBroker> broker = PanelBroker::check(configuration, messages);
    if (!broker)
        return 2;

    // Ended from its terminal, the program ends as through its close box.
    // The handlers come before anything that must be undone, and outlive the
    // window: a later signal of the same burst (a closing terminal sends
    // several) must not end the process while its port is open.
    EndOnSignal endOnSignal;

    if (!configuration.window)
        return receiveWithoutWindow(argc, argv, configuration, std::move(opened), *broker,
                                    endOnSignal, messages);

    SessionGuard sessionGuard;

    // Qt ends the process when it cannot reach the display: that end says so
    // in one line instead, and takes the runtime folder with it.
    std::optional<DisplayGuard> displayGuard(std::in_place, messages.sayer(),
                                             [&] { sessionGuard.undo(); });
    layOutAtTheScreensDpi();
    QApplication app(argc, argv);
    displayGuard.reset();
    QApplication::setApplicationName(messages.program());
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setDesktopFileName(QStringLiteral("sorvane"));
    installAccessibleFactory();

    // The record names the port that reception has chosen.
    const Reception* reception = nullptr;
    std::optional<Record> record;
    if (opened || broker->isAsked())
        record.emplace(std::move(opened),
                       [&reception] { return reception ? reception->chosenPort() : 1; });
    if (record)
        broker->start(*record, messages);
    ReceptionWindow window(configuration.ports, record ? &record->recorder : nullptr,
                           messages.sayer(), record ? &broker->front(*record) : nullptr);
    reception = &window.reception();
    MainWindow& form = window.form();
    broker->onTrouble([&form](const QString& why) { form.showBrokerTrouble(why); });
    QObject::connect(&endOnSignal, &EndOnSignal::received, &form, &QWidget::close);
    endOnSignal.listen();
    form.show();
    const int status = app.exec();
    if (record)
        record->recorder.finish();
    broker->end();
    return status;
}
