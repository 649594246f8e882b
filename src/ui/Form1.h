#pragma once

#include "ReceptionView.h"

#include <QWidget>

#include <array>
#include <memory>

class MSComm;
struct PortConfiguration;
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
    // COM 1 and COM 2 stand for the devices that these ports choose.
    explicit Form1(const PortConfiguration& ports, QWidget* parent = nullptr);
    ~Form1() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void bind();
    void nameForScreenReaders();
    void wire(const PortConfiguration& ports);

    // ReceptionView
    void showReceivedText(const QString& text) override;
    void setLampLit(Lamp which, bool lit) override;
    // The reason goes in the port lamp's tool tip (which its accessible
    // description carries) and on standard error.
    void showPort(bool open, const std::optional<PortFailure>& reason) override;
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
