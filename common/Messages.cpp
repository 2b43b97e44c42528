#include "common/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/link/UsbDevice.h"
#include "common/KesComnStrings.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {
constexpr std::size_t kMessageBufferSize = 1024;

bool linkErrorSet = false;
std::uint32_t linkErrorCode = 0;
int debugMode = 0;
std::uint32_t messagesShown = 0;
// Error boxes shown (ErrorMessage, ErrorMessageWithDetail, FileErrorMessage), and their count when
// the link error word was last set to "application error" (SetPcLinkError, InitPcLinkError): an operation that has said why it
// failed needs no further box.
std::uint32_t errorsShown = 0;
std::uint32_t errorsShownAtInit = 0;
// Items not taken for want of room since the word was last set to "application error".
// (The name lives in a function: the library's start-up resets the word before this file's
// objects are made.)
std::uint32_t notTakenCount = 0;
CString& FirstNotTaken()
{
    static CString name;
    return name;
}
// Why the operation failed, where a step noted it without a box of its own.
CString& FailureCause()
{
    static CString cause;
    return cause;
}

int ShowMessage(int id, unsigned style, va_list args)
{
    ++messagesShown;
    CString text = FormatMessageText(id, args);
    return UserInterface().MessageBox(text, style, unsigned(id));
}
} // namespace

CString FormatMessageText(int id, va_list args)
{
    CString format = LoadResString(id);
    char buffer[kMessageBufferSize];
    // The texts come from the module's own string table; vsnprintf cuts what does not fit.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(buffer, sizeof buffer, format.GetString(), args);
#pragma GCC diagnostic pop
    if (n < 0)
        return format;
    return CString(buffer);
}

std::uint32_t MessagesShown()
{
    return messagesShown;
}

int ErrorMessage(int id, ...)
{
    va_list args;
    va_start(args, id);
    ++errorsShown;
    int answer = ShowMessage(id, MB_OK, args);
    va_end(args);
    return answer;
}

CString MessageWithDetail(int id, const char* detail)
{
    const CString text = LoadResString(id);
    if (!detail || !*detail)
        return text;
    const int lineEnd = text.Find('\n');
    if (lineEnd < 0)
        return text + "\n" + detail;
    return text.Left(lineEnd) + "\n" + detail + text.Mid(lineEnd);
}

int ErrorMessageWithDetail(int id, const char* detail)
{
    ++messagesShown;
    ++errorsShown;
    return UserInterface().MessageBox(MessageWithDetail(id, detail), MB_OK, unsigned(id));
}

namespace {
CString FormatText(int id, ...)
{
    va_list args;
    va_start(args, id);
    CString text = FormatMessageText(id, args);
    va_end(args);
    return text;
}
} // namespace

int FileErrorMessage(int id, const char* name, const char* reason)
{
    ++messagesShown;
    ++errorsShown;
    CString text = FormatText(id, name ? name : "");
    if (reason && *reason) {
        text += "\n";
        text += reason;
    }
    return UserInterface().MessageBox(text, MB_OK, unsigned(id));
}

int ErrorMessageText(const CString& text, unsigned helpId)
{
    ++messagesShown;
    ++errorsShown;
    return UserInterface().MessageBox(text, MB_OK, helpId);
}

int ConfirmMessage(unsigned type, int id, ...)
{
    va_list args;
    va_start(args, id);
    int answer = ShowMessage(id, type | MB_ICONQUESTION, args);
    va_end(args);
    return answer;
}

int InformationMessage(unsigned type, int id, ...)
{
    va_list args;
    va_start(args, id);
    int answer = ShowMessage(id, type | MB_ICONINFORMATION | MB_TASKMODAL, args);
    va_end(args);
    return answer;
}

void ChkMessage()
{
    UserInterface().PumpEvents();
}

int DispOverWrite(unsigned id, const char* name, int allowAll)
{
    CString text = LoadResString(int(id));
    if (name) {
        CString formatted;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        formatted.Format(text.GetString(), name);
#pragma GCC diagnostic pop
        text = formatted;
    }
    int answer = UserInterface().OverwriteQuestion(text, allowAll != 0);
    if (answer == OverwriteYesToAll && !allowAll)
        answer = OverwriteNo;
    return answer;
}

void SetPcLinkError(std::uint32_t code)
{
    if (code == PCLINK_APPLICATION_ERROR) {
        errorsShownAtInit = errorsShown;
        notTakenCount = 0;
        FailureCause() = CString();
    }
    linkErrorCode = code;
    linkErrorSet = true;
}

std::uint32_t GetPcLinkError()
{
    return linkErrorSet ? linkErrorCode : PCLINK_UNSET;
}

void InitPcLinkError()
{
    SetPcLinkError(PCLINK_APPLICATION_ERROR);
}

void ResetPcLinkError()
{
    linkErrorSet = false;
    linkErrorCode = 0;
    notTakenCount = 0;
    FailureCause() = CString();
}

PcLinkErrorState SavePcLinkError()
{
    PcLinkErrorState state;
    state.set = linkErrorSet;
    state.code = linkErrorCode;
    state.errorsShownAtInit = errorsShownAtInit;
    state.notTakenCount = notTakenCount;
    state.firstNotTaken = FirstNotTaken();
    state.cause = FailureCause();
    return state;
}

void RestorePcLinkError(const PcLinkErrorState& state)
{
    linkErrorSet = state.set;
    linkErrorCode = state.code;
    errorsShownAtInit = state.errorsShownAtInit;
    notTakenCount = state.notTakenCount;
    FirstNotTaken() = state.firstNotTaken;
    FailureCause() = state.cause;
}

void NotePcLinkFailureCause(const char* cause)
{
    if (FailureCause().IsEmpty() && cause)
        FailureCause() = cause;
}

