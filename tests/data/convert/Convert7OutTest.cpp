// Conversion of generation-7 main-memory items into generation-4 and generation-5 objects: the
// record files replayed against the reference model (vectors/gen_outof7_vectors.py), the result
// flags of every refusal, and the edge cases of view windows, letters and function memories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ValueCell.h"
#include "common/codes/AsciiCode.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/convert/Convert45Records.h"
#include "data/convert/Convert7Out.h"
#include "data/convert/ValueConvert.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen5/Gen5Header.h"
#include "data/convert/KESConverter.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/KesmoObject7.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScriptedUserInterface.h"

namespace convert7_out_test {

namespace {
CMcsAccHw517* Image()
{
    return CKesmoObject7::McsImageAccess();
}

oneside_bcd Cell(std::string_view digits, int exponent = 0, bool negative = false)
{
    oneside_bcd cell{};
    const Bytes bytes = gen5data::Cell(digits, exponent, negative);
    std::memcpy(cell.b, bytes.data(), bytes.size());
    return cell;
}

complex_bcd Value(std::string_view digits, int exponent = 0, bool negative = false)
{
    return complex_bcd{Cell(digits, exponent, negative), {}};
}

// The objects of the image, as a memory-image list holds them.
struct ImageList {
    CObListEx* list = new CObListEx;
    ImageList() { EXPECT_EQ(CKesmoObject7::MakeKesObListFromMcsImage(list), 1); }
    ~ImageList() { DestroyKesObjList(list); }
};

// Converts the image's objects (all of them, or those of one kind) to the target.
struct Converted {
    CObList* list = nullptr;
    int flags = 0;
    std::vector<BYTE> transcript;
    // onlyKind -1: every object. The image's listing shows each list of the current list file
    // twice, under its list file and among the lists outside a file; it converts once, as the
    // whole list's conversion does.
    Converted(int target, int onlyKind = -1)
    {
        ImageList image;
        list = new CObList;
        const std::set<std::string> inFiles = conv7::ListsHeldInFiles(image.list);
        conv7::Output out{target, flags, list, &transcript, &inFiles, conv7::SetupOf(image.list)};
        Convert(image.list, onlyKind, out);
    }
    // The objects of one kind are looked for inside the collections too.
    static void Convert(CObList* objects, int onlyKind, conv7::Output& out)
    {
        for (POSITION pos = objects->GetHeadPosition(); pos;) {
            auto* object = static_cast<CKesmoObject*>(objects->GetNext(pos));
            const int kind = ConvertKind7(object);
            if (onlyKind == -1 || kind == onlyKind)
                conv7::ConvertObject(object, out);
            else if (object->GetChildCount() != 0)
                Convert(object->GetChildList(), onlyKind, out);
        }
    }
    ~Converted() { DestroyKesObjList(list); }
    int Count() const { return list->GetCount(); }
};

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string text;
    char pair[3];
    for (BYTE b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

void WriteMatrix()
{
    ASSERT_EQ(Image()->CreateMatrix("MAT_A", 2, 2), 0);
    const complex_bcd cells[4] = {Value("1"), Value("25"), Value("3", 0, true), Value("4", 5)};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Image()->SetMatrix("MAT_A", i / 2 + 1, i % 2 + 1, &cells[i]), 0);
}

void WriteList(const char* name, int count, bool complexFirst = false)
{
    ASSERT_EQ(Image()->CreateList(name, count), 0);
    for (int i = 1; i <= count; ++i) {
        complex_bcd value = i == 1 ? Value("7") : Value("5", -1, true);
        if (complexFirst && i == 1) {
            value.re.b[0] |= 0x80;
            value.im = Cell("2");
        }
        ASSERT_EQ(Image()->SetList(name, i, &value), 0);
    }
}

void WriteProgram()
{
    const BYTE data[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 0x0D, 0x42, 0, 0, 0};
    ASSERT_EQ(Image()->McsUpdate(1, "", "PROG1", sizeof data, data), 0);
}

void WriteTableRange()
{
    const range values{Cell("1"), Cell("5"), Cell("25", -1)};
    ASSERT_EQ(Image()->SetTableRange(&values), 0);
}

void WriteFMem(int number)
{
    ASSERT_EQ(Image()->SetFMem(number, "X\x89" "1"), 0);
}

class Convert7Out : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeAsciiToBinTable();
        Image()->Initialize();
    }
    void TearDown() override { Image()->Initialize(); }
};
} // namespace

