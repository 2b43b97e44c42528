// The statistics-graph settings of main memory: the item "G_CND" in "@STAT"
// for graphs drawn from lists and "@SG_CND" in "@SSHEET" for graphs drawn
// from spreadsheet cells. Both begin with the histogram start (value cell at
// byte 0) and width (value cell at byte 12); the five graph records follow
// from byte 24.
//
// Results are 0 or a calculator error number; a read of a missing item gives
// the failed selection's code and creates nothing. An item of the wrong size
// is read as missing and replaced, with its defaults, by the next write
// (StatSettingsItem.h). ReadHistogramRange is in
// StatResultStore.h.
#pragma once

#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)

// One statistics graph drawn from lists (seven little-endian u16).
struct StatGraphRecord {
    std::uint16_t draw;       // 1 drawn, 0 off
    std::uint16_t graphType;  // 1 Scatter .. 8 Broken, 9-18 a regression curve
    std::uint16_t xList;      // 1-26 of the current list file
    std::uint16_t yList;
    std::uint16_t freqList;   // 0: frequency 1
    std::uint16_t markType;   // 0, 1 or 2
    std::uint16_t reserved;   // carried unchanged
};

// One statistics graph drawn from spreadsheet cells (sixteen little-endian
// u16): the fields of StatGraphRecord with cell ranges for the lists. A range
// whose first column is 0 is unset; an unset frequency range means frequency 1.
struct SheetStatGraphRecord {
    std::uint16_t draw;
    std::uint16_t graphType;
    CellRange x;
    CellRange y;
    CellRange freq;
    std::uint16_t markType;
    std::uint16_t reserved;
};

#pragma pack(pop)

// The graph types of StatGraphRecord.graphType.
enum StatGraphType : int {
    kStatGraphScatter = 1,
    kStatGraphXyLine = 2,
    kStatGraphNPPlot = 3,
    kStatGraphHistogram = 4,
    kStatGraphMedBox = 5,
    kStatGraphMeanBox = 6,
    kStatGraphNormalDist = 7,
    kStatGraphBroken = 8,
    kStatGraphLinear = 9,
    kStatGraphMedMed = 10,
    kStatGraphQuad = 11,
    kStatGraphCubic = 12,
    kStatGraphQuart = 13,
    kStatGraphLog = 14,
    kStatGraphExp = 15,
    kStatGraphPower = 16,
    kStatGraphSinusoidal = 17,
    kStatGraphLogistic = 18,
};

static_assert(sizeof(StatGraphRecord) == 14, "a statistics graph record is 14 bytes");
static_assert(sizeof(SheetStatGraphRecord) == 32, "a sheet statistics graph record is 32 bytes");

// Record 0 is the regression working graph, 1-3 StatGraph1-3, record 4 only
// carries the draw flag of the graph functions drawn over the statistics graphs.
constexpr int kStatGraphRecords = 5;
constexpr std::uint32_t kStatGraphRecordsSize = kStatGraphRecords * sizeof(StatGraphRecord);
constexpr std::uint32_t kStatGraphSettingsSize = 24 + kStatGraphRecordsSize;    // "G_CND", 94
constexpr std::uint32_t kSheetStatGraphRecordsSize = kStatGraphRecords * sizeof(SheetStatGraphRecord); // 160
constexpr std::uint32_t kSheetStatGraphSettingsSize = 24 + kSheetStatGraphRecordsSize;  // "@SG_CND", 184

// Error numbers of these operations.
enum : int {
    kStatSettingsMemory = 4,     // an item could not be created or written
    kStatSettingsRange = 28,     // a histogram value out of range
    kStatSettingsNoWindow = 48,  // no view window and no way to preset one
};

// The five records of "G_CND" (70 bytes).
int ReadStatGraphRecords(StatGraphRecord records[kStatGraphRecords]);
// Writes the five records; a missing "G_CND" is made first with the histogram
// start at Xmin of the view window, width 1 and the default records. 0, 48 or
// the item write's code.
int WriteStatGraphRecords(const StatGraphRecord records[kStatGraphRecords]);
// Writes the default records: every graph Scatter of List1 and List2 with
// frequency 1 and mark 2, only StatGraph1 drawn.
int InitStatGraphSettings();

// The five records of "@SG_CND" (160 bytes).
int ReadSheetStatGraphRecords(SheetStatGraphRecord records[kStatGraphRecords]);
// As WriteStatGraphRecords on "@SG_CND": a missing item is made with the
// histogram start at Xmin of the view window and width 1 (its records zero)
// before the 160 bytes are written.
int WriteSheetStatGraphRecords(const SheetStatGraphRecord records[kStatGraphRecords]);

// Histogram start and width of "G_CND" (made with the default records when
// missing), and of "@SG_CND" when that item exists. A start outside
// -1e98..1e98 or a width outside 0..1e98 (both ends excluded) is not written
// and gives 28; the other, valid value is written all the same. 0, 4 or 28.
int WriteHistogramRange(const oneside_bcd* start, const oneside_bcd* width);
// The same on "@SG_CND"; a missing item is made (its records zero) when the
// create flag is set, otherwise nothing is written and the result is 4.
int WriteSheetHistogramRange(const oneside_bcd* start, const oneside_bcd* width, int create);
