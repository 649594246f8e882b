#pragma once

#include "IdleTimeout.h"
#include "PortControl.h"
#include "ReceiveLoop.h"
#include "ReceiveView.h"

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
class Shape;

// The program's one window: builds the form from its table and wires each
// control's event to its operation. It decides nothing itself.
class Form1 : public QWidget, private ReceiveView {
    Q_OBJECT

public:
    // The timer is asked for 1 ms in the form, but what counts is the tick the
    // lamps are timed by: lamps go out ten ticks after the last decoding, and
    // at 300 bit/s decodings come about 300 ms apart. At the PC's classic clock
    // tick of 55 ms (18.2 a second) ten ticks are 550 ms, so a lamp holds
    // steady while telegrams flow and goes out half a second after they stop.
    static constexpr int kTickMs = 55;

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    int idleTicks() const { return m_idle.idleTicks(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void bind();
    void nameForScreenReaders();
    void wire();
    void load();

    void tick();
    void receive();
    void portFailed(const PortFailure& failure);
    void tellFailure(const QString& why);
    void end();

    // ReceiveView
    QString receivedText() const override;
    void setReceivedText(const QString& text) override;
    void setLampLit(Lamp which, bool lit) override;
    Shape* lamp(Lamp which) const;

    IdleTimeout m_idle; // IdleTicks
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
    std::unique_ptr<ReceiveLoop> m_loop;
    std::unique_ptr<PortControl> m_portControl;
};
