// A termination signal ends the program from every modal state: a start-up message, a question,
// a transfer waiting on a silent calculator. The program runs in a child process (this test program
// started again with the child test selected), driven by hooks as a user would drive it; the parent
// waits for the dialog the case is about and sends the signal. That the signal is acted on at once
// is shown by what happens, not by how long it takes (a busy machine may take any time): the child
// notes the event during which the quit was first asked for, which must be the signal's own socket
// event, with no timer, posted call or other event between the signal and the quit. A limit of
// real time only guards against a program that never ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/MainFrameApp.h"
#include "app/ProgramMain.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/Document.h"
#include "platform/QuitRequest.h"
#include "platform/qt/ProgressDialog.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HangGuard.h"
#include "tests/support/ScratchFolder.h"

namespace quit_signal_test {

namespace {
using Clock = std::chrono::steady_clock;

constexpr const char* kScenarioVariable = "KES_QUIT_TEST_SCENARIO";
constexpr const char* kMarkerVariable = "KES_QUIT_TEST_MARKER";
// The marker's last line once the program has returned.
constexpr const char* kEndedWord = "Ended";
// The marker's line that names the event during which the quit was first asked for: this word, the
// event's type number, the receiver's class and whether the application object is its parent.
constexpr const char* kQuitFromWord = "QuitFrom";

// Writes the title of every dialog that shows to the marker file, so the parent knows when the
// state it wants to interrupt has come.
class DialogMarker : public QObject {
public:
    DialogMarker(QObject* parent, std::string path) : QObject(parent), m_path(std::move(path)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                std::ofstream marker(m_path, std::ios::app);
                // The progress window declares no meta-object of its own.
                marker << (dynamic_cast<ProgressDialog*>(dialog) ? "ProgressDialog"
                                                                 : dialog->metaObject()->className())
                       << ' ' << dialog->windowTitle().toStdString();
                if (auto* box = qobject_cast<QMessageBox*>(dialog))
                    marker << ' ' << box->text().toStdString();
                marker << '\n';
            }
        return QObject::eventFilter(watched, event);
    }

private:
    std::string m_path;
};

// Notes the event the program was delivering when the quit was first asked for: the last event
// to start before the quit flag was seen set (Qt runs every piece of the program's work after
// start-up from an event, so that event is where the quit was asked for).
class QuitOriginMarker : public QObject {
public:
    QuitOriginMarker(QObject* parent, std::string path) : QObject(parent), m_path(std::move(path)) {}
    // A quit after which no event came is noted as the application ends.
    ~QuitOriginMarker() override { Look(); }

