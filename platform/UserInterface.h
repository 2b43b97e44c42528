// The one narrow interface through which library code reaches the user: message boxes, the
// overwrite question, the progress window, the main window's enabled state, file and folder
// dialogs, and the event pump. The program installs the Qt implementation; tests install a
// scripted one; without either, a quiet console implementation answers (see below).
#pragma once
#include <functional>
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

// Answers of the "This file already exists" question (Save under the name shown, Skip, Cancel).
enum FileExistsAnswer : int {
    FileExistsSave = 0,
    FileExistsSkip = 1,
    FileExistsCancel = 2,
};

// The CSV open dialog: a file and what it becomes (a matrix, a list, a list file or a sheet).
struct CsvOpenRequest {
    CString title;
    CString filters;       // the framework's form, as in FileDialogRequest
    CString initialFolder; // ends with '/' (may be empty)
    int lists = 0;         // entries "List 1" ...
    int matrices = 0;      // entries "MAT_A" ...
    int listFiles = 0;     // entries "File 1" ...
};
struct CsvOpenAnswer {
    CString path;
    int kind = 2;  // 1 matrix, 2 list, 3 list file, 4 spreadsheet
    int entry = 0; // 0-based entry of the chosen drop-down (kinds 1 to 3)
    CString sheetName;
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

    // The dialogs below keep their rules outside the toolkit: each `accept` is run on the user's
    // choice when OK is pressed (it may show messages, ask and correct the choice); false keeps the
    // dialog open. By default they are cancelled.

    // "This file already exists": shows `name` for editing; FileExistsSave leaves the edited name
    // in `name`. Closing counts as Cancel.
    virtual int FileExistsQuestion(CString& name)
    {
        (void)name;
        return FileExistsCancel;
    }
    // A folder chooser in which a folder can also be typed; `folder` comes in as the start folder
    // and goes out as the accepted one.
    virtual bool EditFolderDialog(const CString& title, CString& folder,
                                  const std::function<bool(CString&)>& accept)
    {
        (void)title, (void)folder, (void)accept;
        return false;
    }
    // A save dialog with a "Save type" choice: `saveType` 4 or 5 comes in and goes out.
    virtual bool SaveTypeDialog(const FileDialogRequest& request, CString& path, short& saveType)
    {
        (void)request, (void)path, (void)saveType;
        return false;
    }
    // The CSV open dialog; `answer` comes in as the start state.
    virtual bool CsvOpenDialog(const CsvOpenRequest& request, CsvOpenAnswer& answer,
                               const std::function<bool(CsvOpenAnswer&)>& accept)
    {
        (void)request, (void)answer, (void)accept;
        return false;
    }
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

// While it lives, it stands in for the installed implementation: message boxes are kept instead of
// shown (and answered as the console answers them); everything else goes to the implementation that
// was installed before. A step that runs a reader only to check what it gives back uses it, so that
// the reader's complaint becomes the cause the step names instead of a box of its own.
class MessageCapture : public IUserInterface {
public:
    MessageCapture();
    ~MessageCapture() override;
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The texts of the message boxes kept, in order.
    const std::vector<CString>& Texts() const { return m_texts; }

    int MessageBox(const CString& text, unsigned style, unsigned helpId) override;
    int OverwriteQuestion(const CString& text, bool allowAll) override;
    std::unique_ptr<IProgressWindow> CreateProgressWindow(const CString& caption) override;
    void EnableMainWindow(bool enable) override { m_previous.EnableMainWindow(enable); }
    bool IsMainWindowEnabled() override { return m_previous.IsMainWindowEnabled(); }
    bool FileDialog(const FileDialogRequest&, std::vector<CString>&) override { return false; }
    void PumpEvents() override { m_previous.PumpEvents(); }

private:
    IUserInterface& m_previous;
    std::vector<CString> m_texts;
};
