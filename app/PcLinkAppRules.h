// The application's rules without any toolkit: the command line, the file-dialog request of
// PromptFileName, the save mode that documents follow while several close in one go, and the
// update rules (enabled, checked) of the commands that the main frame and the application handle.
#pragma once
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// The path that the command line asks to open: its first argument (the toolkit's own arguments
// already taken out), unless that is empty or begins with "-e" or "-E"; else empty.
CString CommandLinePath(const std::vector<CString>& arguments);

// Flags of the file dialog (the typed file dialog's OFN_* values): hide read-only, and the file
// must exist (Open) or replacing it is asked (Save).
inline constexpr DWORD kFileDialogOpenFlags = 0x0004 | 0x1000;
inline constexpr DWORD kFileDialogSaveFlags = 0x0004 | 0x0002;

// What PromptFileName asks the file dialog: built from the string `filterId` of three
// '\n'-separated parts (default extension, default file name, filter).
struct PromptFileRequest {
    bool bOpen = true;
    CString defaultExtension;  // without its leading '.'; empty for none
    CString fileName;          // proposed in the name edit
    CString filter;            // "label|patterns|...||"
    DWORD flags = 0;           // OFN_* of the typed file dialog
    CString title;             // the given title, else the standard Open or Save As title
    CString initialFolder;     // empty: the dialog's own choice
};
// The request for PromptFileName(open, filterId, path, title, initialFolder): the proposed name is
// the file name part of `path`, or of the string's default name when `path` is empty.
PromptFileRequest MakePromptFileRequest(bool open, UINT filterId, const CString& path,
                                        const char* title, const char* initialFolder);

// How documents ask about unsaved changes while several close in one go (m_nSaveMode).
enum SaveMode : int {
    SAVEMODE_ASK = 0,        // the standard Yes/No/Cancel question
    SAVEMODE_PROMPT = 1,     // the five-button save prompt
    SAVEMODE_SAVE_ALL = 2,   // save every further document without asking
    SAVEMODE_CLOSE_ALL = 3,  // close every further document without saving
};
// The question a document asks in `saveMode`.
enum SaveQuestion : int { SAVEQUESTION_MESSAGE_BOX, SAVEQUESTION_PROMPT, SAVEQUESTION_NONE };
SaveQuestion SaveQuestionFor(int saveMode);
// What the document does with its unsaved changes.
enum SaveStep : int { SAVESTEP_SAVE, SAVESTEP_CLOSE, SAVESTEP_STOP };
struct SaveOutcome {
    SaveStep step;
    int nextMode;  // the save mode for the documents after this one
};
// The outcome of `answer` (IDYES, IDNO, IDCANCEL or a SaveConfirmResult) in `saveMode`; in the modes
// that ask nothing the answer is not looked at. An answer the question cannot give stops.
SaveOutcome ApplySaveAnswer(int saveMode, int answer);

// The model type of a model command (51013, 51014, 51027); 0 for another id.
int ModelTypeOfCommand(UINT id);
// The serial baud rate that goes with a model type: 9600 for 1 and 2, else 38400.
DWORD BaudRateForModelType(int modelType);
// A model type from the settings: 2, 3 or 4; any other value reads as 0.
inline int ValidModelType(int modelType)
{
    return modelType == 2 || modelType == 3 || modelType == 4 ? modelType : 0;
}

// What the update rules look at.
struct CommandContext {
    int nModelType = 4;
    bool bToolBarVisible = false;
    int nToolBarSetting = 0;       // the toolbar-shown setting (kept while model type 4 hides it)
    bool bStatusBarVisible = false;
    bool bKeypadExists = false;
    bool bCatalogOrImageOpen = false;
    bool bTextOrGridOpen = false;
};
struct CommandUpdate {
    bool bHandled = false;  // false: the id is none of these commands
    bool bEnabled = false;
    bool bChecked = false;
};
// The update rule of the frame's and application's commands: 51021, 51025, 51026, 59392, 59393,
// the model commands, 51011, 51015, and the always-enabled ones (57601, 51017, 51022, 51023,
// 57606, 57664, 57665, 57666, 57669).
CommandUpdate UpdateAppCommand(UINT id, const CommandContext& context);
// Whether recent file `path` is greyed: catalog files in model type 4, memory-image files otherwise.
bool RecentFileGreyed(int modelType, const char* path);