TEST_F(Convert7Out, RecordFilesMatchTheReferenceModel)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/data/convert/vectors/outof7_vectors.txt");
    ASSERT_TRUE(in.good());
    const std::map<std::string, std::pair<std::function<void()>, int>> scenarios = {
        {"matrix", {WriteMatrix, kConvertMatrix}},
        {"list", {[] { WriteList("1LIST3", 2); }, kConvertListFile}},
        {"tablerange", {WriteTableRange, kConvertTableRange}},
        {"program", {WriteProgram, kConvertProgram}},
        {"fmem", {[] { WriteFMem(2); }, kConvertFunctionMemory}},
    };
    int replayed = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        int target = 0;
        std::string expected;
        fields >> name >> target >> expected;
        SCOPED_TRACE(name + " to " + std::to_string(target));
        const auto scenario = scenarios.find(name);
        ASSERT_NE(scenario, scenarios.end());
        Image()->Initialize();
        scenario->second.first();
        Converted converted(target, scenario->second.second);
        EXPECT_EQ(converted.flags, 0);
        EXPECT_EQ(Hex(converted.transcript), expected);
        // Every pass was loaded back by the target generation's own loader.
        EXPECT_GT(converted.Count(), 0);
        ++replayed;
    }
    EXPECT_EQ(replayed, 10);
}

TEST_F(Convert7Out, RefusalsRaiseTheirFlagAndEndTheObject)
{
    ViewWindow window{};
    struct Case {
        const char* what;
        std::function<void()> write;
        int target;
        int flags;
        int objects;
    };
    const Case cases[] = {
        {"lists 1 and 7 to 4", [] { WriteList("1LIST1", 2); WriteList("1LIST7", 2); }, 4, 0x1, 0},
        {"lists 1 and 7 to 5", [] { WriteList("1LIST1", 2); WriteList("1LIST7", 2); }, 5, 0, 2},
        {"256 elements to 4", [] { WriteList("1LIST1", 2); WriteList("1LIST2", 256); WriteList("1LIST3", 2); }, 4, 0x2, 1},
        {"256 elements to 5", [] { WriteList("1LIST1", 2); WriteList("1LIST2", 256); WriteList("1LIST3", 2); }, 5, 0x100, 1},
        {"complex element to 4", [] { WriteList("1LIST1", 2, true); }, 4, 0x4, 0},
        {"complex element to 5", [] { WriteList("1LIST1", 2, true); }, 5, 0, 1},
        {"21 lists to 5",
         [] {
             for (int i = 1; i <= 21; ++i)
                 WriteList(("1LIST" + std::to_string(i)).c_str(), 1);
         },
         5, 0x80, 0},
        {"function memory 7 to 4", [] { WriteFMem(1); WriteFMem(7); }, 4, 0x10, 0},
        {"function memory 20 to 4", [] { WriteFMem(20); }, 4, 0x10, 0},
        {"function memories above 6 kept for 5", [] { WriteFMem(1); WriteFMem(7); WriteFMem(20); }, 5, 0, 3},
        {"complex matrix element to 5",
         [] {
             ASSERT_EQ(Image()->CreateMatrix("MAT_B", 1, 2), 0);
             complex_bcd value = Value("3");
             value.re.b[0] |= 0x80;
             value.im = Cell("4");
             ASSERT_EQ(Image()->SetMatrix("MAT_B", 1, 2, &value), 0);
         },
         5, 0x4, 0},
        {"matrix of 256 rows to 4", [] { ASSERT_EQ(Image()->CreateMatrix("MAT_B", 256, 1), 0); }, 4, 0x2, 0},
        {"matrix over the record cap to 4", [] { ASSERT_EQ(Image()->CreateMatrix("MAT_B", 70, 70), 0); }, 4, 0x2, 0},
        {"cn formula to 4",
         [] {
             ASSERT_EQ(Image()->SetRecursionFunction(1, "\x41", 2, 1), 0);
             ASSERT_EQ(Image()->SetRecursionFunction(3, "\x42", 2, 1), 0);
         },
         4, 0x40, 1},
    };
    (void)window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image()->Initialize();
        c.write();
        const int kind = std::string(c.what).find("function memor") != std::string::npos ? kConvertFunctionMemory
                         : std::string(c.what).find("matrix") != std::string::npos        ? kConvertMatrix
                         : std::string(c.what).find("cn") != std::string::npos            ? kConvertRecursion
                                                                                          : kConvertListFile;
        Converted converted(c.target, kind);
        EXPECT_EQ(converted.flags, c.flags);
        EXPECT_EQ(converted.Count(), c.objects);
    }
}

