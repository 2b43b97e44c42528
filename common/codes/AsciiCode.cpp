#include "common/codes/AsciiCode.h"

namespace {

// Reverse tables of generations 4, 5 and 7, from MakeAsciiToBinTable to DestroyAsciiToBinTable.
constinit CKesReverseTableSet s_asciiToBin(KesAsciiSpellingTable);

} // namespace

void CKesAsciiCode::BinToAscii(short generation)
{
    // Generation 4 has no rows for 0xF9, 0xE5 and 0xE6, generation 5 none for 0xE5 and 0xE6: such a
    // code is written as the single-byte spellings of its lead byte ("\@F9", "\@E5", "\@E6") and
    // of its second byte, which read back to the same two bytes.
    m_text = CString(KesCodesToText(m_text.view(), KesAsciiSpellingTable(generation), false));
}

void CKesAsciiCode::AsciiToBin(short generation)
{
    s_asciiToBin.Parse(generation, m_text);
}

void MakeAsciiToBinTable()
{
    s_asciiToBin.Make();
}

void DestroyAsciiToBinTable()
{
    s_asciiToBin.Destroy();
}
