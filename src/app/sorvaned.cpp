#include "CommandLine.h"
#include "Configuration.h"
#include "EndOnSignal.h"
#include "MessageLanguage.h"
#include "Messages.h"
#include "PanelBroker.h"
#include "Record.h"
#include "WithoutWindow.h"

#include <QProcessEnvironment>

// The receiver without a window: what `sorvane --no-window` does, in a
// program that needs no desktop's libraries.
int main(int argc, char* argv[])
{
    const CommandLine::Program program = CommandLine::Program::Receiver;
    // Its messages on standard error in the user's language; the window and
    // the record speak Italian.
    useTheUsersLanguage();
    const Messages messages(CommandLine::name(program));
    const CommandLine commandLine = CommandLine::parse(CommandLine::arguments(argc, argv), program);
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
