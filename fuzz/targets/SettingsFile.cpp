// Settings files ("[section]" and "key=value" lines): any file read for a value and a number, then
// a value written into it. A value without a line end under a plain section and key reads back as
// written (blanks at its ends and enclosing quotes too); a value with one is refused.
#include <cstring>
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

bool Plain(const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        return false;
    return text.empty() || (std::strchr(" \t", text.front()) == nullptr && std::strchr(" \t", text.back()) == nullptr);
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

    const bool lineEnd = value.find_first_of("\r\n") != std::string::npos;
    if (!WriteProfileString(path, section.c_str(), key.c_str(), remove ? nullptr : value.c_str())) {
        KES_FUZZ_CHECK(!remove && lineEnd);
        return 0;
    }
    // A key that begins with '[' can make "key=value" look like a section line.
    const bool plainName = Plain(section) && Plain(key) && key.find('=') == std::string::npos &&
                           !section.empty() && section.front() != '[' && (key.empty() || key.front() != '[');
    if (!plainName || lineEnd)
        return 0;
    const CString read = ReadProfileString(path, section.c_str(), key.c_str(), "\x01missing");
    if (remove)
        return 0; // a key may stand twice: only its first line goes
    KES_FUZZ_CHECK(read == CString(value.c_str()));
    return 0;
}

}  // namespace settings_file
