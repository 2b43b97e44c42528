// The work-variable image.
#include "calcsys/documents/WorkVarImage.h"

#include "calcsys/documents/LineDocWork.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "platform/Endian.h"

#include <algorithm>
#include <cstring>

namespace {

// These numbers select the conversion in ConvertCopy and the block layout in SavedBytes, SaveRow,
// RestoredBytes and RestoreRow. A new kind with its own layout needs a case in each of those four,
// or the walk and the copy disagree on block lengths.
enum : std::uint8_t {
    KIND_BYTES = 1,
    KIND_WORDS16 = 2,
    KIND_LOCATIONS = 5, // 32-bit words like kinds 3 and 4
    KIND_CELLS = 6,
    KIND_VALUES = 7,
    KIND_LETTERS = 8,
    KIND_SETUP = 9,
};

constexpr std::uint16_t kApplicationRow = 0x2000; // flags 0x20
// 0xDF has every flag bit but 0x20, so the two row groups never overlap: WORKVAR_APPLICATION
// (0x2000) selects only application rows, and the other four masks select only notebook rows.
constexpr std::uint16_t kNotebookRow = 0xDF00;    // flags 0xDF

// For letters and setup the size is 0, because their block length depends on the contents and is
// counted by SavedBytes or read from the masks by RestoredBytes.
struct Row {
    std::uint8_t* location;
    std::int16_t size;
    std::uint16_t kindFlags; // low byte the kind, high byte the flags
};

// Taking a reference keeps an array whole, so the address is that of its first byte whatever the
// element type.
template <typename T>
std::uint8_t* At(T& variable)
{
    return reinterpret_cast<std::uint8_t*>(&variable);
}

Row AppRow(std::uint8_t* location, int size, std::uint8_t kind)
{
    return {location, static_cast<std::int16_t>(size), static_cast<std::uint16_t>(kApplicationRow | kind)};
}

// The 41 rows, in table order.
const Row* Rows(std::size_t* count)
{
    // The image carries no row numbers or sizes, so the order and sizes here are its format:
    // changing either makes saved images restore into the wrong variables. The initializer runs
    // once, at the first call, so the slot pointers it fetches are kept from then on.
    static const Row rows[] = {
        AppRow(At(CurrentFolderName), 9, KIND_BYTES),
        AppRow(Vram, 1024, KIND_BYTES),
        // The popup save slots, in the order 1, 2, 8, 3, 7.
        AppRow(ScreenSlotData(1), 1024, KIND_BYTES),
        AppRow(ScreenSlotData(2), 1024, KIND_BYTES),
        AppRow(ScreenSlotData(8), 1024, KIND_BYTES),
        AppRow(ScreenSlotData(3), 1024, KIND_BYTES),
        AppRow(ScreenSlotData(7), 1024, KIND_BYTES),
        {At(AlphaMemory), 0, kNotebookRow | KIND_LETTERS},
        {SetupArea, 0, kNotebookRow | KIND_SETUP},
        AppRow(At(LineDocWork.words[0]), 4, 4),
        AppRow(At(LineDocWork.words[1]), 4, 4),
        AppRow(At(LineDocWork.words[2]), 4, 4),
        AppRow(At(LineDocWork.words[3]), 4, 4),
        AppRow(At(LineDocWork.folderRef), 4, KIND_LOCATIONS),
        AppRow(At(LineDocWork.nameRef), 4, KIND_LOCATIONS),
        AppRow(At(TextCursor.column), 1, KIND_BYTES),
        AppRow(At(TextCursor.line), 1, KIND_BYTES),
        AppRow(At(TextCursor.shape), 2, KIND_WORDS16),
        AppRow(At(TextCursor.visible), 1, KIND_BYTES),
        AppRow(At(TextCursor.rawPosition), 4, 4),
        AppRow(At(GraphCursor.x), 4, 4),
        AppRow(At(GraphCursor.y), 4, 4),
        AppRow(At(GraphCursor.shown), 1, KIND_BYTES),
        AppRow(At(MenuStack), 132, 4),
        AppRow(At(BaseMenuStack), 84, 4),
        AppRow(At(BaseMenuStackWord), 4, 4),
        AppRow(At(MenuRegistryArray), 396, KIND_LOCATIONS),
        AppRow(MenuRunTimeIcons, 576, KIND_BYTES),
        AppRow(&MenuBarDrawing, 1, KIND_BYTES),
        AppRow(&FKeyBlockFlags, 1, KIND_BYTES),
        AppRow(At(KeyMenuMask), 2, KIND_WORDS16),
        AppRow(At(KeyMenuSets[0]), 2, KIND_WORDS16),
        AppRow(At(KeyMenuSets[1]), 2, KIND_WORDS16),
        AppRow(At(KeyMenuSets[2]), 2, KIND_WORDS16),
        AppRow(At(KeyMenuSets[3]), 2, KIND_WORDS16),
        AppRow(At(KeyMenuSets[4]), 2, KIND_WORDS16),
        AppRow(At(KeyMenuSets[5]), 2, KIND_WORDS16),
        {At(WorkVarReservedWord), 4, kNotebookRow | 4},
        {At(WorkVarReservedWord), 4, kNotebookRow | 4},
        {At(WorkVarReservedWord), 4, kNotebookRow | 4},
        {At(WorkVarReservedWord), 4, kNotebookRow | 4},
    };
    static_assert(sizeof(rows) / sizeof(rows[0]) == 41, "the table has 41 rows");
    *count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// Rounds up to a multiple of 4: 21 becomes 24, and 24 stays 24.
std::uint32_t Round4(std::uint32_t n)
{
    return (n + 3) & ~3u;
}

std::uint8_t Kind(const Row& row)
{
    return static_cast<std::uint8_t>(row.kindFlags & 0xFF);
}

bool Selected(const Row& row, unsigned mask)
{
    return (row.kindFlags & mask) != 0;
}

// Copies size bytes converting by kind (the conversion is its own inverse).
void ConvertCopy(std::uint8_t* target, const std::uint8_t* source, std::uint32_t size, std::uint8_t kind)
{
    // The bytes are copied first and then converted in place, so the source stays unchanged and
    // kinds without a unit are finished here.
    std::memcpy(target, source, size);
    std::uint32_t unit = 0;
    switch (kind) {
    case KIND_WORDS16: unit = 2; break;
    case 3:
    case 4:
    case KIND_LOCATIONS: unit = 4; break;
    case KIND_CELLS: unit = sizeof(oneside_bcd); break;
    case KIND_VALUES: unit = sizeof(complex_bcd); break;
    default: return;
    }
    // Only whole units are converted; a shorter remainder would stay as copied. The 132 bytes of
    // MenuStack are 33 words.
    for (std::uint32_t at = 0; at + unit <= size; at += unit) {
        std::uint8_t* p = target + at;
        if (kind == KIND_CELLS)
            ValueHeaderSwap(reinterpret_cast<oneside_bcd*>(p), reinterpret_cast<oneside_bcd*>(p));
        else if (kind == KIND_VALUES)
            ValueByteSwap(reinterpret_cast<complex_bcd*>(p), reinterpret_cast<complex_bcd*>(p));
        else
            std::reverse(p, p + unit);
    }
}

// Only the first two bytes of the real part decide. A letter with both at zero is left out of the
// image and comes back cleared, whatever its other bytes hold.
bool LetterUsed(const complex_bcd& value)
{
    return value.re.b[0] != 0 || value.re.b[1] != 0;
}

// Slot 0 has bit 29 (0x20000000) and slot 25 has bit 4 (0x10).
std::uint32_t LetterBit(int slot)
{
    return std::uint32_t(1) << (29 - slot);
}

// Gives the bit within one mask; callers pick the mask with index / 32. Index 33 is bit 30 of mask
// 1.
std::uint32_t SetupBit(int index)
{
    return std::uint32_t(1) << (31 - index % 32);
}

// Bytes a block of the present contents holds before its padding, and its
// length in the image.
std::uint32_t SavedBytes(const Row& row)
{
    switch (Kind(row)) {
    case KIND_LETTERS: {
        std::uint32_t used = 0;
        for (const complex_bcd& v : AlphaMemory)
            used += LetterUsed(v) ? 1 : 0;
        return 4 + used * sizeof(complex_bcd);
    }
    case KIND_SETUP: {
        std::uint32_t nonZero = 0;
        for (std::uint8_t b : SetupArea)
            nonZero += b != 0 ? 1 : 0;
        // The four masks take 16 bytes even when the whole area is zero. Five non-zero bytes give
        // 21, which callers round to a block of 24.
        return 16 + nonZero;
    }
    default:
        return static_cast<std::uint32_t>(row.size);
    }
}

// Writes the SavedBytes(row) bytes of the block and checks no bounds itself: WorkVarCopy has run
// WalkFits before the first call.
void SaveRow(const Row& row, std::uint8_t* at)
{
    switch (Kind(row)) {
    case KIND_LETTERS: {
        std::uint32_t bits = 0;
        // The used values are packed without gaps behind the mask, so a value's place depends on
        // how many used slots come before it. The mask is stored last, once all its bits are
        // known.
        std::uint8_t* value = at + 4;
        for (int k = 0; k < kAlphaCount; ++k) {
            if (!LetterUsed(AlphaMemory[k]))
                continue;
            bits |= LetterBit(k);
            ValueByteSwap(reinterpret_cast<complex_bcd*>(value), &AlphaMemory[k]);
            value += sizeof(complex_bcd);
        }
        StoreBE32(at, bits);
        break;
    }
    case KIND_SETUP: {
        std::uint32_t bits[4] = {};
        std::uint8_t* taken = at + 16;
        for (int i = 0; i < kSetupSize; ++i) {
            if (SetupArea[i] == 0)
                continue;
            bits[i / 32] |= SetupBit(i);
            *taken++ = SetupArea[i];
        }
        for (int g = 0; g < 4; ++g)
            StoreBE32(at + 4 * g, bits[g]);
        break;
    }
    default:
        ConvertCopy(at, row.location, static_cast<std::uint32_t>(row.size), Kind(row));
        break;
    }
}

// Bytes a restore reads for a row from an image block that starts at `at`
// and has `room` bytes before the image's end; false when the block does not
// fit. *length gives the block's length in the image.
bool RestoredBytes(const Row& row, const std::uint8_t* at, std::uint32_t room, std::uint32_t* length)
{
    std::uint32_t bytes = 0;
    switch (Kind(row)) {
    case KIND_LETTERS: {
        // The mask must be inside the image before it is read, since the rest of the length is
        // worked out from it.
        if (room < 4)
            return false;
        const std::uint32_t bits = LoadBE32(at);
        bytes = 4;
        // Only bits that belong to a slot count; other bits in the mask are ignored, here and in
        // RestoreRow alike. The length is not rounded, so it matches the saved block only while
        // sizeof(complex_bcd) is a multiple of 4.
        for (int k = 0; k < kAlphaCount; ++k)
            bytes += (bits & LetterBit(k)) ? sizeof(complex_bcd) : 0;
        *length = bytes;
        break;
    }
    case KIND_SETUP: {
        if (room < 16)
            return false;
        bytes = 16;
        for (int i = 0; i < kSetupSize; ++i)
            bytes += (LoadBE32(at + 4 * (i / 32)) & SetupBit(i)) ? 1 : 0;
        *length = Round4(bytes);
        break;
    }
    default:
        bytes = static_cast<std::uint32_t>(row.size);
        *length = Round4(bytes);
        break;
    }
    // The test uses the unpadded bytes, so a last block may end the image without its padding: a
    // 21-byte setup block fits in 21 bytes although its length is 24.
    return bytes <= room;
}

// Reads the block without a bounds check; RestoredBytes must have accepted it. Both must step
// through the masks in the same way, or values are read from the wrong place.
void RestoreRow(const Row& row, const std::uint8_t* at)
{
    switch (Kind(row)) {
    case KIND_LETTERS: {
        const std::uint32_t bits = LoadBE32(at);
        const std::uint8_t* value = at + 4;
        for (int k = 0; k < kAlphaCount; ++k) {
            if (bits & LetterBit(k)) {
                ValueByteSwap(&AlphaMemory[k], reinterpret_cast<const complex_bcd*>(value));
                value += sizeof(complex_bcd);
            } else {
                AlphaMemory[k] = complex_bcd{};
            }
        }
        // A saved work state may hold any bytes: a letter that holds no value comes back as Math
        // ERROR, as it does from a file.
        StoredValuesMend(AlphaMemory, kAlphaCount);
        break;
    }
    case KIND_SETUP: {
        const std::uint8_t* taken = at + 16;
        // The read position advances only for a set bit, so the packed bytes return to the indexes
        // they came from and the others become 0.
        for (int i = 0; i < kSetupSize; ++i)
            SetupArea[i] = (LoadBE32(at + 4 * (i / 32)) & SetupBit(i)) ? *taken++ : 0;
        break;
    }
    default:
        ConvertCopy(row.location, at, static_cast<std::uint32_t>(row.size), Kind(row));
        break;
    }
}

} // namespace

// A save writes this word into four blocks. A restore loads them in turn into the same variable,
// so the last block decides its value.
std::uint32_t WorkVarReservedWord;

// The result depends on which letters and setup bytes are in use now. If they change before the
// save, the image may need more room than this figure.
std::uint32_t WorkVarImageSize(unsigned mask)
{
    std::size_t count = 0;
    const Row* rows = Rows(&count);
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (Selected(rows[i], mask))
            total += Round4(SavedBytes(rows[i]));
    }
    return total;
}

