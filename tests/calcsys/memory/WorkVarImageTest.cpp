// The work-variable image: golden images of the reference model
// (gen_workvar_vectors.py) for the masks of every caller, restoring, sizes,
// and images too small to hold what a mask selects.
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/documents/WorkVarImage.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace work_var_image_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits at a time. Testing i + 1 against the length copes with an empty string and
// drops a single digit left at the end.
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A view of a live global and not a copy: writing through the pointer changes the program's state.
struct Variable {
    std::uint8_t* location;
    std::size_t size;
};

// The argument is taken by reference so that an array keeps its type and sizeof covers the whole
// of it. A pointer passed here would give just the pointer's own size.
template <typename T>
Variable Of(T& v)
{
    return {reinterpret_cast<std::uint8_t*>(&v), sizeof v};
}

// Every variable of the table by the model's names.
std::map<std::string, Variable> Variables()
{
    // The names are the link to the "var" lines of the vector file. A variable added here also
    // needs its line there, or SetUp fails on the differing counts.
    std::map<std::string, Variable> v = {
        {"folder", Of(CurrentFolderName)},
        {"vram", Of(Vram)},
        {"alpha", Of(AlphaMemory)},
        {"setup", Of(SetupArea)},
        {"docfolder", Of(LineDocWork.folderRef)},
        {"docname", Of(LineDocWork.nameRef)},
        {"cursorcolumn", Of(TextCursor.column)},
        {"cursorline", Of(TextCursor.line)},
        {"cursorshape", Of(TextCursor.shape)},
        {"cursorvisible", Of(TextCursor.visible)},
        {"cursorraw", Of(TextCursor.rawPosition)},
        {"graphx", Of(GraphCursor.x)},
        {"graphy", Of(GraphCursor.y)},
        {"graphshown", Of(GraphCursor.shown)},
        {"menustack", Of(MenuStack)},
        {"basemenus", Of(BaseMenuStack)},
        {"basemenuword", Of(BaseMenuStackWord)},
        {"registry", Of(MenuRegistryArray)},
        {"runtimeicons", Of(MenuRunTimeIcons)},
        {"menubar", Of(MenuBarDrawing)},
        {"menustate", Of(FKeyBlockFlags)},
        {"keymenumask", Of(KeyMenuMask)},
        {"reserved", Of(WorkVarReservedWord)},
    };
    // ScreenSlotData yields a pointer, so Of would measure the wrong thing and the size is given
    // by hand.
    for (int s : {1, 2, 3, 7, 8})
        v["slot" + std::to_string(s)] = {ScreenSlotData(s), 1024};
    for (int i = 0; i < 4; ++i)
        v["docword" + std::to_string(i)] = Of(LineDocWork.words[i]);
    for (int i = 0; i < 6; ++i)
        v["menuset" + std::to_string(i)] = Of(KeyMenuSets[i]);
    return v;
}

// The variables are the input state, and the images are what copying that state must produce under
// each mask.
struct Golden {
    std::map<std::string, Bytes> vars;
    struct Image {
        unsigned mask;
        std::uint32_t size;
        std::uint32_t maxSize;
        Bytes bytes;
    };
    std::vector<Image> images;
};

Golden LoadGolden()
{
    Golden g;
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/memory/workvar_vectors.txt");
    // This is EXPECT and not ASSERT because a fatal assertion cannot stand in a function that
    // returns a value. If the file is missing, the result is empty and the count check in SetUp
    // stops the test.
    EXPECT_TRUE(in.good());
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "var") {
            std::string name, hex;
            words >> name >> hex;
            g.vars[name] = FromHex(hex);
        } else if (kind == "image") {
            std::string mask, hex;
            Golden::Image image{};
            words >> mask >> image.size >> image.maxSize >> hex;
            // The mask is written in hexadecimal, while both sizes are read as decimal.
            image.mask = static_cast<unsigned>(std::stoul(mask, nullptr, 16));
            image.bytes = FromHex(hex);
            g.images.push_back(image);
        }
    }
    return g;
}

