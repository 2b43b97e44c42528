// The empty base of the calculator code converters (token text, display text, value cells, value
// records), and the text holder that all four build on.
#pragma once
#include "platform/CString.h"

class CKesmoCode {
public:
    CKesmoCode() = default;
    ~CKesmoCode() = default;
    CKesmoCode(const CKesmoCode&) = default;
    CKesmoCode& operator=(const CKesmoCode&) = default;
};

// The one text (or byte string, zero bytes included) that a code converter holds, with the three
// operations every converter has on it. Each converter adds its own `operator=(const char*)`.
class CKesTextCode : public CKesmoCode {
public:
    operator const char*() const { return m_text.GetString(); }
    operator const unsigned char*() const { return reinterpret_cast<const unsigned char*>(m_text.GetString()); }

    virtual int GetLength() const { return m_text.GetLength(); }
    virtual int IsEmpty() const { return m_text.IsEmpty(); }
    virtual void Empty() { m_text.Empty(); }

    // The converters take these constructors over; the destructor is protected, so a text holder
    // is never made on its own.
    CKesTextCode() = default;
    CKesTextCode(const char* text) : m_text(text) {}
    // All `length` bytes are kept, zero bytes included.
    CKesTextCode(const unsigned char* bytes, int length) : m_text(bytes, length) {}
    CKesTextCode(const char* bytes, int length) : m_text(bytes, length) {}
    CKesTextCode(const CString& text) : m_text(text) {}

protected:
    CKesTextCode(const CKesTextCode&) = default;
    CKesTextCode& operator=(const CKesTextCode&) = default;
    ~CKesTextCode() = default;

    CString m_text;
};
