/*
 * Routes each load and store of the interpreter to a host array or buffer and converts the byte
 * order on the way. An access based on R15 is resolved by StackPlace as an offset into the stack;
 * other accesses go through Reach, which asks Locate for the region and then checks the full
 * width. Read and Write then choose the byte order by region, and a store to the adder's control
 * cell also starts the adder. Literals are translated as they are loaded, so that registers hold
 * addresses that Locate knows. The first fault is kept, and until ClearFault further reads give 0
 * and further writes do nothing.
 */
#include "calcsys/numbers/kernels/sh/ShMemoryMap.h"

#include <cstring>

#include "calcsys/numbers/kernels/sh/ShByteOrder.h"

namespace {

// Values that a long read through a register from the image maps to the RAM
// window (the first four RAM addresses are not among them).
constexpr std::uint32_t kImageRamValueFirst = kShRamEmulated + 4;

enum class Region : std::uint8_t { None, Image, Ram, Adder, Window, Host };

// The range is half-open, and the lower bound is tested first so that the subtraction cannot wrap.
// A size of 0 matches no address, which is how an unloaded image and cleared argument slots drop
// out of the map. The offset is set only on success.
bool Within(std::uint32_t address, std::uint32_t start, std::uint32_t size, std::uint32_t& offset)
{
    if (address < start || address - start >= size) return false;
    offset = address - start;
    return true;
}

// True when `width` bytes from `offset` lie inside a region of `size` bytes.
bool Fits(std::uint32_t offset, std::uint32_t width, std::uint32_t size)
{
    // The sum needs 64 bits: a stack offset of 0xFFFFFFFC with width 4 would wrap to 0 in 32 bits
    // and pass as inside the region.
    return std::uint64_t(offset) + width <= size;
}

std::uint32_t LoadBig(const std::uint8_t* p, std::uint32_t width)
{
    return width == 1 ? p[0] : width == 2 ? LoadBig16(p) : LoadBig32(p);
}

std::uint32_t LoadHost(const std::uint8_t* p, std::uint32_t width)
{
    return width == 1 ? p[0] : width == 2 ? LoadWordLE(p) : LoadHost32(p);
}

void StoreBig(std::uint8_t* p, std::uint32_t width, std::uint32_t v)
{
    if (width == 1)
        p[0] = static_cast<std::uint8_t>(v);
    else if (width == 2)
        StoreBig16(p, static_cast<std::uint16_t>(v));
    else
        StoreBig32(p, v);
}

void StoreHost(std::uint8_t* p, std::uint32_t width, std::uint32_t v)
{
    if (width == 1)
        p[0] = static_cast<std::uint8_t>(v);
    else if (width == 2)
        StoreWordLE(p, static_cast<std::uint16_t>(v));
    else
        StoreHost32(p, v);
}

} // namespace

// The region that claims an address, with the address's offset in it.
struct ShMemoryMap::Place {
    // The default None marks a failed lookup. The size is that of the whole region, not what is
    // left after the offset, since Fits adds the offset itself.
    Region region = Region::None;
    int slot = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint8_t* bytes = nullptr;
};

const char* ShRunStatusName(ShRunStatus status)
{
    switch (status) {
    case ShRunStatus::Ended: return "ended";
    case ShRunStatus::NoImage: return "no code image loaded";
    case ShRunStatus::StrayPc: return "PC outside the code image";
    case ShRunStatus::StrayAddress: return "access outside every region";
    case ShRunStatus::ImageWrite: return "store into the code image";
    case ShRunStatus::StackOutside: return "stack access outside the stack";
    case ShRunStatus::SlotBranch: return "delayed branch in a delay slot";
    case ShRunStatus::BudgetSpent: return "instruction budget spent";
    }
    return "?";
}

// ---------------------------------------------------------------- image and arguments

bool ShMemoryMap::LoadImage(const std::uint8_t* bytes, std::size_t size)
{
    // Unloading first means that a rejected image leaves none loaded, and that a shorter image has
    // zeros behind it instead of the tail of the previous one.
    UnloadImage();
    if (bytes == nullptr || size == 0 || size > kShImageSize) return false;
    std::memcpy(image_, bytes, size);
    imageSize_ = static_cast<std::uint32_t>(size);
    return true;
}

