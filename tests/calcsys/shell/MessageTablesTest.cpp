// The message and icon tables.
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/texts/MessageTexts.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace message_tables_test {

namespace {

// GoogleTest builds a new fixture object for each test, so the rig is constructed anew before the
// test body runs and destroyed after it.
class MessageTablesTest : public ::testing::Test {
protected:
    ShellRig rig;
};

// One skip code is these two bytes. Two in front of 17 characters make a line of 2 * 2 + 17 = 21
// bytes.
const std::string kSkip = "\xF9\xC9";

// Copies the text into a string, so the result outlives the local buffer. A null result becomes
// "<null>", which keeps a refused id apart from a valid id whose text is empty.
std::string Message(int id)
{
    char buffer[kMessageBufferBytes];
    const char* text = GetMessage(id, buffer);
    return text != nullptr ? text : "<null>";
}

// The message ids of the error box: line 2, 3 and 4 (27: four lines) of
// every error number.
const int kErrorBoxIds[] = {55,  56,  57,  78,  79,  80,  81,  82,  83,  75,  76,  77,  84,  85,  86,  87,  88,
                            89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105,
                            106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
                            123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 72,  73,
                            74,  138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
                            69,  70,  71,  66,  67,  68,  697, 698, 699, 601, 602, 603, 725, 726, 727, 481, 482,
                            483, 459, 460, 461, 424, 425, 426, 654, 655, 656, 706, 707, 708, 703, 704, 705, 478,
                            479, 480, 716, 717, 718, 719, 720, 721, 666, 667, 668, 1};

// The steps build on one another: each selection stays in force until the next one, so their order
// matters.
TEST_F(MessageTablesTest, SelectionEdgeCases)
{
    EXPECT_EQ(Message(0), "English");
    // 730 is one past the last id, 729, and -1 is one below the first, so both ends of the range
    // are tried.
    EXPECT_EQ(Message(730), "<null>");
    EXPECT_EQ(Message(-1), "<null>");
    EXPECT_EQ(Message(24), "") << "a valid id without words";
    // A refused index returns 0 and leaves the earlier selection as it was, which the next line
    // reads back.
    EXPECT_EQ(SelectMessageTable(5), 0);
    EXPECT_EQ(GetMessageTableIndex(), 0);
    EXPECT_EQ(SelectMessageTable(2), 1);
    EXPECT_EQ(Message(0), "Deutsch");
    EXPECT_EQ(Message(79), kSkip + kSkip + " Syntax ERROR    ") << "the other ids are English";
    EXPECT_EQ(std::string(ResourceTableName(RESOURCE_MESSAGES, 1)), "Espa\xE6\x2Bol");
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the "a" of "ais" would become part of the escape.
    EXPECT_EQ(std::string(ResourceTableName(RESOURCE_MESSAGES, 3)), "Fran\xE6\x08" "ais");
    EXPECT_EQ(std::string(ResourceTableName(RESOURCE_MESSAGES, 4)), "Portugu\xE6\x0Bs");
    EXPECT_EQ(std::string(ResourceTableName(RESOURCE_MESSAGES, 5)), "");
    // Starts at a value no table has, so the 2 expected below must have been written by the call.
    int index = -1;
    EXPECT_EQ(std::string(SelectedResourceTableName(RESOURCE_MESSAGES, &index)), "Deutsch");
    EXPECT_EQ(index, 2);

    // No table selected: nothing is looked up and the buffer stays.
    ResourceSelectionOf(RESOURCE_MESSAGES).index = -1;
    // The marker text shows that a failed lookup writes nothing into the caller's buffer.
    char buffer[kMessageBufferBytes] = "untouched";
    EXPECT_EQ(GetMessage(0, buffer), nullptr);
    EXPECT_STREQ(buffer, "untouched");
    const char* pointer = nullptr;
    EXPECT_EQ(LookupMessage(0, &pointer, RESOURCE_MESSAGES), 0);
    EXPECT_EQ(LookupMessage(0, &pointer, 7), 0);

    // Ends the state with index -1 forced above; without it the next lookup would still give null.
    LanguageTablesReset();
    EXPECT_EQ(Message(0), "English");
    EXPECT_EQ(SelectIconTable(3), 1);
    EXPECT_EQ(GetIconTableIndex(), 3);
    EXPECT_EQ(std::string(IconTableName(3)), "English");
    // Index 3 was accepted for the icons just before; this call brings it back to 0.
    FixResourceSelection(RESOURCE_ICONS);
    EXPECT_EQ(GetIconTableIndex(), 0);
}

TEST_F(MessageTablesTest, BuiltInTextsFitTheirBuffers)
{
    // Looks the texts up directly in each table, without the copying step, since that step puts an
    // error text in place of an over-long one and would hide the excess from this check.
    for (int table = 0; table < 5; ++table) {
        for (int id = 0; id <= kMessageLastId; ++id) {
            const char* text = nullptr;
            // An assertion that stops the test, because text stays null on failure and strlen must
            // not be given null.
            ASSERT_EQ(LookupMessageIn(&kMessageTables[table], id, &text), 1);
            EXPECT_LE(std::strlen(text), static_cast<std::size_t>(kMessageMaxBytes)) << "table " << table << " id " << id;
        }
    }
}

// Tries both sides of the length limit: 48 bytes are copied unchanged, 49 give the error text.
TEST_F(MessageTablesTest, AnOverLongTextGivesTheErrorText)
{
    static const char kLong[] = "0123456789012345678901234567890123456789012345678"; // 49 bytes
    static const char kExact[] = "012345678901234567890123456789012345678901234567"; // 48 bytes
    static const char* const kTexts[] = {"", kLong, kExact};
    // Borrows the lookup function of a built-in table, so the test texts are found in the same way
    // as real ones. The last id is 2, which makes id 3 below the first one refused.
    static const ResourceTable kTestTable = {{'V', 'e', 'x', 't', 'T', 'a', 'r', 'n'}, {0, 0, 0, 1}, 0, 2,
                                             kMessageTables[0].lookUp, "Test", kTexts};
    char buffer[kMessageBufferBytes];
    EXPECT_STREQ(GetMessageIn(&kTestTable, 1, buffer), "*** message error ***");
    EXPECT_STREQ(GetMessageIn(&kTestTable, 2, buffer), kExact);
    EXPECT_EQ(GetMessageIn(&kTestTable, 3, buffer), nullptr);
}

TEST_F(MessageTablesTest, ErrorBoxLinesAreTwoSkipsAndSeventeenCharacters)
{
    for (int id : kErrorBoxIds) {
        const std::string text = Message(id);
        // Stops at the first id of the wrong length; a missing message would show up here too, as
        // the 6 bytes of "<null>".
        ASSERT_EQ(text.size(), 2 * kSkip.size() + 17) << "id " << id;
        EXPECT_EQ(text.substr(0, 4), kSkip + kSkip) << "id " << id;
        // Starts after the 4 bytes of the two skips. Plain printable ASCII only means one byte per
        // character, so 17 bytes really are 17 characters.
        for (std::size_t i = 4; i < text.size(); ++i)
            EXPECT_TRUE(text[i] >= 0x20 && text[i] <= 0x7E) << "id " << id;
    }
    EXPECT_EQ(Message(1), kSkip + kSkip + "   Press:[EXIT]  ");
    EXPECT_EQ(Message(147), kSkip + kSkip + "Can't Solve!     ");
    EXPECT_EQ(Message(150), kSkip + kSkip + "Then try again.  ");
    // A line without words is still 17 blanks, not an empty text.
    EXPECT_EQ(Message(55), kSkip + kSkip + std::string(17, ' '));
}

// Texts that other screens quote by id, as those screens print them: popup
// lines after their two skip codes, full lines and titles as given.
struct QuotedText {
    int id;
    // When true, the comparison puts two skips in front of the text, so the text leaves them out.
    // Id 286 has it false and spells out its own three skips.
    bool popupLine;
    const char* text;
};

// The comparison is exact, so trailing blanks count. Some popup lines are shorter than 17
// characters, such as " Low", and these are not in the error box list.
const QuotedText kQuotedTexts[] = {
    {1, true, "   Press:[EXIT]  "},      {2, true, "   Yes:[F1]      "},      {3, true, "   No :[F6]      "},
    {9, true, "Press [MENU] KEY "},      {12, true, "     V-Win Memory"},     {18, true, "   Picture Memory"},
    {46, true, " Low"},                  {47, true, "  Main Batteries!"},     {48, true, " Please Replace"},
    {76, true, " Memory ERROR    "},     {79, true, " Syntax ERROR    "},     {286, false, "\xF9\xC9\xF9\xC9\xF9\xC9Simple Interest"},
    {334, false, "*****   RESET   *****"}, {331, false, " [\xE6\x9A]Key       [\xE6\x9B]Key "},
    {341, true, " Main Memories   "},    {356, false, "Communication        "}, {437, true, "Select Number    "},
    {441, true, "Select File No.  "},    {554, false, "Wakeup       :"},        {605, true, "Run"},
    {616, true, "Solver"},               {621, true, "SpreadSheet"},           {634, false, "Store In Variable Mem"},
    {640, false, "Recall From Mat Mem"}, {670, true, "            ERROR"},     {671, true, " Please Optimize "},
    {674, true, "  Invalid Name   "},    {677, true, "  Invalid Type   "},     {720, true, "Data is protected"},
};

TEST_F(MessageTablesTest, QuotedTextsReadAsQuoted)
{
    for (const QuotedText& quoted : kQuotedTexts)
        EXPECT_EQ(Message(quoted.id), (quoted.popupLine ? kSkip + kSkip : std::string()) + quoted.text)
            << "id " << quoted.id;
}

TEST_F(MessageTablesTest, TableInfoGivesTheHeader)
{
    ResourceTableHeader header;
    // Filled with a nonzero pattern first, so the fields expected to be 0 pass only if the call
    // wrote them.
    std::memset(&header, 0xAA, sizeof header);
    ASSERT_EQ(ResourceTableInfo(4, &header, RESOURCE_MESSAGES), 1);
    EXPECT_EQ(header.version, 0x0100u);
    EXPECT_EQ(header.firstId, 0u);
    EXPECT_EQ(header.revision, 0);
    // The length is given because the eight characters fill the magic without a terminator.
    EXPECT_EQ(std::string(header.magic, 8), "VextTarn");
    EXPECT_EQ(header.zero, 0);
    // The message tables are 0 to 4, so 5 is the first index refused; for the icons index 1 is
    // already refused.
    EXPECT_EQ(ResourceTableInfo(5, &header, RESOURCE_MESSAGES), 0);
    EXPECT_EQ(ResourceTableInfo(1, &header, RESOURCE_ICONS), 0);
    EXPECT_EQ(IconTableInfo(0, &header), 1);
    EXPECT_EQ(kMessageTables[0].lastId, 729);
    EXPECT_EQ(FKeyIconTable.lastId, 1016);
}

// Ids that share a label share its picture; ids of different labels never look alike.
TEST_F(MessageTablesTest, BlankIconsAreBlankAndTheOthersDistinctByLabel)
{
    const std::set<int> blank = {
        0,   60,  168, 229, 230, 231, 232, 233, 257, 268, 274, 280, 287, 295, 296, 297, 298, 299, 300, 304,
        313, 319, 343, 345, 363, 365, 366, 367, 369, 370, 371, 377, 378, 379, 380, 381, 382, 383, 395, 414,
        418, 420, 421, 430, 443, 444, 445, 446, 447, 448, 462, 463, 464, 465, 466, 467, 468, 469, 470, 471,
        481, 482, 483, 484, 498, 499, 501, 538, 539, 564, 574, 589, 610, 649, 650, 651, 663, 668, 669, 670,
        675, 680, 682, 685, 686, 687, 688, 690, 691, 692, 693, 694, 695, 696, 706, 707, 708, 711, 712, 713,
        714, 715, 716, 717, 718, 719, 720, 721, 722, 723, 724, 725, 726, 727, 728, 729, 730, 731, 732, 733,
        734, 735, 736, 771, 774, 786, 789, 882, 962, 1014};
    // A set drops duplicates, so an id entered twice or left out changes this count.
    ASSERT_EQ(blank.size(), 130u);
    std::map<int, std::string> labels;
    std::ifstream file(KES_SOURCE_DIR "/calcsys/shell/icons/labels.txt");
    for (std::string line; std::getline(file, line);) {
        // Splits at the first blank only, so a label may contain blanks itself: "12 AB CD" gives
        // labels[12] = "AB CD". Inside this loop the name hides the set of blank ids.
        const std::size_t blank = line.find(' ');
        if (!line.empty() && line[0] != '#' && blank != std::string::npos)
            labels[std::stoi(line.substr(0, blank))] = line.substr(blank + 1);
    }
    // A file that fails to open leaves the map empty; this stops the test before every icon falls
    // back to its number as label.
    ASSERT_GT(labels.size(), 500u);
    std::map<std::string, std::string> labelOfPicture;
    for (int id = 0; id <= 1016; ++id) {
        const std::uint8_t* bitmap = nullptr;
        ASSERT_EQ(GetFKeyIcon(id, &bitmap), 1) << id;
        // The length of 24 is explicit because a picture may contain zero bytes, which would
        // otherwise end the string early.
        const std::string picture(reinterpret_cast<const char*>(bitmap), 24);
        if (blank.count(id) != 0) {
            EXPECT_EQ(picture, std::string(24, '\0')) << id;
            continue;
        }
        // An id without a label uses its own number, so it may not share its picture with any
        // other id.
        const std::string label = labels.count(id) != 0 ? labels[id] : std::to_string(id);
        // emplace inserts only a picture not seen before; otherwise known points to the earlier
        // entry. Two ids with the same picture and the same label therefore pass, and the same
        // picture under a second label fails.
        const auto [known, added] = labelOfPicture.emplace(picture, label);
        EXPECT_TRUE(added || known->second == label) << "icon " << id << " looks like " << known->second;
        EXPECT_NE(picture, std::string(24, '\0')) << id;
    }
    // Starts as null and is checked once after the three refused ids, so it shows that none of
    // them set the pointer. 1017 is one past the last id.
    const std::uint8_t* bitmap = nullptr;
    EXPECT_EQ(GetFKeyIcon(16384, &bitmap), 0);
    EXPECT_EQ(GetFKeyIcon(1017, &bitmap), 0);
    EXPECT_EQ(GetFKeyIcon(-1, &bitmap), 0);
    EXPECT_EQ(bitmap, nullptr);
}

} // namespace

}  // namespace message_tables_test
