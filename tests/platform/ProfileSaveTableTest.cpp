// The save table of the settings files ("[section]" and "key=value" lines): values at their empty,
// odd and limit forms written over a file that holds other settings and read back. A value the file
// keeps reads back exactly, and the other settings stay; a value no line can hold is refused before
// anything is written and the file stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/Profile.h"
#include "tests/support/ScratchFolder.h"

namespace profile_save_table_test {

namespace {

struct Row {
    const char* what;
    std::string value;
    bool refused = false; // a line end would split the line
};

const Row kRows[] = {
    {"empty value", ""},
    {"one character", "a"},
    {"a path", "/home/user/KESMO/ZQ-731/Main 1.g1r"},
    {"a long path", std::string(4000, 'p')},
    {"led by a blank", " lead"},
    {"ending in a blank", "trail "},
    {"blanks only", "   "},
    {"led by a tab", "\tTab"},
    {"ending in a form feed", "f\f"},
    {"holding an equals sign", "a=b"},
    {"shaped as a section", "[Mcs]"},
    {"enclosed in quotes", "\"quoted\""},
    {"a lone quote", "\""},
    {"quotes and blanks", " \" x \" "},
    {"quotes round a blank", "\" x\""},
    {"two quotes round a blank", "\"\"x \"\""},
    {"two quotes", "\"\""},
    {"holding a semicolon", "x;y"},
    {"high characters", "\xE5\xCD\x89\xFF\x7F"},
    {"holding a line feed", "line\nbreak", true},
    {"holding a carriage return", "cr\rhere", true},
    {"ending in a line feed", "end\n", true},
};

const char kOld[] = "[Mcs]\nFileCnt=2\nFileName1=/a.g1r\n\n[Other]\nKey=kept\n";

} // namespace

// Each value written as a key of a section between others, over a file holding other settings:
// read back as written with every other setting as it was, or refused with the file unchanged.
TEST(ProfileSaveTable, EveryValueAtItsEndsReadsBackOrIsRefusedKeepingTheFile)
{
    ScratchFolder folder;
    const CString ini = folder.File("settings.ini");
    for (const Row& row : kRows) {
        for (const char* key : {"FileName2", "FileName1"}) { // a new key, and one that is there
            SCOPED_TRACE(std::string(row.what) + " as " + key);
            ASSERT_TRUE(WriteWholeFile(ini.GetString(), kOld, sizeof kOld - 1));
            const bool written = WriteProfileString(ini, "Mcs", key, row.value.c_str());
            if (row.refused) {
                EXPECT_FALSE(written);
                EXPECT_EQ(ReadWholeFile(ini.GetString()), kOld);
                continue;
            }
            ASSERT_TRUE(written);
            EXPECT_EQ(std::string(ReadProfileString(ini, "Mcs", key, "(missing)").GetString()), row.value);
            if (std::string(key) == "FileName2") {
                EXPECT_EQ(std::string(ReadProfileString(ini, "Mcs", "FileName1", "").GetString()), "/a.g1r");
            }
            EXPECT_EQ(std::string(ReadProfileString(ini, "Mcs", "FileCnt", "").GetString()), "2");
            EXPECT_EQ(std::string(ReadProfileString(ini, "Other", "Key", "").GetString()), "kept");
        }
    }
}

// Section and key names at their odd forms: a value under a name that the reader takes otherwise
// (blanks of any kind at its ends, an '=' inside a key) could not be found again, so it is refused
// and the file stays; a name the reader takes as it is reads back.
TEST(ProfileSaveTable, EverySectionAndKeyNameReadsBackOrIsRefusedKeepingTheFile)
{
    struct Name {
        const char* what;
        const char* section;
        const char* key;
        bool refused;
    };
    const Name names[] = {
        {"a key with a blank inside", "Mcs", "File Name", false},
        {"a section in another letter case", "mcs", "Key", false},
        {"a key shaped as a section", "Mcs", "[X]", false},
        {"a section ending in a vertical tab", "Mcs\v", "Key", true},
        {"a section led by a form feed", "\fMcs", "Key", true},
        {"a section ending in a blank", "Mcs ", "Key", true},
        {"a key ending in a form feed", "Mcs", "Key\f", true},
        {"a key led by a vertical tab", "Mcs", "\vKey", true},
        {"a key led by a tab", "Mcs", "\tKey", true},
        {"a key holding an equals sign", "Mcs", "a=b", true},
        {"a key holding a line feed", "Mcs", "Ke\ny", true},
        {"a section holding a line feed", "M\ncs", "Key", true},
    };
    ScratchFolder folder;
    const CString ini = folder.File("names.ini");
    for (const Name& name : names) {
        SCOPED_TRACE(name.what);
        ASSERT_TRUE(WriteWholeFile(ini.GetString(), kOld, sizeof kOld - 1));
        const bool written = WriteProfileString(ini, name.section, name.key, "value");
        if (name.refused) {
            EXPECT_FALSE(written);
            EXPECT_EQ(ReadWholeFile(ini.GetString()), kOld);
            continue;
        }
        ASSERT_TRUE(written);
        EXPECT_EQ(std::string(ReadProfileString(ini, name.section, name.key, "(missing)").GetString()), "value");
        EXPECT_EQ(std::string(ReadProfileString(ini, "Other", "Key", "").GetString()), "kept");
    }
}

// Lines as an earlier version wrote them (every value as it was, read without the blanks round it)
// read as they always were: a value that happens to start and end with a double quote keeps its
// quotes, and a path keeps its blanks inside.
TEST(ProfileSaveTable, LinesWrittenBeforeValuesWereQuotedReadAsTheyDid)
{
    struct Line {
        const char* text;
        const char* read;
    };
    const Line lines[] = {
        {"\"quoted\"", "\"quoted\""},
        {"\"/home/u/a b.g1r\"", "\"/home/u/a b.g1r\""},
        {"  \"x\"  ", "\"x\""},
        {"\"\"", "\"\""},
        {"\"", "\""},
        {"\"\"\"", "\"\"\""},
        {"\"a\" \"b\"", "\"a\" \"b\""},
        {"/home/u/a b/c d.g1r", "/home/u/a b/c d.g1r"},
        {"  /p q  ", "/p q"},
    };
    ScratchFolder folder;
    const CString ini = folder.File("earlier.ini");
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        const std::string text = std::string("[Mcs]\nFileName1=") + line.text + "\n";
        ASSERT_TRUE(WriteWholeFile(ini.GetString(), text.data(), text.size()));
        EXPECT_EQ(std::string(ReadProfileString(ini, "Mcs", "FileName1", "(missing)").GetString()), line.read);
    }
}

} // namespace profile_save_table_test
