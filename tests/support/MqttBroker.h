#pragma once

#include <QProcess>
#include <QString>

// Debian's mosquitto, started by a test on 127.0.0.1 alone, at a free port,
// with a configuration and files of its own in the test's folder. It always
// has a plain listener without login for the test's subscriber; the
// program's listener is that one, one that asks for a password, or one with
// TLS and a certificate signed by an authority the fixture makes.
class MqttBroker {
public:
    enum class Kind { Open, Password, Tls };

    MqttBroker(const QString& folder, Kind kind = Kind::Open);
    ~MqttBroker();
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    // The broker runs and listens (again, at the same ports); false, with
    // why in error(), when it would not.
    bool start();
    // The broker has ended, its connections closed.
    void stop();
    // A user the password listener lets in.
    bool addUser(const QString& name, const QString& password);

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Where the test's subscriber connects.
    int watchPort() const { return m_watchPort; }
    // Where the program connects, as --mqtt names it.
    QString programUrl() const;
    int programPort() const { return m_programPort; }
    // The authority that signed the TLS listener's certificate.
    QString authorityFile() const;
    QString error() const { return m_error; }

private:
    bool makeCertificates();
    void writeConfiguration();
    bool listens(int port) const;

    QString m_folder;
    Kind m_kind;
    int m_watchPort = 0;
    int m_programPort = 0;
    QProcess m_process;
    QString m_error;
};
