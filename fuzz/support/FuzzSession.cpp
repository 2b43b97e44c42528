/*
 * Gives a fuzz run its surroundings: a session swaps in its own user interface and clock, clears
 * the link error word, and undoes the swap when it ends. Code tables and the scratch folder belong
 * to the process instead, so they are made once and shared by later sessions. The file helpers at
 * the end move whole byte strings to and from disk.
 */
#include "fuzz/support/FuzzSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "platform/Paths.h"

namespace {
class NeverCancelled : public IProgressWindow {
public:
    void SetText(const CString&) override {}
    void SetRange(std::uint32_t, std::uint32_t) override {}
    void SetPos(std::uint32_t) override {}
    void SetStyle(ProgressStyle) override {}
    void EnableCancel(bool) override {}
    bool IsCancelled() override { return false; }
};

void PrepareOnce()
{
    // The static initialiser runs the lambda at the first session only; later sessions reuse the
    // tables.
    static const bool prepared = [] {
        MakeCgToBinTable();
        MakeAsciiToBinTable();
        return true;
    }();
    (void)prepared;
}

std::string& ScratchFolder()
{
    static std::string folder;
    return folder;
}

void RemoveScratchFolder()
{
    std::error_code ignored;
    if (!ScratchFolder().empty())
        std::filesystem::remove_all(ScratchFolder(), ignored);
}
} // namespace

int KesFuzzUserInterface::MessageBox(const CString&, unsigned style, unsigned)
{
    ++m_messages;
    switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL: return m_yes ? IDOK : IDCANCEL;
    case MB_YESNO: return m_yes ? IDYES : IDNO;
    // A "no" answer comes back as IDCANCEL here, so IDNO is given only to plain yes/no boxes.
    case MB_YESNOCANCEL: return m_yes ? IDYES : IDCANCEL;
    default: return IDCANCEL;
    }
}

int KesFuzzUserInterface::OverwriteQuestion(const CString&, bool allowAll)
{
    ++m_messages;
    // "Yes to all" is cut down to a single yes when the question does not offer it.
    return (m_overwrite == OverwriteYesToAll && !allowAll) ? OverwriteYes : m_overwrite;
}

std::unique_ptr<IProgressWindow> KesFuzzUserInterface::CreateProgressWindow(const CString&)
{
    return std::make_unique<NeverCancelled>();
}

// The previous interface and clock are read before the body replaces them; nested sessions must
// therefore end in reverse order.
KesFuzzSession::KesFuzzSession() : m_previousUi(&UserInterface()), m_previousClock(&CurrentClock())
{
    PrepareOnce();
    SetUserInterface(&m_ui);
    SetClock(&m_clock);
    ResetPcLinkError();
}

KesFuzzSession::~KesFuzzSession()
{
    SetUserInterface(m_previousUi);
    SetClock(m_previousClock);
    ResetPcLinkError();
}

CString KesFuzzSession::ScratchPath(const char* name)
{
    if (ScratchFolder().empty()) {
        std::string pattern = std::string(GetTempFolder().GetString()) + "kesfuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so pattern holds the real folder
        // afterwards.
        if (::mkdtemp(pattern.data())) {
            ScratchFolder() = pattern + "/";
            // Registered after the folder string was constructed, so at exit the removal runs
            // before that string is destroyed.
            std::atexit(&RemoveScratchFolder);
        } else {
            std::perror("kesfuzz: no scratch folder");
            std::abort();
        }
    }
    return CString(ScratchFolder().c_str()) + name;
}

bool KesFuzzWriteFile(const char* path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first in the test, so the file is closed even after a short write, and a failed
    // final flush counts as failure.
    return std::fclose(file) == 0 && written;
}

std::string KesFuzzFileBytes(const char* path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}
