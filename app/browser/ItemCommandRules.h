// The PC-side browser's item commands without any toolkit: the calculator file-name check of
// import and export, the export path's case, the name a CSV import's new image gets, the
// message a failed conversion to an older generation shows, the Delete rule, and the enabled rule of
// every command the PC-side view handles. The program and folder name rules serve both browsers
// (the calculator browser makes folders on the calculator with the same rule).
#pragma once
#include <functional>
#include <vector>

#include "app/browser/BrowserRules.h"
#include "platform/CString.h"

class CObList;

// The longest new program or storage folder name.
enum : int { MAX_ITEM_NAME = 8 };

// Commands of the PC-side item commands that the browser ids do not name yet.
enum ItemCommandId : unsigned {
    ID_BROWSER_CONVERT_GEN4 = 51049,  // a main-memory image into a generation-4 catalog file
    ID_BROWSER_CONVERT_GEN5 = 51051,  // ... into a generation-5 catalog file
};

// The calculator's file-name rule for files going into or out of a storage or main-memory file:
// the file name without folder and last extension has 1 to 8 characters, each one of A to Z, 0 to 9,
// space, [ ] { } . ' ~ (lower-case letters fail).
bool IsCalculatorFileName(const char* path);
// The file name part of `path` upper-cased (extension included); the folder keeps its case, since
// on this system another case names another folder.
CString UpperCaseFileName(const char* path);
// The path of the image a CSV import creates: folder + "No Title n.g1r" with the smallest n from 1
// for which `exists` is false.
CString NoTitleImagePath(const CString& folder, const std::function<bool(const CString&)>& exists);
// The message of a conversion to an older generation whose result flags are not zero: the image
// could not be read (bit 20), a complex number (flag 4), or too much data; null for no flags.
const char* ConversionFailureText(int flags);
// The new program name or folder name check: 0 when `typed` (upper-cased into `upper`) is 1 to 8
// characters of A to Z, 0 to 9, ' and ~; else the message id (61246 empty, 61247 with the name).
int ItemNameProblem(const CString& typed, CString& upper);
// The same, and 61230 when the name equals one of `existing` ignoring case.
int FolderNameProblem(const CString& typed, const std::vector<CString>& existing, CString& upper);
// The names a new folder at the top of a storage image may not take: every top-level object that
// has children or listed items, and every one without items.
std::vector<CString> FolderNamesInUse(CObList* image);
// Shows the name rules' message: 61246 alone, the others with the (upper-cased) name.
void ShowNameProblem(int problem, const CString& name);
// Delete's rule: the grouping worked, gave at least one group, and no item window of the browser
// shows an item of a group's image (`windowSources`: the source lists of the open item windows).
bool DeleteAllowed(bool groupsMade, const std::vector<CObList*>& groupLists,
                   const std::vector<CObList*>& windowSources);

// What the enabled rules of the PC-side commands look at.
struct PcCommandState : SelectionFacts {
    int groupCount = 0;             // selection groups (0 when grouping failed)
    bool deleteAllowed = false;
};
// Whether the PC-side view handles `id`; `enabled` is then its rule's answer.
bool PcCommandRule(unsigned id, const PcCommandState& state, bool& enabled);
