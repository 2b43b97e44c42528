// Calculator token strings as text for the calculator-character display fonts.
//
// The twin of CKesAsciiCode: the same token classes and longest-match parser, over the display
// spelling tables (six rows in every generation), and a line break after the display marks of
// the codes 0x0C and 0x0D.
#pragma once
#include "common/codes/CodeTables.h"

class CKesCgCode : public CKesTokenString {
public:
    // Empty; from a zero-terminated text; from bytes and their length (all kept, zero bytes
    // included); from a string.
    using CKesTokenString::CKesTokenString;
    CKesCgCode() = default;
    CKesCgCode(const CKesCgCode& other) = default;
    ~CKesCgCode() = default;

    CKesCgCode& operator=(const char* text)
    {
        m_text = text;
        return *this;
    }
    CKesCgCode& operator=(const CKesCgCode& other) = default;

    // Calculator codes to display text; CR LF follows the display marks of 0x0C and 0x0D.
    virtual void BinToCg(short generation);
    // Display text back to calculator codes (the added CR LF is dropped). Without the display
    // reverse tables, or for another generation number, the text stays as it is.
    virtual void CgToBin(short generation);
};

// The display-font subscript of a number: one character 0xA0 + digit below 10, else the tens digit
// and the units digit (only the last two digits of a larger number).
CString DisplaySubscript(int number);

// Builds the display reverse tables of generations 4, 5 and 7; called once at program start,
// before MakeAsciiToBinTable. When memory runs short no display reverse table is kept.
void MakeCgToBinTable();
// Frees the display reverse tables; a second call does nothing.
void DestroyCgToBinTable();
