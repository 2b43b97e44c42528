// The popups with which the storage screens report the results of storage
// operations and ask their questions: the error box or message for a
// storage result code, a popup of message lines, a choice between two
// targets, a yes/no question, the overwrite question naming a file, the
// handling of one copy result, and the check that the SD card can take a
// file.
//
// Message popups have four lines (2-5) of 17 characters behind two skip
// characters; a three-line message group is followed by "Press:[EXIT]".
// All popups read their keys through GetKey until an accepted key arrives.
#pragma once

#include "calcsys/shell/KeyCodes.h"

#include <cstdint>

// Storage result codes the popups and the copy tell apart.
enum : int {
    FS_CODE_NOT_FOUND = -1,
    FS_CODE_BAD_PATH = -3,
    FS_CODE_NO_SPACE = -4,
    FS_CODE_NOT_STORAGE = -5,
    FS_CODE_BUSY = -8,
    FS_CODE_RECORDS_FULL = -12,
    FS_CODE_NAME_EXISTS = -13,
    FS_CODE_PROTECTED = -14,
    FS_CODE_NO_MORE = -16,
    FS_CODE_NO_DEVICE = -17,
    FS_CODE_FRAGMENTS = -20,
    FS_CODE_DEVICE_GONE = -23,
    FS_CODE_DEVICE_FAILED = -24,
    FS_CODE_READ_FAILED = -31,
    FS_CODE_NO_MEDIUM = -33,
    FS_CODE_WRONG_KIND = -34,
    FS_CODE_INVALID_CARD = -41,
    FS_CODE_CORRUPT = -43,
};

// Copy targets of CopyResultMessage.
enum : int { COPY_TARGET_MAIN = 1, COPY_TARGET_STORAGE = 2, COPY_TARGET_CARD = 3 };

// Results of the question popups: KEY_CTRL_F1 for Yes, KEY_CTRL_AC where AC
// stops a whole operation, and these.
constexpr int kPopupCancel = -1;     // EXIT, QUIT (and F6 for the questions)
constexpr int kChoiceFirst = 49;     // the character "1"
constexpr int kChoiceSecond = 50;    // the character "2"

// Whether a storage result is one of the device, medium and path failures
// that every storage screen shows through FsErrorToBox as it is: -41, -33,
// -31, -24, -23, -17, -8, -5 and -3.
bool IsStorageFailure(int code);
// 1 for 0 (nothing shown); for a negative storage code the error box or
// "Invalid Name" message it stands for, then 0.
int FsErrorToBox(int code);
// Deletes a storage entry the user asked to delete (FileDelete, or the
// deleter put in its place). The storage memory never refuses a delete as
// protected (-14), yet the screens answer it; tests reach that answer
// through a deleter of their own.
using EntryDeleter = int (*)(const std::uint16_t* path);
int DeleteChosenEntry(const std::uint16_t* path);
// nullptr puts FileDelete back; returns the deleter that was in place.
EntryDeleter SetEntryDeleter(EntryDeleter deleter);
// Up to four message ids (0: none) on lines 2-5 of a cleared popup, until
// EXIT, AC, left, right or QUIT; the text cursor comes back as it was.
void ShowMessageLines(int m1, int m2, int m3, int m4);
// The three-line message group from message first on, with "Press:[EXIT]"
// under it (ShowMessageLines).
void ShowMessageGroup(int first);
// Four message lines; kChoiceFirst or kChoiceSecond for "1" or "2", -1 for
// EXIT or QUIT.
int ChoicePopup(int m1, int m2, int m3, int m4);
// Up to two question lines and the Yes/No lines; KEY_CTRL_F1, or -1 for EXIT,
// F6 or QUIT.
int YesNoPopup(int m1, int m2);
// "[name]" (a 16-bit name, cut to 12 characters), "Already Exists",
// "Overwrite OK?" and Yes/No over the screen, the function-key menus
// blocked meanwhile. KEY_CTRL_F1; -1 for EXIT, F6 or QUIT; KEY_CTRL_AC for AC
// when acStops is set (else AC is ignored).
int OverwritePopup(const std::uint16_t* name, int acStops);
// The overwrite question of a file that exists (name shown, AC stopping)
// and, on Yes, the delete of path, after the card's hook when card is set.
// KEY_CTRL_AC: AC, the break box shown. -1: No. 1: the card's hook refused,
// its answer in *code. 0: deleted, the delete's code in *code (the protected
// message already shown for FS_CODE_PROTECTED); each caller judges the rest.
int AskToReplaceExisting(const std::uint16_t* name, const std::uint16_t* path, bool card, int* code);
// Reports one storage copy's result and says how the copy goes on: 0 copy
// the same file again (its old target was deleted), 1 stop quietly, -13
// skip the file, anything else stop with that value.
int CopyResultMessage(int code, const std::uint16_t* sourcePath, const std::uint16_t* targetFolder, int target);
// The error box number that says why the SD card cannot take a new file
// (shown), or 0 when it can.
int SdCardCheck(int strict);
// The target path of a copy: targetFolder, plus the source's name (after
// its last '\') when targetFolder ends with '\' or is empty; empty when the
// result would name a host file. target holds 261 characters.
void CopyTargetPath(const std::uint16_t* targetFolder, const std::uint16_t* sourcePath, std::uint16_t* target);
