#include "CommandLine.h"
#include "EndOnSignal.h"
#include "Form1.h"
#include "ParentConsole.h"
#include "RuntimeFolder.h"
#include "SessionBus.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    useParentConsole();
    // --help, --version, --list-ports and mistakes end here, with no display.
    if (const auto status =
            CommandLine::parse(CommandLine::arguments(argc, argv)).runBeforeWindow())
        return *status;
    keepSessionBusFromAutolaunching();
    const RuntimeFolder runtimeFolder;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorvane"));
    QApplication::setApplicationVersion(QStringLiteral(SORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("sorvane"));

    // Ended from its terminal, the program ends as through its close box. The
    // handlers outlive the window: a later signal of the same burst (a closing
    // terminal sends several) must not end the process while its port is open.
    EndOnSignal endOnSignal;
    Form1 form;
    QObject::connect(&endOnSignal, &EndOnSignal::received, &form, &QWidget::close);
    form.show();
    return app.exec();
}
