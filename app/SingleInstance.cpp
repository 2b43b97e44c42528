#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

#include "platform/Clock.h"

namespace {
// The one request a later start sends.
const QByteArray kActivateRequest = "activate\n";
// How long a connection may take to send it before it is dropped.
constexpr int kRequestTimeoutMs = 2000;
// A holder that is still coming up (or just going) may not answer yet: tries and the wait between.
constexpr int kAskTries = 20;
constexpr std::uint32_t kAskPauseMs = 100;
} // namespace

CSingleInstance::CSingleInstance(const QString& folder, const QString& name)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder),
      m_name(name)
{
}

CSingleInstance::~CSingleInstance()
{
    Release();
}

QString CSingleInstance::DefaultName()
{
    return QStringLiteral("ZQ731_EXE-%1").arg(::getuid());
}

QString CSingleInstance::LockFilePath() const
{
    return m_folder + '/' + m_name + QStringLiteral(".lock");
}

QString CSingleInstance::SocketPath() const
{
    return m_folder + '/' + m_name;
}

IInstanceGuard::Result CSingleInstance::Acquire(std::function<void()> onActivate)
{
    Release();
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return FAILED;
    m_lock = std::make_unique<QLockFile>(LockFilePath());
    // Only a lock whose process has ended is stale, however long the first instance has run.
    m_lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < kAskTries; ++attempt) {
        if (m_lock->tryLock(0)) {
            // A socket left by an ended holder goes with its lock.
            QLocalServer::removeServer(SocketPath());
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
            if (!m_server->listen(SocketPath())) {
                Release();
                return FAILED;
            }
            m_onActivate = std::move(onActivate);
            return FIRST;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            break;
        // A running process holds the lock: ask it to come forward.
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(1000)) {
            socket.write(kActivateRequest);
            const bool sent = socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            if (sent) {
                m_lock.reset();
                return OTHER_ACTIVATED;
            }
        }
        Sleep(kAskPauseMs);
    }
    m_lock.reset();
    return FAILED;
}

void CSingleInstance::Release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        if (m_lock->isLocked())
            m_lock->unlock();
        m_lock.reset();
    }
    m_onActivate = nullptr;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        auto buffer = std::make_shared<QByteArray>();
        auto readRequest = [this, socket, buffer] {
            // Nothing beyond the request's length is read; anything else ends the connection.
            buffer->append(socket->read(kActivateRequest.size() - buffer->size()));
            if (*buffer == kActivateRequest) {
                socket->abort();
                if (m_onActivate)
                    m_onActivate();
            } else if (!kActivateRequest.startsWith(*buffer)) {
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        readRequest();
    }
}
