// The program as a process, off screen, in scratch home, settings, documents and runtime folders.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AppSettingsFile.h"
#include "app/SingleInstance.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/HangGuard.h"
#include "tests/support/ScratchFolder.h"

namespace process_test {

namespace {
using Clock = std::chrono::steady_clock;

// Scratch folders the program takes for the user's own.
struct ProgramFolders {
    ProgramFolders()
    {
        for (const char* name : {"home", "config", "documents", "runtime"})
            ::mkdir(scratch.File(name).GetString(), 0700);
    }
    CString Home() const { return scratch.File("home"); }
    CString Config() const { return scratch.File("config"); }
    CString Documents() const { return scratch.File("documents"); }
    CString Runtime() const { return scratch.File("runtime"); }
    ScratchFolder scratch;
};

// Starts the program with the folders (and the file `path` when given); SIGTERM stays blocked until
// its own handler is in place.
pid_t StartProgram(const ProgramFolders& folders, const char* path = nullptr)
{
    sigset_t term, previous;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &term, &previous);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("HOME", folders.Home().GetString(), 1);
        ::setenv("XDG_CONFIG_HOME", folders.Config().GetString(), 1);
        ::setenv("XDG_DOCUMENTS_DIR", folders.Documents().GetString(), 1);
        ::setenv("XDG_RUNTIME_DIR", folders.Runtime().GetString(), 1);
        ::unsetenv("KES_CONFIG_DIR");  // the settings go where the desktop's settings folder says
        ::execl(ZQ731_PATH, ZQ731_PATH, path, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return child;
}

// Waits until the program's socket answers; false when the program ended or never answered.
bool WaitUntilReady(pid_t child, const QString& socketPath, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return false;
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            return true;
        }
        ::poll(nullptr, 0, 50);
    }
    return false;
}

// Sends `request` on the program's socket and waits until the program has dealt with it (it ends
// every connection once it has read a request or refused one).
void SendRequest(const QString& socketPath, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    ASSERT_TRUE(socket.waitForConnected(kHangGuardMs));
    socket.write(request);
    socket.waitForBytesWritten(kHangGuardMs);
    if (socket.state() != QLocalSocket::UnconnectedState) {
        EXPECT_TRUE(socket.waitForDisconnected(kHangGuardMs)) << request.left(40).toStdString();
    }
}

TEST(ProgramProcess, OneInstanceRunsAndATerminationWritesTheViewSettings)
{
    QtTestApplication application;
    ProgramFolders folders;
    const CSingleInstance names(QString::fromLocal8Bit(folders.Runtime().GetString()));

    const pid_t first = StartProgram(folders);
    ASSERT_GT(first, 0);
    if (!WaitUntilReady(first, names.SocketPath(), std::chrono::seconds(120))) {
        ::kill(first, SIGKILL);
        WaitForExit(first, std::chrono::seconds(10));
        FAIL() << "the program never answered on " << names.SocketPath().toStdString();
    }
    EXPECT_TRUE(QFile::exists(names.LockFilePath()));

    // Requests that are not the one message (too long, a path that is not whole, another word) are
    // dropped, and the program goes on.
    SendRequest(names.SocketPath(), "activate /" + QByteArray(CSingleInstance::kMaxRequestBytes + 100, 'a'));
    SendRequest(names.SocketPath(), "activate picture.bmp\n");
    SendRequest(names.SocketPath(), "open /etc/passwd\n");
    EXPECT_EQ(WaitForExit(first, std::chrono::seconds(0)), -1) << "the first instance ended";

    // A second start hands over to the first and ends at once with 0; the file it was given opens in
    // the first (a picture, which opens in every model type).
    const CString picture = folders.Documents() + "/picture.bmp";
    {
        DibLayout layout;
        const std::vector<std::uint8_t> bmp = MakeTestBmp(layout);
        FILE* file = std::fopen(picture.GetString(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(bmp.data(), 1, bmp.size(), file), bmp.size());
        std::fclose(file);
    }
    const pid_t second = StartProgram(folders, picture.GetString());
    ASSERT_GT(second, 0);
    const int secondExit = WaitForExit(second, kHangGuard);
    if (secondExit < 0)
        ::kill(second, SIGKILL);
    EXPECT_EQ(secondExit, 0);
    EXPECT_EQ(WaitForExit(first, std::chrono::seconds(0)), -1) << "the first instance ended";
    SendRequest(names.SocketPath(), "activate\n");  // answered once the second's request is read

    ::kill(first, SIGTERM);
    const int firstExit = WaitForExit(first, kHangGuard);
    if (firstExit < 0)
        ::kill(first, SIGKILL);
    EXPECT_EQ(firstExit, 0);

    EXPECT_FALSE(QFile::exists(names.LockFilePath()));
    EXPECT_FALSE(QFile::exists(names.SocketPath()));
    // The settings file under the scratch settings folder holds the view settings.
    const CAppSettingsFile written(folders.Config() + "/Kesmo/ZQ731.ini");
    CString value;
    for (const char* key : {"ToolBar", "StatusBar", "Calculator", "MainFrameRect", "MainFrameType"})
        EXPECT_TRUE(written.Read("View", key, value)) << key;
    ASSERT_TRUE(written.Read("View", "Calculator", value));
    EXPECT_EQ(value, "4,0,-1,-1");
    // The handed-over picture was opened: it heads the recent files.
    ASSERT_TRUE(written.Read("Recent File List", "File1", value));
    EXPECT_EQ(value, picture);
    ASSERT_TRUE(written.Read("View", "ToolBar", value));
    EXPECT_EQ(value, "1");  // hidden by model type 4, kept as it was
    // The rectangle comes from the main frame, so the frame was made and shown.
    ASSERT_TRUE(written.Read("View", "MainFrameRect", value));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(value.GetString(), "%d,%d,%d,%d", &x, &y, &width, &height), 4) << value.GetString();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}


} // namespace

}  // namespace process_test
