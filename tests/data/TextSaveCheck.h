// The rule every drawn sweep of the text file (.cat) holds: a save over a file that was there either
// reads back item for item, or is refused with one message that says why, the old file kept.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "tests/data/CodeSweep.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/ScriptedUserInterface.h"

namespace code_sweep {

// Saves `list` as a text file over `path`, which first holds `old`. Where it is to be `refused`,
// the save must fail with one message (holding `saying`, where given) and leave `old` as it was;
// else it must succeed with no message and read back item for item, byte for byte.
inline void ExpectTextSaveReadsBackOrIsRefused(CObList* list, const CString& path, const Bytes& old, bool refused,
                                               const std::string& saying = std::string())
{
    ScriptedUserInterface& ui = TestUi();
    const std::vector<older::Item> held = FlatItems(list);
    EXPECT_TRUE(WriteBytesTo(path.str(), old));
    const std::size_t shown = ui.MessageTexts().size();
    if (refused) {
        ui.ExpectMessage();
        EXPECT_EQ(SaveKesmoTextFile(path, list), 0);
        EXPECT_EQ(ReadBytes(path.str()), old);
        EXPECT_EQ(ui.MessageTexts().size(), shown + 1);
        if (ui.MessageTexts().size() > shown) {
            EXPECT_NE(ui.MessageTexts().back().str().find(saying), std::string::npos) << ui.MessageTexts().back().str();
        }
        ui.VerifyAndClear();
        return;
    }
    EXPECT_EQ(SaveKesmoTextFile(path, list), 1);
    OwnedList back(LoadKesmoTextFile(path));
    if (!back.get()) {
        ADD_FAILURE() << "no list read back: " << (ui.MessageTexts().empty() ? "" : ui.MessageTexts().back().str());
        ui.VerifyAndClear();
        return;
    }
    const std::vector<older::Item> read = FlatItems(back.get());
    EXPECT_EQ(read.size(), held.size());
    for (std::size_t i = 0; i < read.size() && i < held.size(); ++i) {
        EXPECT_EQ(FirstDifference(read[i].header, held[i].header), "") << "item " << i << " header";
        EXPECT_EQ(read[i].records.size(), held[i].records.size()) << "item " << i;
        for (std::size_t r = 0; r < read[i].records.size() && r < held[i].records.size(); ++r)
            EXPECT_EQ(FirstDifference(read[i].records[r], held[i].records[r]), "") << "item " << i << " record " << r;
    }
    EXPECT_EQ(ui.MessageTexts().size(), shown);
    ui.VerifyAndClear();
}

}  // namespace code_sweep
