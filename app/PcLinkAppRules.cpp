/*
 * Decides things from its arguments and the string table alone, and stores nothing between calls.
 * When several documents close, SaveQuestionFor picks the question and ApplySaveAnswer turns the
 * answer into a step plus the mode that the caller must pass in for the next document.
 * UpdateAppCommand takes its model check marks from ModelTypeOfCommand.
 */
#include "app/PcLinkAppRules.h"

#include "app/Commands.h"
#include "app/PcLinkAppStrings.h"
#include "app/shell/DialogRules.h"
#include "common/files/KesmoBinaryFile.h"
#include "platform/StringTable.h"

CString CommandLinePath(const std::vector<CString>& arguments)
{
    if (arguments.empty())
        return CString();
    const CString& first = arguments.front();
    // The length test keeps both indexes in range, so a lone "-" is returned as a path, while any
    // argument such as "-extra" gives none.
    if (first.GetLength() >= 2 && first[0] == '-' && (first[1] == 'e' || first[1] == 'E'))
        return CString();
    return first;
}

PromptFileRequest MakePromptFileRequest(bool open, UINT filterId, const CString& path, const char* title,
                                        const char* initialFolder)
{
    CString parts[3];
    const CString text = LoadResString(int(filterId));
    // The last part takes all remaining text. ".cat\n\nKESMO..." gives ".cat", then an empty name
    // as start 5 is itself a line break, then the filter from 6. Parts that the string lacks stay
    // empty.
    for (int start = 0, part = 0; part < 3 && start <= text.GetLength(); ++part) {
        int end = part < 2 ? text.Find('\n', start) : -1;
        if (end < 0)
            end = text.GetLength();
        parts[part] = text.Mid(start, end - start);
        start = end + 1;
    }
    PromptFileRequest request;
    request.bOpen = open;
    request.defaultExtension = parts[0];
    if (!request.defaultExtension.IsEmpty() && request.defaultExtension[0] == '.')
        request.defaultExtension = request.defaultExtension.Mid(1);
    const CString name = path.IsEmpty() ? parts[1] : path;
    // Without a slash ReverseFind gives -1, so Mid(0) keeps the whole name; "/a/x.cat" becomes
    // "x.cat".
    request.fileName = name.Mid(name.ReverseFind('/') + 1);
    request.filter = parts[2];
    request.flags = open ? kFileDialogOpenFlags : kFileDialogSaveFlags;
    request.title = title && *title ? CString(title) : LoadResString(open ? IDS_OPEN_TITLE : IDS_SAVE_AS_TITLE);
    request.initialFolder = initialFolder ? initialFolder : "";
    return request;
}

SaveQuestion SaveQuestionFor(int saveMode)
{
    switch (saveMode) {
    case SAVEMODE_PROMPT:
        return SAVEQUESTION_PROMPT;
    case SAVEMODE_SAVE_ALL:
    case SAVEMODE_CLOSE_ALL:
        return SAVEQUESTION_NONE;
    default:
        return SAVEQUESTION_MESSAGE_BOX;
    }
}

SaveOutcome ApplySaveAnswer(int saveMode, int answer)
{
    if (saveMode == SAVEMODE_SAVE_ALL)
        return {SAVESTEP_SAVE, saveMode};
    if (saveMode == SAVEMODE_CLOSE_ALL)
        return {SAVESTEP_CLOSE, saveMode};
    switch (answer) {
    case IDYES:
        return {SAVESTEP_SAVE, saveMode};
    case IDNO:
        return {SAVESTEP_CLOSE, saveMode};
    // The two answers for all documents count only where the five-button prompt was asked;
    // elsewhere they stop the closing, as Cancel does.
    case SAVECONFIRM_ALL_SAVE:
        if (SaveQuestionFor(saveMode) == SAVEQUESTION_PROMPT)
            return {SAVESTEP_SAVE, SAVEMODE_SAVE_ALL};
        break;
    case SAVECONFIRM_ALL_CLOSE:
        if (SaveQuestionFor(saveMode) == SAVEQUESTION_PROMPT)
            return {SAVESTEP_CLOSE, SAVEMODE_CLOSE_ALL};
        break;
    default:
        break;
    }
    return {SAVESTEP_STOP, saveMode};
}

int ModelTypeOfCommand(UINT id)
{
    switch (id) {
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
        // These ids lie 2 and 3 above the keypad command: 51013 - 51011 = 2.
        return int(id - ID_VIEW_KEYPAD);
    case ID_MODEL_GEN7:
        return 4;
    default:
        return 0;
    }
}

DWORD BaudRateForModelType(int modelType)
{
    return modelType == 1 || modelType == 2 ? 9600 : 38400;
}

CommandUpdate UpdateAppCommand(UINT id, const CommandContext& c)
{
    const bool gen7 = c.nModelType == 4;
    switch (id) {
    case ID_LINK_RECEIVE:
    case ID_FILE_NEW_GEN4:
    case ID_FILE_NEW_GEN5:
        return {true, !gen7, false};
    case ID_VIEW_TOOLBAR:
        // Model type 4 greys this entry yet checks it from the stored setting, not from what is
        // visible.
        return {true, !gen7, gen7 ? c.nToolBarSetting != 0 : c.bToolBarVisible};
    case ID_VIEW_STATUS_BAR:
        return {true, !gen7, c.bStatusBarVisible};
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
    case ID_MODEL_GEN7:
        return {true, true, ModelTypeOfCommand(id) == c.nModelType};
    case ID_VIEW_KEYPAD:
        return {true, true, c.bKeypadExists};
    case ID_WINDOW_CLOSE_ALL:
        // Text and grid windows count only in model type 4.
        return {true, c.bCatalogOrImageOpen || (gen7 && c.bTextOrGridOpen), false};
    case ID_FILE_OPEN:
    case ID_CSV_LOAD:
    case ID_LINK_SCREEN_CAPTURE:
    case ID_LINK_COMMUNICATIONS:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
    case ID_HELP_INDEX:
    case ID_CONTEXT_HELP:
    case ID_HELP:
        return {true, true, false};
    default:
        return {};
    }
}

bool RecentFileGreyed(int modelType, const char* path)
{
    const int type = GetKesmoFileType(path);
    // Any other file type is never greyed.
    return modelType == 4 ? type == 1 || type == 2 : type == 3 || type == 4;
}
