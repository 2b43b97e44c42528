// The shared record of the test, interval and distribution screens as a
// received main-memory image may hold it: any bytes (of any size) become
// "STATap" beside a list and two matrices, and a command code from the input
// is opened with EXIT as the only key waiting. Afterwards "STATap" is a
// whole record whose item-number fields are in range, every item line of it
// fits, the other items are byte for byte as they were, and main memory is
// sound.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestParams.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace stat_test_record_fuzz {

namespace {

// EXIT once, then nothing more.
class ExitOnce : public ShellKeySource {
public:
    bool HasMore() override
    {
        if (m_sent) return false;
        m_sent = true;
        PostKeyEvent(kControlEvent, kControlEvent, KEY_CTRL_EXIT, 0);
        return true;
    }

private:
    bool m_sent = false;
};

std::vector<std::uint8_t> ItemBytes(int kind, const char* name)
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(kind, name, &size, &data) != MCS_OK) return {};
    return {data, data + size};
}

struct Snapshot {
    std::vector<std::uint8_t> list1, matA, matB;
};

Snapshot Take()
{
    char list[12] = {}, a[12] = {}, b[12] = {};
    ListItemName(0, 1, list);
    MatItemName(1, a);
    MatItemName(2, b);
    return {ItemBytes(MCS_KIND_LIST, list), ItemBytes(MCS_KIND_MATRIX, a), ItemBytes(MCS_KIND_MATRIX, b)};
}

} // namespace

KES_FUZZ_TARGET(StatTestRecord)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    ShellResetAll();
    const int code = 48 + int(input.Below(35));
    ListCreate(0, 1, 1 + int(input.Below(3)));
    MatCreate(1, 2, 2);
    MatCreate(2, 1, 3);
    const std::string record = input.Rest();
    McsCreateDirApi("@STAT");
    McsCreateByName("@STAT", "STATap", std::uint32_t(record.size()), record.data());
    const Snapshot before = Take();

    ExitOnce keys;
    SetKeySource(&keys);
    RunShellSession([code] {
        const int result = StatTestDispatch(code);
        KES_FUZZ_CHECK(result == -1 || result == -2);
        return 0;
    });
    SetKeySource(nullptr);

    const Snapshot after = Take();
    KES_FUZZ_CHECK(after.list1 == before.list1 && after.matA == before.matA && after.matB == before.matB);
    StatTestParams loaded;
    const bool opened = FindStatTestCommand(code) != nullptr;
    if (opened) {
        KES_FUZZ_CHECK(LoadStatTestParams(&loaded) == 0);
        KES_FUZZ_CHECK(loaded.command == code && loaded.graphValid == 0);
        KES_FUZZ_CHECK(loaded.observed >= 1 && loaded.observed <= 26 && loaded.expected >= 1 &&
                       loaded.expected <= 26 && loaded.saveRes >= 0 && loaded.saveRes <= 26 &&
                       loaded.howMany >= 1 && loaded.howMany <= 2);
        // Every item line of the loaded record fits its buffer.
        for (int kind = 0; kind <= 66; ++kind) {
            char line[kTestItemLineBytes + 8];
            std::memset(line, 0x5A, sizeof line);
            TestItemLine(&loaded, kind, &loaded.mu, line);
            KES_FUZZ_CHECK(std::memchr(line, 0, kTestItemLineBytes) != nullptr);
        }
    }
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    ShellResetAll();
    SetupInitAll();
    KeyQueueReset();
    HandleHeapFreeAll();
    return 0;
}

} // namespace stat_test_record_fuzz
