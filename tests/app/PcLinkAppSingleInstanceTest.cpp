#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSysInfo>

#include <atomic>
#include <functional>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/SingleInstance.h"
#include "platform/QuitRequest.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/HangGuard.h"
#include "tests/support/ScratchFolder.h"

namespace pc_link_app_single_instance_test {

namespace {
// Runs the event loop until `done`, or until the hang guard runs out.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kHangGuardMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

QString Folder(const ScratchFolder& scratch)
{
    return QString::fromUtf8(scratch.Path().GetString()).chopped(1);
}

// A later start of the program, as another process would make it: its guard lives on a thread of
// its own (a holder it becomes is released again at once), while this thread runs the event loop
// of the guards made here, after `meanwhile` has run on it.
IInstanceGuard::Result LaterStart(const QString& folder, const CString& path,
                                  const std::function<void()>& meanwhile = {})
{
    std::atomic<bool> done{false};
    IInstanceGuard::Result result = IInstanceGuard::FAILED;
    std::thread later([&] {
        CSingleInstance guard(folder, "test");
        result = guard.Acquire(path, [](const CString&) {
            ADD_FAILURE() << "the later start was asked to come forward";
        });
        done = true;
    });
    if (meanwhile)
        meanwhile();
    QDeadlineTimer deadline(kHangGuardMs);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later.join();
    return result;
}

// Runs the event loop for `ms` milliseconds.
void ProcessEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

TEST(SingleInstance, ALaterHolderActivatesTheFirst)
{
    QtTestApplication app;
    ScratchFolder scratch;
    CSingleInstance first(Folder(scratch), "test");
    int activations = 0;
    CString handed = "none";
    ASSERT_EQ(first.Acquire(CString(), [&](const CString& path) {
        ++activations;
        handed = path;
    }),
              IInstanceGuard::FIRST);
    EXPECT_TRUE(QFile::exists(first.LockFilePath()));
    EXPECT_EQ(QFile::permissions(first.SocketPath()) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());

    // Anything but the request is dropped without an activation.
    {
        QLocalSocket stranger;
        stranger.connectToServer(first.SocketPath());
        ASSERT_TRUE(stranger.waitForConnected(kHangGuardMs));
        stranger.write("open /etc/passwd\n");
        stranger.waitForBytesWritten(kHangGuardMs);
        ASSERT_TRUE(ProcessEventsUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState ||
                                                     !stranger.waitForReadyRead(0); }));
    }

    // However long the first has run, its lock holds.
    {
        QFile lock(first.LockFilePath());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // The later start's file goes over as a whole path (the first runs in a folder of its own).
    EXPECT_EQ(LaterStart(Folder(scratch), "sub/handed.cat"), IInstanceGuard::OTHER_ACTIVATED);
    EXPECT_TRUE(ProcessEventsUntil([&] { return activations == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(std::string(handed.GetString()), (QDir::currentPath() + "/sub/handed.cat").toStdString());

    first.Release();
    EXPECT_FALSE(QFile::exists(first.LockFilePath()));
    EXPECT_FALSE(QFile::exists(first.SocketPath()));
    // Once the first has gone, the next start is the first again.
    EXPECT_EQ(LaterStart(Folder(scratch), CString()), IInstanceGuard::FIRST);
}

// A first that does not look at its socket for a while (busy) still comes forward, once: the later
// start waits for its answer on the one connection rather than asking again.
TEST(SingleInstance, ABusyFirstIsAskedOnceAndComesForward)
{
    QtTestApplication app;
    ScratchFolder scratch;
    CSingleInstance first(Folder(scratch), "test");
    int activations = 0;
    ASSERT_EQ(first.Acquire(CString(), [&](const CString&) { ++activations; }), IInstanceGuard::FIRST);
    EXPECT_EQ(LaterStart(Folder(scratch), CString(), [] { ::usleep(1500 * 1000); }), IInstanceGuard::OTHER_ACTIVATED);
    ProcessEventsFor(200);
    EXPECT_EQ(activations, 1);
}

// A first that is ending (its main window closed for good) takes no request: the later start does
// not vanish on it but becomes the first once the lock is free.
TEST(SingleInstance, AFirstThatIsEndingTakesNoRequestAndTheLaterStartRunsItself)
{
    QtTestApplication app;
    ScratchFolder scratch;
    CSingleInstance first(Folder(scratch), "test");
    int activations = 0;
    ASSERT_EQ(first.Acquire(CString(), [&](const CString&) { ++activations; }), IInstanceGuard::FIRST);
    RequestQuit();
    const IInstanceGuard::Result later = LaterStart(Folder(scratch), CString(), [&] {
        // The first ends slowly: it still holds the lock while the later start asks.
        ProcessEventsFor(500);
        first.Release();
    });
    ClearQuitRequest();
    EXPECT_EQ(later, IInstanceGuard::FIRST);
    EXPECT_EQ(activations, 0);
}

TEST(SingleInstance, ALockOfAnEndedProcessIsTakenOver)
{
    QtTestApplication app;
    ScratchFolder scratch;
    CSingleInstance instance(Folder(scratch), "test");

    // A process that has ended: its lock file and its socket stayed behind.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    QFile lock(instance.LockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = instance.SocketPath().toUtf8();
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    int activations = 0;
    ASSERT_EQ(instance.Acquire(CString(), [&](const CString&) { ++activations; }), IInstanceGuard::FIRST);
    EXPECT_EQ(LaterStart(Folder(scratch), CString()), IInstanceGuard::OTHER_ACTIVATED);
    EXPECT_TRUE(ProcessEventsUntil([&] { return activations == 1; }));
}

}  // namespace pc_link_app_single_instance_test
