/*
 * Runs the file and folder dialogs of the CSV exchange and writes its output files. For reading,
 * AskCsvFileToRead proposes a pattern in the default folder and CallLoadCsvFileName turns the
 * dialog's answer into a target. For writing, WriteCsvOutputFile cleans the name, lets
 * ConfirmCsvFileName settle a clash with an existing file, and only then passes the bytes on to
 * replace the target. A cancelled dialog leaves the caller's path as it was, except in
 * GetCSVSavePath.
 */
#include "csv/CsvPaths.h"

#include <cctype>
#include <cstring>
#include <string>

#include "csv/CsvMessages.h"
#include "platform/FileReplace.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/UserInterface.h"

namespace {

CString WithSlash(const CString& folder)
{
    // An empty folder gets the slash too and so becomes the root, "/".
    return (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/') ? folder + '/' : folder;
}

void ShowFolderMessage(const char* text)
{
    UserInterface().MessageBox(text, MB_OK | MB_ICONINFORMATION, 0);
}

// A name of 14 or more characters offered again: its first 8 characters and its extension.
CString ShortenedName(const CString& name)
{
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return name.Left(8);
    // ABCDEFGHIJ.CSV becomes ABCDEFGH.CSV. The extension keeps its dot and up to three characters,
    // so the result has at most 12 characters and passes the length test in ConfirmCsvFileName the
    // next time.
    return name.Left(dot).Left(8) + name.Mid(dot).Left(4);
}

constexpr const char* kCsvFilter = "CSV file (*.csv)|*.csv||";

} // namespace

CString GetDefaultCsvFolder()
{
    const CString data = GetDataFolder();
    if (!data.IsEmpty())
        return data;
    const CString home = GetEnvironmentValue("HOME");
    return WithSlash(home.IsEmpty() ? CString("/") : home);
}

CString RemoveBadNameChars(const CString& name)
{
    CString out;
    for (int i = 0; i < name.GetLength(); ++i)
        if (!std::strchr(" \\/:*?<>|", name[i]))
            out += name[i];
    return out;
}

// Lower case is refused here, so a caller that wants to accept it must convert the name first.
bool IsValidSheetName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > 8)
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '~'))
            return false;
    }
    return true;
}

bool AcceptTypedFolder(CString& folder)
{
    if (folder.IsEmpty() || folder[0] != '/') {
        ShowFolderMessage("Make directory is input full path name.");
        return false;
    }
    if (IsFolderPath(folder)) {
        folder = WithSlash(folder);
        return true;
    }
    CString path = folder;
    // Trailing slashes are dropped before the second look and before the folder is created; the
    // length test keeps "/" itself from becoming empty.
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/')
        path = path.Left(path.GetLength() - 1);
    if (IsFolderPath(path)) {
        folder = WithSlash(path);
        return true;
    }
    if (UserInterface().MessageBox("Directory is not found, Create this ?", MB_YESNO | MB_ICONINFORMATION,
                                   0) != IDYES)
        return false;
    if (!MakeSureDirectoryPathExists(path)) {
        ShowFolderMessage("Not make directory.");
        return false;
    }
    folder = WithSlash(path);
    return true;
}

int CallSelEditDirectry(const CString& title, CString& folder)
{
    // The dialog works on a copy, so a cancel leaves the caller's folder unchanged.
    CString chosen = folder;
    if (!UserInterface().EditFolderDialog(title, chosen, &AcceptTypedFolder))
        return 0;
    folder = WithSlash(chosen);
    return 1;
}

int GetCSVSavePath(CString& folder)
{
    const CString start = GetDefaultCsvFolder();
    CString chosen = start;
    if (CallSelEditDirectry("Select directory, save to CSVfile", chosen) && !chosen.IsEmpty()) {
        folder = chosen;
        return 1;
    }
    // The default folder /home/u/ is returned as /home/u, while a lone "/" is kept, since cutting
    // it would leave an empty path.
    folder = start.GetLength() > 1 ? start.Left(start.GetLength() - 1) : start;
    return 0;
}

