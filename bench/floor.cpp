// The floor: what any Qt window that receives the line costs, drawing nothing
// at all once it is shown. A window of the program's size with a text box
// where Text9 stands that it leaves alone and that never takes the focus (so
// no cursor blinks in it), a 55 ms precise timer, and Qt Serial Port reading
// every chunk of SORVANE_COM1 at 300 bit/s as it arrives.
// bench/cpu-while-receiving runs it beside the program, each on a line of its own.
#include "FormTable.h"
#include "Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSerialPort>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    // Ended by the benchmark, the floor closes its port as a program does,
    // so that Qt Serial Port's lock file goes with it. Every thread but the
    // one that waits for them leaves these signals blocked.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endings, signal);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    QApplication app(argc, argv);
    std::thread([endings] {
        int signal = 0;
        sigwait(&endings, &signal);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }).detach();
    const QByteArray device = qgetenv("SORVANE_COM1");
    if (device.isEmpty()) {
        std::fputs("usage: SORVANE_COM1=DEVICE floor\n", stderr);
        return 2;
    }
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sorvane floor"));
    // Beside the program's window, so that the two are seen side by side.
    const QRect formPlace =
        twipsToPixels(QRect(form::kLeft, form::kTop, form::kWidth, form::kHeight), dpi);
    window.setGeometry(formPlace.translated(formPlace.width() + formPlace.left(), 0));
    const auto text9 =
        std::find_if(std::begin(form::kControls), std::end(form::kControls),
                     [](const form::Control& c) { return c.kind == form::Kind::TextBox; });
    QLineEdit box(&window);
    box.setGeometry(twipsToPixels(
        QRect(text9->place.left, text9->place.top, text9->place.width, text9->place.height), dpi));
    box.setFocusPolicy(Qt::NoFocus); // a blinking cursor would be drawing

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(55);
    qint64 ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, &app, [&ticks] { ++ticks; });
    tick.start();

    QSerialPort port;
    port.setPortName(QString::fromLocal8Bit(device));
    qint64 received = 0;
    QObject::connect(&port, &QSerialPort::readyRead, &app,
                     [&] { received += port.readAll().size(); });
    if (!port.open(QIODevice::ReadOnly) || !port.setBaudRate(300)) {
        std::fprintf(stderr, "cannot open %s: %s\n", device.constData(),
                     qPrintable(port.errorString()));
        return 1;
    }
    window.show();
    return app.exec();
}
