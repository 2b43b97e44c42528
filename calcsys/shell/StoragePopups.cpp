// Storage result messages and question popups.
#include "calcsys/shell/StoragePopups.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/shell/WholeScreen.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileList.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <string>

namespace storage_popups {
namespace {
constexpr int kLinesPopupSize = 4;
constexpr int kOverwritePopupSize = 5;
constexpr int kNameColumns = 12;
// The file name starts in column 3 to line up with the message texts, which are printed from
// column 1 with two skip characters in front.
constexpr int kNameColumn = 3;

// Messages.
constexpr int kMessagePressExit = 1;
constexpr int kMessageYes = 2;
constexpr int kMessageNo = 3;
constexpr int kMessageAlreadyExists = 513;
constexpr int kMessageOverwrite = 514;
// Each kGroup value is the first of three consecutive message numbers, so ShowMessageGroup(370)
// prints 370, 371 and 372.
constexpr int kGroupComplete = 370;
constexpr int kGroupFragmentation = 669;
constexpr int kGroupInvalidName = 673;
constexpr int kGroupInvalidType = 676;
constexpr int kGroupProtected = 719;

// Access-flag bits of the card (bits 8-15 of FileAccessFlags).
constexpr std::int32_t kCardInvalidBit = 1 << 9;
constexpr std::int32_t kCardMissingBit = 1 << 10;
constexpr std::int32_t kCardStrictLockBit = 1 << 11;
constexpr std::int32_t kCardLockBit = 1 << 12;

const std::uint16_t kCardDevice[] = {'c', 'r', 'd', '0', 0};

// This is never null, because SetEntryDeleter stores FileDelete in place of nullptr;
// DeleteChosenEntry can therefore call it without a test.
EntryDeleter g_entryDeleter = FileDelete;

void PrintLines(int m1, int m2, int m3, int m4)
{
    const int ids[] = {m1, m2, m3, m4};
    for (int k = 0; k < 4; ++k)
        if (ids[k] != 0)
            PrintMessageAt(1, 2 + k, ids[k]);
}

// Reads keys until `accept` maps one to a result other than 0.
template <typename Accept>
int ReadAnswer(Accept accept)
{
    // There is no other way out than an accepted key, so a result that should end the popup must
    // not be 0.
    for (;;) {
        std::int32_t code = 0;
        const int isCharacter = GetKey(&code);
        if (const int answer = accept(isCharacter != 0, code))
            return answer;
    }
}

bool IsCancelKey(std::int32_t code)
{
    return code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT;
}

// The name after the last '\' of a path.
const std::uint16_t* NameOf(const std::uint16_t* path)
{
    const std::uint16_t* slash = FsNameFindLast(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

// Turns the answer to the overwrite question into the value CopyResultMessage returns. When the
// user says Yes and the delete gives 0, the result is 0 and the caller copies the file again; No
// gives -13, which skips the file; AC gives 1.
int AskOverwrite(const std::uint16_t* sourcePath, const std::uint16_t* targetFolder, int target)
{
    std::uint16_t path[kFilePathChars];
    // The path is built by the same routine that names the copy's target, so the file deleted is
    // the one that stood in the way.
    CopyTargetPath(targetFolder, sourcePath, path);
    int code = 0;
    // AskToReplaceExisting writes code only after Yes, hence the preset of 0 above.
    const int answer = AskToReplaceExisting(NameOf(sourcePath), path, target == COPY_TARGET_CARD, &code);
    if (answer == KEY_CTRL_AC)
        return 1;
    if (answer == -1)
        return FS_CODE_NAME_EXISTS;
    // These two have a code of their own to hand on: the hook's refusal, or -14, whose message is
    // already on record as shown. Neither may reach the memory error box below.
    if (answer == 1 || code == FS_CODE_PROTECTED)
        return code;
    // A target that was already gone is as good as a deleted one, since the name is free either
    // way.
    if (code == FS_CODE_NOT_FOUND || code == 0)
        return 0;
    ShowErrorBox(kErrMemory);
    return kErrMemory;
}

// The box that a free-size result of the card stands for, 0 for none.
int CardFreeSizeBox(int code)
{
    switch (code) {
    case FS_CODE_INVALID_CARD:
        return kErrInvalidCard;
    case FS_CODE_NO_MEDIUM:
    case FS_CODE_READ_FAILED:
    case FS_CODE_NO_DEVICE:
        return kErrNoCard;
    case FS_CODE_DEVICE_FAILED:
    case FS_CODE_DEVICE_GONE:
    case FS_CODE_NOT_STORAGE:
        return kErrCard;
    case FS_CODE_PROTECTED:
    case FS_CODE_BUSY:
        return kErrCardProtected;
    // Both callers give this 0 a meaning of their own: FsErrorToBox falls back to the plain card
    // box, while SdCardCheck goes on to the access flags.
    default:
        return 0;
    }
}

// The first matching bit decides, from missing card down to plain lock. A set strict-lock bit ends
// the test even when strict is 0: flags 0x1800 with strict 0 give 0, though 0x1000 alone gives the
// protected box.
int CardAccessBox(std::int32_t flags, int strict)
{
    if (flags & kCardMissingBit)
        return kErrNoCard;
    if (flags & kCardInvalidBit)
        return kErrInvalidCard;
    if (flags & kCardStrictLockBit)
        return strict != 0 ? kErrCardProtected : 0;
    return (flags & kCardLockBit) ? kErrCardProtected : 0;
}
} // namespace
} // namespace storage_popups

// Codes with a treatment of their own in CopyResultMessage, such as -13, -14 and -34, must stay
// out of this list, because that function tests it before its own switch.
bool IsStorageFailure(int code)
{
    switch (code) {
    case FS_CODE_INVALID_CARD:
    case FS_CODE_NO_MEDIUM:
    case FS_CODE_READ_FAILED:
    case FS_CODE_DEVICE_FAILED:
    case FS_CODE_DEVICE_GONE:
    case FS_CODE_NO_DEVICE:
    case FS_CODE_BUSY:
    case FS_CODE_NOT_STORAGE:
    case FS_CODE_BAD_PATH:
        return true;
    default:
        return false;
    }
}

int DeleteChosenEntry(const std::uint16_t* path)
{
    return storage_popups::g_entryDeleter(path);
}

EntryDeleter SetEntryDeleter(EntryDeleter deleter)
{
    // The old deleter is handed back so that a caller can restore it with a second call.
    const EntryDeleter previous = storage_popups::g_entryDeleter;
    storage_popups::g_entryDeleter = deleter != nullptr ? deleter : FileDelete;
    return previous;
}

// Codes about names get the Invalid Name message, and the rest go through CardFreeSizeBox. For
// example, -14 shows the card-protected box, while -4 has no entry there and ends in the plain
// card box.
int FsErrorToBox(int code)
{
    switch (code) {
    case 0:
        return 1;
    case FS_CODE_WRONG_KIND:
    case FS_CODE_NAME_EXISTS:
    case FS_CODE_BAD_PATH:
    case FS_CODE_NOT_FOUND:
        ShowMessageGroup(storage_popups::kGroupInvalidName);
        return 0;
    default: {
        // The card's boxes, and the plain card box for any other code.
        const int box = storage_popups::CardFreeSizeBox(code);
        ShowErrorBox(box != 0 ? box : kErrCard);
        return 0;
    }
    }
}

void ShowMessageGroup(int first)
{
    ShowMessageLines(first, first + 1, first + 2, storage_popups::kMessagePressExit);
}

void ShowMessageLines(int m1, int m2, int m3, int m4)
{
    SavedTextCursor cursor;
    // The cursor is saved before it is turned off and before the popup prints, so that position
    // and kind are those of the screen underneath.
    SaveCursor(&cursor);
    CursorOff();
    PopupOpenCleared(storage_popups::kLinesPopupSize);
    storage_popups::PrintLines(m1, m2, m3, m4);
    WaitPopupClosingKey();
    LocateText(cursor.column, cursor.line);
    // A saved kind of -1 means no cursor is to be shown again, so it stays off.
    if (cursor.kind != -1)
        ShowInputModeCursor();
    PopupCloseCleared();
}

int ChoicePopup(int m1, int m2, int m3, int m4)
{
    PopupOpenCleared(storage_popups::kLinesPopupSize);
    storage_popups::PrintLines(m1, m2, m3, m4);
    const int answer = storage_popups::ReadAnswer([](bool isCharacter, std::int32_t code) -> int {
        // Only the characters count here; their codes 49 and 50 are the values of kChoiceFirst and
        // kChoiceSecond. Other characters give 0 and reading goes on.
        if (isCharacter)
            return code == '1' ? kChoiceFirst : code == '2' ? kChoiceSecond : 0;
        return storage_popups::IsCancelKey(code) ? kPopupCancel : 0;
    });
    PopupCloseCleared();
    return answer;
}

int YesNoPopup(int m1, int m2)
{
    PopupOpenCleared(storage_popups::kLinesPopupSize);
    storage_popups::PrintLines(m1, m2, storage_popups::kMessageYes, storage_popups::kMessageNo);
    const int answer = storage_popups::ReadAnswer([](bool isCharacter, std::int32_t code) -> int {
        if (isCharacter)
            return 0;
        if (code == KEY_CTRL_F1)
            return KEY_CTRL_F1;
        return storage_popups::IsCancelKey(code) || code == KEY_CTRL_F6 ? kPopupCancel : 0;
    });
    PopupCloseCleared();
    return answer;
}

int OverwritePopup(const std::uint16_t* name, int acStops)
{
    std::uint8_t screen[kVramSize];
    SaveWholeScreen(screen);
    // The flags are kept before SetFKeyBlock changes them and are written back after the screen is
    // restored, so both must bracket the whole key loop.
    const std::uint8_t block = FKeyBlockFlags;
    SetFKeyBlock(PopupMenuMaskOf(storage_popups::kOverwritePopupSize));
    DrawPopupFrame(storage_popups::kOverwritePopupSize);
    std::string text = "[";
    // The name ends at 0, at 0xFFFF or after 12 characters, and only the low byte of each
    // character is shown.
    for (int i = 0; i < storage_popups::kNameColumns && name[i] != 0 && name[i] != 0xFFFF; ++i)
        text += char(name[i] & 0xFF);
    // Padding to 13 characters (the bracket plus 12) keeps the closing bracket in place: a
    // 6-character name gets 6 spaces, and "]" always falls in column 16.
    text.resize(storage_popups::kNameColumns + 1, ' ');
    text += "]";
    LocateText(storage_popups::kNameColumn, 2);
    PrintText(text.c_str());
    storage_popups::PrintLines(0, storage_popups::kMessageAlreadyExists, storage_popups::kMessageOverwrite, storage_popups::kMessageYes);
    PrintMessageAt(1, 6, storage_popups::kMessageNo);
    const int answer = storage_popups::ReadAnswer([acStops](bool isCharacter, std::int32_t code) -> int {
        if (isCharacter)
            return 0;
        if (code == KEY_CTRL_F1)
            return KEY_CTRL_F1;
        // Without acStops the result 0 makes ReadAnswer wait for another key, so AC neither
        // cancels nor stops.
        if (code == KEY_CTRL_AC)
            return acStops != 0 ? KEY_CTRL_AC : 0;
        return storage_popups::IsCancelKey(code) || code == KEY_CTRL_F6 ? kPopupCancel : 0;
    });
    RestoreWholeScreen(screen);
    FKeyBlockFlags = block;
    return answer;
}

// On Yes this deletes path, but name is only for display; the caller must pass two texts that mean
// the same file. A result of 0 says only that the delete was tried, so *code has to be checked
// before the name is taken as free.
int AskToReplaceExisting(const std::uint16_t* name, const std::uint16_t* path, bool card, int* code)
{
    const int answer = OverwritePopup(name, 1);
    if (answer == KEY_CTRL_AC) {
        ShowErrorBox(kErrBreak);
        return KEY_CTRL_AC;
    }
    if (answer != KEY_CTRL_F1)
        return -1;
    // The card hook: a calculator-side check that always lets the delete go ahead here.
    if (card) {
        if (const int hook = ReturnZero()) {
            *code = hook;
            return 1;
        }
    }
    *code = DeleteChosenEntry(path);
    if (*code == FS_CODE_PROTECTED)
        ShowMessageGroup(storage_popups::kGroupProtected);
    return 0;
}

int CopyResultMessage(int code, const std::uint16_t* sourcePath, const std::uint16_t* targetFolder, int target)
{
    // Missing files join the device failures here; they are reported and returned unchanged.
    if (IsStorageFailure(code) || code == FS_CODE_NOT_FOUND) {
        FsErrorToBox(code);
        return code;
    }
    switch (code) {
    case FS_CODE_CORRUPT:
        ShowErrorBox(kErrData);
        return code;
    case FS_CODE_WRONG_KIND:
        ShowMessageGroup(storage_popups::kGroupInvalidType);
        return code;
    // The end-of-list code -16 gets the same completion message as 0.
    case FS_CODE_NO_MORE:
    case 0:
        ShowMessageGroup(storage_popups::kGroupComplete);
        return code;
    case FS_CODE_PROTECTED:
        ShowMessageGroup(storage_popups::kGroupProtected);
        return code;
    case FS_CODE_NAME_EXISTS:
        // This is the one case where the returned value may differ from the code passed in.
        return storage_popups::AskOverwrite(sourcePath, targetFolder, target);
    case FS_CODE_NO_SPACE:
        // Lack of space is reported by target: storage memory shows the fragmentation message,
        // main memory and the card show the memory-full box.
        if (target == COPY_TARGET_STORAGE)
            ShowMessageGroup(storage_popups::kGroupFragmentation);
        else
            ShowErrorBox(kErrMemoryFull);
        return code;
    default:
        ShowErrorBox(target == COPY_TARGET_CARD ? kErrCard : kErrMemory);
        return code;
    }
}

int SdCardCheck(int strict)
{
    std::uint32_t bytes = 0;
    // Only the result code matters; the number of free bytes is not used.
    int box = storage_popups::CardFreeSizeBox(FsFreeSize(storage_popups::kCardDevice, &bytes));
    // The flags are read only when the free-size call raised no box, and the mask keeps bits 8-15,
    // where the card's bits lie.
    if (box == 0)
        box = storage_popups::CardAccessBox(FileAccessFlags(storage_popups::kCardDevice) & 0xFF00, strict);
    ShowErrorBox(box);
    return box;
}

// Joins "\\fls0\DOC\" and "\\crd0\A.g1m" to "\\fls0\DOC\A.g1m", whereas a target without a final
// '\' is taken as a complete path. The folder must end with 0, since 0xFFFF is not recognised
// there.
void CopyTargetPath(const std::uint16_t* targetFolder, const std::uint16_t* sourcePath, std::uint16_t* target)
{
    // Clearing everything first supplies the terminator, as both loops stop at index 260. It also
    // means target must not overlap either input.
    std::fill(target, target + kFilePathChars, std::uint16_t(0));
    int at = 0;
    for (; at < kFilePathChars - 1 && targetFolder[at] != 0; ++at)
        target[at] = targetFolder[at];
    // An empty folder (the host drive of the SD card) joins to the name alone.
    if (at == 0 || target[at - 1] == '\\') {
        const std::uint16_t* name = storage_popups::NameOf(sourcePath);
        for (int i = 0; at < kFilePathChars - 1 && name[i] != 0 && name[i] != 0xFFFF; ++i)
            target[at++] = name[i];
    }
    // The file interface takes a path starting with '/' as a host file (a
    // foreign image's name such as "/tmp/x" joined to the SD card's empty
    // folder): such a target stays empty, which no device takes, so neither
    // a copy nor an overwrite's delete reaches a host file.
    if (FsClassifyPath(target) == FS_DEVICE_HOST)
        std::fill(target, target + kFilePathChars, std::uint16_t(0));
}
