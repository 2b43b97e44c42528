// What the main frame needs of the application object: the model type, the view and link settings,
// the save mode of multi-close operations, the document templates, the recent files and the opening
// of files. The application is also the last command target the frame's router asks.
#pragma once
#include <vector>

#include "app/Commands.h"
#include "common/link/ConnectDevice.h"
#include "platform/CString.h"

class CDocument;
class CPcMultiDocTemplate;

// The document templates by window family.
enum class DocKind { Catalog, Text, Image, Grid, CalculatorBrowser, PcBrowser };

// The window and view settings that the frame reads at creation and keeps up to date.
struct FrameViewSettings {
    int toolbarShown = 1;
    int statusBarShown = 1;
    int keypadShown = 0;
    int keypadX = -1;
    int keypadY = -1;
    // The frame's restored rectangle; empty (width or height 0) leaves the window system's default.
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameSizeType = 0;  // 0 restored, 1 minimised, 2 maximised
};

// How documents ask about unsaved changes while several close in one go.
enum SaveMode : int {
    SAVEMODE_ASK = 0,        // the standard question
    SAVEMODE_PROMPT = 1,     // the five-button save prompt
    SAVEMODE_SAVE_ALL = 2,   // save every further document without asking
    SAVEMODE_CLOSE_ALL = 3,  // close every further document without saving
};

class IMainFrameApp : public CCommandTarget {
public:
    virtual int GetModelType() const = 0;
    virtual void SetModelType(int modelType) = 0;
    virtual FrameViewSettings& ViewSettings() = 0;
    // The serial run of the link settings (port, baud rate, parity).
    virtual tagCOMM_SETTING& CommSettings() = 0;
    virtual int& SaveMode() = 0;
    // The template of a window family; null when the program has none for it.
    virtual CPcMultiDocTemplate* Template(DocKind kind) = 0;
    // The recent files, most recent first (at most ten; entries may be empty).
    virtual std::vector<CString> RecentFiles() const = 0;
    // Opens `path` with the template that takes it best; null when none could.
    virtual CDocument* OpenDocumentFile(const char* path) = 0;
    // The typed file dialog for the filter string `filterId` ("ext\ndefault name\nfilter"): true
    // with the chosen path.
    virtual bool PromptFileName(bool open, int filterId, CString& path, const char* title,
                                const char* initialFolder) = 0;
};
