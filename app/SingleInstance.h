// The single-instance lock: a lock file and a local socket, both in the user's runtime folder and
// named per user. The first start holds the lock and listens (socket reachable by this user only);
// a later start finds the lock held by a running process, asks the first one to come forward and
// gives up, handing over the file it was asked to open, once the first has answered that it took
// the request. A first one that is ending takes none (it gives the lock up as it goes): the later
// start keeps trying and becomes the first itself. A lock left by a process that is no longer
// running is taken over.
#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "app/PcLinkApp.h"

class QDeadlineTimer;
class QLocalServer;
class QLockFile;

class CSingleInstance : public QObject, public IInstanceGuard {
    Q_OBJECT
public:
    // `folder` empty: the user's runtime folder. `name`: the lock and socket name in it.
    explicit CSingleInstance(const QString& folder = QString(), const QString& name = DefaultName());
    ~CSingleInstance() override;

    static QString DefaultName();

    Result Acquire(const CString& path, std::function<void(const CString& path)> onActivate) override;

    // The request a later start sends: the word "activate", then, when it names a file, one space and
    // the file's whole path, then a line end. Longer requests are dropped unread.
    static QByteArray Request(const CString& path);
    static constexpr int kMaxRequestBytes = 4096 + 10;
    void Release() override;

    QString LockFilePath() const;
    QString SocketPath() const;

private:
    void OnNewConnection();
    // Sends the request to the holder of the lock: true once it has answered that it took it.
    bool AskHolder(const QByteArray& request, const QDeadlineTimer& deadline) const;

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::function<void(const CString& path)> m_onActivate;
};
