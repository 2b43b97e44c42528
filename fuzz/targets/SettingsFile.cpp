// Settings files ("[section]" and "key=value" lines): any file read for a value and a number, then
// a value written into it under any section and key. A write that succeeds reads back as written
// (blanks at its ends and enclosing quotes too); a refused one leaves the file as it was.
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Profile.h"

namespace settings_file {

namespace {
// A C string (up to its first zero byte).
std::string CText(const std::string& bytes)
{
    return std::string(bytes.c_str());
}
} // namespace

KES_FUZZ_TARGET(SettingsFile)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::string section = CText(input.Run(12));
    const std::string key = CText(input.Run(12));
    const std::string value = CText(input.Run(24));
    const bool remove = input.Flag();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("settings.ini");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    ReadProfileString(path, section.c_str(), key.c_str(), "fallback");
    ReadProfileInt(path, section.c_str(), key.c_str(), -7);

    // A write that reports success holds its value: read back, it is the value written. A refused
    // one (a value holding a line end, a name the reader takes otherwise) leaves the file as it was.
    if (!WriteProfileString(path, section.c_str(), key.c_str(), remove ? nullptr : value.c_str())) {
        KES_FUZZ_CHECK(!remove);
        KES_FUZZ_CHECK(KesFuzzFileBytes(path) == content);
        return 0;
    }
    if (remove)
        return 0; // a key may stand twice: only its first line goes
    const CString read = ReadProfileString(path, section.c_str(), key.c_str(), "\x01missing");
    KES_FUZZ_CHECK(read == CString(value.c_str()));
    return 0;
}

}  // namespace settings_file