    // Writes the line once, at the first look that finds the quit asked for.
    void Look()
    {
        if (m_written || !QuitRequested())
            return;
        m_written = true;
        std::ofstream marker(m_path, std::ios::app);
        marker << kQuitFromWord << ' ' << m_lastType << ' ' << m_lastClass << ' ' << (m_lastUnderApp ? "app" : "other")
               << '\n';
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Look();
        if (!m_written) {
            m_lastType = int(event->type());
            m_lastClass = watched->metaObject()->className();
            m_lastUnderApp = watched->parent() == QCoreApplication::instance();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::string m_path;
    bool m_written = false;
    int m_lastType = 0;
    std::string m_lastClass = "none";
    bool m_lastUnderApp = false;
};

// The event the child noted as the quit's origin; empty when it noted none.
std::string QuitOrigin(const std::string& marker)
{
    std::ifstream shown(marker);
    const std::string lead = std::string(kQuitFromWord) + ' ';
    for (std::string line; std::getline(shown, line);)
        if (line.rfind(lead, 0) == 0)
            return line.substr(lead.size());
    return {};
}

// The user's first steps in each case.
void StartScenario(const std::string& scenario, CMainFrame& frame)
{
    if (scenario == "question") {
        // A modified catalog that holds a program, then Close All: the save prompt opens.
        frame.ExecuteCommand(ID_MODEL_GEN4);
        CPcMultiDocTemplate* catalogs = frame.App().Template(TEMPLATE_CATALOG);
        PendingHandOver handOver;
        handOver.nGeneration = 4;
        handOver.data = ListOf({Programs(4, {"ALPHA"})});
        catalogs->SetPending(std::move(handOver));
        if (CDocument* catalog = catalogs->OpenDocumentFile(nullptr))
            catalog->SetModifiedFlag(true);
        frame.ExecuteCommand(ID_WINDOW_CLOSE_ALL);
    } else if (scenario == "receive") {
        // A receive from a calculator that never answers: the progress window waits.
        frame.ExecuteCommand(ID_MODEL_GEN5);
        frame.ExecuteCommand(ID_LINK_RECEIVE);
    }
}

// Whether a dialog of that kind has shown, waiting at most `limit` (real time: another process).
bool WaitForMarker(const std::string& path, const std::string& kind, pid_t child, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::ifstream shown(path);
        for (std::string line; std::getline(shown, line);)
            if (line.rfind(kind + ' ', 0) == 0)
                return true;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return false;
        ::poll(nullptr, 0, 20);
    }
    return false;
}

// Whether the child's program returned, as its marker tells.
bool Ended(const std::string& marker)
{
    std::ifstream shown(marker);
    for (std::string line; std::getline(shown, line);)
        if (line == kEndedWord)
            return true;
    return false;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

struct QuitCase {
    const char* scenario;
    int signal;
    bool missingTemp;
    const char* dialog;  // the class of the dialog open when the signal comes
};

class ProgramQuit : public ::testing::TestWithParam<QuitCase> {};

} // namespace

// The child: runs the program with the scenario's hooks and leaves with its exit status.
TEST(ProgramQuitChild, RunsTheProgram)
{
    const char* scenario = std::getenv(kScenarioVariable);
    const char* marker = std::getenv(kMarkerVariable);
    if (!scenario || !marker)
        GTEST_SKIP() << "runs only as the child of ProgramQuit";
    ::setenv("KES_TEMP_DIR", std::getenv("KES_QUIT_TEST_TEMP"), 1);
    ::setenv("KES_CONFIG_DIR", std::getenv("KES_QUIT_TEST_CONFIG"), 1);
    ProgramHooks hooks;
    hooks.onApplication = [marker](QApplication& app) {
        app.installEventFilter(new DialogMarker(&app, marker));
        app.installEventFilter(new QuitOriginMarker(&app, marker));
    };
    hooks.afterStart = [scenario](CMainFrame& frame) { StartScenario(scenario, frame); };
    char name[] = "ZQ731";
    char* argv[] = {name, nullptr};
    const int status = RunLinkProgram(1, argv, hooks);
    {
        std::ofstream ended(marker, std::ios::app);
        ended << kEndedWord << '\n';
    }
    std::fflush(nullptr);
    std::exit(status);
}

TEST_P(ProgramQuit, EndsFromTheSignalsOwnEventWithTheSettingsWritten)
{
    const QuitCase& c = GetParam();
    ScratchFolder scratch;
    for (const char* name : {"tmp", "config", "documents", "runtime"})
        ::mkdir(scratch.File(name).GetString(), 0700);
    const std::string temp = std::string(scratch.File(c.missingTemp ? "missing" : "tmp").GetString());
    const std::string config = scratch.File("config").GetString();
    const std::string marker = scratch.File("marker").GetString();

    ScopedComPorts noPorts;
    PtyCalculator calculator(1);  // silent: its script is empty

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv(kScenarioVariable, c.scenario, 1);
        ::setenv(kMarkerVariable, marker.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", scratch.File("runtime").GetString(), 1);
        // The child's own test environment points these at a scratch folder of its own; the
        // program's start-up reads them again from here.
        ::setenv("KES_QUIT_TEST_TEMP", temp.c_str(), 1);
        ::setenv("KES_QUIT_TEST_CONFIG", config.c_str(), 1);
        const std::string self = "/proc/self/exe";
        ::execl(self.c_str(), self.c_str(), "--gtest_filter=ProgramQuitChild.RunsTheProgram", nullptr);
        ::_exit(127);
    }
    if (!WaitForMarker(marker, c.dialog, child, std::chrono::seconds(120))) {
        ::kill(child, SIGKILL);
        WaitForExit(child, std::chrono::seconds(10));
        FAIL() << "no " << c.dialog << " showed in the child";
    }

    if (c.missingTemp) {
        // The start-up message names the private folder it could not make and the system's reason.
        const std::string shown = ReadWholeFile(marker.c_str());
        const std::string folder = temp + "/kesmo-" + std::to_string(::getuid()) + "/";
        EXPECT_NE(shown.find("the temporary folder " + folder + " could not be made: No such file or directory"),
                  std::string::npos)
            << shown;
    }

    ::kill(child, c.signal);
    const int status = WaitForExit(child, kHangGuard);
    if (status < 0) {
        ::kill(child, SIGKILL);
        WaitForExit(child, std::chrono::seconds(10));
        FAIL() << "still running " << kHangGuard.count() << " s after the signal";
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Ended(marker)) << "the program did not return";
    // The quit was asked for while the signal's socket notifier (the application's own) delivered
    // its event: nothing came between the signal and the quit.
    EXPECT_EQ(QuitOrigin(marker), std::to_string(int(QEvent::SockAct)) + " QSocketNotifier app");

    // The settings were written; nothing is left in the temporary folder but the private folder,
    // and that one is empty.
    struct stat st {};
    EXPECT_EQ(::stat((config + "/ZQ731.ini").c_str(), &st), 0);
    for (const std::string& name : FilesIn(temp)) {
        EXPECT_EQ(name.rfind("kesmo-", 0), 0u) << name;
        for (const std::string& left : FilesIn(temp + "/" + name))
            ADD_FAILURE() << "left behind: " << left;
    }
    // The calculator was told nothing.
    calculator.Drain();
    EXPECT_TRUE(calculator.Script().Received().empty()) << HexBytes(calculator.Script().Received());
}

INSTANTIATE_TEST_SUITE_P(
    EveryModalState, ProgramQuit,
    ::testing::Values(QuitCase{"startup", SIGTERM, true, "QMessageBox"},
                      QuitCase{"startup", SIGINT, true, "QMessageBox"},
                      QuitCase{"question", SIGTERM, false, "CSaveConfirmDlg"},
                      QuitCase{"receive", SIGTERM, false, "ProgressDialog"}),
    [](const ::testing::TestParamInfo<QuitCase>& info) {
        return std::string(info.param.scenario) + (info.param.signal == SIGINT ? "Interrupt" : "Terminate");
    });

}  // namespace quit_signal_test
