#pragma once

#include "PanelNews.h"
#include "ReceptionView.h"

#include <QWidget>

#include <array>

struct PortConfiguration;
class Announcer;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ReceivedTextBox;
class LampWidget;

// The program's one window: builds the form from its table, tells what the
// user does with its controls, and shows what reception tells it. It decides
// nothing itself.
class MainWindow : public QWidget, public ReceptionView {
    Q_OBJECT

public:
    // COM 1 and COM 2 stand for the devices that these ports choose.
    explicit MainWindow(const PortConfiguration& ports, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Why the record of the panel stopped: in the port lamp's tool tip,
    // below the port's reason, from now on.
    void showRecordFailure(const QString& why);
    // Why the panel does not reach its broker, in the port lamp's tool tip
    // below the rest; empty once it does.
    void showBrokerTrouble(const QString& why);

Q_SIGNALS:
    void portChosen(int port);            // COM 1 or COM 2
    void stopPressed();                   // "Blocca  la ricezione"
    void receivePressed();                // "Ricevi i dati"
    void textEdited(const QString& text); // the user's own edit of the box
    // Esci, the close box, or the program's end: the window has closed.
    void closed();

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
    // The reason goes in the port lamp's tool tip, which its accessible
    // description carries.
    void showPort(bool open, const std::optional<PortReason>& reason) override;
    // A screen reader says what the lamps now show, once per change.
    void deviceLampsSet(LampsSetBy by) override;
    LampWidget* lamp(Lamp which) const;
    void showPortToolTip();
    int chosenPort() const;

    QLineEdit* m_text9 = nullptr;
    ReceivedTextBox* m_text9Box = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    std::array<LampWidget*, 5> m_lamps{};
    QString m_portReason;    // the port's reason last told
    QString m_recordFailure; // why the record stopped
    QString m_brokerTrouble; // why the broker is not reached
    Announcer* m_announcer = nullptr;
    DeviceLamps m_lampsSaid{}; // as a screen reader was last told
    bool m_portSaidOpen = false;
    QString m_portNews; // what was last said of the port
    int m_openPort = 1; // the port that opened, which a choice of the other one closes
};
