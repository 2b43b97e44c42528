// The equation application's screens on items and keys from the input. The
// plan: set-up item 42 (complex mode); SIMLCOEF, SIMLRSLT, POLYCOEF,
// POLYRSLT and POLYMULT each present or not, of any shape up to 12 x 7 (six
// unknowns fit), their elements from a pool of cells (real or complex, error
// values too);
// EQU_SOLV of any bytes (up to 300, with or without a terminator) and
// EQSLVLMT of any bytes; then EquationMain runs as a notebook strip's entry
// on the chosen sub-mode in a shell session on keys from the rest (cursor
// keys, EXE, F1-F6, EXIT, the display-form keys, digits), until the keys run
// out. No read outside a matrix, the form table or the equation buffer
// (AddressSanitizer watches), main memory still a sound arena.
#include <string>

#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzPoolCell.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace equation_screens_fuzz {

namespace {

constexpr int kMaxKeys = 300;
constexpr int kSetupComplexMode = 42;
constexpr int kMatrices[] = {30, 31, 32, 33, 34};

constexpr std::uint16_t kControlKeys[] = {
    30018, 30020, 30021, 30023,                // up, left, right, down
    30004, 30002, 30029,                       // EXE, EXIT, QUIT
    1, 2, 3, 4, 5,                             // the menu codes of F1-F5
    30009, 30014,                              // F1, F6 in the popups
    30026, 30046, 31050, 31051, 31052,         // the display-form keys
    30025, 30015,                              // DEL, AC
};
constexpr unsigned kControlCount = sizeof kControlKeys / sizeof kControlKeys[0];
constexpr char kCharacters[] = "0123456789.XY=\x89\x99";

class PlanKeys : public ShellKeySource {
public:
    explicit PlanKeys(KesFuzzInput* plan) : m_plan(plan) {}
    bool HasMore() override
    {
        if (m_plan->Empty() || m_keys >= kMaxKeys)
            return false;
        ++m_keys;
        const unsigned choice = m_plan->Byte();
        if (choice < kControlCount)
            PostKeyEvent(kControlEvent, kControlEvent, kControlKeys[choice], 0);
        else
            PostKeyEvent(kCharacterEvent, kCharacterEvent,
                         static_cast<std::uint8_t>(kCharacters[choice % (sizeof kCharacters - 1)]), 0);
        return true;
    }

private:
    KesFuzzInput* m_plan;
    int m_keys = 0;
};

void MakeMatrix(int n, KesFuzzInput* plan, const std::string& pool)
{
    if (!plan->Flag())
        return;
    const int rows = 1 + static_cast<int>(plan->Below(11));
    const int columns = 1 + static_cast<int>(plan->Below(6));
    if (MatCreate(n, rows, columns) != 0)
        return;
    const bool complex = plan->Flag();
    for (int i = 0; i < rows * columns; ++i) {
        complex_bcd value{};
        value.re = FuzzPoolCell(pool, 2 * static_cast<std::size_t>(i));
        if (complex)
            value.im = FuzzPoolCell(pool, 2 * static_cast<std::size_t>(i) + 1);
        else
            value.re.b[0] &= 0x7F;
        MatSetElement(n, i / columns + 1, i % columns + 1, &value);
    }
}

} // namespace

KES_FUZZ_TARGET(EquationScreens)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
    SetupSet(kSetupComplexMode, static_cast<int>(plan.Below(2)));
    const std::string pool = plan.Run(200);
    for (int n : kMatrices)
        MakeMatrix(n, &plan, pool);
    const std::string equation = plan.Run(300);
    if (!equation.empty())
        McsCreateByKind(MCS_KIND_FMEM, "EQU_SOLV", static_cast<std::uint32_t>(equation.size()), equation.data());
    const std::string limits = plan.Run(30);
    if (!limits.empty())
        McsCreateByName("@EQUA", "EQSLVLMT", static_cast<std::uint32_t>(limits.size()), limits.data());
    const int subMode = static_cast<int>(plan.Below(2));

    PlanKeys keys(&plan);
    SetKeySource(&keys);
    RunShellSession([subMode] { return EquationMain(0, static_cast<std::uint16_t>(subMode)); });
    SetKeySource(nullptr);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    return 0;
}

} // namespace equation_screens_fuzz
