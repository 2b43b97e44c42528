/*
 * Checks that a bar-separated filter text is split into label and pattern-list pairs, the list
 * itself being split at semicolons.
 */
#include <gtest/gtest.h>

#include "platform/FileTypeFilters.h"

namespace file_type_filters_test {

namespace {
TEST(FileTypeFilters, LabelsAndPatternsOfTheFilterText)
{
    const auto types = ParseFileTypeFilters("KESMO file (*.cat)|*.cat|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].label, "KESMO file (*.cat)");
    ASSERT_EQ(types[0].patterns.size(), 1u);
    EXPECT_EQ(types[0].patterns[0], "*.cat");
    EXPECT_EQ(types[1].label, "Bitmap file (*.bmp;*.dib)");
    ASSERT_EQ(types[1].patterns.size(), 2u);
    EXPECT_EQ(types[1].patterns[1], "*.dib");
    // Without the closing bars, and a dangling label.
    EXPECT_EQ(ParseFileTypeFilters("Text (*.txt)|*.txt").size(), 1u);
    // "Lonely" has no pattern list after it, so it makes no entry and the count stays 1, not 2.
    EXPECT_EQ(ParseFileTypeFilters("Text (*.txt)|*.txt|Lonely").size(), 1u);
    EXPECT_TRUE(ParseFileTypeFilters("").empty());
    EXPECT_TRUE(ParseFileTypeFilters(nullptr).empty());
}
} // namespace

}  // namespace file_type_filters_test