TEST_F(Convert7Out, ViewWindowsLettersAndSetup)
{
    ViewWindow window{};
    window.xmin = Cell("1", 0, true);
    window.xmax = Cell("1");
    window.xscale = Cell("5", -1);
    window.ymin = Cell("2", 0, true);
    window.ymax = Cell("2");
    window.yscale = Cell("1");
    window.tmin = Cell("1");
    window.tmax = Cell("2");
    window.tpitch = Cell("1", -1);
    ASSERT_EQ(Image()->SetViewWindow("VWIN", &window), 0);
    ASSERT_EQ(Image()->SetViewWindow("VWINR", &window), 0);
    {
        Converted four(4, kConvertViewWindow);
        EXPECT_EQ(four.Count(), 9);
        Converted five(5, kConvertViewWindow);
        EXPECT_EQ(five.Count(), 1);
    }
    // Letters without a stored value still give one object each.
    const complex_bcd a = Value("15", -1);
    ASSERT_EQ(Image()->SetAlpha('A', &a), 0);
    Converted letters4(4, kConvertVariableMemory);
    EXPECT_EQ(letters4.Count(), 28);
    Converted letters5(5, kConvertVariableMemory);
    EXPECT_EQ(letters5.Count(), 28);
}

// A letter holding an error value (F0, which carries bit 7) converts as a real value, as a list's
// error cell does: no imaginary part follows it. (A program's store skips error values; a file,
// another program or a conversion into the image brings them.)
TEST_F(Convert7Out, ALetterHoldingAnErrorValueConvertsAsAReal)
{
    complex_bcd error{};
    MakeErrorResult(kErrMath, &error);
    AlphaMemory[0] = error;  // A, the first letter converted
    Converted four(4, kConvertVariableMemory);
    // The stream: ':', the header, its check byte; ':', the data, its check byte; then the end.
    const std::string stream(four.transcript.begin(), four.transcript.end());
    ASSERT_GT(stream.size(), std::size_t(1 + gen4::kHeaderLength));
    EXPECT_EQ(stream[1 + gen4::kNameOffset], 'A');
    EXPECT_EQ(stream[1 + 26], 'R');
    // The data holds the one real value: element position and a 10-byte record.
    EXPECT_EQ(stream.find(":END"), std::size_t(1 + gen4::kHeaderLength + 1 + 1 + 4 + kValue4Length + 1));

    // A generation-5 letter record holding an error cell becomes a real generation-4 one.
    BYTE header[gen5::kHeaderLength] = {};
    header[gen5::kNameOffset] = 'A';
    BYTE data[2 * kCell5Length] = {0xF0, 0x0B};
    conv45::RecordPair out;
    ASSERT_EQ(conv45::Variable5To4Record(header, data, int(sizeof data), out), 1);
    EXPECT_EQ(out.header[26], 'R');
    EXPECT_EQ(out.data.size(), std::size_t(4 + kValue4Length));
}

