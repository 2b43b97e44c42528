// What the record files of generations 4 and 5 share, checked once for each generation.
#include <string>

#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScratchFolder.h"

namespace older_record_files_test {

// The second save goes over the file the first one wrote, so the empty read also shows that a null
// list still replaces the old contents and reports 1.
TEST_P(OlderRecordFileTest, EmptyListSavesOnlyTheEndRecordAndNullListNothing)
{
    CObList empty;
    const CString path = folder.File("empty.kes");
    ASSERT_EQ(GetParam().save(path, &empty), 1);
    EXPECT_EQ(ReadBytes(path.str()), GetParam().endRecord());
    ASSERT_EQ(GetParam().save(path, nullptr), 1);
    EXPECT_TRUE(ReadBytes(path.str()).empty());
}

// Each row pairs one generation's load and save functions with the function that builds its end
// record, so the test body names no generation.
INSTANTIATE_TEST_SUITE_P(OlderGenerations, OlderRecordFileTest,
                         ::testing::Values(OlderRecordFiles{"Gen4", &LoadRecordFile, &SaveRecordFile, &older::EndRecord4},
                                           OlderRecordFiles{"Gen5", &LoadGen5RecordFile, &SaveGen5RecordFile,
                                                            &gen5data::EndRecord}),
                         [](const ::testing::TestParamInfo<OlderRecordFiles>& info) {
                             // The test framework needs these suffixes to be unique and made of
                             // letters, digits or underscores.
                             return std::string(info.param.generation);
                         });

} // namespace older_record_files_test