void ShMemoryMap::UnloadImage()
{
    std::memset(image_, 0, sizeof image_);
    imageSize_ = 0;
}

bool ShMemoryMap::FetchOpcode(std::uint32_t pc, std::uint16_t& opcode) const
{
    std::uint32_t offset;
    // Within accepts the first byte and Fits the second, so the last byte of an image of odd
    // length is no opcode. An empty image fails here too, because its size is 0.
    if ((pc & 1) != 0 || !Within(pc, kShImageEmulated, imageSize_, offset) || !Fits(offset, 2, imageSize_))
        return false;
    opcode = LoadBig16(image_ + offset);
    return true;
}

void ShMemoryMap::SetWindow(int slot, std::uint8_t* host)
{
    windows_[slot].host = host;
    // The slot alone fixes the length, so the caller must supply 14 bytes for the two 14 slots and
    // 12 for the others. The map keeps the pointer without copying the data, so the buffer must
    // stay alive until the slot is cleared.
    windows_[slot].size = host == nullptr ? 0 : (slot == kShWindow14A || slot == kShWindow14B ? 14 : 12);
}

void ShMemoryMap::SetHostBuffer(int slot, std::uint8_t* host, std::size_t size)
{
    hostBuffers_[slot].host = host;
    hostBuffers_[slot].size = host == nullptr ? 0 : static_cast<std::uint32_t>(size);
}

void ShMemoryMap::ClearArguments()
{
    for (int i = 0; i < kShWindowCount; ++i) SetWindow(i, nullptr);
    for (int i = 0; i < kShHostSlotCount; ++i) SetHostBuffer(i, nullptr, 0);
}

void ShMemoryMap::RaiseFault(ShRunStatus status, std::uint32_t address)
{
    if (fault_ != ShRunStatus::Ended) return; // the first fault is the one reported
    fault_ = status;
    faultAddress_ = address;
}

// ---------------------------------------------------------------- literals

std::uint32_t ShMemoryMap::TranslateLiteral(std::uint32_t value)
{
    std::uint32_t offset;
    // Only the aligned start of an adder cell is translated: 0xA44C0014 becomes 0x12000004, while
    // 0xA44C0015 is returned unchanged. Values outside all three ranges pass through as plain
    // numbers.
    if (value >= kShAdderEmulated && value < kShAdderEmulated + 4 * BcdAdderUnit::kCellCount && (value & 3) == 0)
        return kShAdderBase + (value - kShAdderEmulated);
    if (Within(value, kShImageEmulated, kShImageSize, offset)) return kShImageBase + offset;
    if (Within(value, kShRamEmulated, kShRamSize, offset)) return kShRamBase + offset;
    return value;
}

bool ShMemoryMap::ImageAddressToEmulated(std::uint32_t address, std::uint32_t& emulated)
{
    std::uint32_t offset;
    // Reverses the image case of TranslateLiteral, for example 0x10000100 back to 0xA0010100. The
    // test uses the full region size, not the loaded size, so a result can still lie beyond the
    // loaded bytes; FetchOpcode refuses such a PC.
    if (!Within(address, kShImageBase, kShImageSize, offset)) return false;
    emulated = kShImageEmulated + offset;
    return true;
}

std::uint32_t ShMemoryMap::ShLoadLiteralWord(std::uint32_t emulated)
{
    std::uint32_t offset;
    if (fault_ != ShRunStatus::Ended) return 0;
    if (!Within(emulated, kShImageEmulated, imageSize_, offset) || !Fits(offset, 2, imageSize_)) {
        RaiseFault(ShRunStatus::StrayAddress, emulated);
        return 0;
    }
    return LoadBig16(image_ + offset);
}

