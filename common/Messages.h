// Message boxes from string-table ids, the event pump, the overwrite question, the process-wide
// link error word, small memory routines, the temporary memory-image file names, the debug trace
// and the USB device-name query.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "platform/ByteBlock.h"
#include "platform/CString.h"
#include "platform/Types.h"

// Each loads string `id`, formats it with the further arguments (printf-style, bounded to 1,023
// bytes: a longer result is cut) and shows it; returns the button pressed.
int ErrorMessage(int id, ...);
int ConfirmMessage(unsigned type, int id, ...);
int InformationMessage(unsigned type, int id, ...);
// The formatted text that the message functions show.
CString FormatMessageText(int id, va_list args);
// Shows string `id` as ErrorMessage does, with `detail` as its second line when it is not empty
// (MessageWithDetail).
int ErrorMessageWithDetail(int id, const char* detail);
// String `id` with `detail` as its second line when it is not empty: right below the string's first
// line, so that the reason comes before any advice the string goes on with.
CString MessageWithDetail(int id, const char* detail);
// Shows string `id` formatted with the file name `name` (its "%s"), and `reason`, what is wrong with
// the file, as its second line when it is not empty.
int FileErrorMessage(int id, const char* name, const char* reason);
// Shows `text`, an error the caller has put in words (its heading, then why), as the functions
// above show theirs; `helpId` is the help topic of the box.
int ErrorMessageText(const CString& text, unsigned helpId = 0);
// How many message boxes these functions have shown since the library loaded: an operation that
// fails tells by it whether a step on the way has said why already.
std::uint32_t MessagesShown();

// Handles every pending user-interface event, then returns.
void ChkMessage();

// The overwrite question: 0 Yes, 1 No (also Esc and closing), 2 Yes to all (only when `allowAll`).
// The text is string `id` formatted with `name`, or string `id` unchanged when `name` is null.
int DispOverWrite(unsigned id, const char* name, int allowAll);

// The link error word.
void SetPcLinkError(std::uint32_t code);
std::uint32_t GetPcLinkError();
// Sets the word to "application error", which notes the error boxes shown so far (SetPcLinkError
// too, when it sets that code).
void InitPcLinkError();
// Shows what the word says. For "application error", a box headed by `failed`, what the user's
// operation could not do and on which file (FailedHeading), with the cause noted (NotePcLinkFailureCause)
// on its second line; only when no error box (ErrorMessage, ErrorMessageWithDetail, FileErrorMessage)
// has been shown since the word was set to it, since such a box has said why. An empty `failed` heads
// the box with "Application ERROR.", which names no operation: every operation of the user's gives
// its own. Memory Full (with the items not taken, NoteNotTaken), Memory Low; nothing for "reported"
// or "unset". 1, or 0 for other codes.
int DispPcLinkError(const CString& failed);
// The heading of a failed operation: "Failed to <action> <name>", as "Failed to paste into /data/B.g1s".
CString FailedHeading(const char* action, const char* name);
// Back to "unset" (library start-up; tests).
void ResetPcLinkError();
// The whole link error state: the word, the error boxes counted since it was set to "application
// error" and the items noted as not taken. Code that runs between a failure and its message (the
// command rules, say) saves it and puts it back, so that the message says what the failure was,
// once.
struct PcLinkErrorState {
    bool set = false;
    std::uint32_t code = 0;
    std::uint32_t errorsShownAtInit = 0;
    std::uint32_t notTakenCount = 0;
    CString firstNotTaken;
    CString cause;
};
PcLinkErrorState SavePcLinkError();
void RestorePcLinkError(const PcLinkErrorState& state);
// Notes why a step failed that shows no box of its own (a memory image file that cannot be
// opened, say): the first cause since InitPcLinkError goes on the second line of DispPcLinkError's
// "Application ERROR." box, so that box names what went wrong.
void NotePcLinkFailureCause(const char* cause);
// Notes an item (a storage file, named with its folder) that an operation could not take in
// because the memory had no room for it. InitPcLinkError forgets the notes; DispPcLinkError's
// Memory Full box names the item noted first and how many were noted, so the user reads which
// items are missing and why.
void NoteNotTaken(const char* name);
// The Memory Full box's second line for the notes so far; empty when none was noted.
CString NotTakenText();

enum PcLinkErrorCode : std::uint32_t {
    PCLINK_APPLICATION_ERROR = 1,
    PCLINK_MEMORY_FULL = 2,
    PCLINK_MEMORY_LOW = 3,
    PCLINK_REPORTED = 0xFFFFFFFE,
    PCLINK_UNSET = 0xFFFFFFFF,
};

// A zeroed copy of a block (null for null or when the memory cannot be had).
HGLOBALBLOCK CopyGlobalHandle(const CByteBlock* source);
// A zeroed block of `size` bytes, null for a negative size or when the memory cannot be had.
void* NewByteCanFail(int size);
// Frees a block of NewByteCanFail and clears the pointer; nothing when already null.
void DeleteMyBytes(void** block);

// Paths of the temporary memory-image files, in the user's private temporary folder. When that
// folder cannot be had safely (GetPrivateTempFolder), each shows "Failed to open %s " with the path
// it would have had, sets the link error word to "reported" and returns an empty string: the
// operation that wanted the file fails without a further message.
CString GetTempMcsFileName();
CString GetTempFlashFileName();
CString GetTempClipMcsFileName();
CString GetTempClipFlashFileName();
CString GetTempDropMcsFileName();
CString GetTempDropFlashFileName();
// Removes the six temporary images above from the private temporary folder (at the program's exit).
void RemoveTempImageFiles();

// Debug trace to standard error, silent while the mode is 0.
int SetDebugMode(int mode);
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugDump(const void* data, std::size_t count);
// The hex-dump lines DebugDump writes ("xx xx ..", 16 bytes a line, CR LF ended).
CString FormatHexDump(const void* data, std::size_t count);

// The device path of the index-th calculator on USB: -1 when there is none.
int GetUSBDeviceName(int index, char* buffer, int size);
