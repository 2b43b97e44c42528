// The command table of the tests, intervals and distributions, and their dispatch.
#include "calcsys/stat/TestCommands.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/stat/TestPlaceholders.h"

#include <cstring>

namespace test_commands {

namespace {

const StatTestCommandRow kCommands[] = {
    {kTestChiSquare, 259, TestDriverPlaceholder},       {kTestTwoSampleF, 260, TestDriverPlaceholder},
    {kTestAnova, 261, TestDriverPlaceholder},           {kTestOneSampleZ, 252, TestDriverPlaceholder},
    {kTestTwoSampleZ, 253, TestDriverPlaceholder},      {kTestOnePropZ, 254, TestDriverPlaceholder},
    {kTestTwoPropZ, 255, TestDriverPlaceholder},        {kTestOneSampleT, 256, TestDriverPlaceholder},
    {kTestTwoSampleT, 257, TestDriverPlaceholder},      {kTestLinRegT, 258, TestDriverPlaceholder},
    {kIntervalOneSampleZ, 262, TestDriverPlaceholder},  {kIntervalTwoSampleZ, 263, TestDriverPlaceholder},
    {kIntervalOnePropZ, 264, TestDriverPlaceholder},    {kIntervalTwoPropZ, 265, TestDriverPlaceholder},
    {kIntervalOneSampleT, 266, TestDriverPlaceholder},  {kIntervalTwoSampleT, 267, TestDriverPlaceholder},
    {kDistNormalPd, 268, TestDriverPlaceholder},        {kDistNormalCd, 269, TestDriverPlaceholder},
    {kDistInverseNormal, 270, TestDriverPlaceholder},   {kDistStudentTPd, 271, TestDriverPlaceholder},
    {kDistStudentTCd, 272, TestDriverPlaceholder},      {kDistChiSquarePd, 273, TestDriverPlaceholder},
    {kDistChiSquareCd, 274, TestDriverPlaceholder},     {kDistFPd, 275, TestDriverPlaceholder},
    {kDistFCd, 276, TestDriverPlaceholder},             {kDistBinomialPd, 277, TestDriverPlaceholder},
    {kDistBinomialCd, 278, TestDriverPlaceholder},      {kDistPoissonPd, 279, TestDriverPlaceholder},
    {kDistPoissonCd, 280, TestDriverPlaceholder},       {kDistGeometricPd, 281, TestDriverPlaceholder},
    {kDistGeometricCd, 282, TestDriverPlaceholder},
};

// The record as the dispatcher opens it: the stored one, or the defaults,
// stored afresh. A damaged item is deleted first: writing the record over a
// longer item would keep the item's tail.
StatTestParams OpenRecord()
{
    StatTestParams record;
    if (LoadStatTestParams(&record) == 0) return record;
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
    for (const StatTestCommandRow& row : test_commands::kCommands)
        if (row.code == code) return &row;
    return nullptr;
}

int StatTestDispatch(int code)
{
    const StatTestCommandRow* row = FindStatTestCommand(code);
    if (row == nullptr || row->driver == nullptr) return -2;
    StatTestParams record = test_commands::OpenRecord();
    record.graphValid = 0;
    record.command = std::int16_t(code);
    SaveStatTestParams(&record);
    return row->driver(&record);
}
