// Linear algebra: the determinant, the inverse and the linear system of any small matrix of
// 12-byte cells (as a memory image or a CSV import may hold them; references are made plain
// numbers, for the array operations trust the references the evaluator made). Nothing may crash;
// the inner loops, which run plain real matrices on the unpacked working form, give the same
// result bytes as the packed path (the same calls while the core runs through its stubs).
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace linear_algebra {

namespace {

// A cell from the input: the sign code of byte 0 one of the plain real codes or the error code,
// the rest as given (fractions, digits that are not decimal and error codes come through).
oneside_bcd CellFrom(const std::string& bytes, std::size_t at)
{
    static constexpr std::uint8_t kCodes[5] = {0x00, 0x10, 0x50, 0x60, 0xF0};
    oneside_bcd c{};
    for (std::size_t k = 0; k < sizeof c.b && at + k < bytes.size(); ++k)
        c.b[k] = static_cast<std::uint8_t>(bytes[at + k]);
    c.b[0] = static_cast<std::uint8_t>(kCodes[(c.b[0] >> 4) % 5] | (c.b[0] & 0x0F));
    return c;
}

complex_bcd Array(const std::vector<oneside_bcd>& cells, int rows, int columns)
{
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(cells.size() * sizeof(oneside_bcd)));
    std::memcpy(HandleHeapBlock(h), cells.data(), cells.size() * sizeof(oneside_bcd));
    complex_bcd ref;
    return *MakeMatrixRef(&ref, h, rows, columns, 1);
}

// The result as bytes: the value, or for an array its cells too (the array is released).
std::string Outcome(int ok, complex_bcd& r)
{
    std::string out(1, static_cast<char>(ok));
    out.append(reinterpret_cast<const char*>(&r), sizeof r);
    const int kind = ValueKind(&r);
    if (kind == 2 || kind == 3) {
        const CellGrid g = GridOf(&r);
        out.append(reinterpret_cast<const char*>(ArrayCells(g.handle)),
                   std::size_t(g.wide ? 2 : 1) * g.elements * CellGrid::kBytes);
        ValueReleaseTemp(&r);
    }
    return out;
}

std::string Run(int work, int n, const std::vector<oneside_bcd>& a, const std::vector<oneside_bcd>& b, bool packed)
{
    SetRomStubsInterpreted(packed);
    complex_bcd A = Array(a, n, n), B = Array(b, n, 1), r{};
    int ok = 0;
    if (work == 0) ok = MatrixDeterminant(&A, &r);
    if (work == 1) ok = MatrixInverse(&A, &r);
    if (work == 2) ok = SolveLinearSystem(n, &A, &B, &r);
    SetRomStubsInterpreted(false);
    ValueReleaseTemp(&A);
    ValueReleaseTemp(&B);
    return Outcome(ok, r);
}

} // namespace

KES_FUZZ_TARGET(LinearAlgebra)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const int n = 1 + static_cast<int>(input.Below(7));
    const int work = static_cast<int>(input.Below(2));
    const std::string bytes = input.Rest();
    std::vector<oneside_bcd> a, b;
    for (int k = 0; k < n * n; ++k) a.push_back(CellFrom(bytes, std::size_t(k) * 12));
    for (int k = 0; k < n; ++k) b.push_back(CellFrom(bytes, std::size_t(n * n + k) * 12));
    HandleHeapInit();
    const std::string working = Run(work, n, a, b, false);
    const std::string packedPath = Run(work, n, a, b, true);
    KES_FUZZ_CHECK(working == packedPath);
    return 0;
}

} // namespace linear_algebra
