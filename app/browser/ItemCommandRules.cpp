/*
 * Decides names, messages and command states from plain values, so that the views only have to
 * gather facts and act on the answers. The name checks return 0 or a message id, which
 * ShowNameProblem turns into the message together with the upper-cased name. FolderNamesInUse
 * supplies the list that FolderNameProblem compares against, and the result of DeleteAllowed
 * reaches PcCommandRule as a field of its state.
 */
#include "app/browser/ItemCommandRules.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "app/Commands.h"
#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "common/Messages.h"
#include "data/KesmoObject.h"
#include "platform/Collections.h"

namespace {
constexpr const char kCalculatorNameMarks[] = " []{}.'~";
constexpr std::size_t kMaxCalculatorName = MAX_ITEM_NAME;

std::string::size_type FileNameStart(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

bool IsCalculatorNameChar(unsigned char c)
{
    // The zero test is needed because strchr also finds the terminating null, which would let a
    // null character pass as a mark.
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != 0 && std::strchr(kCalculatorNameMarks, c));
}
} // namespace

bool IsCalculatorFileName(const char* path)
{
    const std::string text = path ? path : "";
    // The folder goes first, so a dot in a folder name cannot be taken for the extension.
    // "/a.b/PROG.V1.g1r" leaves "PROG.V1", 7 characters, which passes because the dot is an
    // allowed mark.
    std::string name = text.substr(FileNameStart(text));
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    if (name.empty() || name.size() > kMaxCalculatorName)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return IsCalculatorNameChar(static_cast<unsigned char>(c)); });
}

CString UpperCaseFileName(const char* path)
{
    std::string text = path ? path : "";
    // Works in place from the file name on: "/Home/ab.g1r" becomes "/Home/AB.G1R". The cast to
    // unsigned char matters because toupper is undefined for negative char values.
    std::transform(text.begin() + std::ptrdiff_t(FileNameStart(text)), text.end(), text.begin() + std::ptrdiff_t(FileNameStart(text)),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return CString(text);
}

CString NoTitleImagePath(const CString& folder, const std::function<bool(const CString&)>& exists)
{
    // The loop has no upper limit and ends only when `exists` answers false. `folder` is joined as
    // it stands, so it must already end in a separator.
    for (int n = 1;; ++n) {
        CString path;
        path.Format("%sNo Title %d%s", folder.GetString(), n, KindExtension(MEMORY_MAIN));
        if (!exists(path))
            return path;
    }
}

const char* ConversionFailureText(int flags)
{
    if (flags == 0)
        return nullptr;
    // The order sets the priority: 0x100004 has both bits and gives the general conversion error,
    // while 4 with other low bits still gives the complex number text.
    if (flags & 0x100000)
        return "Conversion Error occurred.";
    if (flags & 4)
        return "The complex number is contained.";
    return "Too match data to convert.";
}

int ItemNameProblem(const CString& typed, CString& upper)
{
    if (typed.IsEmpty())
        return IDS_ITEM_NAME_INVALID;
    // Filled before the check, so the caller has the upper-cased name for the message even when it
    // is refused. Empty input returns earlier and leaves `upper` as it was.
    upper = typed;
    upper.MakeUpper();
    const std::string name = upper.str();
    // Narrower than the file-name rule: space, brackets, braces and the dot are refused here.
    // Lower case passes, because the test runs on the upper-cased copy.
    const bool valid = name.size() <= kMaxCalculatorName && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '~';
    });
    return valid ? 0 : IDS_NAMED_ITEM_INVALID;
}

int FolderNameProblem(const CString& typed, const std::vector<CString>& existing, CString& upper)
{
    if (const int problem = ItemNameProblem(typed, upper))
        return problem;
    for (const CString& name : existing)
        if (name.CompareNoCase(upper) == 0)
            return IDS_FOLDER_EXISTS;
    return 0;
}

std::vector<CString> FolderNamesInUse(CObList* image)
{
    std::vector<CString> names;
    for (POSITION pos = image ? image->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(image->GetNext(pos));
        // Leaves out only an object that has items but neither children nor names; its group name
        // stays free for a new folder.
        if (object->GetChildCount() != 0 || object->GetNameCount() != 0 || object->GetItemCount() == 0)
            names.push_back(object->GetGroupName());
    }
    return names;
}

void ShowNameProblem(int problem, const CString& name)
{
    if (problem == IDS_ITEM_NAME_INVALID)
        ErrorMessage(problem);
    else
        ErrorMessage(problem, name.GetString());
}

bool DeleteAllowed(bool groupsMade, const std::vector<CObList*>& groupLists, const std::vector<CObList*>& windowSources)
{
    // The empty case needs its own test, since none_of over no groups would be true and allow the
    // delete.
    if (!groupsMade || groupLists.empty())
        return false;
    // Lists are compared by address, so one open item window blocks the delete for its whole
    // image, whichever items are selected.
    return std::none_of(groupLists.begin(), groupLists.end(), [&windowSources](CObList* list) {
        return std::find(windowSources.begin(), windowSources.end(), list) != windowSources.end();
    });
}

bool PcCommandRule(unsigned id, const PcCommandState& s, bool& enabled)
{
    const bool someSelected = s.selectedCount > 0;
    // With the root in the selection the item commands go off, even if other nodes are selected
    // too.
    const bool itemsSelected = someSelected && !s.rootSelected;
    const bool main = s.memoryKind == MEMORY_MAIN;
    switch (id) {
    case ID_FILE_OPEN:
    case ID_BROWSER_ADD_IMAGE:
    case ID_BROWSER_INSERT_IMAGE:
    case ID_BROWSER_REMOVE_IMAGE:
        enabled = true;
        return true;
    case ID_ITEM_OPEN:
        enabled = someSelected;
        return true;
    case ID_EDIT_PASTE:
        enabled = itemsSelected && !s.clipEmpty;
        return true;
    case ID_EDIT_DELETE:
        enabled = itemsSelected && s.deleteAllowed;
        return true;
    case ID_EDIT_COPY:
        enabled = itemsSelected;
        return true;
    case ID_ITEM_NEW:
        enabled = itemsSelected && main;
        return true;
    case ID_BROWSER_NEW_FOLDER:
        // Looks at the node with the caret as well as the count, so one selected item is not
        // enough when the caret is on another kind of node.
        enabled = !main && s.selectedCount == 1 && s.caretKind == NODE_STORAGE_IMAGE;
        return true;
    case ID_BROWSER_OPTIMIZE:
        enabled = !main && someSelected && s.allSelectedImageNodes;
        return true;
    case ID_BROWSER_IMPORT:
        enabled = s.groupCount == 1 && !s.rootSelected;
        return true;
    case ID_BROWSER_EXPORT:
        enabled = s.groupCount == 1;
        return true;
    case ID_CSV_SAVE:
    case ID_CSV_LOAD:
        enabled = main;
        return true;
    case ID_BROWSER_CONVERT_GEN4:
    case ID_BROWSER_CONVERT_GEN5:
        enabled = s.selectedCount == 1 && s.singleKind == NODE_MAIN_IMAGE;
        return true;
    default:
        // `enabled` is left untouched for a foreign id, so the caller must test the return value
        // before using it.
        return false;
    }
}
