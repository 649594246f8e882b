/*
 * Receives in an event loop of its own and returns the exit status. The record is made first, then
 * the broker is started on it, then reception is built to show its news through the broker's
 * front. The loop starts reception and runs until a signal or a failure; the record is finished
 * after it, before the broker ends.
 */
#include "WithoutWindow.h"

#include "Configuration.h"
#include "EndOnSignal.h"
#include "Messages.h"
#include "PanelBroker.h"
#include "Reception.h"
#include "Record.h"
#include "RecordText.h"
#include "Version.h"

#include <QCoreApplication>
#include <QTimer>

int receiveWithoutWindow(int argc, char* argv[], const Configuration& configuration,
                         std::optional<RecordFile> file, PanelBroker& broker,
                         EndOnSignal& endOnSignal, const Messages& messages)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(messages.program());
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // The record is made before the reception whose port it names, so it reads this pointer by
    // reference: it gets 1 until `chosen` is set, and the chosen port from then on.
    const Reception* chosen = nullptr;
    Record record(std::move(file), [&chosen] { return chosen ? chosen->chosenPort() : 1; });
    record.recorder.onFailure([&messages](const RecordFailure& failure) {
        messages.say(recordText::failure(failure, messagesReasonLanguage()));
    });
    broker.start(record, messages);
    Reception reception(configuration.ports, broker.front(record), messages.sayer());
    chosen = &reception;
    QObject::connect(&endOnSignal, &EndOnSignal::received, &app, [&reception] {
        // Reception ends before the loop is told to quit, which gives status 0; a failure exits
        // with 1.
        reception.controller().end();
        QCoreApplication::quit();
    });
    QObject::connect(&reception, &Reception::failed, &app, [] { QCoreApplication::exit(1); });
    endOnSignal.listen();
    // From the event loop, which a port that will not open ends at once.
    QTimer::singleShot(0, &reception, [&reception] {
        // Nobody sees the panel but the record: only the tick that puts the
        // lamps out wakes the program.
        reception.setUp(ReceptionController::Ticks::ThatPutLampsOut);
        reception.controller().start();
    });
    const int status = app.exec();
    record.recorder.finish();
    broker.end();
    return status;
}
