// The one narrow interface through which library code reaches the user: message boxes, the
// overwrite question, the progress window, the main window's enabled state, file and folder
// dialogs, and the event pump. The program installs the Qt implementation; tests install a
// scripted one; without either, a quiet console implementation answers (see below).
#pragma once
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// Answers of the overwrite question.
enum OverwriteAnswer : int {
    OverwriteYes = 0,
    OverwriteNo = 1,
    OverwriteYesToAll = 2,
};

// How the progress window shows its bar's position.
enum class ProgressStyle {
    None,    // no bar
    Percent, // "n%"
    Count,   // "position/range"
};

// A modeless progress window with a text, a bar and a Cancel button. Destroying the object closes
// the window.
class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;
    virtual void SetText(const CString& text) = 0;
    virtual void SetRange(std::uint32_t lower, std::uint32_t upper) = 0;
    virtual void SetPos(std::uint32_t position) = 0;
    virtual void SetStyle(ProgressStyle style) = 0;
    virtual void EnableCancel(bool enable) = 0;
    // True once the user pressed Cancel (stays true).
    virtual bool IsCancelled() = 0;
    // The face name of the text's font (the link's calculator-character fonts); may be ignored.
    virtual void SetTextFont(const CString& face) { (void)face; }
    // Shows `value` on the bar: a percentage (0 to 100, that share of the bar filled) or a plain
    // count (no fill). By default: style Percent with range 0 to 100, or style Count with range 0 to
    // 0, and the value as the position.
    virtual void ShowBarValue(long value, bool isCount);
};

// A file or folder dialog request.
struct FileDialogRequest {
    bool open = true;      // open (true) or save (false)
    bool multiple = false; // several files may be chosen (open only)
    bool folder = false;   // choose a folder instead of files
    CString title;
    // Filters as "Description|*.ext1;*.ext2|Description2|*.x||" (the framework's form).
    CString filters;
    int filterIndex = 1;
    CString defaultExtension;
    CString initialPath; // a folder, or a file name proposed in a folder
};

class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // A message box; returns the button pressed (IDOK, IDYES, ...).
    virtual int MessageBox(const CString& text, unsigned style, unsigned helpId) = 0;
    // The overwrite question; returns an OverwriteAnswer (Esc and closing count as No).
    virtual int OverwriteQuestion(const CString& text, bool allowAll) = 0;
    // Opens a progress window with a caption.
    virtual std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) = 0;
    virtual void EnableMainWindow(bool enable) = 0;
    // Whether the main window takes input now (true while there is none).
    virtual bool IsMainWindowEnabled() { return true; }
    // Runs a file or folder dialog; false when cancelled, else the chosen paths.
    virtual bool FileDialog(const FileDialogRequest& request, std::vector<CString>& paths) = 0;
    // Handles the events waiting for the user interface, then returns.
    virtual void PumpEvents() = 0;
};

// The installed implementation.
IUserInterface& UserInterface();
// Installs an implementation (the caller keeps ownership); null restores the console one.
void SetUserInterface(IUserInterface* ui);

// The implementation used when no window system is installed: messages go to standard error,
// questions take the safe answer (No, Cancel), progress windows are never cancelled, dialogs are
// cancelled.
class ConsoleUserInterface : public IUserInterface {
public:
    int MessageBox(const CString& text, unsigned style, unsigned helpId) override;
    int OverwriteQuestion(const CString& text, bool allowAll) override;
    std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) override;
    void EnableMainWindow(bool) override {}
    bool FileDialog(const FileDialogRequest&, std::vector<CString>&) override { return false; }
    void PumpEvents() override {}
};
