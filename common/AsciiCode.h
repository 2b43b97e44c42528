// Calculator token strings as escaped ASCII text.
//
// A `CKesAsciiCode` holds one string, either calculator codes or escaped ASCII, and converts it in
// place for one calculator generation (4, 5 or 7; generation-3 data uses 4). Each token is written
// as its spelling ("\sin ", "\Graph Y="), codes without a spelling as "\@" and their hexadecimal
// code, and codes the calculator defines without a name (generation 7) as "\#" and four digits.
#pragma once
#include "common/KesmoCode.h"
#include "platform/CString.h"

class CKesAsciiCode : public CKesmoCode {
public:
    CKesAsciiCode() = default;
    CKesAsciiCode(const char* text) : m_str(text) {}
    // All `length` bytes are kept, zero bytes included.
    CKesAsciiCode(const unsigned char* bytes, int length) : m_str(bytes, length) {}
    CKesAsciiCode(const char* bytes, int length) : m_str(bytes, length) {}
    CKesAsciiCode(const CString& text) : m_str(text) {}
    CKesAsciiCode(const CKesAsciiCode& other) = default;
    ~CKesAsciiCode() = default;

    CKesAsciiCode& operator=(const char* text)
    {
        m_str = text;
        return *this;
    }
    CKesAsciiCode& operator=(const CKesAsciiCode& other) = default;

    operator const char*() const { return m_str.GetString(); }
    operator const unsigned char*() const { return reinterpret_cast<const unsigned char*>(m_str.GetString()); }

    virtual int GetLength() const { return m_str.GetLength(); }
    virtual int IsEmpty() const { return m_str.IsEmpty(); }
    virtual void Empty() { m_str.Empty(); }
    virtual const CString& GetStrData() const { return m_str; }
    // Calculator codes to escaped ASCII. 0xFF ends the codes (0x00 too in generation 7); a lead byte
    // at the end takes 0x00 as its second byte. Another generation number gives an empty text.
    virtual void BinToAscii(short generation);
    // Escaped ASCII back to calculator codes, longest spelling first. Without the reverse tables
    // (see MakeAsciiToBinTable), or for another generation number, the text stays as it is.
    virtual void AsciiToBin(short generation);

private:
    CString m_str;
};

// Builds the reverse tables of generations 4, 5 and 7 that AsciiToBin searches; called once at
// program start, after MakeCgToBinTable. When memory runs short no reverse table is kept.
void MakeAsciiToBinTable();
// Frees the reverse tables; a second call does nothing.
void DestroyAsciiToBinTable();
