#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// A program of the build, started with these arguments, its output gathered
// as it comes.
struct BuiltProgram {
    static constexpr int kPatienceMs = 20'000;

    QProcess process;
    QByteArray out, err;

    BuiltProgram(const QString& path, const QStringList& arguments,
                 const QProcessEnvironment& environment)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { out += process.readAllStandardOutput(); });
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                         [this] { err += process.readAllStandardError(); });
        process.setProcessEnvironment(environment);
        process.start(path, arguments);
    }
    ~BuiltProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kPatienceMs);
        }
    }
    BuiltProgram(const BuiltProgram&) = delete;
    BuiltProgram& operator=(const BuiltProgram&) = delete;

    qint64 pid() const { return process.processId(); }
    // Ended of itself, with its status; -1 when it did not end or was killed.
    int ended()
    {
        if (!process.waitForFinished(kPatienceMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        return process.exitCode();
    }
    // Killed, no chance to say anything.
    bool killed()
    {
        process.kill();
        return process.waitForFinished(kPatienceMs);
    }

    // A bare terminal's environment: no display, no platform chosen, no
    // desktop session.
    static QProcessEnvironment withoutDesktop()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                                 "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }
};