std::uint32_t ShMemoryMap::ShLoadLiteralLong(std::uint32_t emulated)
{
    std::uint32_t offset;
    if (fault_ != ShRunStatus::Ended) return 0;
    if (!Within(emulated, kShImageEmulated, imageSize_, offset) || !Fits(offset, 4, imageSize_)) {
        RaiseFault(ShRunStatus::StrayAddress, emulated);
        return 0;
    }
    // Long literals may be addresses and are translated here; ShLoadLiteralWord has no such step
    // because 16 bits cannot hold one of the region addresses.
    return TranslateLiteral(LoadBig32(image_ + offset));
}

// ---------------------------------------------------------------- access rules

std::uint32_t ShMemoryMap::ShReadByte(std::uint32_t address, int base) { return Read(Access::Byte, address, base); }
std::uint32_t ShMemoryMap::ShReadWord(std::uint32_t address, int base) { return Read(Access::Word, address, base); }
std::uint32_t ShMemoryMap::ShReadLong(std::uint32_t address, int base) { return Read(Access::Long, address, base); }
std::uint32_t ShMemoryMap::ShReadByteIndexed(std::uint32_t address, int base)
{
    return Read(Access::IndexedByte, address, base);
}
void ShMemoryMap::ShWriteByte(std::uint32_t address, std::uint32_t value, int base)
{
    Write(Access::Byte, address, value, base);
}
void ShMemoryMap::ShWriteWord(std::uint32_t address, std::uint32_t value, int base)
{
    Write(Access::Word, address, value, base);
}
void ShMemoryMap::ShWriteLong(std::uint32_t address, std::uint32_t value, int base)
{
    Write(Access::Long, address, value, base);
}
void ShMemoryMap::ShWriteByteIndexed(std::uint32_t address, std::uint32_t value, int base)
{
    Write(Access::IndexedByte, address, value, base);
}

// Tests only the first byte of an access; Reach checks the rest against the returned size. The
// image counts only as far as it is loaded, and a cleared window or host buffer has size 0 and is
// passed over.
ShMemoryMap::Place ShMemoryMap::Locate(std::uint32_t address)
{
    std::uint32_t off;
    if (Within(address, kShImageBase, imageSize_, off)) return {Region::Image, 0, off, imageSize_, image_};
    if (Within(address, kShRamBase, kShRamSize, off)) return {Region::Ram, 0, off, kShRamSize, ram_};
    constexpr std::uint32_t adderBytes = 4 * BcdAdderUnit::kCellCount;
    if (Within(address, kShAdderBase, adderBytes, off)) return {Region::Adder, 0, off, adderBytes, adder_.Bytes()};
    for (int i = 0; i < kShWindowCount; ++i)
        if (Within(address, ShWindowAddress(i), windows_[i].size, off))
            return {Region::Window, i, off, windows_[i].size, windows_[i].host};
    for (int i = 0; i < kShHostSlotCount; ++i)
        if (Within(address, ShHostBufferAddress(i), hostBuffers_[i].size, off))
            return {Region::Host, i, off, hostBuffers_[i].size, hostBuffers_[i].host};
    return {};
}

std::uint32_t ShMemoryMap::WidthOf(Access access)
{
    return access == Access::Word ? 2 : access == Access::Long ? 4 : 1;
}

ShMemoryMap::Place ShMemoryMap::Reach(Access access, std::uint32_t address)
{
    Place place = Locate(address);
    // The indexed byte of an argument window is the one after the address
    // (the high byte of a host-order exponent word read at its big-endian place).
    if (access == Access::IndexedByte && place.region == Region::Window) place.offset += 1;
    // The check comes after the shift for indexed bytes, so an indexed byte at offset 11 of a
    // 12-byte window faults (12 + 1 > 12), although a plain byte there is accepted.
    if (place.region == Region::None || !Fits(place.offset, WidthOf(access), place.size)) {
        RaiseFault(ShRunStatus::StrayAddress, address);
        return {};
    }
    return place;
}

