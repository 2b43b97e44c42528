#include "calcsys/LibraryStartup.h"

#include <cstdint>
#include <cstring>

#include "calcsys/eval/StatResultVar.h"
#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/StorageInterface.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/StatResultReader.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/StatResultStore.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"

namespace {

// A statistics result variable by its one-byte token, read as the evaluator
// reads it as an operand.
int ReadStatVariableByToken(std::uint8_t token, oneside_bcd* value)
{
    const TokenCell cell{token, 0};
    complex_bcd v{};
    const int ok = GetStatResultVar(&v, &cell);
    *value = v.re;
    return ok;
}

void ShowStorageWriteRefused() { ShowErrorBox(kBoxStorageWriteRefused); }

} // namespace

void KesComnStartup()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterKesComnStrings();
    SetStatResultReader({&GetStatResultInfo, &ReadStatVariableByToken});
    SetStorageInterface({&ShowStorageWriteRefused});
    // Clear the main-memory image, then let its owner build the calculator's
    // empty main memory (letter variables cleared, setup defaults).
    std::memset(CMcsAccHw517::ImageBuffer(), 0, kMcsImageSize);
    CMcsAccHw517::McsInit();
    ResetPcLinkError();
}

namespace library_startup {
namespace {
struct KesComnLoader {
    KesComnLoader() { KesComnStartup(); }
} kesComnLoader;
} // namespace
} // namespace library_startup