// Letters and setup count with their full size whatever is in use, so a mask always gives the same
// figure. WORKVAR_WORK_FILE gives 696 + 100 + 4 * 4 = 812.
std::uint32_t WorkVarImageMaxSize(unsigned mask)
{
    std::size_t count = 0;
    const Row* rows = Rows(&count);
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        if (!Selected(row, mask))
            continue;
        switch (Kind(row)) {
        case KIND_LETTERS: total += sizeof AlphaMemory; break;
        case KIND_SETUP: total += kSetupSize; break;
        default: total += Round4(static_cast<std::uint32_t>(row.size)); break;
        }
    }
    return total;
}

namespace {

// Whether the whole walk of the selected rows fits the image's size, so that
// a short image changes nothing.
bool WalkFits(unsigned mask, const std::uint8_t* image, std::uint32_t imageSize, bool save)
{
    std::size_t count = 0;
    const Row* rows = Rows(&count);
    std::uint32_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        if (!Selected(row, mask))
            continue;
        std::uint32_t length = 0;
        // The padding of the block before may have carried pos past the end. Without this test,
        // imageSize - pos would wrap to a huge room and the next block would seem to fit.
        if (pos > imageSize)
            return false;
        if (save) {
            // The save test also leaves out the padding, which SaveRow does not write.
            const std::uint32_t bytes = SavedBytes(row);
            if (bytes > imageSize - pos)
                return false;
            length = Round4(bytes);
        } else if (!RestoredBytes(row, image + pos, imageSize - pos, &length)) {
            return false;
        }
        pos += length;
    }
    return true;
}

} // namespace

