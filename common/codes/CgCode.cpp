/*
 * Converts a token string in place between calculator codes and display-font text; CgToBin works
 * through shared reverse tables and changes nothing until MakeCgToBinTable has built them.
 */
#include "common/codes/CgCode.h"

namespace {

// Display reverse tables of generations 4, 5 and 7, from MakeCgToBinTable to DestroyCgToBinTable.
constinit CKesReverseTableSet s_cgToBin(KesCgSpellingTable);

} // namespace

void CKesCgCode::BinToCg(short generation)
{
    m_text = CString(KesCodesToText(m_text.view(), KesCgSpellingTable(generation), true));
}

void CKesCgCode::CgToBin(short generation)
{
    s_cgToBin.Parse(generation, m_text);
}

CString DisplaySubscript(int number)
{
    CString text;
    // 123 gives 0xA2 0xA3: the hundreds digit is lost.
    if (number >= 10)
        text += char(0xA0 + (number / 10) % 10);
    text += char(0xA0 + number % 10);
    return text;
}

void MakeCgToBinTable()
{
    s_cgToBin.Make();
}

void DestroyCgToBinTable()
{
    s_cgToBin.Destroy();
}
