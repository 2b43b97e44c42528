// Storage copy and folder choice.
#include "calcsys/shell/StorageCopy.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace storage_copy {
namespace {
// Copies the marked entries of a storage list to main memory or to the other device, and runs the
// popup that chooses a target folder. CopyMarked has ChooseTarget fill a CopyJob, then sends each
// marked file to CopyFileEntry and each marked folder to CopyFolderEntry, which calls
// CopyFileEntry for the files inside. CopyOneFile does the import or the StorageFileCopy and turns
// a failure into next file, same file again or stop. A false result ends the whole copy, with the
// value to return left in *result. Breaks are polled between files, not inside one.
constexpr int kCopyBufferBytes = 1024;
constexpr int kFolderPopupSize = 4;
constexpr int kVisibleFolders = 4;
constexpr int kFolderNameBytes = 8;
constexpr int kFolderTextColumns = 17;
constexpr int kFolderTextColumn = 3;
// The text covers columns 3 to 19, so an arrow lies on its last column. A line uses at most a
// space and 8 characters, so only padding is covered.
constexpr int kFolderArrowColumn = 19;
// Marks a slot without an entry. Read into an int it is 65535, beyond any entry number the list
// can reach, so it never equals the cursor.
constexpr std::uint16_t kBlankSlot = 0xFFFF;
// The import result that CopyOneFile treats as a break: it shows the Break box and ends the copy
// with 0.
constexpr int kImportStopped = 1;
// A piece that moved no bytes: the file is shorter than its size said.
constexpr int kFsShortFile = FS_CODE_FRAGMENTS;
constexpr int kClassFolder = 0;
// "Copy to" choices: from the storage memory and from the SD card.
constexpr int kMessageCopyTo = 660;
constexpr int kMessageBlank = 661;
constexpr int kMessageMainMemory = 664;
constexpr int kMessageCard = 663;
constexpr int kMessageStorage = 665;
const char kArrowUp[] = "\xE6\x92";
const char kArrowDown[] = "\xE6\x93";
const std::uint16_t kStorageDevice[] = {'f', 'l', 's', '0', 0};
const std::uint16_t kCardDrive[] = {'c', ':', '\\', 0};

using Path = std::vector<std::uint16_t>;

void Append(Path* path, const std::uint16_t* text)
{
    // 0xFFFF ends a name just as 0 does.
    for (; *text != 0 && *text != 0xFFFF; ++text)
        path->push_back(*text);
}

void AppendBytes(Path* path, const std::string& text)
{
    for (char c : text)
        path->push_back(std::uint8_t(c));
}

void CopyOut(Path path, std::uint16_t* out)
{
    // A path that is too long is cut, so that the closing zero still fits into kFilePathChars.
    path.resize(std::min<std::size_t>(path.size(), kFilePathChars - 1));
    std::copy(path.begin(), path.end(), out);
    out[path.size()] = 0;
}

// "fls0" or "crd0".
bool IsDeviceName(const std::uint16_t* name)
{
    // The length is checked first, so the four characters read below exist.
    if (FsNameLength(name) != 4)
        return false;
    const std::string text{char(name[0]), char(name[1]), char(name[2]), char(name[3])};
    return text == "fls0" || text == "crd0";
}

// "c:\" and the like: a drive letter, ':' and '\'.
bool IsHostDrivePath(const std::uint16_t* name)
{
    return FsNameLength(name) == 3 && name[1] == ':' && name[2] == '\\' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// The device's root folders, first at most 99 found, sorted.
std::vector<std::string> RootFolders(const std::uint16_t* deviceName)
{
    // For fls0 this builds \\fls0\*.*, closed by a zero for the search.
    Path pattern;
    AppendBytes(&pattern, "\\\\");
    Append(&pattern, deviceName);
    AppendBytes(&pattern, "\\*.*");
    pattern.push_back(0);
    std::vector<std::string> folders;
    FileSearchEach(pattern.data(), [&folders](const FsEntryInfo& info, const std::uint16_t* name) {
        if (info.fileClass == kClassFolder && FileEntryNameFits(name)) {
            std::string text;
            for (int i = 0; i < kFolderNameBytes && name[i] != 0; ++i)
                text += char(name[i]);
            folders.push_back(text);
        }
        // False stops the search. One place of kChooseFolderEntries is kept for the ROOT entry
        // that ChooseFolder puts in front.
        return int(folders.size()) < kChooseFolderEntries - 1;
    });
    // std::sort needs a strict order, so FsNameKey must not return 1 for two equal names.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return FsNameKey(a.c_str(), b.c_str()) == 1; });
    return folders;
}

// The folder-choice popup's list: entry 0 "ROOT", then the folders.
struct FolderChoice {
    std::vector<std::string> names;
    int cursor = 0;
    std::uint16_t slots[kVisibleFolders] = {};

    // ROOT is in the list before the popup runs, so this is at least 0; the cursor moves rely on
    // that.
    int Last() const { return int(names.size()) - 1; }
    void FillFrom(int top)
    {
        // Slots beyond the last entry are blanked. With 6 entries, filling from 4 gives 4, 5,
        // blank, blank.
        for (int k = 0; k < kVisibleFolders; ++k)
            slots[k] = top + k <= Last() ? std::uint16_t(top + k) : kBlankSlot;
    }
    bool Visible(int entry) const { return std::find(std::begin(slots), std::end(slots), entry) != std::end(slots); }
    void Up()
    {
        if (cursor > 0) {
            // The window moves only when the cursor leaves it at the top, and then by one entry.
            if (cursor == slots[0])
                FillFrom(cursor - 1);
            --cursor;
            return;
        }
        // Going up from ROOT wraps to the last entry. If it is out of view, it is shown alone in
        // the top slot: with 6 entries the slots become 5 and three blanks, and the next Up fills
        // them with 4, 5 and two blanks.
        cursor = Last();
        if (Visible(cursor))
            return;
        std::fill(std::begin(slots), std::end(slots), kBlankSlot);
        slots[0] = std::uint16_t(cursor);
    }
    void Down()
    {
        if (cursor < Last()) {
            // With slots 0 to 3 and the cursor on 3, the window becomes 1 to 4. A blank bottom
            // slot never matches, so a partly filled window stays where it is.
            if (cursor == slots[kVisibleFolders - 1])
                FillFrom(slots[0] + 1);
            ++cursor;
            return;
        }
        cursor = 0;
        FillFrom(0);
    }
};

void DrawFolderChoice(const FolderChoice& choice)
{
    for (int k = 0; k < kVisibleFolders; ++k) {
        const int entry = choice.slots[k];
        const bool reversed = entry == choice.cursor;
        std::string text = entry != kBlankSlot ? " " + choice.names[std::size_t(entry)] : "";
        // Padding to full width wipes what an earlier draw left on the line, also for a blank
        // slot.
        text.resize(kFolderTextColumns, ' ');
        PrintTextAt(kFolderTextColumn, k + 2, text.c_str(), reversed);
    }
    // Drawn after the lines, which would overwrite them. Up shows when entries lie above the top
    // slot, down when some lie below a filled bottom slot.
    if (choice.slots[0] != kBlankSlot && choice.slots[0] > 0)
        PrintTextAt(kFolderArrowColumn, 2, kArrowUp, choice.slots[0] == choice.cursor);
    const int bottom = choice.slots[kVisibleFolders - 1];
    if (bottom != kBlankSlot && bottom < choice.Last())
        PrintTextAt(kFolderArrowColumn, 1 + kVisibleFolders, kArrowDown, bottom == choice.cursor);
}

// The chosen entry, or kPopupCancel for EXIT or QUIT.
int RunFolderChoice(FolderChoice* choice)
{
    for (;;) {
        DrawFolderChoice(*choice);
        std::int32_t code = 0;
        // A nonzero result is a typed character, which means nothing in this popup.
        if (GetKey(&code) != 0)
            continue;
        if (code == KEY_CTRL_UP)
            choice->Up();
        else if (code == KEY_CTRL_DOWN)
            choice->Down();
        else if (code == KEY_CTRL_EXE)
            return choice->cursor;
        else if (code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT)
            return kPopupCancel;
    }
}

// Copies the bytes in pieces; 0 or the failing code.
int CopyPieces(std::int32_t source, std::int32_t target, std::int32_t size)
{
    // A file of 2500 bytes goes over in pieces of 1024, 1024 and 452; one of size 0 succeeds
    // without a read.
    std::uint8_t buffer[kCopyBufferBytes];
    for (std::int32_t done = 0; done < size;) {
        const std::int32_t got = FileRead(source, buffer, std::min(size - done, kCopyBufferBytes), -1);
        // A piece of 0 bytes has to end the copy as an error, since done would not grow and the
        // loop would never finish.
        if (got <= 0)
            return got < 0 ? got : kFsShortFile;
        // A write may take less than it was given; the rest of the piece is offered again from
        // where it stopped.
        for (std::int32_t written = 0; written < got;) {
            const std::int32_t put = FileWrite(target, buffer + written, got - written);
            if (put <= 0)
                return put < 0 ? put : kFsShortFile;
            written += put;
        }
        done += got;
    }
    return 0;
}

// Whether the target would be the source itself: a confirmed overwrite
// deletes the old target, which would take the source with it.
bool IsSameEntry(const std::uint16_t* target, const std::uint16_t* source)
{
    FsEntryInfo a{}, b{};
    // When either entry cannot be looked up the answer is no, which is the usual case of a target
    // that does not exist yet.
    return FileGetInfo(target, &a) == 0 && FileGetInfo(source, &b) == 0 && a.index == b.index;
}

struct CopyJob {
    int target = 0;
    // Filled by ChooseFolder for a device target; for main memory it stays empty.
    std::uint16_t folder[kFilePathChars] = {};
};

// What the copy does after one file.
enum class Next { File, Again, Stop };

// Copies one file; on failure asks CopyResultMessage how to go on. *result
// gets the copy's end value when it stops.
Next CopyOneFile(const CopyJob& job, const std::uint16_t* source, int* result)
{
    int code = 0;
    if (job.target == COPY_TARGET_MAIN) {
        code = McsRestoreFromFile(source, 1);
        // On an import this result ends the copy at once and is returned without
        // CopyResultMessage; on a device copy the same code goes to the message below.
        if (code == FS_CODE_NAME_EXISTS) {
            *result = code;
            return Next::Stop;
        }
        if (code == kImportStopped) {
            ShowErrorBox(kErrBreak);
            *result = 0;
            return Next::Stop;
        }
    } else {
        code = StorageFileCopy(job.folder, source);
    }
    if (code == 0)
        return Next::File;
    // Answer 0 tries the same file again, FS_CODE_NAME_EXISTS leaves it and goes on, 1 ends the
    // copy with result 0, and any other answer ends it as the result.
    const int answer = CopyResultMessage(code, source, job.folder, job.target);
    if (answer == 0)
        return Next::Again;
    if (answer == FS_CODE_NAME_EXISTS)
        return Next::File;
    *result = answer == 1 ? 0 : answer;
    return Next::Stop;
}

// A break ends the copy with the Break box.
bool BreakStops()
{
    if (BreakPressed() == 0)
        return false;
    ShowErrorBox(kErrBreak);
    return true;
}

// Copies a file, again while the user agreed to overwrite. False when the copy ends.
bool CopyFileEntry(const CopyJob& job, const std::uint16_t* source, int* result)
{
    for (;;) {
        // Polled before every try, so a break also gets out of repeated attempts at one file.
        if (BreakStops()) {
            *result = 0;
            return false;
        }
        const Next next = CopyOneFile(job, source, result);
        if (next == Next::Stop)
            return false;
        if (next == Next::File)
            return true;
    }
}

// Every file of a marked folder. False when the copy ends.
bool CopyFolderEntry(const CopyJob& job, const FileListState* list, const FileEntry* entry, int* result)
{
    // The vector first serves as a full-size buffer for the device path and is then cut to its
    // length, so that the folder name can be appended.
    Path folder(kFilePathChars, 0);
    FileListDevicePath(list->device, folder.data());
    folder.resize(std::size_t(FsNameLength(folder.data())));
    for (int i = 0; i < kFileNameBytes && FileEntryName(entry)[i] != '\0'; ++i)
        folder.push_back(std::uint8_t(FileEntryName(entry)[i]));
    folder.push_back('\\');
    Path pattern = folder;
    AppendBytes(&pattern, "*.*");
    pattern.push_back(0);
    bool goOn = true;
    const int code = FileSearchEach(pattern.data(), [&](const FsEntryInfo& info, const std::uint16_t* name) {
        // Entries of other classes, or with names too long for a list entry, are passed over
        // without a message.
        if (FileListTakesClass(info.fileClass) && FileEntryNameFits(name)) {
            Path source = folder;
            Append(&source, name);
            source.push_back(0);
            goOn = CopyFileEntry(job, source.data(), result);
        }
        // False ends the search early; *result has then been set by CopyFileEntry.
        return goOn;
    });
    // FS_CODE_NO_MORE is the normal end of a search and FS_CODE_NOT_FOUND that of an empty folder;
    // other codes go to the message and end the copy.
    if (goOn && code != FS_CODE_NO_MORE && code != FS_CODE_NOT_FOUND) {
        const int answer = CopyResultMessage(code, pattern.data(), job.folder, job.target);
        *result = answer == 1 ? 0 : answer;
        return false;
    }
    return goOn;
}

// Target and folder of the copy: 1 when the copy goes on, else 0 with
// *result set.
int ChooseTarget(const FileListState* list, CopyJob* job, int* result)
{
    *result = 0;
    // Masks off the notebook bits, so the choice depends on the device alone.
    const int device = list->device & 0x0F;
    const std::uint16_t* targetDevice = nullptr;
    if (device == FILE_LIST_STORAGE) {
        job->target = COPY_TARGET_MAIN;
        // Without a card the storage memory has one possible target, so main memory is taken
        // without a question.
        if (HasSdCard() != 0) {
            const int answer = ChoicePopup(kMessageCopyTo, kMessageBlank, kMessageMainMemory, kMessageCard);
            // A cancel leaves *result at 0, so the caller does not take it for a failure.
            if (answer == kPopupCancel)
                return 0;
            job->target = answer == kChoiceFirst ? COPY_TARGET_MAIN : COPY_TARGET_CARD;
            targetDevice = kCardDrive;
        }
    } else if (device == FILE_LIST_CARD) {
        const int answer = ChoicePopup(kMessageCopyTo, kMessageBlank, kMessageMainMemory, kMessageStorage);
        if (answer == kPopupCancel)
            return 0;
        job->target = answer == kChoiceFirst ? COPY_TARGET_MAIN : COPY_TARGET_STORAGE;
        targetDevice = kStorageDevice;
    } else {
        *result = FS_CODE_NOT_STORAGE;
        return 0;
    }
    if (job->target == COPY_TARGET_MAIN)
        return 1;
    if (ChooseFolder(targetDevice, job->folder) == CHOOSE_FOLDER_CANCEL)
        return 0;
    if (job->target == COPY_TARGET_CARD) {
        // The card hook: a calculator-side check that always lets the copy go on here.
        if (const int hook = ReturnZero()) {
            *result = hook;
            return 0;
        }
    }
    return 1;
}
} // namespace
} // namespace storage_copy