// Checks lengths only, not the stored values. WorkFileLoad relies on it to reject a short image
// before it replaces main memory.
int WorkVarImageCheck(unsigned mask, const std::uint8_t* image, std::uint32_t imageSize)
{
    return WalkFits(mask, image, imageSize, false) ? WORKVAR_OK : WORKVAR_TOO_SMALL;
}

int WorkVarCopy(unsigned mask, std::uint8_t* image, std::uint32_t imageSize, int direction)
{
    const bool save = direction == 0;
    // The full walk comes before the first copy, so a failure leaves both the image and the
    // variables as they were.
    if (!WalkFits(mask, image, imageSize, save))
        return WORKVAR_TOO_SMALL;
    std::size_t count = 0;
    const Row* rows = Rows(&count);
    std::uint32_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        if (!Selected(row, mask))
            continue;
        std::uint32_t length = 0;
        if (save) {
            SaveRow(row, image + pos);
            length = Round4(SavedBytes(row));
        } else {
            // The result can be ignored because WalkFits accepted the same block; the call is
            // needed for the length. It steps pos just as WalkFits did, so both see the same block
            // starts.
            RestoredBytes(row, image + pos, imageSize - pos, &length);
            RestoreRow(row, image + pos);
        }
        pos += length;
    }
    return WORKVAR_OK;
}
