#pragma once

#include "PortReason.h"
#include "ReceptionCore.h"
#include "SerialSettings.h"
#include "TickGrid.h"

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

    // Which ticks wake the program once reception has begun. A tick can
    // change what is seen only while a device lamp is lit, at the last of the
    // ten that put it out; the others count, and only the count would show.
    enum class Ticks {
        // Every tick while a device lamp is lit, where the timer's ticks are
        // the window's own; it sleeps while they are all out.
        WhileLampLit,
        // Only the tick that puts the lamps out, where nobody but the record
        // sees the panel: the ticks before it are counted then, all at once.
        ThatPutLampsOut,
    };

    // Over a serial component, whose news it hears.
    ReceptionController(AbstractSerialComponent& port, ReceptionView& view,
                        QObject* parent = nullptr);

    // At start: COM 1, 300 bit/s, whole-buffer reads; the port stays closed.
    void setUp();
    // Runs the ticks of reception on this timer, from now until the end:
    // every tick until "Ricevi i dati"; after it, the ticks that can change
    // something, each at the moment it has had since the timer started.
    void tickBy(QTimer& timer, Ticks ticks = Ticks::WhileLampLit);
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
    // Lets the timer sleep while its ticks can change nothing, and wakes it
    // for the next tick that can; a decoding has just begun the count again.
    void paceTicks(bool decoded);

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
    Ticks m_ticks = Ticks::WhileLampLit;
    std::optional<TickGrid> m_grid;
    bool m_asleep = false;              // the timer stopped here, until a lamp is lit
    bool m_waking = false;              // its first tick after sleeping comes on the grid
    int m_ticksAtTimeout = 1;           // the ticks the timer's next timeout stands for
    bool m_receiving = false;           // "Ricevi i dati" was pressed
    std::optional<PortReason> m_reason; // until the port opens again
    int m_reasonNumber = 0;             // counts every reason told
    std::optional<Shown> m_shown;       // nothing before the first
};