int ChooseFolder(const std::uint16_t* deviceName, std::uint16_t* path)
{
    ShowBusy();
    if (storage_copy::IsHostDrivePath(deviceName))
        return CHOOSE_FOLDER_ROOT;
    if (!storage_copy::IsDeviceName(deviceName))
        return CHOOSE_FOLDER_CANCEL;
    PopupOpenCleared(storage_copy::kFolderPopupSize);
    storage_copy::FolderChoice choice;
    // ROOT must come first: entry 0 means no folder in the path built below.
    choice.names.push_back("ROOT");
    for (const std::string& folder : storage_copy::RootFolders(deviceName))
        choice.names.push_back(folder);
    choice.FillFrom(0);
    const int chosen = storage_copy::RunFolderChoice(&choice);
    PopupCloseCleared();
    if (chosen < 0)
        return CHOOSE_FOLDER_CANCEL;
    storage_copy::Path out;
    storage_copy::AppendBytes(&out, "\\\\");
    storage_copy::Append(&out, deviceName);
    out.push_back('\\');
    if (chosen > 0) {
        storage_copy::AppendBytes(&out, choice.names[std::size_t(chosen)]);
        out.push_back('\\');
    }
    storage_copy::CopyOut(out, path);
    return chosen > 0 ? CHOOSE_FOLDER_FOLDER : CHOOSE_FOLDER_ROOT;
}

