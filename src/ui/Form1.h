#pragma once

#include "ReceptionView.h"

#include <QWidget>

#include <array>
#include <memory>

class MSComm;
struct PortFailure;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class ReceivedTextBox;
class ReceptionController;
class Shape;

// The program's one window: builds the form from its table, wires each
// control's event to reception, and shows what reception tells it. It
// decides nothing itself. Closing it (Esci, the close box) ends reception.
class Form1 : public QWidget, private ReceptionView {
    Q_OBJECT

public:
    // The timer is asked for 1 ms in the form, but what counts is the tick the
    // lamps are timed by: lamps go out ten ticks after the last decoding, and
    // at 300 bit/s decodings come some 300 ms apart. At the PC's classic clock
    // tick of 55 ms (18.2 a second) ten ticks outlast that gap, so a lamp holds
    // steady while telegrams flow and goes out about half a second after they
    // stop.
    static constexpr int kTickMs = 55;

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void bind();
    void nameForScreenReaders();
    void wire();

    // Says why the port did not open or was lost, in the port lamp's tool tip
    // (which its accessible description carries) and on standard error.
    void portFailed(const PortFailure& failure);
    // Likewise, while the port stays open: another program has the line too.
    void portWarned(const PortFailure& warning);
    void tellFailure(const QString& why);
    QString warningText() const;

    // ReceptionView
    void showReceivedText(const QString& text) override;
    void setLampLit(Lamp which, bool lit) override;
    Shape* lamp(Lamp which) const;

    QTimer* m_timer1 = nullptr;
    MSComm* m_comm1 = nullptr;
    QLineEdit* m_text9 = nullptr;
    ReceivedTextBox* m_text9Box = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    std::array<Shape*, 5> m_lamps{};
    std::unique_ptr<ReceptionController> m_reception;
};
