// The bare reader: what any Qt program that receives the line without a
// window costs. A QCoreApplication with Qt Serial Port reading every chunk
// of SORVANE_COM1 at 300 bit/s as it arrives, keeping nothing, with no timer.
// bench/cpu-while-receiving --no-window runs it beside the window-less program.
#include <QCoreApplication>
#include <QSerialPort>

#include <csignal>
#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    // Ended by the benchmark, it closes its port as a program does, so that
    // Qt Serial Port's lock file goes with it.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endings, signal);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    QCoreApplication app(argc, argv);
    std::thread([endings] {
        int signal = 0;
        sigwait(&endings, &signal);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }).detach();
    const QByteArray device = qgetenv("SORVANE_COM1");
    if (device.isEmpty()) {
        std::fputs("usage: SORVANE_COM1=DEVICE bare_reader\n", stderr);
        return 2;
    }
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
    return app.exec();
}
