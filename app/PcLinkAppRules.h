// The application's rules without any toolkit: the command line, the file-dialog request of
// PromptFileName, and the save mode that documents follow while several close in one go.
#pragma once
#include <vector>

#include "app/MainFrameApp.h"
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

// How documents ask about unsaved changes while several close in one go: SaveMode (MainFrameApp.h).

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

// A model type from the settings: 2, 3 or 4; any other value reads as 0.
inline int ValidModelType(int modelType)
{
    return modelType == 2 || modelType == 3 || modelType == 4 ? modelType : 0;
}
