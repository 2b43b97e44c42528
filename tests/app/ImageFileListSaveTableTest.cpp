// The save table of the image-file lists of the data folder's ini file: lists of paths at their
// empty, odd and limit forms written over a file that holds a longer list and other settings, and
// read back. A list the file keeps reads back path for path; one it cannot keep is refused before
// anything is written, and the file stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "tests/support/ScratchFolder.h"

namespace image_file_list_save_table_test {

namespace {

struct Row {
    const char* what;
    std::vector<CString> paths;
    bool refused = false;
};

std::vector<CString> Numbered(int count)
{
    std::vector<CString> paths;
    for (int i = 0; i < count; ++i) {
        CString path;
        path.Format("/home/u/images/Main %d.g1r", i);
        paths.push_back(path);
    }
    return paths;
}

std::vector<Row> Rows()
{
    return {
        {"no path", {}},
        {"one path", {"/a.g1r"}},
        {"paths with blanks, quotes and equals signs",
         {"/home/u/my image.g1r", "/home/u/trail .g1r", "/home/u/\"q\"", "/home/u/a=b.g1r"}},
        {"a path of characters beyond ASCII", {"/home/u/\xC3\xA9t\xC3\xA9.g1r"}},
        {"three hundred paths", Numbered(300)},
        // A line end would split its line: the whole list is refused, and no stale name of the old
        // list can stand in for it.
        {"a path with a line end", {"/a.g1r", "/b\n.g1r"}, true},
        {"more paths than a list is read with", Numbered(4097), true},
    };
}

const char kOld[] = "[Mcs]\nFileCnt=3\nFileName1=/old1.g1r\nFileName2=/old2.g1r\nFileName3=/old3.g1r\n\n"
                    "[Flash]\nFileCnt=1\nFileName1=/kept.g1s\n";

} // namespace

TEST(ImageFileListSaveTable, EveryListReadsBackPathForPathOrIsRefusedKeepingTheFile)
{
    ScratchFolder folder;
    const CString ini = folder.File("ZQ-731.ini");
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteWholeFile(ini, kOld, sizeof kOld - 1));
        const bool written = WriteImageFileList(ini, 1, row.paths);
        if (row.refused) {
            EXPECT_FALSE(written);
            EXPECT_TRUE(ReadWholeFile(ini) == kOld) << "the file changed";
            continue;
        }
        ASSERT_TRUE(written);
        const std::vector<CString> read = ReadImageFileList(ini, 1);
        EXPECT_EQ(read, row.paths);
        EXPECT_EQ(ReadImageFileList(ini, 2), std::vector<CString>{"/kept.g1s"});
    }
}

} // namespace image_file_list_save_table_test
