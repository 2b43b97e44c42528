// Calculator token strings as escaped ASCII text.
//
// A `CKesAsciiCode` holds one string, either calculator codes or escaped ASCII, and converts it in
// place for one calculator generation (4, 5 or 7; generation-3 data uses 4). Each token is written
// as its spelling ("\sin ", "\Graph Y="), codes without a spelling as "\@" and their hexadecimal
// code, and codes the calculator defines without a name (generation 7) as "\#" and four digits.
#pragma once
#include "common/codes/CodeTables.h"

class CKesAsciiCode : public CKesTokenString {
public:
    // Empty; from a zero-terminated text; from bytes and their length (all kept, zero bytes
    // included); from a string.
    using CKesTokenString::CKesTokenString;
    CKesAsciiCode() = default;
    CKesAsciiCode(const CKesAsciiCode& other) = default;
    ~CKesAsciiCode() = default;

    CKesAsciiCode& operator=(const char* text)
    {
        m_text = text;
        return *this;
    }
    CKesAsciiCode& operator=(const CKesAsciiCode& other) = default;

    // Calculator codes to escaped ASCII. 0xFF ends the codes (0x00 too in generation 7); a lead byte
    // at the end takes 0x00 as its second byte. Another generation number gives an empty text.
    virtual void BinToAscii(short generation);
    // Escaped ASCII back to calculator codes, longest spelling first. Without the reverse tables
    // (see MakeAsciiToBinTable), or for another generation number, the text stays as it is.
    virtual void AsciiToBin(short generation);
};

// Builds the reverse tables of generations 4, 5 and 7 that AsciiToBin searches; called once at
// program start, after MakeCgToBinTable. When memory runs short no reverse table is kept.
void MakeAsciiToBinTable();
// Frees the reverse tables; a second call does nothing.
void DestroyAsciiToBinTable();