int StorageFileCopy(const std::uint16_t* targetFolder, const std::uint16_t* sourcePath)
{
    McsFileHandle source = 12;
    const int size = FileOpenGetSize(sourcePath, &source);
    // Nothing is open yet on this failure, so there is nothing to close.
    if (size < 0)
        return size;
    BatteryLowCheck(0);
    std::uint16_t target[kFilePathChars];
    // A target that would name a host file comes back empty, which the
    // create refuses as no device.
    CopyTargetPath(targetFolder, sourcePath, target);
    const std::int32_t bytes = size;
    // The check for the same entry comes before the create, so copying a file onto itself ends as
    // protected. The create gets the full size.
    int result = storage_copy::IsSameEntry(target, sourcePath) ? FS_CODE_PROTECTED : FileCreate(target, FS_CREATE_FILE, &bytes);
    // Leaves before the FileDelete below: when the name is already taken, the existing file must
    // not be removed.
    if (result != 0) {
        FileClose(source);
        return result;
    }
    const std::int32_t out = FileOpen(target);
    result = out < 0 ? out : storage_copy::CopyPieces(source, out, size);
    if (out >= 0)
        FileClose(out);
    FileClose(source);
    // After a failed open or copy the file made here is incomplete, so it is deleted, once both
    // handles are closed.
    if (result != 0)
        FileDelete(target);
    return result;
}