TEST_F(Convert7Out, RecursionToGeneration5PutsTheSetupBeforeTheFirstFormula)
{
    ASSERT_EQ(Image()->SetRecursionFunction(1, "\x41", 2, 1), 0);
    ASSERT_EQ(Image()->SetRecursionFunction(2, "\x42", 2, 0), 0);
    Converted five(5, kConvertRecursion);
    EXPECT_EQ(five.flags, 0);
    ASSERT_GE(five.Count(), 1);
    // The setup object comes first (filed into its graph-data collection), then the formulas.
    auto* first = static_cast<CKesmoObject*>(five.list->GetHead());
    ASSERT_STREQ(first->GetRuntimeClass()->m_lpszClassName, "CKes5DrawData");
    ASSERT_GT(first->GetChildCount(), 0);
    auto* setup = static_cast<CKesmoObject*>(first->GetChildList()->GetHead());
    EXPECT_STREQ(setup->GetRuntimeClass()->m_lpszClassName, "CKes5Special");
}

TEST_F(Convert7Out, RecursionTypeIsTheSourcesOwn)
{
    // Each object is written alone into an emptied image, whose setup is the default; the
    // recursion type travels from the source's setup object.
    ASSERT_EQ(Image()->SetRecursionFunction(1, "\x41", 2, 1), 0);
    const struct {
        int type;
        int target;
        std::string written; // generation 5: the SET1 header; generation 4: the formula's name or options
    } cases[] = {
        {3, 5, "3A5345543130" "03" "593D44617461"},
        {4, 5, "3A5345543130" "04" "593D44617461"},
        {3, 4, "616E" "8932" "FFFFFF3D"},
        {2, 4, "5254" "424C" "534C" "6131"}, // "RT", blue, selected, start a1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " to " + std::to_string(c.target));
        Image()->SetSetup(48, c.type);
        ASSERT_EQ(Image()->GetSetup(48), c.type);
        Converted converted(c.target, kConvertRecursion);
        EXPECT_EQ(converted.flags, 0);
        EXPECT_NE(Hex(converted.transcript).find(c.written), std::string::npos) << Hex(converted.transcript);
    }
}

TEST_F(Convert7Out, NamesTakeTheTargetCodesWithinEightBytes)
{
    struct Case {
        const char* what;
        CString name7;
        int target;
        std::vector<BYTE> name;
    };
    const Case cases[] = {
        {"a plain name keeps its bytes", "PROG1", 4, {'P', 'R', 'O', 'G', '1'}},
        {"an escaped code becomes the code again", CString("ABCDEFG\xCE"), 5,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 0xCE}},
        {"a two-byte code that does not fit whole is left out", CString("ABCDEFG\x7F\x40"), 4,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(conv7::NameInTargetCodes(c.name7, c.target), c.name);
    }
}

TEST_F(Convert7Out, ConverterDirectionsOutOfGeneration7)
{
    WriteMatrix();
    ImageList image;
    KESConverter converter;
    converter.SpecifyObList(image.list);
    EXPECT_EQ(converter.GetConvertedList(-1), nullptr);
    CObList* four = converter.GetConvertedList(4);
    ASSERT_NE(four, nullptr);
    EXPECT_GT(four->GetCount(), 0);
    DestroyKesObjList(four);
    CObList* five = converter.GetConvertedList(5);
    ASSERT_NE(five, nullptr);
    EXPECT_GT(five->GetCount(), 0);
    DestroyKesObjList(five);
}

// A program whose name is blanks only converts into an item no file of the target holds: the
// refusal names the conversion it came from and the cause, not a blank file name.
TEST_F(Convert7Out, ARefusedItemIsNamedByItsConversionNotByABlankFileName)
{
    const BYTE data[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 0x0D, 0x42, 0, 0, 0};
    ASSERT_EQ(Image()->McsUpdate(1, "", "  ", sizeof data, data), 0);
    ImageList image;
    ScriptedUserInterface& ui = TestUi();
    for (int target : {4, 5}) {
        SCOPED_TRACE(target);
        const std::size_t before = ui.MessageTexts().size();
        ui.ExpectMessage();
        KESConverter converter;
        converter.SpecifyObList(image.list);
        DestroyKesObjList(converter.GetConvertedList(target));
        ui.VerifyAndClear();
        ASSERT_EQ(ui.MessageTexts().size(), before + 1);
        EXPECT_EQ(ui.MessageTexts().back().str().rfind("The conversion of Program is invalid format", 0), 0u)
            << ui.MessageTexts().back().str();
        EXPECT_NE(ui.MessageTexts().back().str().find("no name"), std::string::npos) << ui.MessageTexts().back().str();
    }
}

