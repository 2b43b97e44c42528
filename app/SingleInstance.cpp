#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/QuitRequest.h"

namespace {
// The one request a later start sends: this word, then " " and a whole path when it names a file.
const QByteArray kActivateWord = "activate";
// The holder's answer once it has taken a request: it is running and comes forward.
const QByteArray kTakenAnswer = "taken\n";
// How long a connection may take to send it before it is dropped.
constexpr int kRequestTimeoutMs = 2000;
// A holder that is still coming up (or just going) may not answer yet: how long a later start keeps
// asking, the longest wait for one connection, and the pause before the next try.
constexpr std::int64_t kAskLimitMs = 20000;
constexpr int kConnectTimeoutMs = 1000;
constexpr std::uint32_t kAskPauseMs = 100;

// The path a whole request line (without its line end) hands over: empty for a plain activation;
// false for anything that is not a request.
bool ParseRequest(const QByteArray& line, CString& path)
{
    if (line == kActivateWord) {
        path.Empty();
        return true;
    }
    const QByteArray lead = kActivateWord + ' ';
    if (!line.startsWith(lead) || line.size() == lead.size() || line[lead.size()] != '/' || line.contains('\0'))
        return false;
    path = CString(line.mid(lead.size()).constData());
    return true;
}
} // namespace

QByteArray CSingleInstance::Request(const CString& path)
{
    QByteArray request = kActivateWord;
    if (!path.IsEmpty()) {
        // The running instance has its own working folder: the path goes whole.
        const QByteArray whole =
            QFileInfo(QString::fromLocal8Bit(path.GetString())).absoluteFilePath().toLocal8Bit();
        if (!whole.contains('\n'))
            request += ' ' + whole;
    }
    return request + '\n';
}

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
    return QStringLiteral("ZQ731_EXE-%1").arg(CurrentUserId());
}

QString CSingleInstance::LockFilePath() const
{
    return m_folder + '/' + m_name + QStringLiteral(".lock");
}

QString CSingleInstance::SocketPath() const
{
    return m_folder + '/' + m_name;
}

IInstanceGuard::Result CSingleInstance::Acquire(const CString& path,
                                                std::function<void(const CString& path)> onActivate)
{
    Release();
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return FAILED;
    m_lock = std::make_unique<QLockFile>(LockFilePath());
    // Only a lock whose process has ended is stale, however long the first instance has run.
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(kAskLimitMs);
    while (!deadline.hasExpired()) {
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
        const QByteArray request = Request(path);
        if (request.size() > kMaxRequestBytes)
            break;  // a path this long cannot be handed over
        if (AskHolder(request, deadline)) {
            m_lock.reset();
            return OTHER_ACTIVATED;
        }
        // No answer: the holder is going away (it gives up the lock as it ends) or not listening yet.
        Sleep(kAskPauseMs);
    }
    m_lock.reset();
    return FAILED;
}

bool CSingleInstance::AskHolder(const QByteArray& request, const QDeadlineTimer& deadline) const
{
    // The request counts only once the holder has answered it: a holder that is ending drops it,
    // and this start then becomes the first itself once the lock is free.
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(request);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kTakenAnswer.size() && !deadline.hasExpired()) {
        const int waitMs = int(std::max<qint64>(1, deadline.remainingTime()));
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs))
            break;
        answer += socket.read(kTakenAnswer.size() - answer.size());
    }
    socket.abort();
    return answer == kTakenAnswer;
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
            // Nothing beyond the request's length limit is read; a request that does not end within
            // it, or is none, ends the connection and is dropped.
            buffer->append(socket->read(kMaxRequestBytes - buffer->size()));
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                if (buffer->size() >= kMaxRequestBytes)
                    socket->abort();
                return;
            }
            CString path;
            const bool valid = end == buffer->size() - 1 && ParseRequest(buffer->left(end), path);
            // A program that is ending takes no request: the later start runs by itself.
            const bool take = valid && m_onActivate && !QuitRequested();
            if (take) {
                socket->write(kTakenAnswer);
                socket->flush();
                socket->disconnectFromServer();
            } else {
                socket->abort();
            }
            if (take)
                m_onActivate(path);
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        readRequest();
    }
}