// Stack accesses go to the byte offset derived from R15, aligned down to the
// access's width (a long access clears the two low bits), and see the stack
// big-endian like the rest of the processor's own memory.
std::uint8_t* ShMemoryMap::StackPlace(Access access, std::uint32_t address)
{
    const std::uint32_t width = WidthOf(access);
    // A long access at 0x7FD goes to 0x7FC, the last place that fits (0x7FC + 4 = 2048). One at
    // 0x800 faults, and so does an R15 that was decremented below 0, since it wraps to a huge
    // offset.
    const std::uint32_t offset = address & ~(width - 1);
    if (!Fits(offset, width, kShStackSize)) {
        RaiseFault(ShRunStatus::StackOutside, address);
        return nullptr;
    }
    return stack_ + offset;
}

std::uint32_t ShMemoryMap::Read(Access access, std::uint32_t address, int base)
{
    if (fault_ != ShRunStatus::Ended) return 0;
    const std::uint32_t width = WidthOf(access);
    // The base register number selects the stack, not the address. A stack offset such as 0x7F8
    // used through another register matches no region and ends in StrayAddress.
    if (base == kShStackRegister) {
        const std::uint8_t* p = StackPlace(access, address);
        return p == nullptr ? 0 : LoadBig(p, width);
    }
    const Place place = Reach(access, address);
    if (place.region == Region::None) return 0;
    const std::uint8_t* p = place.bytes + place.offset;
    switch (place.region) {
    case Region::Image:
        if (access == Access::Long) {
            const std::uint32_t v = LoadBig32(p);
            // Pointers into RAM stored in image tables are translated on the way out: 0x80302010
            // becomes 0x11000010. Unlike TranslateLiteral, this leaves image and adder addresses
            // as they are.
            if (v >= kImageRamValueFirst && v < kShRamEmulated + kShRamSize) return kShRamBase + (v - kShRamEmulated);
            return v;
        }
        return LoadBig(p, width);
    case Region::Ram:
        return LoadBig(p, width);
    case Region::Window:
        // Windows mix two orders: longs are big-endian, words little-endian. Bytes 12 34 56 78
        // read as the long 0x12345678, but the word at the same address is 0x3412. Write has to
        // keep the same split, or values would not read back as stored.
        return access == Access::Long ? LoadBig32(p) : LoadHost(p, width);
    default: // adder cells and host buffers: host order
        return LoadHost(p, width);
    }
}

void ShMemoryMap::Write(Access access, std::uint32_t address, std::uint32_t value, int base)
{
    if (fault_ != ShRunStatus::Ended) return;
    const std::uint32_t width = WidthOf(access);
    if (base == kShStackRegister) {
        if (std::uint8_t* p = StackPlace(access, address)) StoreBig(p, width, value);
        return;
    }
    const Place place = Reach(access, address);
    if (place.region == Region::None) return;
    const std::uint32_t offset = place.offset;
    std::uint8_t* p = place.bytes + offset;
    switch (place.region) {
    case Region::Image:
        // The located place points at the writable image_ array, so this case is what keeps stores
        // out of the code.
        RaiseFault(ShRunStatus::ImageWrite, address);
        return;
    case Region::Ram:
        StoreBig(p, width, value);
        return;
    case Region::Window:
        if (access == Access::Long)
            StoreBig32(p, value);
        else
            StoreHost(p, width, value);
        return;
    case Region::Adder:
        // A word or long store to the control cell runs the adder at once, so a routine has to
        // store its operands first. A word fills the whole cell, zero-extended. A byte store falls
        // through to StoreHost and starts nothing.
        if (offset == 4 * BcdAdderUnit::kControl && (access == Access::Word || access == Access::Long)) {
            adder_.Set(BcdAdderUnit::kControl, access == Access::Word ? (value & 0xFFFF) : value);
            adder_.BcdAdderOperate();
            return;
        }
        // A new long operand resets control to 0 without running the adder; byte and word stores
        // to the operand cells leave control alone.
        if (access == Access::Long && (offset == 4 * BcdAdderUnit::kOperandA || offset == 4 * BcdAdderUnit::kOperandB))
            adder_.Set(BcdAdderUnit::kControl, 0); // then stored like any host cell
        StoreHost(p, width, value);
        return;
    default:
        StoreHost(p, width, value);
        return;
    }
}
