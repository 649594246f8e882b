// The floor: what any Qt window that receives the line costs, drawing nothing
// of what it receives. A window of the program's size with a text box where
// Text9 stands that it leaves alone, a 55 ms precise timer, and Qt Serial Port
// reading every chunk of SORVANE_COM1 at 300 bit/s as it arrives.
// bench/cpu-while-receiving runs it beside the program on the same line.
#include "FormTable.h"
#include "Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSerialPort>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray device = qgetenv("SORVANE_COM1");
    if (device.isEmpty()) {
        std::fputs("usage: SORVANE_COM1=DEVICE floor\n", stderr);
        return 2;
    }
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sorvane floor"));
    window.setGeometry(
        twipsToPixels(QRect(form::kLeft, form::kTop, form::kWidth, form::kHeight), dpi));
    const auto text9 =
        std::find_if(std::begin(form::kControls), std::end(form::kControls),
                     [](const form::Control& c) { return c.kind == form::Kind::TextBox; });
    QLineEdit box(&window);
    box.setGeometry(twipsToPixels(
        QRect(text9->place.left, text9->place.top, text9->place.width, text9->place.height), dpi));
    box.setFocus(); // as Text9 has it, blinking cursor included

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
