/*
 * Sets up a private mosquitto in a folder of the test's choosing and runs it as a child process.
 * The constructor does the groundwork once: it picks ports, makes the certificates or an empty
 * password file if the kind needs them, and writes the configuration, so that start() and stop()
 * can alternate on the same ports and files. Starting counts as done only when both ports take a
 * TCP connection. The steps share one error text, and once it is set, start() refuses to run.
 */
#include "MqttBroker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Bounds each wait by itself, not their sum: stop() may use it twice, 20 seconds in all, if the
// broker ignores the first signal.
constexpr int kPatienceMs = 10'000;

// A port of the loopback that nobody listens at now.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // The address still has port 0, which makes the kernel pick an unused one; getsockname() then
    // reads back the choice, in network byte order. If either call fails, the result stays 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Succeeds only if the program ends by itself in time with exit code 0. Otherwise the error gets
// the program's name and its output, stdout and stderr together.
bool run(const QString& program, const QStringList& arguments, const QString& folder,
         QString* error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kPatienceMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

} // namespace

MqttBroker::MqttBroker(const QString& folder, Kind kind) : m_folder(folder), m_kind(kind)
{
    QDir().mkpath(m_folder);
    m_watchPort = freePort();
    // With Kind::Open both numbers are the same, so one listener serves the test and the program.
    m_programPort = kind == Kind::Open ? m_watchPort : freePort();
    if (kind == Kind::Tls && !makeCertificates())
        return;
    // Opening for writing creates the file empty, so addUser() has a file to add to and the
    // configuration names one that exists even without users.
    if (kind == Kind::Password)
        QFile(QDir(m_folder).filePath("passwords")).open(QIODevice::WriteOnly);
    writeConfiguration();
}

MqttBroker::~MqttBroker()
{
    stop();
}

QString MqttBroker::programUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_kind == Kind::Tls ? "mqtts" : "mqtt")
        .arg(m_programPort);
}

QString MqttBroker::authorityFile() const
{
    return QDir(m_folder).filePath("authority.pem");
}

bool MqttBroker::makeCertificates()
{
    const QString days = QStringLiteral("2");
    const QStringList key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QFile extensions(QDir(m_folder).filePath("broker.ext"));
    extensions.open(QIODevice::WriteOnly);
    // The program connects by IP address, so the certificate must carry that address as an
    // alternative name for a client's host check to match.
    extensions.write("subjectAltName = IP:127.0.0.1\n");
    extensions.close();
    // The order matters: the authority's key and certificate come first, then the broker's key and
    // request, then the signing that uses both. The first failure ends the chain and leaves its
    // output in the error.
    return run("openssl",
               QStringList{"req", "-x509"} + key +
                   QStringList{"-keyout", "authority.key", "-out", "authority.pem", "-days", days,
                               "-subj", "/CN=sorvane test authority"},
               m_folder, &m_error) &&
           run("openssl",
               QStringList{"req"} + key +
                   QStringList{"-keyout", "broker.key", "-out", "broker.csr", "-subj",
                               "/CN=127.0.0.1"},
               m_folder, &m_error) &&
           run("openssl",
               {"x509", "-req", "-in", "broker.csr", "-CA", "authority.pem", "-CAkey",
                "authority.key", "-CAcreateserial", "-out", "broker.pem", "-days", days, "-extfile",
                "broker.ext"},
               m_folder, &m_error);
}

void MqttBroker::writeConfiguration()
{
    const passwd* user = ::getpwuid(::getuid());
    // Kept across a restart: a durable subscriber's session, the retained
    // messages.
    QByteArray text = "per_listener_settings true\npersistence true\npersistence_location " +
                      QFile::encodeName(m_folder) + "/\n";
    // Run by root, mosquitto would become another user, who cannot read the
    // test's folder.
    if (user)
        text += "user " + QByteArray(user->pw_name) + '\n';
    // Options after a listener line belong to that listener, because of per_listener_settings;
    // anonymous access here does not carry over to the password listener below.
    text += "log_dest stderr\nlistener " + QByteArray::number(m_watchPort) +
            " 127.0.0.1\nallow_anonymous true\n";
    if (m_kind == Kind::Password)
        text += "listener " + QByteArray::number(m_programPort) +
                " 127.0.0.1\nallow_anonymous false\npassword_file passwords\n";
    if (m_kind == Kind::Tls)
        text += "listener " + QByteArray::number(m_programPort) +
                " 127.0.0.1\nallow_anonymous true\ncafile authority.pem\n"
                "certfile broker.pem\nkeyfile broker.key\n";
    QFile file(QDir(m_folder).filePath("mosquitto.conf"));
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

// A failure here also makes a later start() return false, since both use the same error text.
bool MqttBroker::addUser(const QString& name, const QString& password)
{
    return run("mosquitto_passwd", {"-b", "passwords", name, password}, m_folder, &m_error);
}

bool MqttBroker::start()
{
    if (!m_error.isEmpty())
        return false;
    if (isRunning())
        return true;
    // The configuration names the password and certificate files without a folder, so they are
    // found only from this working directory.
    m_process.setWorkingDirectory(m_folder);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(QDir(m_folder).filePath("mosquitto.log"), QIODevice::Append);
    m_process.start("mosquitto", {"-c", QDir(m_folder).filePath("mosquitto.conf")});
    if (!m_process.waitForStarted(kPatienceMs)) {
        m_error = QStringLiteral("mosquitto would not start: ") + m_process.errorString();
        return false;
    }
    // Listening once a connection is taken at both ports.
    const QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired()) {
        if (!isRunning())
            break;
        // A connection is enough; no TLS handshake or login is tried.
        if (listens(m_watchPort) && listens(m_programPort))
            return true;
        QThread::msleep(10);
    }
    QFile log(QDir(m_folder).filePath("mosquitto.log"));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("mosquitto does not listen: ") + QString::fromLocal8Bit(log.readAll());
    stop();
    return false;
}

void MqttBroker::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A polite end first, so that mosquitto can save its persistent state for the next start;
    // kill() gives it no such chance.
    m_process.terminate();
    if (!m_process.waitForFinished(kPatienceMs)) {
        m_process.kill();
        m_process.waitForFinished(kPatienceMs);
    }
}

bool MqttBroker::listens(int port) const
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}