void NoteNotTaken(const char* name)
{
    if (notTakenCount++ == 0)
        FirstNotTaken() = name ? name : "";
}

CString NotTakenText()
{
    CString text;
    if (notTakenCount == 1)
        text.Format("Not taken, for want of room: %s", FirstNotTaken().GetString());
    else if (notTakenCount > 1)
        text.Format("Not taken, for want of room: %u items, the first %s", unsigned(notTakenCount),
                    FirstNotTaken().GetString());
    return text;
}

CString FailedHeading(const char* action, const char* name)
{
    CString heading("Failed to ");
    heading += action ? action : "";
    if (name && *name) {
        heading += " ";
        heading += name;
    }
    return heading;
}

int DispPcLinkError(const CString& failed)
{
    switch (GetPcLinkError()) {
    case PCLINK_APPLICATION_ERROR: {
        // A step on the way has shown why the operation failed: a further box would say it twice.
        if (errorsShown != errorsShownAtInit)
            return 1;
        if (failed.IsEmpty()) {
            ErrorMessageWithDetail(IDS_APPLICATION_ERROR, FailureCause().GetString());
            return 1;
        }
        CString text = failed;
        if (!FailureCause().IsEmpty())
            text += "\n" + FailureCause();
        ErrorMessageText(text, unsigned(IDS_APPLICATION_ERROR));
        return 1;
    }
    case PCLINK_MEMORY_FULL:
        ErrorMessageWithDetail(IDS_MEMORY_FULL, NotTakenText().GetString());
        return 1;
    case PCLINK_MEMORY_LOW:
        ErrorMessage(IDS_MEMORY_LOW);
        return 1;
    case PCLINK_REPORTED:
    case PCLINK_UNSET:
        return 1;
    default:
        return 0;
    }
}

HGLOBALBLOCK CopyGlobalHandle(const CByteBlock* source)
{
    if (!source)
        return nullptr;
    return CByteBlock::FromBytes(source->data(), source->size());
}

void* NewByteCanFail(int size)
{
    if (size < 0)
        return nullptr;
    // calloc(0) may give null; a zero-length request still gets a valid block.
    return std::calloc(std::size_t(size ? size : 1), 1);
}

void DeleteMyBytes(void** block)
{
    if (block && *block) {
        std::free(*block);
        *block = nullptr;
    }
}

namespace {
// A file of the private temporary folder. When that folder is refused the name would be a bare one
// in the current folder (or in a folder another user controls): instead the failure is shown here,
// the link error word says it was, and the name is empty.
CString TempFile(const char* name)
{
    CString path;
    CString why;
    const CString folder = GetPrivateTempFolder(&why);
    if (folder.IsEmpty()) {
        // The message names the folder and the system's reason, so the user can mend it.
        path.Format("%s%s (the temporary folder %s could not be made: %s)",
                    GetPrivateTempFolderName().GetString(), name, GetPrivateTempFolderName().GetString(),
                    why.GetString());
        ErrorMessage(IDS_FAILED_OPEN, path.GetString());
        SetPcLinkError(PCLINK_REPORTED);
        return CString();
    }
    path.Format("%s%s", folder.GetString(), name);
    return path;
}
} // namespace

namespace {
constexpr const char* kTempMcs = "_TempMcs.g1r";
constexpr const char* kTempFlash = "_TempFls.g1s";
constexpr const char* kClipMcs = "_CLIPMcs.g1r";
constexpr const char* kClipFlash = "_CLIPFls.g1s";
constexpr const char* kDropMcs = "_DropMcs.g1r";
constexpr const char* kDropFlash = "_DropFls.g1s";
const char* const kTempImageNames[] = {kTempMcs, kTempFlash, kClipMcs, kClipFlash, kDropMcs, kDropFlash};
} // namespace

void RemoveTempImageFiles()
{
    // Quietly: at exit there is nobody to tell that the folder is gone.
    const CString folder = GetPrivateTempFolder();
    if (folder.IsEmpty())
        return;
    for (const char* name : kTempImageNames)
        RemoveFile((folder + name).GetString());
}

CString GetTempMcsFileName() { return TempFile(kTempMcs); }
CString GetTempFlashFileName() { return TempFile(kTempFlash); }
CString GetTempClipMcsFileName() { return TempFile(kClipMcs); }
CString GetTempClipFlashFileName() { return TempFile(kClipFlash); }
CString GetTempDropMcsFileName() { return TempFile(kDropMcs); }
CString GetTempDropFlashFileName() { return TempFile(kDropFlash); }

int SetDebugMode(int mode)
{
    debugMode = mode;
    return mode;
}

void DebugTrace(const char* format, ...)
{
    if (!debugMode)
        return;
    char buffer[kMessageBufferSize] = "";
    if (format) {
        va_list args;
        va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::vsnprintf(buffer, sizeof buffer, format, args);
#pragma GCC diagnostic pop
        va_end(args);
    }
    std::fprintf(stderr, "%s\n", buffer);
}

CString FormatHexDump(const void* data, std::size_t count)
{
    CString out;
    auto bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t column = i % 16;
        if (column == 8)
            out += "  ";
        else if (column != 0)
            out += ' ';
        out.AppendFormat("%02x", bytes[i]);
        if (column == 15 || i + 1 == count)
            out += "\r\n";
    }
    return out;
}

void DebugDump(const void* data, std::size_t count)
{
    if (!debugMode || !data)
        return;
    auto bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t done = 0; done < count; done += 1024) {
        std::size_t n = count - done < 1024 ? count - done : 1024;
        std::fputs(FormatHexDump(bytes + done, n).GetString(), stderr);
        ChkMessage();
    }
}

int GetUSBDeviceName(int index, char* buffer, int size)
{
    return EnumUsbDevice(index, buffer, size);
}
