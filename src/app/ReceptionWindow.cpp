#include "ReceptionWindow.h"

#include "RecordText.h"
#include "Recorder.h"

ReceptionWindow::ReceptionWindow(const PortConfiguration& ports, Recorder* recorder,
                                 ReceptionView* front)
    : m_form(ports), m_view(front      ? *front
                            : recorder ? static_cast<ReceptionView&>(*recorder)
                                       : m_form)
{
    if (recorder) {
        recorder->showOn(m_form);
        recorder->onFailure([this](const RecordFailure& failure) {
            m_form.showRecordFailure(recordText::failure(failure));
        });
    }
    ReceptionController* reception = &m_reception;
    reception->tickBy(m_form.timer1());
    QObject::connect(&m_form, &MainWindow::portChosen, reception, &ReceptionController::choosePort);
    QObject::connect(&m_form, &MainWindow::stopPressed, reception, &ReceptionController::stop);
    QObject::connect(&m_form, &MainWindow::receivePressed, reception, &ReceptionController::start);
    QObject::connect(&m_form, &MainWindow::textEdited, reception,
                     &ReceptionController::takeUserText);
    QObject::connect(&m_form, &MainWindow::closed, reception, &ReceptionController::end);
    reception->setUp(); // the form's Load: before it is shown
}
