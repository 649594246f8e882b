#include "CommandLine.h"
#include "Configuration.h"
#include "EndOnSignal.h"
#include "HandOver.h"
#include "MessageLanguage.h"
#include "Messages.h"
#include "PanelBroker.h"
#include "Record.h"
#include "WithoutWindow.h"

#include <QProcessEnvironment>

// The receiver without a window, in a program that needs no desktop's
// libraries; `sorvane --no-window` hands itself over to it.
int main(int argc, char* argv[])
{
    const std::optional<QByteArray> handedOver = handOver::fromTheWindowProgram();
    // Its messages on standard error in the user's language; the window and
    // the record speak Italian.
    useTheUsersLanguage();
    const QStringList arguments = CommandLine::arguments(argc, argv);
    // Handed over, it is sorvane without its window: its options, its name.
    // Anything else reads the command line as sorvaned's own.
    CommandLine commandLine;
    if (handedOver) {
        commandLine = CommandLine::parse(arguments, CommandLine::Program::Window);
        if (commandLine.action == CommandLine::Action::NoWindow)
            handOver::takeTheName(*handedOver);
    }
    if (commandLine.action != CommandLine::Action::NoWindow)
        commandLine = CommandLine::parse(arguments, CommandLine::Program::Receiver);
    const Messages messages(CommandLine::name(commandLine.program));
    const Configuration configuration =
        Configuration::from(commandLine, &Configuration::systemVariable,
                            PortsFolders::standard(QProcessEnvironment::systemEnvironment()));
    // --help, --version, --list-ports and mistakes end here.
    if (const auto status = commandLine.runBeforeReception(configuration, messages))
        return *status;
    std::optional<RecordFile> record = Record::open(*configuration.record, messages);
    if (!record)
        return 2;
    std::optional<PanelBroker> broker = PanelBroker::check(configuration, messages);
    if (!broker)
        return 2;
    // The handlers come before anything that must be undone: a signal ends
    // reception through the event loop, and the port's lock goes with it.
    EndOnSignal endOnSignal;
    return receiveWithoutWindow(argc, argv, configuration, std::move(record), *broker, endOnSignal,
                                messages);
}