int CopyMarked(FileListState* list)
{
    if (!FileListAnyMarked(list))
        return 0;
    storage_copy::CopyJob job;
    int result = 0;
    if (storage_copy::ChooseTarget(list, &job, &result) == 0)
        return result;
    // The check stays as the caller had it once the copy is over.
    const bool breakWasOff = BreakCheckState == 0;
    // From here on each way out has to switch the check off again if it was off before.
    BreakEnable();
    for (int k = 0; k < list->count; ++k) {
        const FileEntry* entry = &list->entries[k];
        if (PackedIndexGet(entry->index, PACKED_MARKED) == 0)
            continue;
        bool goOn = true;
        if (PackedIndexGet(entry->index, PACKED_FOLDER) != 0) {
            // The break is polled here as well because an empty folder never reaches the poll in
            // CopyFileEntry.
            goOn = !storage_copy::BreakStops() && storage_copy::CopyFolderEntry(job, list, entry, &result);
        } else {
            std::uint16_t source[kFilePathChars];
            FileEntryPath(list, k, source);
            goOn = storage_copy::CopyFileEntry(job, source, &result);
        }
        if (!goOn) {
            if (breakWasOff)
                BreakDisable();
            return result;
        }
    }
    if (breakWasOff)
        BreakDisable();
    // Code 0 reports the finished copy, once for all entries; a copy that stopped early has
    // returned above without it.
    CopyResultMessage(0, nullptr, job.folder, job.target);
    return 0;
}
