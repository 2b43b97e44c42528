// Calculator token strings as text for the calculator-character display fonts.
//
// The twin of CKesAsciiCode: the same token classes and longest-match parser, over the display
// spelling tables (six rows in every generation), and a line break after the display marks of
// the codes 0x0C and 0x0D.
#pragma once
#include "common/KesmoCode.h"
#include "platform/CString.h"

class CKesCgCode : public CKesmoCode {
public:
    CKesCgCode() = default;
    CKesCgCode(const char* text) : m_str(text) {}
    // All `length` bytes are kept, zero bytes included.
    CKesCgCode(const unsigned char* bytes, int length) : m_str(bytes, length) {}
    CKesCgCode(const char* bytes, int length) : m_str(bytes, length) {}
    CKesCgCode(const CString& text) : m_str(text) {}
    CKesCgCode(const CKesCgCode& other) = default;
    ~CKesCgCode() = default;

    CKesCgCode& operator=(const char* text)
    {
        m_str = text;
        return *this;
    }
    CKesCgCode& operator=(const CKesCgCode& other) = default;

    operator const char*() const { return m_str.GetString(); }
    operator const unsigned char*() const { return reinterpret_cast<const unsigned char*>(m_str.GetString()); }

    virtual int GetLength() const { return m_str.GetLength(); }
    virtual int IsEmpty() const { return m_str.IsEmpty(); }
    virtual void Empty() { m_str.Empty(); }
    virtual const CString& GetStrData() const { return m_str; }
    // Calculator codes to display text; CR LF follows the display marks of 0x0C and 0x0D.
    virtual void BinToCg(short generation);
    // Display text back to calculator codes (the added CR LF is dropped). Without the display
    // reverse tables, or for another generation number, the text stays as it is.
    virtual void CgToBin(short generation);

private:
    CString m_str;
};

// Builds the display reverse tables of generations 4, 5 and 7; called once at program start,
// before MakeAsciiToBinTable. When memory runs short no display reverse table is kept.
void MakeCgToBinTable();
// Frees the display reverse tables; a second call does nothing.
void DestroyCgToBinTable();
