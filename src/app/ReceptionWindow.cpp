#include "ReceptionWindow.h"

#include "FirstDrawn.h"
#include "RecordText.h"
#include "Recorder.h"

ReceptionWindow::ReceptionWindow(const PortConfiguration& ports, Recorder* recorder,
                                 ReasonMessages::Say say, ReceptionView* front)
    : m_form(ports), m_view(front      ? *front
                            : recorder ? static_cast<ReceptionView&>(*recorder)
                                       : m_form),
      m_reception(
          std::make_unique<Reception>(ports, m_view, say, &m_form, Reception::LookAhead::WhenLet))
{
    // Looked for on a thread of its own, the line's holders would share the
    // processor with the window's first drawing: they wait until it is shown.
    Reception* reception = m_reception.get();
    afterFirstDrawn(m_form, reception, [reception] { reception->lookAhead(); });
    if (recorder) {
        recorder->showOn(m_form);
        recorder->onFailure([this, say](const RecordFailure& failure) {
            // The tool tip in the window's Italian, the message in the user's
            // language.
            m_form.showRecordFailure(recordText::failure(failure));
            if (say)
                say(recordText::failure(failure, messagesReasonLanguage()));
        });
    }
    ReceptionController* controller = &m_reception->controller();
    QObject::connect(&m_form, &MainWindow::portChosen, controller,
                     &ReceptionController::choosePort);
    QObject::connect(&m_form, &MainWindow::stopPressed, controller, &ReceptionController::stop);
    QObject::connect(&m_form, &MainWindow::receivePressed, controller, &ReceptionController::start);
    QObject::connect(&m_form, &MainWindow::textEdited, controller,
                     &ReceptionController::takeUserText);
    QObject::connect(&m_form, &MainWindow::closed, controller, &ReceptionController::end);
    m_reception->setUp(); // the form's Load: before it is shown
}

ReceptionWindow::~ReceptionWindow() = default;
