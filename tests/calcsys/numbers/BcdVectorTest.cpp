// Replays the vector file written by the register-model reference
// (gen_vectors.py) against the native decimal core.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "BcdText.h"
#include "VectorFile.h"
#include "calcsys/numbers/kernels/DecimalCore.h"

namespace bcd_vector_test {

namespace {

// RunLine receives these values as plain numbers while the vector file uses names, so the order
// here must be that of kOpNames.
enum Op {
    kAdd, kAddClean, kSub, kSubClean, kMul, kDiv,
    kSqrt, kInt, kFrac, kIntg, kRoundInt, kRound15,
    kRoundDigits, kRoundUpDigits, kScale, kScale12,
    kNpr, kNcr, kNoise, kCmp, kToI16, kToI32, kFromI16, kFromI32,
    kOpCount
};

// Position is the only link to Op: "rndup" is entry 13, as is kRoundUpDigits. A new operation goes
// at the same place in both lists.
const std::vector<std::string_view> kOpNames = {
    "add", "addc", "sub", "subc", "mul", "div",
    "sqrt", "int", "frac", "intg", "rint", "r15",
    "rnd", "rndup", "scale", "scale12",
    "npr", "ncr", "noise", "cmp", "toi16", "toi32", "fromi16", "fromi32",
};

using Line = VectorLine;

// One name for both form sizes, so RunLine can read 14-byte and 12-byte operands alike; a false
// result makes it report a bad line.
template <typename Form>
bool Parse(std::string_view hex, Form& v)
{
    return ParseForm(hex, v);
}

bool ParseInt(std::string_view text, long& v)
{
    return ParseLong(text, v);
}

template <typename Form>
bool Same(const Form& a, const Form& b)
{
    return SameBytes(a, b);
}

std::string Describe(const Line& l)
{
    return DescribeVectorLine(l);
}

// An extended result that differs from the hex text wantHex.
std::string Mismatch(const Line& l, const BcdExtended& got, std::string_view wantHex)
{
    // Zeroed because the result of the parse is not checked here; RunLine has already parsed the
    // same field before it compares.
    BcdExtended want{};
    Parse(wantHex, want);
    return "got " + BytesToHex(got.b, 14) + " (" + ExtToText(got) + ") for: " + Describe(l) + "(want " +
           ExtToText(want) + ")";
}

// For results that are not extended forms: 12-byte forms as hex, integers, a changed second
// operand or a bad status.
std::string Mismatch(const Line& l, const std::string& got)
{
    return "got " + got + " for: " + Describe(l);
}

// Runs one line; returns an empty string when it matches, else a description.
std::string RunLine(int op, const Line& l)
{
    const auto& t = l.t;
    // Takes the number of fields and the index of the arrow. With (6, 3), operands sit in t[1] and
    // t[2] and the wanted results in t[4] and t[5].
    auto shape = [&](std::size_t count, std::size_t arrowAt) { return l.Shape(count, arrowAt); };
    switch (op) {
    case kAdd: case kAddClean: case kSub: case kSubClean: case kMul: case kDiv: {
        BcdExtended a, b, wantA, wantB;
        // The shape test comes first, so the || chain stops before a field is read from a line of
        // the wrong layout. The forms start uninitialised and are used only once every parse has
        // succeeded.
        if (!shape(6, 3) || !Parse(t[1], a) || !Parse(t[2], b) || !Parse(t[4], wantA) || !Parse(t[5], wantB))
            return "bad line: " + Describe(l);
        // The outer case lets six operations in, so default can only be kDiv here; the inner
        // switches below rely on the same narrowing.
        switch (op) {
        case kAdd: RomAdd(&a, &b); break;
        case kAddClean: RomAddClean(&a, &b); break;
        case kSub: RomSubtract(&a, &b); break;
        case kSubClean: RomSubtractClean(&a, &b); break;
        case kMul: RomMultiply(&a, &b); break;
        default: RomDivide(&a, &b); break;
        }
        if (!Same(a, wantA)) return Mismatch(l, a, t[4]);
        // The second operand is checked too because the routines work on it through a pointer, and
        // the subtractions negate it in place. Its wanted bytes are a separate field of the line.
        if (!Same(b, wantB)) return Mismatch(l, "second operand " + BytesToHex(b.b, 14));
        return "";
    }
    case kSqrt: case kInt: case kFrac: case kIntg: case kRoundInt: case kRound15: {
        BcdExtended a, want;
        if (!shape(4, 2) || !Parse(t[1], a) || !Parse(t[3], want)) return "bad line: " + Describe(l);
        switch (op) {
        case kSqrt: RomSqrt(&a); break;
        case kInt: RomInt(&a); break;
        case kFrac: RomFrac(&a); break;
        case kIntg: RomIntg(&a); break;
        case kRoundInt: RomRoundInt(&a); break;
        default: RomRound15(&a); break;
        }
        return Same(a, want) ? "" : Mismatch(l, a, t[l.count - 1]);
    }
    case kRoundDigits: case kRoundUpDigits: case kScale: {
        BcdExtended a, want;
        long n;
        if (!shape(5, 3) || !Parse(t[1], a) || !ParseInt(t[2], n) || !Parse(t[4], want))
            return "bad line: " + Describe(l);
        // Only the scaling returns a status, which is checked before the bytes: a non-zero one
        // fails the line even if the digits would match.
        if (op == kRoundDigits) RomRoundDigits(&a, static_cast<std::uint16_t>(n));
        else if (op == kRoundUpDigits) RomRoundUpDigits(&a, static_cast<std::uint16_t>(n));
        else if (RomScalePow10Ext(&a, static_cast<std::int16_t>(n)) != 0) return Mismatch(l, "status not 0");
        return Same(a, want) ? "" : Mismatch(l, a, t[l.count - 1]);
    }
    case kNpr: case kNcr: {
        BcdExtended a, b, want;
        if (!shape(5, 3) || !Parse(t[1], a) || !Parse(t[2], b) || !Parse(t[4], want))
            return "bad line: " + Describe(l);
        // Unlike the arithmetic cases, these lines carry one result, so what happens to b is not
        // compared.
        if (op == kNpr) RomPermutations(&a, &b);
        else RomCombinations(&a, &b);
        return Same(a, want) ? "" : Mismatch(l, a, t[l.count - 1]);
    }
    case kNoise: {
        BcdUnpacked a, want;
        if (!shape(4, 2) || !Parse(t[1], a) || !Parse(t[3], want)) return "bad line: " + Describe(l);
        RomCleanNoise(&a);
        return Same(a, want) ? "" : Mismatch(l, BytesToHex(a.b, 12));
    }
    case kScale12: {
        BcdUnpacked a, want;
        long n;
        if (!shape(5, 3) || !Parse(t[1], a) || !ParseInt(t[2], n) || !Parse(t[4], want))
            return "bad line: " + Describe(l);
        // The 12-byte counterpart of kScale, with the same rule that the status must be 0.
        if (RomScalePow10(&a, static_cast<std::int16_t>(n)) != 0) return Mismatch(l, "status not 0");
        return Same(a, want) ? "" : Mismatch(l, BytesToHex(a.b, 12));
    }
    case kCmp: {
        BcdUnpacked a, b;
        long want;
        if (!shape(5, 3) || !Parse(t[1], a) || !Parse(t[2], b) || !ParseInt(t[4], want))
            return "bad line: " + Describe(l);
        // The return code is compared as a number, so the line must hold the exact code and not
        // just an ordering.
        const long got = RomCompare(&a, &b);
        return got == want ? "" : Mismatch(l, std::to_string(got));
    }
    case kToI16: case kToI32: {
        BcdUnpacked a;
        long want;
        if (!shape(4, 2) || !Parse(t[1], a) || !ParseInt(t[3], want)) return "bad line: " + Describe(l);
        long got;
        if (op == kToI16) {
            // A known filler instead of an indeterminate value: if the routine stored nothing, got
            // would be 21845 on each run. The 32-bit branch does the same with its own pattern.
            std::int16_t v = 0x5555;
            RomToInt16(&a, &v);
            got = v;
        } else {
            std::int32_t v = 0x55555555;
            RomToInt32(&a, &v);
            got = v;
        }
        return got == want ? "" : Mismatch(l, std::to_string(got));
    }
    case kFromI16: case kFromI32: {
        BcdUnpacked a, want;
        long n;
        if (!shape(4, 2) || !ParseInt(t[1], n) || !Parse(t[3], want)) return "bad line: " + Describe(l);
        // Filled with a non-zero pattern so that the comparison covers every byte the conversion
        // has to write. Starting from zeros would hide a skipped byte whose wanted value is 0.
        std::memset(a.b, 0x55, sizeof a.b);
        if (op == kFromI16) RomFromInt16(static_cast<std::int16_t>(n), &a);
        else RomFromInt32(static_cast<std::int32_t>(n), &a);
        return Same(a, want) ? "" : Mismatch(l, BytesToHex(a.b, 12));
    }
    // Reached when a name was added to kOpNames without a case here; the text counts as a failure,
    // so the line is not passed over.
    default: return "unknown operation: " + Describe(l);
    }
}

TEST(BcdVectors, EveryLineMatchesTheRegisterModel)
{
    // The names select the operation and RunLine judges each line, with an empty string as the
    // sign of a match.
    ReplayVectorFile(NumberVectorPath("bcd_vectors.txt"), kOpNames, RunLine);
}

} // namespace

}  // namespace bcd_vector_test
