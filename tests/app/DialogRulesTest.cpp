/*
 * Checks the rules behind the shell's dialogs by calling plain functions, with no window or event
 * loop. The rules cover file names that follow a chosen type, name length, serial settings copied
 * into dialog fields and back, and device records turned into list entries. The file name cases
 * form a table that runs through one parameterised test; the other tests build their own data on
 * the stack.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/shell/DialogRules.h"
#include "app/shell/LinkSettings.h"
#include "platform/Collections.h"

namespace dialog_rules_test {

namespace {
// When changed is false, result repeats typed, because a refused label must leave the name as it
// was.
struct ExtensionCase {
    const char* typed;
    const char* label;
    bool changed;
    const char* result;
};

class TypeExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(TypeExtension, FollowsTheChosenType)
{
    const ExtensionCase& c = GetParam();
    // FollowTypeExtension edits the name in place, so each case works on its own CString.
    CString name = c.typed;
    EXPECT_EQ(FollowTypeExtension(name, c.label), c.changed) << c.typed << " / " << c.label;
    EXPECT_EQ(name, c.result) << c.typed << " / " << c.label;
}

// The first pattern in the label's brackets gives the extension: "(*.bmp;*.dib)" turns a.b.c into
// a.b.bmp, replacing only the part after the last dot. A dot in a folder name does not count, so
// my.pictures/screen gains .pcx at its end. With no base name, as in "" or ".bmp", the result is a
// pattern such as *.cat.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeExtension,
    ::testing::Values(
        ExtensionCase{"screen.bmp", "PCX file (*.pcx)", true, "screen.pcx"},
        ExtensionCase{"screen", "PCX file (*.pcx)", true, "screen.pcx"},
        ExtensionCase{"/home/me/my.pictures/screen", "PCX file (*.pcx)", true, "/home/me/my.pictures/screen.pcx"},
        ExtensionCase{"/home/me/my.pictures/screen.bmp", "TIFF file (*.tif)", true, "/home/me/my.pictures/screen.tif"},
        ExtensionCase{"a.b.c", "Bitmap file (*.bmp;*.dib)", true, "a.b.bmp"},
        ExtensionCase{"", "Bitmap file (*.bmp;*.dib)", true, "*.bmp"},
        ExtensionCase{".bmp", "KESMO file (*.cat;*.kes)", true, "*.cat"},
        ExtensionCase{"screen.bmp", "All files", false, "screen.bmp"},
        ExtensionCase{"screen.bmp", "Odd label .pcx", false, "screen.bmp"}));

TEST(NameRules, EightCharactersByDefault)
{
    EXPECT_TRUE(NameWithinLimit("", DEFAULT_NAME_LIMIT));
    EXPECT_TRUE(NameWithinLimit("PROGRAM1", DEFAULT_NAME_LIMIT));
    EXPECT_FALSE(NameWithinLimit("PROGRAM12", DEFAULT_NAME_LIMIT));
    EXPECT_EQ(NameLimitMessage(8), "Please enter no more than 8 characters.");
    // The width is four fifths of the screen, cut to whole pixels: 1366 * 4 / 5 is 1092.8 and
    // gives 1092.
    EXPECT_EQ(SaveConfirmWrapWidth(1280), 1024);
    EXPECT_EQ(SaveConfirmWrapWidth(1366), 1092);
}

TEST(CommSettings, ListsAndTheEntryASavedTextChooses)
{
    ASSERT_EQ(CommPortNames().size(), 9u);
    EXPECT_EQ(CommPortNames().front(), "COM1");
    EXPECT_EQ(CommPortNames().back(), "COM9");
    const std::vector<CString> rates = {"1200", "2400", "4800", "9600", "38400"};
    EXPECT_EQ(CommBaudRates(), rates);

    // The saved text must be the beginning of an entry, in either letter case, and the first such
    // entry wins. "COM" begins all nine and gives 0; "COM10" is longer than "COM1", so it begins
    // none and gives -1.
    EXPECT_EQ(FindEntryByPrefix(CommPortNames(), "COM3"), 2);
    EXPECT_EQ(FindEntryByPrefix(CommPortNames(), "com2"), 1);
    EXPECT_EQ(FindEntryByPrefix(CommPortNames(), "COM"), 0);
    EXPECT_EQ(FindEntryByPrefix(CommPortNames(), "COM10"), -1);
    EXPECT_EQ(FindEntryByPrefix(CommPortNames(), "LPT1"), -1);
    EXPECT_EQ(FindEntryByPrefix(CommBaudRates(), "3"), 4);
    EXPECT_EQ(FindEntryByPrefix(CommBaudRates(), "115200"), -1);
    EXPECT_EQ(FindEntryByPrefix(CommBaudRates(), "19200"), -1);

    EXPECT_EQ(CommPortLabel("COM2", "/dev/ttyUSB0"), "COM2 (/dev/ttyUSB0)");
    EXPECT_EQ(CommPortLabel("COM2", ""), "COM2");
}

TEST(CommSettings, FieldsFromAndBackToTheSettings)
{
    tagCOMM_SETTING settings;
    std::strcpy(settings.szComName, "COM2");
    settings.dwBaudRate = 9600;
    settings.byParity = PARITY_CODE_ODD;
    CommDialogFields fields;
    EXPECT_EQ(fields.port, "COM1");
    EXPECT_EQ(fields.baudRate, "38400");
    EXPECT_EQ(fields.parity, 2);
    EXPECT_EQ(fields.optionText, "USB");
    LoadCommFields(fields, settings, MODEL_GEN5);
    EXPECT_EQ(fields.port, "COM2");
    EXPECT_EQ(fields.baudRate, "9600");
    // The field holds a button index, not a parity code: odd is 1, and index 0 is stored as even
    // further down.
    EXPECT_EQ(fields.parity, 1);
    EXPECT_EQ(fields.modelType, MODEL_GEN5);

    fields.port = "COM4";
    fields.baudRate = "";  // no entry chosen: an empty text comes back as 0
    fields.parity = 0;
    EXPECT_TRUE(StoreCommFields(fields, settings));
    EXPECT_STREQ(settings.szComName, "COM4");
    EXPECT_EQ(settings.dwBaudRate, 0u);
    EXPECT_EQ(settings.byParity, PARITY_CODE_EVEN);

    // A port text longer than the field is cut, and the field stays terminated.
    fields.port = "COM1234567890123456";
    EXPECT_TRUE(StoreCommFields(fields, settings));
    // The text has 19 characters; 15 of them are kept, followed by the terminator.
    EXPECT_EQ(std::strlen(settings.szComName), 15u);

    // Model type 4 links over USB: nothing changes.
    const tagCOMM_SETTING before = settings;
    fields.modelType = MODEL_GEN7;
    fields.port = "COM9";
    EXPECT_FALSE(StoreCommFields(fields, settings));
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
}

TEST(ConnectEntries, OneEntryPerRecordEvenWithTheSameName)
{
    tagCONNECT_DEVICE first, second, third;
    std::strcpy(first.szCalcName, "ZQ-5120");
    std::strcpy(second.szCalcName, "ZQ-5120");
    std::strcpy(third.szCalcName, "User1");
    CPtrList list;
    list.AddTail(&first);
    // The null element must be skipped: four elements go in and three entries come out.
    list.AddTail(static_cast<void*>(nullptr));
    list.AddTail(&second);
    list.AddTail(&third);
    const std::vector<ConnectEntry> entries = ConnectEntries(&list);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "ZQ-5120");
    // An entry points at the caller's record, which is what tells two devices of the same name
    // apart.
    EXPECT_EQ(entries[0].device, &first);
    EXPECT_EQ(entries[1].name, "ZQ-5120");
    EXPECT_EQ(entries[1].device, &second);
    EXPECT_EQ(entries[2].device, &third);
    EXPECT_TRUE(ConnectEntries(nullptr).empty());

    // A name that fills all 17 bytes is read within them.
    std::memset(third.szCalcName, 'X', sizeof third.szCalcName);
    EXPECT_EQ(ConnectEntries(&list)[2].name.GetLength(), 17);
}
} // namespace

}  // namespace dialog_rules_test
