#include "common/AsciiCode.h"

#include <memory>
#include <string>

#include "common/CodeTables.h"

namespace {

// Reverse tables of generations 4, 5 and 7, from MakeAsciiToBinTable to DestroyAsciiToBinTable.
std::unique_ptr<CKesReverseTable> s_asciiToBin[3];

int ReverseIndex(short generation)
{
    return generation == 4 ? 0 : generation == 5 ? 1 : generation == 7 ? 2 : -1;
}

} // namespace

void CKesAsciiCode::BinToAscii(short generation)
{
    const KesSpellingTable table = KesAsciiSpellingTable(generation);
    const std::string& codes = m_str.str();
    std::string text;
    text.reserve(4096);
    std::size_t i = 0;
    while (i < codes.size()) {
        const BYTE byte = BYTE(codes[i]);
        if (byte == 0xFF || (byte == 0x00 && generation == 7))
            break;
        const int tokenClass = KesTokenClassOfLead(byte);
        BYTE code = byte;
        if (tokenClass != 0) {
            code = i + 1 < codes.size() ? BYTE(codes[i + 1]) : 0x00;
            i += 2;
        } else {
            i += 1;
        }
        if (table.rowCount == 0)
            continue; // unknown generation: nothing is written
        if (tokenClass < table.rowCount) {
            text += table.Text(tokenClass, code);
        } else {
            // No row for this lead byte in this generation: the lead byte and the second byte are
            // each written as a single byte, which reads back to the same two bytes.
            text += table.Text(0, byte);
            text += table.Text(0, code);
        }
    }
    m_str = CString(std::move(text));
}

void CKesAsciiCode::AsciiToBin(short generation)
{
    for (const auto& reverse : s_asciiToBin)
        if (!reverse)
            return;
    const int index = ReverseIndex(generation);
    if (index < 0)
        return;
    m_str = CString(s_asciiToBin[index]->Parse(m_str.view()));
}

void MakeAsciiToBinTable()
{
    static const short generations[3] = {4, 5, 7};
    std::unique_ptr<CKesReverseTable> made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = CKesReverseTable::Build(KesAsciiSpellingTable(generations[i]));
        if (!made[i]) {
            DestroyAsciiToBinTable();
            return;
        }
    }
    for (int i = 0; i < 3; ++i)
        s_asciiToBin[i] = std::move(made[i]);
}

void DestroyAsciiToBinTable()
{
    for (auto& reverse : s_asciiToBin)
        reverse.reset();
}
