// What the item windows (program text and grids) need of the program around them: the save question
// in the application's save mode, the status bar's model pane, the editor's font height setting,
// the window arrangement, the printer and the wait cursor. The program installs its host
// (app/text/ItemWindowProgram.h); until then the default host cancels every question and keeps the
// font height in memory.
#pragma once
#include "app/PcLinkAppRules.h"
#include "platform/CString.h"

class QPrinter;

class IItemWindowHost {
public:
    virtual ~IItemWindowHost() = default;
    // What a closing document named `name` does with its unsaved changes.
    virtual SaveStep SaveRule(const CString& name) = 0;
    virtual void SetModelPane(const CString& text) = 0;
    // The program text editor's font height (negative: character height in pixels).
    virtual int GetFontHeight() = 0;
    virtual void SetFontHeight(int height) = 0;
    // Cascades or tiles the windows (57650, 57651, 57652) and keeps the choice in the settings.
    virtual void ArrangeWindows(int commandId) = 0;
    // The printer that printing uses (null: none).
    virtual QPrinter* Printer() = 0;
    virtual void SetWaitCursor(bool wait) { (void)wait; }
};

// The installed host (the default host while none is installed).
IItemWindowHost& ItemWindowHost();
// Installs `host` (kept by the caller); null puts the default host back.
void SetItemWindowHost(IItemWindowHost* host);