// What a conversion out of generation 7 leaves out is named before anything is written: the items
// of a kind the target holds nothing like (a picture), and the setup once; a program made as the
// calculator keeps it (folder "system", its 10-byte head) is carried into either target.
TEST_F(Convert7Out, ItemsLeftOutAreNamedAndAProgramIsCarried)
{
    const BYTE program[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0x0D, 'B', 0, 0, 0};
    ASSERT_EQ(Image()->McsUpdate(1, "system", "PROG1", sizeof program, program), 0);
    WriteMatrix();
    ImageList image;
    unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
    const std::vector<BYTE> picture(2048, 0);
    const int length = CKes7Mcs::MakePacket(packet, 7, "main", "PICT1", "PICTURE", unsigned(picture.size()));
    CKesmoObject* pictureObject = CKesmoObject7::ConstructKesmoObject(packet, length, image.list);
    ASSERT_NE(pictureObject, nullptr);
    pictureObject->AddItem(packet, length, 0);
    pictureObject->AddRecord(picture.data(), int(picture.size()));
    image.list->AddTail(pictureObject);
    for (const int target : {4, 5}) {
        SCOPED_TRACE(target);
        std::vector<std::string> named;
        for (const CString& item : KESConverter::ItemsLeftOut(image.list, target))
            named.push_back(item.str());
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, (std::vector<std::string>{"Picture 'PICT1'", "Setup"}));
        KESConverter converter;
        converter.SpecifyObList(image.list);
        CObList* converted = converter.GetConvertedList(target);
        ASSERT_NE(converted, nullptr);
        std::set<std::string> groups;
        for (POSITION pos = converted->GetHeadPosition(); pos;)
            groups.insert(static_cast<CKesmoObject*>(converted->GetNext(pos))->GetGroupName().str());
        EXPECT_EQ(groups.count("Program"), 1u);
        DestroyKesObjList(converted);
    }
    EXPECT_TRUE(KESConverter::ItemsLeftOut(image.list, 7).empty());
}

TEST_F(Convert7Out, TheAnswerListComesBackAsTheAnswerList)
{
    // Out to an older generation and back, once, and with the older objects held twice (the
    // second copy replaces the first, as for a list held both outside a file and in file 1).
    for (const int target : {4, 5}) {
        for (const int copies : {1, 2}) {
            SCOPED_TRACE(std::to_string(target) + " x" + std::to_string(copies));
            Image()->Initialize();
            WriteList("0LIST0", 2);
            WriteList("1LIST2", 2);
            OwnedList older(new CObList);
            {
                ImageList image;
                KESConverter out;
                out.SpecifyObList(image.list);
                CObList* converted = out.GetConvertedList(target);
                ASSERT_NE(converted, nullptr);
                EXPECT_EQ(out.GetConvertInfo(), 0);
                for (int copy = 0; copy < copies; ++copy) {
                    for (POSITION pos = converted->GetHeadPosition(); pos;) {
                        auto* object = static_cast<CKesmoObject*>(converted->GetNext(pos));
                        older.list->AddTail(object->ConstructClone(nullptr, 0, nullptr));
                    }
                }
                DestroyKesObjList(converted);
            }
            Image()->Initialize();
            KESConverter back;
            back.SpecifyObList(older.list);
            CMcsAccHw517* image = back.GetConvertedImage();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(back.GetConvertInfo(), 0);
            EXPECT_EQ(image->GetListSize("0LIST0"), 2);
            EXPECT_EQ(image->GetListSize("1LIST2"), 2);
            complex_bcd element{};
            ASSERT_EQ(image->GetList("0LIST0", 2, &element), 0);
            const complex_bcd expected = Value("5", -1, true);
            EXPECT_EQ(std::memcmp(&element.re, &expected.re, sizeof element.re), 0);
        }
    }
}

