// Loading, saving and defaulting the test parameter record, and the routines
// that store entered and computed values into it.
#include "calcsys/stat/TestParams.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/TestInputTables.h"

#include <cstring>

namespace test_params {

namespace {

// Keeps the shared test parameters in one memory item and changes them one value at a time.
// Entered values and results find their cell through the row tables, are copied into the caller's
// record, and the whole record is then written back. InitStatTestParams only fills the caller's
// memory, so its defaults last only once saved. RoundTestResult stands apart and affects only what
// is displayed.
constexpr const char* kStatDir = "@STAT";
constexpr const char* kParamsItem = "STATap";

// Fields that the drivers use as item numbers to write or as table rows: a
// value out of range would overwrite other items or read past a table.
bool FieldsInRange(const StatTestParams& r)
{
    return r.observed >= 1 && r.observed <= 26 && r.expected >= 1 && r.expected <= 26 && r.saveRes >= 0 &&
           r.saveRes <= 26 && r.howMany >= 1 && r.howMany <= 2;
}

oneside_bcd* CellAt(StatTestParams* record, int offset)
{
    // The offset counts bytes and must come from a table row; callers filter out -1 first.
    return reinterpret_cast<oneside_bcd*>(reinterpret_cast<std::uint8_t*>(record) + offset);
}

} // namespace

} // namespace test_params

int LoadStatTestParams(StatTestParams* record)
{
    using namespace test_params;
    std::uint32_t size = 0;
    if (McsSelectByName(kStatDir, kParamsItem, &size) != MCS_OK || size != kStatTestParamsSize) return int(kErrMemory);
    // Read into a local so that a failed or rejected load leaves the caller's record unchanged.
    StatTestParams read{};
    if (McsReadCurrent(1, kStatTestParamsSize, &read) != MCS_OK) return int(kErrMemory);
    if (!FieldsInRange(read)) return int(kErrMemory);
    *record = read;
    return 0;
}

int SaveStatTestParams(const StatTestParams* record)
{
    using namespace test_params;
    if (McsSelectByName(kStatDir, kParamsItem, nullptr) == MCS_OK) {
        const McsErrorCode rc = McsWriteCurrent(kStatTestParamsSize, record, 0);
        // Reaching the item's end or enlarging it also counts as a successful write.
        return rc == MCS_OK || rc == MCS_WRITE_TO_END || rc == MCS_WRITE_GREW ? 0 : int(kErrMemory);
    }
    return McsCreateByName(kStatDir, kParamsItem, kStatTestParamsSize, record) == MCS_OK ? 0 : int(kErrMemory);
}

void InitStatTestParams(StatTestParams* r)
{
    r->data = 1;
    r->condition = 0;
    r->itemCount = 1;
    r->pooled = 0;
    r->dependent = 2;
    r->list = 1;
    r->list2 = 2;
    r->factorA = 1;
    r->factorB = 2;
    r->freq = 0;
    r->freq2 = 0;
    r->observed = 1;
    r->expected = 2;
    r->howMany = 1;
    r->tail = -1;
    r->saveRes = 0;
    // Walks all 23 cells, relying on mu being declared first and numTrial last. It must precede
    // the lines below, or it would wipe their defaults.
    for (oneside_bcd* cell = &r->mu; cell <= &r->numTrial; ++cell) RealZero(cell);
    RealOne(&r->sigma);
    RealOne(&r->sigma2);
    RealOne(&r->sx);
    RealOne(&r->sx2);
    TextToValue("0.95", &r->cLevel);
}

void StoreTestInput(StatTestParams* record, int kind, const oneside_bcd* value)
{
    const TestItemKindRow* row = FindTestItemKind(kind);
    if (row == nullptr || row->form != kTestValueNumber || row->offset < 0) return;
    *test_params::CellAt(record, row->offset) = *value;
    // The last graph was drawn from the old input and must not be shown again. StoreTestResults
    // leaves this flag alone.
    record->graphValid = 0;
    SaveStatTestParams(record);
}

void StoreTestResults(const oneside_bcd* value, StatTestParams* record, int resultId)
{
    const TestResultIdRow* row = FindTestResultId(resultId);
    if (row != nullptr && row->offset >= 0) *test_params::CellAt(record, row->offset) = *value;
    SaveStatTestParams(record);
}

oneside_bcd* RoundTestResult(const oneside_bcd* value, oneside_bcd* out)
{
    if (ValueErrorCode(value) != 0) {
        *out = *value;
        return out;
    }
    const int exponent = RealExponent(value);
    // 1234.5 has exponent 3 and keeps 10 digits, 1E7 keeps 6, and -1234.5 keeps 9.
    int digits = exponent >= -2 && exponent <= 5 ? 10 : 6;
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsLess(value, &zero) == 1) --digits;
    oneside_bcd rounded{};
    RealRoundDigits(value, &rounded, digits);
    *out = ValueErrorCode(&rounded) != 0 ? *value : rounded;
    return out;
}
