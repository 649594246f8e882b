/*
 * Runs reception on a timer with no window, and writes the port's failures and warnings to
 * standard error. A failure also emits `failed()`, while a warning is only told.
 */
#include "Windowless.h"

#include "FailureText.h"

#include <cstdio>

namespace {

void tell(const PortFailure& reason, bool portOpen)
{
    std::fprintf(stderr, "sorvane: %s\n", reasonText(reason, portOpen).toLocal8Bit().constData());
}

} // namespace

Windowless::Windowless(const PortConfiguration& ports, ReceptionView& view, QObject* parent)
    : QObject(parent), m_controller(m_comm, view)
{
    m_comm.setPortConfiguration(ports);
    // After the controller has shown the news.
    connect(&m_comm, &MSComm::failed, this, [this](const PortFailure& failure) {
        // The reason is written before the signal goes out, so that it is told even if a receiver
        // ends the program.
        tell(failure, false);
        Q_EMIT failed();
    });
    connect(&m_comm, &MSComm::warned, this,
            [](const PortFailure& warning) { tell(warning, true); });
}

void Windowless::start()
{
    m_controller.setUp();
    m_controller.tickBy(m_timer, ReceptionController::Ticks::ThatPutLampsOut);
    m_controller.start();
}

void Windowless::end()
{
    m_controller.end();
}
