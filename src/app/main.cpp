#include "AccessibleFactory.h"
#include "CommandLine.h"
#include "Configuration.h"
#include "Display.h"
#include "DisplayGuard.h"
#include "EndOnSignal.h"
#include "ParentConsole.h"
#include "QtOptions.h"
#include "ReceptionWindow.h"
#include "SessionGuard.h"
#include "Version.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <optional>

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
    if (const auto why = missingDisplay(QtOptions::asQtSees(commandLine.qtOptions, environment))) {
        std::fprintf(stderr, "sorvane: %s\n", why->toLocal8Bit().constData());
        return 1;
    }

    // Ended from its terminal, the program ends as through its close box.
    // The handlers come before anything that must be undone, and outlive the
    // window: a later signal of the same burst (a closing terminal sends
    // several) must not end the process while its port is open.
    EndOnSignal endOnSignal;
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

    ReceptionWindow window(configuration.ports);
    Form1& form = window.form();
    QObject::connect(&endOnSignal, &EndOnSignal::received, &form, &QWidget::close);
    endOnSignal.listen();
    form.show();
    return app.exec();
}