TEST_F(Convert7Out, ListsOfTheCurrentListFileConvertOnce)
{
    // The image's listing shows each list of the current list file (1) under its list file and
    // again among the lists outside a file (group "LIST"); list file 2's list only once.
    for (int n = 1; n <= 6; ++n)
        WriteList(("1LIST" + std::to_string(n)).c_str(), 2);
    WriteList("2LIST1", 2);
    ImageList image;
    // Only the items shown outside a file, as when just those are picked.
    OwnedList picked(new CObList);
    for (POSITION pos = image.list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(image.list->GetNext(pos));
        if (ConvertKind7(object) != kConvertListFile)
            continue;
        std::vector<int> outside;
        for (int item = 0; item < object->GetItemCount(); ++item) {
            int length = 0;
            if (CKes7Mcs::GetMcsGroupName(object->GetItem(item, length)) == "LIST")
                outside.push_back(item);
        }
        if (!outside.empty())
            picked.list->AddTail(object->ConstructClone(outside.data(), int(outside.size()), nullptr));
    }
    ASSERT_EQ(picked.list->GetCount(), 1);
    // A list pass's header: generation 4 "VAL" "LT"; generation 5 "MCS1", capacity 2 x 9 + 14,
    // type 5.
    const std::map<int, std::string> listHeader = {{4, "3A56414C004C54"}, {5, "3A4D435331000000002005"}};
    const struct {
        const char* what;
        CObList* source;
        int target;
        std::size_t lists;
    } cases[] = {
        {"whole image to 4", image.list, 4, 7},
        {"whole image to 5", image.list, 5, 7},
        {"lists picked outside a file to 4", picked.list, 4, 6},
        {"lists picked outside a file to 5", picked.list, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int flags = -1;
        std::vector<BYTE> transcript;
        CObList* converted = conv7::ConvertList(c.source, c.target, flags, &transcript);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(flags, 0);
        const std::string written = Hex(transcript);
        std::size_t lists = 0;
        for (std::size_t at = written.find(listHeader.at(c.target)); at != std::string::npos;
             at = written.find(listHeader.at(c.target), at + 2))
            lists += at % 2 == 0 ? 1 : 0;
        EXPECT_EQ(lists, c.lists);
        DestroyKesObjList(converted);
    }
}

namespace {
// An image holding one of every kind that travels between generations 5 and 7.
void WriteEveryKind()
{
    WriteMatrix();
    // Lists outside the current list file (1), which the image's listing would show twice.
    WriteList("2LIST3", 2);
    WriteList("3LIST1", 2);
    const complex_bcd a = Value("15", -1);
    const complex_bcd r = Value("2", 0, true);
    ASSERT_EQ(Image()->SetAlpha('A', &a), 0);
    ASSERT_EQ(Image()->SetAlpha(0xCD, &r), 0);
    ASSERT_EQ(Image()->SetGraphFunctionPoint(1, "\x58", 2, 0x0108, 0, 0xB0), 0);
    ASSERT_EQ(Image()->SetGraphFunctionPoint(3, "\x58\x89\x31", 2, 0x0209, 0, 0xB0), 0);
    ASSERT_EQ(Image()->SetRecursionFunction(1, "\x41", 2, 1), 0);
    ASSERT_EQ(Image()->SetRecursionFunction(2, "\x42", 2, 0), 0);
    for (int field = 1; field <= 14; ++field) {
        const oneside_bcd cell = Cell(std::to_string(field));
        ASSERT_EQ(Image()->SetRecursionRange(field, &cell), 0);
    }
    Image()->SetSetup(48, 2);
    WriteTableRange();
    const oneside_bcd x = Cell("2");
    const oneside_bcd y = Cell("3");
    ASSERT_EQ(Image()->SetGraphFactor(0, &x), 0);
    ASSERT_EQ(Image()->SetGraphFactor(1, &y), 0);
    WriteProgram();
    WriteFMem(2);
}
} // namespace

TEST_F(Convert7Out, Generation5ThroughTheImageComesBackByteIdentical)
{
    WriteEveryKind();
    Converted first(5);
    ASSERT_EQ(first.flags, 0);
    // One pass a generation-5 item: a matrix, two lists, 28 letters, two graph functions, the
    // recursion range, setup and two formulas, the table range, the factors, a program and a
    // function memory.
    const std::string endRecord = Hex(Bytes(gen5data::EndRecord()));
    std::size_t passes = 0;
    const std::string written = Hex(first.transcript);
    for (std::size_t at = written.find(endRecord); at != std::string::npos; at = written.find(endRecord, at + 2))
        ++passes;
    EXPECT_EQ(passes, 41u);
    // The generation-5 list into an emptied image, and out again.
    KESConverter converter;
    converter.SpecifyObList(first.list);
    ASSERT_EQ(converter.GetConvertedImage(), Image());
    EXPECT_EQ(converter.GetConvertInfo(), 0);
    Converted second(5);
    EXPECT_EQ(second.flags, 0);
    EXPECT_EQ(Hex(second.transcript), Hex(first.transcript));
    EXPECT_EQ(second.Count(), first.Count());
}

namespace {
class Convert7OutByDesign : public Gen5Test {
protected:
    void SetUp() override
    {
        Gen5Test::SetUp();
        Image()->Initialize();
    }
    void TearDown() override
    {
        Image()->Initialize();
        Gen5Test::TearDown();
    }
    CObList* Load(int generation, const std::vector<older::Item>& items)
    {
        if (generation == 5)
            return LoadGen5Records(folder, items);
        const CString path = folder.File("in4.kes");
        WriteBytesTo(path.str(), older::Records(items, older::EndRecord4()));
        return LoadRecordFile(path);
    }
    ScratchFolder folder;
};

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 2))
        n += at % 2 == 0 ? 1 : 0;
    return n;
}
} // namespace

