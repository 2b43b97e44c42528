// The memory that the kernel routines were written for, as the interpreter
// sees it.
//
// The routines address their code and constant tables at 0xA0010000, a
// scratch RAM at 0x80302000, the BCD adder unit at 0xA44C0010, a stack through
// R15, and the operand buffers that the call stubs hand them in R4 and R5.
// Registers hold 32 bits, so the interpreter keeps an address space of its
// own in which each region has a range (kSh*Base below). The routines form
// every address from literals of the code image, which the literal
// translation maps into this space, from R4 and R5, from R15, and from
// offsets added to these.
//
// Every access is checked over its whole width against the region that takes
// it; one that no region takes, that writes the read-only code image, or that
// leaves the stack, reads 0, writes nothing and records a fault that stops the
// run (nothing outside the regions is ever touched).
#pragma once

#include <cstddef>
#include <cstdint>

#include "calcsys/numbers/kernels/sh/BcdAdderUnit.h"

// Emulated addresses and sizes of the regions.
inline constexpr std::uint32_t kShImageEmulated = 0xA0010000;
inline constexpr std::uint32_t kShImageSize = 17692; // 0xA0010000 up to 0xA001451C
inline constexpr std::uint32_t kShRamEmulated = 0x80302000;
inline constexpr std::uint32_t kShRamSize = 114; // 0x80302000 up to 0x80302072
inline constexpr std::uint32_t kShAdderEmulated = 0xA44C0010; // control, A, B, result
inline constexpr std::uint32_t kShStackSize = 2048;

// The interpreter's own address space. The stack is reached only with R15 as
// base register, by offset.
inline constexpr std::uint32_t kShImageBase = 0x10000000;
inline constexpr std::uint32_t kShRamBase = 0x11000000;
inline constexpr std::uint32_t kShAdderBase = 0x12000000;
inline constexpr std::uint32_t kShWindowBase = 0x20000000;     // slot i at + i * kShSlotStride
inline constexpr std::uint32_t kShHostBufferBase = 0x30000000; // slot i at + i * kShSlotStride
inline constexpr std::uint32_t kShSlotStride = 0x01000000;

// Argument windows, in the order in which the access rules try them.
enum ShWindowSlot : int { kShWindow14A = 0, kShWindow14B, kShWindow12A, kShWindow12B, kShWindowCount };
// Plain host buffers handed in R4 or R5 (read and written in host order).
enum ShHostSlot : int { kShHostR4 = 0, kShHostR5, kShHostSlotCount };

inline constexpr std::uint32_t ShWindowAddress(int slot) { return kShWindowBase + std::uint32_t(slot) * kShSlotStride; }
inline constexpr std::uint32_t ShHostBufferAddress(int slot)
{
    return kShHostBufferBase + std::uint32_t(slot) * kShSlotStride;
}
inline constexpr std::uint32_t ShAdderAddress(BcdAdderUnit::Cell cell) { return kShAdderBase + 4u * cell; }

// The base register number of an access that has none (GBR-relative forms).
inline constexpr int kShNoBase = -1;
inline constexpr int kShStackRegister = 15;

// How a run ended; everything but Ended is a failure that stopped the run.
enum class ShRunStatus : std::uint8_t {
    Ended,        // the routine returned from its outermost level
    NoImage,      // no code image is loaded
    StrayPc,      // PC left the loaded code image (or became odd)
    StrayAddress, // an access that no region takes, in full width
    ImageWrite,   // a store into the read-only code image
    StackOutside, // an R15-based access outside the stack
    SlotBranch,   // a delayed branch in a delay slot
    BudgetSpent,  // the run's instruction budget is used up
};

const char* ShRunStatusName(ShRunStatus status);

class ShMemoryMap {
public:
    // ---- the code image: at most kShImageSize bytes, placed at 0xA0010000
    bool LoadImage(const std::uint8_t* bytes, std::size_t size); // false (nothing loaded) when too long
    void UnloadImage();
    std::size_t ImageSize() const { return imageSize_; }
    bool ImageLoaded() const { return imageSize_ > 0; }
    // The opcode at an emulated address; false when it is not two whole bytes
    // of the loaded image at an even address.
    bool FetchOpcode(std::uint32_t pc, std::uint16_t& opcode) const;

    // ---- argument windows and host buffers of the current call (null clears)
    void SetWindow(int slot, std::uint8_t* host);
    void SetHostBuffer(int slot, std::uint8_t* host, std::size_t size);
    void ClearArguments();

    // ---- access rules (address, base register number)
    std::uint32_t ShReadByte(std::uint32_t address, int base);
    std::uint32_t ShReadWord(std::uint32_t address, int base);
    std::uint32_t ShReadLong(std::uint32_t address, int base);
    std::uint32_t ShReadByteIndexed(std::uint32_t address, int base);
    void ShWriteByte(std::uint32_t address, std::uint32_t value, int base);
    void ShWriteWord(std::uint32_t address, std::uint32_t value, int base);
    void ShWriteLong(std::uint32_t address, std::uint32_t value, int base);
    void ShWriteByteIndexed(std::uint32_t address, std::uint32_t value, int base);

    // ---- PC-relative literals of the code image (emulated addresses)
    std::uint32_t ShLoadLiteralWord(std::uint32_t emulated);
    std::uint32_t ShLoadLiteralLong(std::uint32_t emulated);
    // The address a literal value stands for in the interpreter's space.
    static std::uint32_t TranslateLiteral(std::uint32_t value);
    // The emulated address of a place of the image region given by its
    // interpreter address; false for any other address.
    static bool ImageAddressToEmulated(std::uint32_t address, std::uint32_t& emulated);

    // ---- state kept between runs
    std::uint8_t* Ram() { return ram_; }
    std::uint8_t* Stack() { return stack_; }
    BcdAdderUnit& Adder() { return adder_; }

    // ---- the first fault since ClearFault (Ended when none)
    ShRunStatus Fault() const { return fault_; }
    std::uint32_t FaultAddress() const { return faultAddress_; }
    void ClearFault() { fault_ = ShRunStatus::Ended; faultAddress_ = 0; }
    // Records a fault found outside the map (the interpreter's own checks).
    void RaiseFault(ShRunStatus status, std::uint32_t address);

private:
    enum class Access : std::uint8_t { Byte, Word, Long, IndexedByte };
    struct Place;
    std::uint32_t Read(Access access, std::uint32_t address, int base);
    void Write(Access access, std::uint32_t address, std::uint32_t value, int base);
    static std::uint32_t WidthOf(Access access);
    Place Locate(std::uint32_t address);
    // The place an access not based on R15 reaches, checked over its whole
    // width; region None (fault recorded) when no region takes all of it.
    Place Reach(Access access, std::uint32_t address);
    std::uint8_t* StackPlace(Access access, std::uint32_t address);

    struct Buffer {
        std::uint8_t* host = nullptr;
        std::uint32_t size = 0;
    };

    std::uint8_t image_[kShImageSize] = {};
    std::uint32_t imageSize_ = 0;
    std::uint8_t ram_[kShRamSize] = {};
    std::uint8_t stack_[kShStackSize] = {};
    BcdAdderUnit adder_;
    Buffer windows_[kShWindowCount];
    Buffer hostBuffers_[kShHostSlotCount];
    ShRunStatus fault_ = ShRunStatus::Ended;
    std::uint32_t faultAddress_ = 0;
};
