#include "platform/Profile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileReplace.h"

namespace {
// What reading takes off the ends of a line, a name and a value: the blanks of the C locale, as the
// program's settings store does.
const char* const kBlanks = " \t\r\n\v\f";

bool IsBlank(char c)
{
    return c != '\0' && std::strchr(kBlanks, c) != nullptr;
}

std::string Trim(const std::string& s)
{
    std::size_t a = s.find_first_not_of(kBlanks);
    if (a == std::string::npos)
        return std::string();
    std::size_t b = s.find_last_not_of(kBlanks);
    return s.substr(a, b - a + 1);
}

bool SameKey(const std::string& a, const char* b)
{
    CString x(a);
    return x.CompareNoCase(CString(b)) == 0;
}

std::vector<std::string> ReadLines(const char* file)
{
    std::vector<std::string> lines;
    std::ifstream in(file ? file : "");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsSection(const std::string& line, std::string& name)
{
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = Trim(t.substr(1, t.size() - 2));
    return true;
}

bool IsKey(const std::string& line, std::string& key, std::string& value)
{
    auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = ProfileValueRead(line.substr(eq + 1));
    return true;
}
} // namespace

namespace {
// Whether a value written as it is would read back otherwise: blanks at either end, or such a value
// enclosed in quotes. Earlier versions wrote every value as it was and read it without the blanks
// round it, so a value enclosed in quotes reads as it is unless its quotes hold one that only the
// quotes can keep: every file those versions wrote reads as it did, save a value quoted round a
// blank at its inner end.
bool ValueNeedsQuotes(const std::string& value)
{
    std::size_t a = 0, b = value.size();
    for (;;) {
        if (a < b && (IsBlank(value[a]) || IsBlank(value[b - 1])))
            return true;
        if (b - a < 2 || value[a] != '"' || value[b - 1] != '"')
            return false;
        ++a;
        --b;
    }
}
} // namespace

std::string ProfileValueRead(const std::string& text)
{
    const std::string value = Trim(text);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string inner = value.substr(1, value.size() - 2);
        if (ValueNeedsQuotes(inner))
            return inner;
    }
    return value;
}

std::string ProfileValueText(const std::string& value)
{
    return ValueNeedsQuotes(value) ? '"' + value + '"' : value;
}

namespace {
// The value the reader finds for the key of the section among the lines: the first such key line
// under a section line of that name. False when there is none.
bool FindValue(const std::vector<std::string>& lines, const char* section, const char* key, std::string& value)
{
    std::string name, k, v;
    bool inSection = false;
    for (const auto& line : lines) {
        if (IsSection(line, name)) {
            inSection = SameKey(name, section);
            continue;
        }
        if (inSection && IsKey(line, k, v) && SameKey(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}
} // namespace

CString ReadProfileString(const char* file, const char* section, const char* key, const char* fallback)
{
    std::string value;
    return FindValue(ReadLines(file), section, key, value) ? CString(value) : CString(fallback);
}

int ReadProfileInt(const char* file, const char* section, const char* key, int fallback)
{
    CString text = ReadProfileString(file, section, key, "");
    if (text.IsEmpty())
        return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return end == text.GetString() ? fallback : int(value);
}

bool WriteProfileString(const char* file, const char* section, const char* key, const char* value)
{
    if (!file || !section || !key)
        return false;
    // A line end would end the line inside the value: no line holds such a value.
    if (value && std::strpbrk(value, "\r\n"))
        return false;
    std::vector<std::string> lines = ReadLines(file);
    std::string name, k, v;
    int sectionLine = -1, keyLine = -1, sectionEnd = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (IsSection(lines[i], name)) {
            if (sectionLine >= 0 && sectionEnd < 0)
                sectionEnd = i;
            if (SameKey(name, section) && sectionLine < 0)
                sectionLine = i;
            continue;
        }
        if (sectionLine >= 0 && sectionEnd < 0 && keyLine < 0 && IsKey(lines[i], k, v) && SameKey(k, key))
            keyLine = i;
    }
    std::string entry = std::string(key) + "=" + (value ? ProfileValueText(value) : std::string());
    if (keyLine >= 0) {
        if (value)
            lines[keyLine] = entry;
        else
            lines.erase(lines.begin() + keyLine);
    } else if (value) {
        if (sectionLine < 0) {
            // Appended piece by piece: GCC's optimised build takes "[" + text for an overlapping copy.
            std::string header = "[";
            header += section;
            header += ']';
            lines.push_back(header);
            lines.push_back(entry);
        } else {
            int at = sectionEnd < 0 ? int(lines.size()) : sectionEnd;
            while (at > sectionLine + 1 && Trim(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + at, entry);
        }
    }
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    const auto writeText = [&text](CFile& out) {
        out.Write(text.data(), unsigned(text.size()));
        return true;
    };
    // The file written is read as the reader reads it: a section or key name that the reader takes
    // otherwise (blanks at its ends, an '=' that ends a key early, a line end) would leave a value
    // that cannot be found again, so the old file stays.
    const auto readBack = [&](const char* written) -> std::string {
        std::string back;
        if (!value || (FindValue(ReadLines(written), section, key, back) && back == value))
            return std::string();
        return "the value would not be found again under its section and key";
    };
    std::string cause;
    return SaveThroughReadBack(file, writeText, readBack, cause) == FileReplaceResult::done;
}
