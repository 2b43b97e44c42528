// The command table of the tests, intervals and distributions, and their dispatch.
#include "calcsys/stat/TestCommands.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/TestDrivers.h"

#include <cstring>

namespace test_commands {

namespace {

// Maps a command code to its title and driver, and starts the driver on a freshly opened parameter
// record. Dispatch finds the row, loads or rebuilds the stored record, marks it with the command,
// stores it and passes it on by address. The stored item is thus the state that successive
// commands share.
const StatTestCommandRow kCommands[] = {
    {kTestChiSquare, 259, RunTestDriver},       {kTestTwoSampleF, 260, RunTestDriver},
    {kTestAnova, 261, RunTestDriver},           {kTestOneSampleZ, 252, RunTestDriver},
    {kTestTwoSampleZ, 253, RunTestDriver},      {kTestOnePropZ, 254, RunTestDriver},
    {kTestTwoPropZ, 255, RunTestDriver},        {kTestOneSampleT, 256, RunTestDriver},
    {kTestTwoSampleT, 257, RunTestDriver},      {kTestLinRegT, 258, RunTestDriver},
    {kIntervalOneSampleZ, 262, RunTestDriver},  {kIntervalTwoSampleZ, 263, RunTestDriver},
    {kIntervalOnePropZ, 264, RunTestDriver},    {kIntervalTwoPropZ, 265, RunTestDriver},
    {kIntervalOneSampleT, 266, RunTestDriver},  {kIntervalTwoSampleT, 267, RunTestDriver},
    {kDistNormalPd, 268, RunTestDriver},        {kDistNormalCd, 269, RunTestDriver},
    {kDistInverseNormal, 270, RunTestDriver},   {kDistStudentTPd, 271, RunTestDriver},
    {kDistStudentTCd, 272, RunTestDriver},      {kDistChiSquarePd, 273, RunTestDriver},
    {kDistChiSquareCd, 274, RunTestDriver},     {kDistFPd, 275, RunTestDriver},
    {kDistFCd, 276, RunTestDriver},             {kDistBinomialPd, 277, RunTestDriver},
    {kDistBinomialCd, 278, RunTestDriver},      {kDistPoissonPd, 279, RunTestDriver},
    {kDistPoissonCd, 280, RunTestDriver},       {kDistGeometricPd, 281, RunTestDriver},
    {kDistGeometricCd, 282, RunTestDriver},
};

// The record as the dispatcher opens it: the stored one, or the defaults,
// stored afresh. A damaged item is deleted first: writing the record over a
// longer item would keep the item's tail.
StatTestParams OpenRecord()
{
    StatTestParams record{};
    if (LoadStatTestParams(&record) == 0) return record;
    // Clears whatever the failed load may have left behind before the defaults go in.
    std::memset(&record, 0, sizeof record);
    InitStatTestParams(&record);
    McsDeleteByName("@STAT", "STATap");
    SaveStatTestParams(&record);
    return record;
}

} // namespace

} // namespace test_commands

const StatTestCommandRow* FindStatTestCommand(int code)
{
    // A scan rather than an index, because the codes start at 50 and skip 60.
    for (const StatTestCommandRow& row : test_commands::kCommands)
        if (row.code == code) return &row;
    return nullptr;
}

int StatTestDispatch(int code)
{
    const StatTestCommandRow* row = FindStatTestCommand(code);
    // Leaving before OpenRecord means that a code such as 60 neither creates nor changes the
    // stored item.
    if (row == nullptr || row->driver == nullptr) return kScreenExit;
    StatTestParams record = test_commands::OpenRecord();
    record.graphValid = 0;
    record.command = std::int16_t(code);
    // Stored before the driver runs, so the item already names this command and has its graph
    // marked invalid.
    SaveStatTestParams(&record);
    // The record is a local of this call, so its address is good only until the driver returns.
    return row->driver(&record);
}
