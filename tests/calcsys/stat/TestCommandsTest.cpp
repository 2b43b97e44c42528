// Opening a test, interval or distribution command: codes without a command
// do nothing, the others reach their driver on the stored record, or on the
// defaults when the stored one is missing or damaged.
#include "../memory/McsMemoryTest.h"

#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/TestCommands.h"
#include "tests/support/ShellRig.h"

#include <cstring>
#include <vector>

namespace test_commands_test {

namespace {

class TestCommands : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        ErrorBoxResetRecord();
    }

    static std::vector<std::uint8_t> ItemBytes()
    {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (McsPointerByName("@STAT", "STATap", &size, &data) != MCS_OK) return {};
        return {data, data + size};
    }

    static StatTestParams Defaults()
    {
        StatTestParams r;
        std::memset(&r, 0, sizeof r);
        InitStatTestParams(&r);
        return r;
    }

    // Opens the command and leaves its input screen with EXIT.
    int OpenAndExit(int code)
    {
        return rig.RunScreen([code] { return StatTestDispatch(code); }, KeyScript().Press("EXIT")).value;
    }

    ShellRig rig;
};

TEST_F(TestCommands, CodesWithoutACommandReturnAtOnce)
{
    for (const int code : {60, 49, 82, 0, -1, 1000}) {
        EXPECT_EQ(FindStatTestCommand(code), nullptr) << code;
        EXPECT_EQ(StatTestDispatch(code), -2) << code;
    }
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_TRUE(ItemBytes().empty()) << "no record is made";
}

TEST_F(TestCommands, EveryOtherCodeHasItsTitle)
{
    struct Title {
        int first, last, message;
    };
    for (const Title t : {Title{50, 52, 259}, Title{53, 59, 252}, Title{61, 81, 262}})
        for (int code = t.first; code <= t.last; ++code) {
            const StatTestCommandRow* row = FindStatTestCommand(code);
            ASSERT_NE(row, nullptr) << code;
            EXPECT_EQ(row->title, t.message + code - t.first) << code;
            EXPECT_NE(row->driver, nullptr) << code;
        }
}

TEST_F(TestCommands, MissingRecordStartsFromTheDefaults)
{
    EXPECT_EQ(OpenAndExit(kTestOneSampleZ), -2);
    EXPECT_EQ(ReadTextLine(1), "1-Sample ZTest") << "the driver was reached";
    StatTestParams expected = Defaults();
    expected.command = kTestOneSampleZ;
    expected.graphValid = 0;
    const auto bytes = ItemBytes();
    ASSERT_EQ(bytes.size(), 312u);
    EXPECT_EQ(std::memcmp(bytes.data(), &expected, 312), 0);
}

TEST_F(TestCommands, StoredRecordIsOpenedWithTheNewCommand)
{
    StatTestParams r = Defaults();
    r.command = kTestAnova;
    r.graphValid = 1;
    r.list = 7;
    r.howMany = 2;
    ASSERT_EQ(SaveStatTestParams(&r), 0);
    EXPECT_EQ(OpenAndExit(kDistGeometricCd), -2);
    StatTestParams back{};
    ASSERT_EQ(LoadStatTestParams(&back), 0);
    EXPECT_EQ(back.command, kDistGeometricCd);
    EXPECT_EQ(back.graphValid, 0);
    EXPECT_EQ(back.list, 7);
    EXPECT_EQ(back.howMany, 2);
}

TEST_F(TestCommands, DamagedRecordIsMadeAfresh)
{
    // A longer item: its tail must not survive.
    const std::vector<std::uint8_t> longer(400, 0x11);
    ASSERT_EQ(McsCreateByName("@STAT", "STATap", 400, longer.data()), MCS_OK);
    OpenAndExit(kTestChiSquare);
    ASSERT_EQ(ItemBytes().size(), 312u);

    // A 312-byte item whose Expected matrix would overwrite a system matrix.
    StatTestParams r = Defaults();
    r.expected = 31;
    r.list = 9;
    ASSERT_EQ(SaveStatTestParams(&r), 0);
    OpenAndExit(kTestChiSquare);
    StatTestParams back{};
    ASSERT_EQ(LoadStatTestParams(&back), 0);
    EXPECT_EQ(back.expected, 2);
    EXPECT_EQ(back.list, 1);
}

} // namespace

} // namespace test_commands_test