// Every variable of the table zero, the start values as library start-up
// leaves them.
void ResetVariables()
{
    for (const auto& [name, v] : Variables())
        std::memset(v.location, 0, v.size);
    // These three steps have to follow the clearing loop, which also zeroes the menu stack, the
    // menu bar word and the setup area.
    MenuStack[0] = -1;
    MenuBarDrawing = 1;
    SetupInitAll();
}

// Tests begin with the globals holding the model's values and hand them back at their start
// values, so no test sees what another one left.
class WorkVarImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        golden_ = LoadGolden();
        // Equal counts, together with the lookup by name in SetVariables, ensure that the whole
        // table is filled and nothing keeps a value from before.
        ASSERT_EQ(golden_.vars.size(), Variables().size());
        SetVariables(golden_.vars);
    }
    void TearDown() override { ResetVariables(); }

    static void SetVariables(const std::map<std::string, Bytes>& values)
    {
        const auto vars = Variables();
        for (const auto& [name, bytes] : values) {
            // The lookup throws on a name the table does not have, and the size check below it
            // keeps the copy from running over the end of a variable.
            const Variable& v = vars.at(name);
            ASSERT_EQ(bytes.size(), v.size) << name;
            std::memcpy(v.location, bytes.data(), v.size);
        }
    }

    // The result owns its bytes, so it stays as it was when the variables change later and can
    // serve as a before-and-after comparison.
    static std::map<std::string, Bytes> CurrentVariables()
    {
        std::map<std::string, Bytes> now;
        for (const auto& [name, v] : Variables())
            now[name] = Bytes(v.location, v.location + v.size);
        return now;
    }

    Golden golden_;
};

// The last argument of WorkVarCopy gives the direction: 0 writes the variables into the image, 1
// restores them from it.
TEST_F(WorkVarImageTest, ImagesOfEveryCallersMaskMatchTheModel)
{
    ASSERT_EQ(golden_.images.size(), 6u);
    for (const Golden::Image& image : golden_.images) {
        EXPECT_EQ(WorkVarImageSize(image.mask), image.size) << std::hex << image.mask;
        EXPECT_EQ(WorkVarImageMaxSize(image.mask), image.maxSize) << std::hex << image.mask;
        // Pad bytes take part in the comparison, so the vectors must hold the same 0xA5 at those
        // places.
        Bytes written(image.size, 0xA5); // pad bytes are not written
        ASSERT_EQ(WorkVarCopy(image.mask, written.data(), image.size, 0), WORKVAR_OK);
        EXPECT_EQ(written, image.bytes) << std::hex << image.mask;
    }
}

// The 696 bytes are 29 letters of 24 bytes, and the four words add 16. The masks that tell which
// letters and setup bytes are present are not in this figure, which is why a real image can be
// larger than it.
TEST_F(WorkVarImageTest, TheNotebookWorkFileReserves812Bytes)
{
    // 696 for the letters, 100 for the setup area, four reserved words.
    EXPECT_EQ(WorkVarImageMaxSize(WORKVAR_WORK_FILE), 812u);
}

TEST_F(WorkVarImageTest, AFullWorkFileImageOutgrowsTheReserveAndIsRefused)
{
    // Every letter used and every setup byte non-zero: 700 + 116 + 16 bytes,
    // 20 more than the work file reserves. Written into the reserve, the
    // image is refused whole instead of running into what follows it.
    for (complex_bcd& v : AlphaMemory)
        v.re.b[0] = 0x10;
    // Setup bytes are stored when they are not zero, so filling the area with 1 makes the block as
    // large as it can get: 16 mask bytes and 100 values.
    std::memset(SetupArea, 1, sizeof SetupArea);
    ASSERT_EQ(WorkVarImageSize(WORKVAR_WORK_FILE), 832u);
    const std::uint32_t reserve = WorkVarImageMaxSize(WORKVAR_WORK_FILE);
    // The buffer is 20 bytes longer than the size handed over. The tail shows a write past the
    // reserve, and the front shows a partly written image.
    Bytes file(reserve + 20, 0xC3);
    EXPECT_EQ(WorkVarCopy(WORKVAR_WORK_FILE, file.data(), reserve, 0), WORKVAR_TOO_SMALL);
    EXPECT_EQ(file, Bytes(reserve + 20, 0xC3));
}