TEST_F(Convert7OutByDesign, WhatChangesOnTheWayThroughTheImage)
{
    const Bytes codes = {0x41, 0x0D, 0x42};
    const Bytes withPassword = B("PW") + Bytes(6, 0) + Bytes{0, 0} + codes + Bytes{0};
    struct Case {
        const char* what;
        int generation;
        std::vector<older::Item> items;
        std::vector<Bytes> comesBack; // records or header parts the second conversion writes
        std::size_t passes;           // besides the 28 letters the image always holds
    };
    const Case cases[] = {
        {"one letter gives all 28 letters", 5, {gen5data::Variable(B("A"), gen5data::Cell("15", -1))},
         {older::Record(gen5data::Cell("15", -1) + Bytes(9, 0))}, 0},
        {"a program's password stays behind", 5,
         {{gen5data::ItemHeader(1, B("PROG1"), unsigned(withPassword.size())), {withPassword}}},
         {older::Record(Bytes(10, 0) + codes + Bytes{0})}, 1},
        {"the first option's colour holds for all three", 4,
         {gen4data::Text4("FNC", "GF", gen4data::Filled(B("Y1"), 7) + Bytes{'='}, B("X"), B("Y=Data"),
                          B("GRORSLDYGNNSGTBLNS"))},
         {B("GROR"), B("DYOR"), B("GTOR")}, 1},
        {"a recursion colour OG comes back as OR", 4,
         {gen4data::Text4("FNC", "RF", gen4data::Filled(B("an"), 7) + Bytes{'='}, B("A"), B("Y=Data"),
                          B("RTOGSLa0"))},
         {B("RTORSLa0")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList source(Load(c.generation, c.items));
        ASSERT_NE(source.list, nullptr);
        KESConverter converter;
        converter.SpecifyObList(source.list);
        ASSERT_EQ(converter.GetConvertedImage(), Image());
        EXPECT_EQ(converter.GetConvertInfo(), 0);
        Converted back(c.generation);
        EXPECT_EQ(back.flags, 0);
        const std::string written = Hex(back.transcript);
        for (const Bytes& part : c.comesBack)
            EXPECT_GE(Count(written, Hex(part)), 1u) << written;
        const Bytes end = c.generation == 5 ? gen5data::EndRecord() : older::EndRecord4();
        EXPECT_EQ(Count(written, Hex(end)), 28 + c.passes);
    }
}

}  // namespace convert7_out_test
