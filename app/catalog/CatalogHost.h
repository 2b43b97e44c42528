// What the catalog windows need of the application and its main frame: the clipboard and drag lists,
// the selected model type, the save mode of a multi-close, the templates, the status bar's model
// pane, the serial settings and the data folder. The program installs its application here; tests
// install their own.
#pragma once
#include "app/PcLinkAppRules.h"
#include "platform/CString.h"

class CObList;
class CPcMultiDocTemplate;
struct tagCONNECT_DEVICE;

class ICatalogHost {
public:
    virtual ~ICatalogHost() = default;

    // The internal clipboard and the list that travels with a drag (CObListEx lists).
    virtual CObList* ClipList() = 0;
    virtual CObList* DropList() = 0;
    // Where the clipboard's contents came from, for the memory browsers' Paste: catalog objects are
    // none of the browsers' sources.
    virtual void SetClipSource(int source) { (void)source; }
    virtual int GetDropItemCount() = 0;
    virtual void SetDropItemCount(int count) = 0;

    // 2, 3 or 4 (generation 4, 5 or 7).
    virtual int GetModelType() = 0;

    // What a closing document named `name` does with its unsaved changes, asked as the program's
    // save mode says (the standard question, the five-button prompt, or no question while several
    // documents close in one go).
    virtual SaveStep SaveRule(const CString& name) = 0;

    virtual CPcMultiDocTemplate* CatalogTemplate() = 0;
    // The template of an item window: view kind 1 text, 2 grid; null while there is none.
    virtual CPcMultiDocTemplate* ItemTemplate(int viewKind) = 0;

    // The status bar's model pane (empty text clears it).
    virtual void SetModelPane(const CString& text) = 0;
    // Says in the status bar that a file the program named itself was written at `path`.
    virtual void TellFileWritten(const CString& path) { (void)path; }
    // Copies the saved serial settings (port, baud rate, parity) into the description.
    virtual void FillSerialRun(tagCONNECT_DEVICE& device) = 0;
    // The data folder, ending with '/'.
    virtual CString DataFolder() = 0;
    // Stores the window arrangement (57650, 57651 or 57652) and arranges the windows that way.
    virtual void ArrangeWindows(int commandId) = 0;
    // The wait cursor while a file is read or written.
    virtual void SetWaitCursor(bool wait) { (void)wait; }
};

// The installed host; null until the program (or a test) installs one.
ICatalogHost* CatalogHost();
void SetCatalogHost(ICatalogHost* host);