// The two masks together must bring back the whole table, since the final loop compares every
// entry and not just a selection.
TEST_F(WorkVarImageTest, RestoringGivesBackEverySelectedVariable)
{
    const unsigned mask = WORKVAR_APPLICATION | WORKVAR_WORK_FILE;
    const std::uint32_t size = WorkVarImageSize(mask);
    Bytes image(size, 0);
    ASSERT_EQ(WorkVarCopy(mask, image.data(), size, 0), WORKVAR_OK);
    const auto saved = CurrentVariables();
    ResetVariables();
    // The start values are mostly zero, so a setup byte that the restore forgot to clear would
    // look right. Filling the area with 0x77 exposes it.
    std::memset(SetupArea, 0x77, sizeof SetupArea);
    ASSERT_EQ(WorkVarCopy(mask, image.data(), size, 1), WORKVAR_OK);
    auto expected = saved;
    // Letters whose first two bytes are zero come back as all zeros; a letter that holds no value
    // (the model's list and matrix references) comes back as Math ERROR, as from a file: a letter
    // is read directly.
    for (int k = 0; k < kAlphaCount; ++k) {
        // A letter takes 24 bytes, a real and an imaginary cell of 12 each. The first two bytes
        // decide whether it is stored, so a letter with data further on but zeros there is lost by
        // design.
        std::uint8_t* v = expected["alpha"].data() + 24 * k;
        if (v[0] == 0 && v[1] == 0)
            std::memset(v, 0, 24);
    }
    // Demanding a count above zero makes sure that the model's values contain at least one letter
    // that needs mending.
    EXPECT_GT(StoredValuesMend(reinterpret_cast<complex_bcd*>(expected["alpha"].data()), kAlphaCount), 0);
    const auto now = CurrentVariables();
    for (const auto& [name, bytes] : expected)
        EXPECT_EQ(now.at(name), bytes) << name;
}

// Letters, setup and one screen byte are changed after the image is written. The screen byte must
// come back, while the letters stay cleared and the setup keeps its defaults, such as 1 in byte
// 19.
TEST_F(WorkVarImageTest, TheApplicationStateLeavesLettersAndSetupAlone)
{
    const std::uint32_t size = WorkVarImageSize(WORKVAR_APPLICATION);
    Bytes image(size, 0);
    ASSERT_EQ(WorkVarCopy(WORKVAR_APPLICATION, image.data(), size, 0), WORKVAR_OK);
    const Bytes letters = golden_.vars.at("alpha");
    std::memset(AlphaMemory, 0, sizeof AlphaMemory);
    SetupInitAll();
    Vram[5] = 0;
    ASSERT_EQ(WorkVarCopy(WORKVAR_APPLICATION, image.data(), size, 1), WORKVAR_OK);
    EXPECT_EQ(Vram[5], golden_.vars.at("vram")[5]);
    EXPECT_EQ(SetupArea[19], 1);
    EXPECT_EQ(AlphaMemory[2].re.b[0], 0);
}

TEST_F(WorkVarImageTest, ATooSmallImageChangesNothing)
{
    const unsigned mask = WORKVAR_NOTEBOOK_PACK;
    const std::uint32_t size = WorkVarImageSize(mask);
    // The buffer has the full size and just the size passed is one less, so an attempted write
    // would show in the fill bytes.
    Bytes image(size, 0x5A);
    EXPECT_EQ(WorkVarCopy(mask, image.data(), size - 1, 0), WORKVAR_TOO_SMALL);
    EXPECT_EQ(image, Bytes(size, 0x5A));

    ASSERT_EQ(WorkVarCopy(mask, image.data(), size, 0), WORKVAR_OK);
    const auto before = CurrentVariables();
    // A letter mask that asks for more values than the image holds.
    Bytes tampered = image;
    // The first four bytes are the letter mask, most significant byte first. 0x3FFFFFFF claims all
    // 29 letters while the image keeps its old length, so the size has to be worked out from the
    // mask in the image and not from the current variables.
    tampered[0] = 0x3F;
    tampered[1] = tampered[2] = tampered[3] = 0xFF;
    EXPECT_EQ(WorkVarCopy(mask, tampered.data(), size, 1), WORKVAR_TOO_SMALL);
    EXPECT_EQ(WorkVarCopy(mask, image.data(), size - 4, 1), WORKVAR_TOO_SMALL);
    // Both refused restores must leave the variables alone. The lengths therefore have to be
    // checked before the first variable is written, or a short image would be restored in part.
    EXPECT_EQ(CurrentVariables(), before);
}

