/*
 * Converts a string in place between calculator codes and display text. On the way out, the class
 * of each lead byte decides whether one or two bytes are taken, and the generation's table gives
 * their spelling. The way back hands the whole text to a reverse table; these tables are shared by
 * all strings and must be built before the first conversion back.
 */
#include "common/CgCode.h"

#include <memory>
#include <string>

#include "common/CodeTables.h"

namespace {

// Display reverse tables of generations 4, 5 and 7, from MakeCgToBinTable to DestroyCgToBinTable.
std::unique_ptr<CKesReverseTable> s_cgToBin[3];

int ReverseIndex(short generation)
{
    return generation == 4 ? 0 : generation == 5 ? 1 : generation == 7 ? 2 : -1;
}

} // namespace

void CKesCgCode::BinToCg(short generation)
{
    const KesSpellingTable table = KesCgSpellingTable(generation);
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
        text += table.Text(tokenClass, code);
        // The class test keeps a two-byte token whose second byte is 0x0D from adding a line
        // break.
        if (tokenClass == 0 && (code == 0x0C || code == 0x0D))
            text += "\r\n";
    }
    m_str = CString(std::move(text));
}

void CKesCgCode::CgToBin(short generation)
{
    for (const auto& reverse : s_cgToBin)
        if (!reverse)
            return;
    const int index = ReverseIndex(generation);
    if (index < 0)
        return;
    m_str = CString(s_cgToBin[index]->Parse(m_str.view()));
}

void MakeCgToBinTable()
{
    static const short generations[3] = {4, 5, 7};
    // Building into a local array first means that the shared tables are filled only once all
    // three builds have succeeded.
    std::unique_ptr<CKesReverseTable> made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = CKesReverseTable::Build(KesCgSpellingTable(generations[i]));
        if (!made[i]) {
            DestroyCgToBinTable();
            return;
        }
    }
    for (int i = 0; i < 3; ++i)
        s_cgToBin[i] = std::move(made[i]);
}

void DestroyCgToBinTable()
{
    for (auto& reverse : s_cgToBin)
        reverse.reset();
}