int CallLoadCsvFileName(const CString& title, const CString& filter, CString& path, CSV_Target* target)
{
    CsvOpenRequest request;
    request.title = title;
    request.filters = filter;
    const int slash = path.ReverseFind('/');
    request.initialFolder = slash >= 0 ? path.Left(slash + 1) : CString();
    request.lists = target->lists;
    request.matrices = target->matrices;
    request.listFiles = target->listFiles;
    // Every opening starts with "List" and the first entry of each drop-down.
    CsvOpenAnswer answer;
    answer.path = slash >= 0 ? path.Mid(slash + 1) : path;
    answer.kind = 2;
    answer.entry = 0;
    // Set before the dialog opens, so the kind is 2 after a cancel as well, whatever the caller
    // had put there.
    target->kind = 2;
    auto accept = [](CsvOpenAnswer& a) {
        if (a.kind != 4)
            return true;
        // Cutting and upper-casing come before the check, so a long or lower-case name is
        // corrected, not refused: expenses12 becomes EXPENSES. An empty name or another character
        // brings the message.
        CString name = a.sheetName.Left(8);
        name.MakeUpper();
        if (!IsValidSheetName(name)) {
            ShowCsvMessage(kCsvNameInvalid);
            return false;
        }
        a.sheetName = name;
        return true;
    };
    if (!UserInterface().CsvOpenDialog(request, answer, accept))
        return 0;
    target->kind = answer.kind;
    // Entries count from 0 and numbers from 1, so entry 0 is matrix A, number 1. A spreadsheet
    // leaves the number untouched.
    if (answer.kind >= 1 && answer.kind <= 3)
        target->number = answer.entry + 1;
    if (answer.kind == 2)
        target->listFileNumber = 1;
    if (answer.kind == 4) {
        // All nine bytes are cleared and at most eight copied, because strncpy adds no terminator
        // to a name of full length.
        std::memset(target->sheetName, 0, sizeof target->sheetName);
        std::strncpy(target->sheetName, answer.sheetName, 8);
    }
    path = answer.path;
    return 1;
}

int CallSaveFileName(const CString& title, const CString& filter, CString& path, short* saveType)
{
    FileDialogRequest request;
    request.open = false;
    request.title = title;
    request.filters = filter;
    request.defaultExtension = "CAT";
    const int slash = path.ReverseFind('/');
    // Only the file name of the incoming path is kept; its folder gives way to the default CSV
    // folder.
    request.initialPath = GetDefaultCsvFolder() + (slash >= 0 ? path.Mid(slash + 1) : path);
    // The type is brought to 4 or 5 before the dialog, so the caller holds one of the two even
    // after a cancel.
    short type = *saveType == 4 ? 4 : 5;
    *saveType = type;
    CString chosen;
    if (!UserInterface().SaveTypeDialog(request, chosen, type))
        return 0;
    *saveType = type == 4 ? 4 : 5;
    path = chosen;
    return 1;
}

int AskCsvFileToRead(CString& path, CSV_Target* target)
{
    CString chosen = GetDefaultCsvFolder() + "*.csv";
    if (!CallLoadCsvFileName("Select file to CSV read", kCsvFilter, chosen, target))
        return 0;
    path = chosen;
    return 1;
}

int ConfirmCsvFileName(const CString& folder, CString& name)
{
    if (!PathExists(WithSlash(folder) + name))
        return CsvOutputCreated;
    // Holds the name the user is being asked about. A shortened or cleaned name goes round the
    // loop again to be seen, and the caller's name changes only on acceptance.
    CString shown = name;
    for (;;) {
        CString edited = shown;
        const int answer = UserInterface().FileExistsQuestion(edited);
        if (answer == FileExistsSkip)
            return CsvOutputSkip;
        if (answer != FileExistsSave)
            return CsvOutputCancel;
        // The added extension makes a different name: LIST becomes LIST.CSV, and if that file
        // exists too, the question is asked again for it.
        if (edited.Find('.') < 0)
            edited += ".CSV";
        if (edited.GetLength() >= 14) {
            shown = ShortenedName(edited);
            continue;
        }
        const CString cleaned = RemoveBadNameChars(edited);
        if (cleaned != edited) {
            shown = cleaned;
            continue;
        }
        // Another existing file is only replaced once the user has been asked about it.
        if (edited != shown && PathExists(WithSlash(folder) + edited)) {
            shown = edited;
            continue;
        }
        name = edited;
        return CsvOutputCreated;
    }
}

int WriteCsvOutputFile(const CString& folder, const CString& name, const std::string& bytes,
                       const ReadBackCheck& readBack)
{
    CString fileName = RemoveBadNameChars(name);
    const int confirmed = ConfirmCsvFileName(folder, fileName);
    // Skip and cancel end here, before anything is written.
    if (confirmed != CsvOutputCreated)
        return confirmed;
    const CString path = WithSlash(folder) + fileName;
    const auto write = [&](CFile& file) {
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        return true;
    };
    std::string cause;
    const FileReplaceResult result = readBack ? SaveThroughReadBack(path, write, readBack, cause)
                                              : ReplaceFileThrough(path, write);
    if (result != FileReplaceResult::done) {
        // The file is named with why: the read-back's cause, else what stands in the way of the file.
        std::string why = cause;
        // The read-back's cause comes first. The target is examined only when it could not be
        // opened, and the general sentence below covers what is left, so the message never lacks a
        // reason.
        if (why.empty() && result == FileReplaceResult::cannotOpen)
            why = WhyFileCannotBeReplaced(path);
        if (why.empty())
            why = "The file could not be written whole.";
        ShowCsvMessage(CString(kCsvSaveFailedBefore) + path + "\n" + why.c_str());
        // A failed save returns the same result as a cancel, so the caller cannot tell the two
        // apart; the user has already seen the reason.
        return CsvOutputCancel;
    }
    return CsvOutputCreated;
}