// Letter k owns bit 29 - k of the mask: A is letter 0 and gives 0x20000000, Ans is letter 28 and
// gives 0x00000002. Together they make the bytes 20 00 00 02.
TEST_F(WorkVarImageTest, LetterBlockOfAAndAns)
{
    std::memset(AlphaMemory, 0, sizeof AlphaMemory);
    AlphaMemory[0].re.b[0] = 0x10;  // A
    AlphaMemory[28].re.b[1] = 0x05; // Ans
    AlphaMemory[3].re.b[5] = 0x99;  // D: first two bytes zero, so unused
    std::memset(SetupArea, 0, sizeof SetupArea);
    WorkVarReservedWord = 0;
    // Letters, setup (16 bytes of masks), four reserved words.
    ASSERT_EQ(WorkVarImageSize(WORKVAR_WORK_FILE), 4u + 48 + 16 + 16);
    Bytes image(WorkVarImageSize(WORKVAR_WORK_FILE));
    ASSERT_EQ(WorkVarCopy(WORKVAR_WORK_FILE, image.data(), static_cast<std::uint32_t>(image.size()), 0), WORKVAR_OK);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), (Bytes{0x20, 0x00, 0x00, 0x02}));
    EXPECT_EQ(image[4], 0x10);
    // Stored letters are packed without gaps for unused ones: A fills bytes 4 to 27, so Ans starts
    // at 28.
    EXPECT_EQ(image[28 + 1], 0x05);
}

TEST_F(WorkVarImageTest, SetupBlockOfTwoBytes)
{
    std::memset(AlphaMemory, 0, sizeof AlphaMemory);
    std::memset(SetupArea, 0, sizeof SetupArea);
    SetupArea[19] = 1;
    SetupArea[46] = 1;
    WorkVarReservedWord = 0;
    Bytes image(WorkVarImageSize(WORKVAR_STORAGE_PACK), 0xEE);
    // The letter mask takes 4 bytes although no letter is used. The setup block is 16 mask bytes
    // and 2 values, rounded up from 18 to 20, and 16 bytes of reserved words follow.
    ASSERT_EQ(image.size(), 4u + 20 + 16);
    ASSERT_EQ(WorkVarCopy(WORKVAR_STORAGE_PACK, image.data(), static_cast<std::uint32_t>(image.size()), 0),
              WORKVAR_OK);
    const Bytes setup(image.begin() + 4, image.begin() + 4 + 18);
    // Setup byte n has its bit in mask byte n / 8, counted from the top. Byte 19 gives mask byte 2
    // and 0x80 >> 3 = 0x10; byte 46 gives mask byte 5 and 0x80 >> 6 = 0x02. The two values follow
    // in rising order.
    EXPECT_EQ(setup, (Bytes{0x00, 0x00, 0x10, 0x00, 0x00, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    // The block is 20 bytes: two pad bytes, not written.
    EXPECT_EQ(image[22], 0xEE);
    EXPECT_EQ(image[23], 0xEE);

    // Restoring clears every setup byte the image does not hold.
    std::memset(SetupArea, 9, sizeof SetupArea);
    ASSERT_EQ(WorkVarCopy(WORKVAR_STORAGE_PACK, image.data(), static_cast<std::uint32_t>(image.size()), 1),
              WORKVAR_OK);
    for (int i = 0; i < kSetupSize; ++i)
        EXPECT_EQ(SetupArea[i], (i == 19 || i == 46) ? 1 : 0) << i;
}

} // namespace

}  // namespace work_var_image_test
