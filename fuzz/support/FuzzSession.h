// What every fuzz target runs inside: a quiet user interface (messages are counted, questions get
// the answers the target chose, progress windows are never cancelled) and a virtual clock that
// moves 20 ms on every reading (so every wait of the library ends after a few passes), both
// installed for the life of the session and put back afterwards; an unset link error word; the
// code converters' reverse tables; and a scratch folder of this process for targets that need
// files.
#pragma once
#include <cstdint>
#include <string>

#include "platform/CString.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"

class KesFuzzUserInterface : public IUserInterface {
public:
    int MessageBox(const CString& text, unsigned style, unsigned helpId) override;
    int OverwriteQuestion(const CString& text, bool allowAll) override;
    std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) override;
    void EnableMainWindow(bool) override {}
    bool FileDialog(const FileDialogRequest&, std::vector<CString>&) override { return false; }
    void PumpEvents() override {}

    // Yes / OK (true) or No / Cancel (false) to message boxes that ask.
    void AnswerYes(bool yes) { m_yes = yes; }
    // The answer to overwrite questions.
    void AnswerOverwrite(int answer) { m_overwrite = answer; }
    int MessageCount() const { return m_messages; }

private:
    bool m_yes = false;
    int m_overwrite = OverwriteNo;
    int m_messages = 0;
};

class KesFuzzSession {
public:
    KesFuzzSession();
    ~KesFuzzSession();
    KesFuzzSession(const KesFuzzSession&) = delete;
    KesFuzzSession& operator=(const KesFuzzSession&) = delete;

    KesFuzzUserInterface& Ui() { return m_ui; }
    VirtualClock& Clock() { return m_clock; }

    // A path in this process's scratch folder (made on first use, removed at exit).
    static CString ScratchPath(const char* name);

private:
    KesFuzzUserInterface m_ui;
    VirtualClock m_clock{1000, 20};
    IUserInterface* m_previousUi;
    IClock* m_previousClock;
};

// Writes the bytes as a whole file (replacing it); false on failure.
bool KesFuzzWriteFile(const char* path, const void* data, std::size_t size);
// The whole file (empty when it cannot be read).
std::string KesFuzzFileBytes(const char* path);
