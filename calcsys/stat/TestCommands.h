// The test, interval and distribution commands of the list editor's TEST,
// INTR and DIST menus: each code's screen title and driver, and the dispatch
// that opens a command on the shared parameter record.
#pragma once

#include "calcsys/stat/TestParams.h"

// Commands by code (60 has none).
enum StatTestCommand : int {
    kTestChiSquare = 50,
    kTestTwoSampleF = 51,
    kTestAnova = 52,
    kTestOneSampleZ = 53,
    kTestTwoSampleZ = 54,
    kTestOnePropZ = 55,
    kTestTwoPropZ = 56,
    kTestOneSampleT = 57,
    kTestTwoSampleT = 58,
    kTestLinRegT = 59,
    kIntervalOneSampleZ = 61,
    kIntervalTwoSampleZ = 62,
    kIntervalOnePropZ = 63,
    kIntervalTwoPropZ = 64,
    kIntervalOneSampleT = 65,
    kIntervalTwoSampleT = 66,
    kDistNormalPd = 67,
    kDistNormalCd = 68,
    kDistInverseNormal = 69,
    kDistStudentTPd = 70,
    kDistStudentTCd = 71,
    kDistChiSquarePd = 72,
    kDistChiSquareCd = 73,
    kDistFPd = 74,
    kDistFCd = 75,
    kDistBinomialPd = 76,
    kDistBinomialCd = 77,
    kDistPoissonPd = 78,
    kDistPoissonCd = 79,
    kDistGeometricPd = 80,
    kDistGeometricCd = 81,
};

// A driver runs its command's screens on the dispatcher's record: -1 when
// the user left with QUIT, -2 when with EXIT.
using StatTestDriver = int (*)(StatTestParams* record);

struct StatTestCommandRow {
    int code;
    int title;  // message number of the screen title
    StatTestDriver driver;
};

// The row of a code; null for 60 and codes outside 50-81.
const StatTestCommandRow* FindStatTestCommand(int code);

// Opens the command: the record loaded (a missing or damaged item is made
// afresh with the defaults), graph valid 0, command = code, then the
// command's driver, whose result is returned. A code without a driver
// returns -2 at once.
int StatTestDispatch(int code);
