// A byte string. Calculator text is bytes, not UTF-8, so the string may hold NUL bytes; its length
// is its own, never found by searching for a terminator. `GetString()` is always NUL-terminated.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const char* data, int length) : m_s(data ? std::string(data, length > 0 ? length : 0) : std::string()) {}
    CString(const unsigned char* data, int length) : CString(reinterpret_cast<const char*>(data), length) {}
    CString(std::string text) : m_s(std::move(text)) {}
    CString(std::string_view text) : m_s(text) {}
    CString(char ch, int repeat) : m_s(repeat > 0 ? std::size_t(repeat) : 0, ch) {}

    int GetLength() const { return int(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const char* GetString() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string_view view() const { return m_s; }

    char GetAt(int index) const { return m_s.at(std::size_t(index)); }
    char operator[](int index) const { return m_s.at(std::size_t(index)); }
    void SetAt(int index, char ch) { m_s.at(std::size_t(index)) = ch; }

    CString& operator=(const char* text) { m_s = text ? text : ""; return *this; }
    CString& operator+=(const CString& other) { m_s += other.m_s; return *this; }
    CString& operator+=(const char* text) { if (text) m_s += text; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    void Append(const void* data, int length)
    {
        if (data && length > 0)
            m_s.append(static_cast<const char*>(data), std::size_t(length));
    }
    void AppendChar(char ch) { m_s += ch; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    // <0, 0, >0 as strcmp, over the whole length.
    int Compare(const CString& other) const { return m_s.compare(other.m_s); }
    int CompareNoCase(const CString& other) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Index of the first match at or after `start`, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;

    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    void Trim() { TrimRight(); TrimLeft(); }
    int Replace(const char* from, const char* to);
    int Delete(int index, int count = 1);
    int Insert(int index, char ch);

    // printf-style formatting; the result has exactly the formatted length, never more.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Direct access to the bytes: `GetBuffer(n)` makes room for at least n bytes; `ReleaseBuffer`
    // sets the length (-1: up to the first NUL).
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);
    char* GetBufferSetLength(int length);

private:
    std::string m_s;
};
