// Installs, around every test, a fresh scripted user interface, an unset link error word and no
// quit request, and points the program's folders at a scratch folder for the whole run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/Messages.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/QuitRequest.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace {
std::unique_ptr<ScriptedUserInterface> currentTestUi;

class PerTestSeam : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        currentTestUi = std::make_unique<ScriptedUserInterface>();
        SetUserInterface(currentTestUi.get());
        SetClock(nullptr);
        ResetPcLinkError();
        // A program that a test ended (its main window closed) ends with the test.
        ClearQuitRequest();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        currentTestUi->VerifyAndClear();
        SetUserInterface(nullptr);
        SetClock(nullptr);
        currentTestUi.reset();
    }
};

class ScratchEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<ScratchFolder>();
        ::setenv("KES_TEMP_DIR", (m_folder->Path() + "tmp").GetString(), 1);
        ::setenv("KES_DOCUMENTS_DIR", (m_folder->Path() + "documents").GetString(), 1);
        ::setenv("KES_CONFIG_DIR", (m_folder->Path() + "config").GetString(), 1);
        MakeSureDirectoryPathExists(m_folder->Path() + "tmp");
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<ScratchFolder> m_folder;
};
} // namespace

ScriptedUserInterface& TestUi()
{
    return *currentTestUi;
}

void InstallKesTestEnvironment()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestSeam);
    ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);
}
