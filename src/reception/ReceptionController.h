#pragma once

#include "PortReason.h"
#include "ReceptionCore.h"
#include "SerialSettings.h"

#include <QObject>

#include <optional>

class AbstractSerialComponent;
class QTimer;

// What the window's buttons, its timer and the serial component's news do to
// reception: the set-up at start, the choice of COM 1 or COM 2, "Blocca  la
// ricezione", "Ricevi i dati", the tick, a chunk waiting, the port opened,
// refused, lost or shared, the user's edit of the box, and the end. The only
// writer of the port lamp and of its reason.
//
// Driven by the window's own event loop rather than a loop of its own:
// start() is the click, cycle() is one cycle of waiting after the window has
// handled its events (a tick, data arriving). Nothing blocks and nothing
// nests: a click while receiving begins the count of chunks again.
class ReceptionController : public QObject {
    Q_OBJECT

public:
    // 300 bit/s, no parity, 8 data bits, 1 stop bit: "300,N,8,1".
    static constexpr SerialSettings kLineSettings{300, QSerialPort::NoParity, QSerialPort::Data8,
                                                  QSerialPort::OneStop};

    // Over a serial component, whose news it hears.
    ReceptionController(AbstractSerialComponent& port, ReceptionView& view,
                        QObject* parent = nullptr);

    // At start: COM 1, 300 bit/s, whole-buffer reads; the port stays closed.
    void setUp();
    // Runs the ticks of reception on this timer, from now until the end.
    void tickBy(QTimer& timer);
    // Closes the port if it is open and sets COM n for the next opening.
    void choosePort(int port);
    // Puts the port lamp out, then closes the port; nothing when it is closed.
    void stop();
    // Opens the port if it is closed, and counts chunks from the start.
    void start();
    // One tick of the timer: counts it, then one cycle of the wait.
    void tick();
    // One cycle of the wait: the idle check, then the next chunk if one waits.
    void cycle();
    // What the box holds after the user's own edit.
    void takeUserText(const QString& text);
    // The window has closed: the ticks stop, and the port closes at once, so
    // that the line and its lock are free for the next program; the view is
    // told nothing more.
    void end();

private:
    // The port's news: open; an open refused or the line lost, the port
    // closed; another program on the line, the port still open.
    void portOpened();
    void portFailed(const PortFailure& failure);
    void portWarned(const PortWarning& warning);
    void prepare(int port);
    // A pass begins: the port lamp shows the port's state, before the wait.
    void showPortAndAwaitChunk();
    // The user closes the port: what was said of it while open is over.
    void endWarning();
    void tell(std::optional<PortReason> reason);
    // Tells the view of the port when its state or its reason has changed.
    void showPort(bool open);

    // What the view was last told of the port: open or not, and which reason.
    struct Shown {
        bool open = false;
        int reason = 0;
        bool operator==(const Shown&) const = default;
    };

    AbstractSerialComponent& m_port;
    ReceptionView& m_view;
    ReceptionCore m_core;
    QTimer* m_timer = nullptr;
    bool m_receiving = false;           // "Ricevi i dati" was pressed
    std::optional<PortReason> m_reason; // until the port opens again
    int m_reasonNumber = 0;             // counts every reason told
    std::optional<Shown> m_shown;       // nothing before the first
};
