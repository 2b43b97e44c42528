/*
 * Implements searching, slicing, editing and formatting on top of one std::string. Slices clamp
 * their arguments into range instead of failing, and searches report -1 when nothing matches.
 * Lengths and indexes are int, so results are converted from size_t. Raw access goes through
 * GetBuffer, then writing, then ReleaseBuffer to settle the length.
 */
#include "platform/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

int CString::CompareNoCase(const CString& other) const
{
    std::size_t n = std::min(m_s.size(), other.m_s.size());
    for (std::size_t i = 0; i < n; ++i) {
        // tolower needs a value in the unsigned char range; a plain char above 0x7F could be
        // negative.
        int a = std::tolower(static_cast<unsigned char>(m_s[i]));
        int b = std::tolower(static_cast<unsigned char>(other.m_s[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    // All shared bytes match, so the shorter string sorts first.
    if (m_s.size() == other.m_s.size())
        return 0;
    return m_s.size() < other.m_s.size() ? -1 : 1;
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, std::size_t(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - std::size_t(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // Clamped against what remains after first: with length 5, Mid(3, 10) gives 2 bytes, and
    // Mid(9, 1) gives an empty string.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(std::size_t(first), std::size_t(count)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    auto pos = m_s.find(ch, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* text, int start) const
{
    // Unlike the search for a char, start may equal the length, so an empty text is found at the
    // very end.
    if (!text || start < 0 || start > GetLength())
        return -1;
    auto pos = m_s.find(text, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const
{
    auto pos = m_s.rfind(ch);
    return pos == std::string::npos ? -1 : int(pos);
}

void CString::MakeUpper()
{
    for (auto& c : m_s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower()
{
    for (auto& c : m_s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

void CString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i]))
        ++i;
    m_s.erase(0, i);
}

void CString::TrimRight()
{
    while (!m_s.empty() && IsBlank(m_s.back()))
        m_s.pop_back();
}

int CString::Replace(const char* from, const char* to)
{
    // An empty pattern would match at every position and the loop would not end.
    if (!from || !*from)
        return 0;
    std::string replacement = to ? to : "";
    std::size_t fromLength = std::strlen(from);
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_s.find(from, pos, fromLength)) != std::string::npos) {
        m_s.replace(pos, fromLength, replacement);
        // Continues after the inserted text, so replacements are not searched again: "a" to "aa"
        // turns "aa" into "aaaa" with a count of 2.
        pos += replacement.size();
        ++count;
    }
    return count;
}

int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(std::size_t(index), std::size_t(count));
    return GetLength();
}

int CString::Insert(int index, char ch)
{
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        m_s.clear();
        return;
    }
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        m_s.clear();
        return;
    }
    // One extra byte for the terminator vsnprintf writes; the resize below drops it. Formatting
    // into a separate string keeps m_s intact while arguments that point into it are read.
    std::string out(std::size_t(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(std::size_t(needed));
    m_s = std::move(out);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_s += tail.m_s;
}

char* CString::GetBuffer(int minLength)
{
    // Only ever grows; the added bytes are NUL, so ReleaseBuffer(-1) can find the end of shorter
    // text.
    if (minLength > GetLength())
        m_s.resize(std::size_t(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = int(std::strlen(m_s.c_str()));
    // Can shorten but not extend: a length beyond the current one is cut back to it.
    m_s.resize(std::size_t(std::min(newLength, GetLength())));
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(std::size_t(std::max(length, 0)));
    return m_s.data();
}
