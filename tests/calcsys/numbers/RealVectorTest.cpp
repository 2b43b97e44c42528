// Replays the vector file written by the reference model of the real front end
// (gen_real_vectors.py): packing and unpacking, the dispatchers, the real
// operations with their fraction choice, rounding, exponent arithmetic, the
// decimal-to-fraction search, number texts, edit texts and integer conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BcdText.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"

namespace real_vector_test {

namespace {

// The build must define KES_SOURCE_DIR as a string; the vector file is found through it, not
// through the working directory.
std::string VectorPath()
{
    return std::string(KES_SOURCE_DIR) + "/tests/calcsys/numbers/real_vectors.txt";
}

// A function with a result cannot use ASSERT, so bad hex marks the test as failed and the replay
// carries on with this cell.
oneside_bcd CellOf(const std::string& hex)
{
    oneside_bcd c{};
    EXPECT_TRUE(HexToBytes(hex, c.b, 12)) << hex;
    return c;
}

// Bytes 0-8 of a number, bytes 0-1 of an error value.
bool SameCell(const oneside_bcd& got, const oneside_bcd& want)
{
    // The wanted cell decides the length. An error needs just its two leading bytes to match; for
    // a number, bytes 9 to 11 may differ.
    const int n = ValueErrorCode(&want) != 0 ? 2 : 9;
    return std::memcmp(got.b, want.b, n) == 0;
}

std::string Hex(const oneside_bcd& c) { return BytesToHex(c.b, 12); }

// Counts checks, not lines: a line that stops at an ASSERT in RunLine adds no case here.
struct Replay {
    int cases = 0;
    int failures = 0;
    std::vector<std::string> shown;

    void Check(bool ok, const std::string& line, const std::string& got)
    {
        ++cases;
        if (ok) return;
        ++failures;
        // The cap keeps one broken routine from flooding the log; failures still counts the cases
        // beyond it.
        if (shown.size() < 40) shown.push_back(line + "   got " + got);
    }
};

oneside_bcd Fresh()
{
    oneside_bcd c;
    std::memset(c.b, 0x5A, sizeof c.b); // bytes the operation must overwrite
    return c;
}

// A line reads "op arguments -> wanted". ASSERT and FAIL leave this function alone, so the caller
// goes on to the next line. Operations with their own layout are picked by name first, the rest by
// word count.
void RunLine(const std::string& line, Replay& replay)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Without an arrow the index is the word count, so the check below rejects the line, as it
    // does one that ends at the arrow.
    const std::size_t arrow = [&] {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == "->") return i;
        return words.size();
    }();
    ASSERT_LT(arrow + 1, words.size()) << line;
    const std::string& op = words[0];
    const std::string& want = words[arrow + 1];
    // The wanted word is parsed inside the lambda, so lines whose result is an integer or a longer
    // text never go through the cell parser.
    const auto checkCell = [&](const oneside_bcd& got) { replay.Check(SameCell(got, CellOf(want)), line, Hex(got)); };
    const auto checkInt = [&](long long got) { replay.Check(got == std::stoll(want), line, std::to_string(got)); };

    oneside_bcd r = Fresh();
    if (op == "pack") {
        BcdUnpacked w;
        ASSERT_TRUE(HexToBytes(words[1], w.b, 12));
        // The result is read through the returned pointer, not from r, so the pointer each routine
        // hands back is tested too.
        checkCell(*PackReal(&w, &r));
    } else if (op == "unpack") {
        const oneside_bcd a = CellOf(words[1]);
        BcdUnpacked w;
        UnpackReal(&a, &w);
        // An unpacked number is compared over all 12 bytes, with none of SameCell's allowances.
        replay.Check(BytesToHex(w.b, 12) == want, line, BytesToHex(w.b, 12));
    } else if (op == "bin") {
        const oneside_bcd a = CellOf(words[2]), b = CellOf(words[3]);
        // The operation number comes first, then the operands.
        checkCell(*RealBinaryOp(std::stoi(words[1]), &a, &b, &r));
    } else if (op == "un") {
        const oneside_bcd a = CellOf(words[2]);
        checkCell(*RealUnaryOp(std::stoi(words[1]), &a, &r));
    } else if (op == "cmp") {
        const oneside_bcd a = CellOf(words[2]), b = CellOf(words[3]);
        checkInt(RealCompare(std::stoi(words[1]), &a, &b));
    } else if (op == "rnd" || op == "rndup" || op == "rndfix" || op == "scale") {
        const oneside_bcd a = CellOf(words[1]);
        const int n = std::stoi(words[2]);
        if (op == "rnd") checkCell(*RealRoundDigits(&a, &r, n));
        if (op == "rndup") checkCell(*RealRoundUpDigits(&a, &r, n));
        if (op == "rndfix") checkCell(*RealRndFix(&a, &r, n));
        if (op == "scale") checkCell(*RealScalePow10(&a, &r, n));
    } else if (op == "exponent" || op == "isint" || op == "toint" || op == "tolong") {
        const oneside_bcd a = CellOf(words[1]);
        if (op == "exponent") checkInt(RealExponent(&a));
        if (op == "isint") checkInt(IsIntegerValue(&a));
        if (op == "toint") checkInt(ValueToInt(&a));
        if (op == "tolong") checkInt(ValueToLong(&a));
    } else if (op == "fromint") {
        checkCell(*IntToValue(static_cast<std::int16_t>(std::stoi(words[1])), &r));
    } else if (op == "fromlong") {
        checkCell(*LongToValue(static_cast<std::int32_t>(std::stoll(words[1])), &r));
    } else if (op == "text") {
        std::string text;
        // Words are split at blanks, so an empty text could not appear as a word; "-" stands for
        // it. Other texts are in hex, which lets them contain blanks.
        if (words[1] != "-") {
            std::vector<std::uint8_t> bytes(words[1].size() / 2);
            ASSERT_TRUE(HexToBytes(words[1], bytes.data(), static_cast<int>(bytes.size())));
            text.assign(bytes.begin(), bytes.end());
        }
        checkCell(*TextToValue(text.c_str(), &r));
    } else if (op == "edit" || op == "fedit") {
        const oneside_bcd a = CellOf(words[1]);
        std::uint8_t buffer[kRealEditTextSize];
        // The whole buffer is compared, so bytes the routine leaves unwritten after its text must
        // have a known value.
        std::memset(buffer, 0, sizeof buffer);
        if (op == "edit") RealToEditText(&a, buffer);
        if (op == "fedit") FractionToEditText(&a, buffer);
        replay.Check(BytesToHex(buffer, kRealEditTextSize) == want, line, BytesToHex(buffer, kRealEditTextSize));
    } else if (words.size() == 5) {
        const oneside_bcd a = CellOf(words[1]), b = CellOf(words[2]);
        if (op == "RealAdd") checkCell(*RealAdd(&a, &b, &r));
        else if (op == "RealSubtract") checkCell(*RealSubtract(&a, &b, &r));
        else if (op == "RealMultiply") checkCell(*RealMultiply(&a, &b, &r));
        else if (op == "RealDivide") checkCell(*RealDivide(&a, &b, &r));
        else if (op == "RealDivideExact") checkCell(*RealDivideExact(&a, &b, &r));
        else if (op == "RealPower") checkCell(*RealPower(&a, &b, &r));
        else FAIL() << "unknown vector: " << line;
    } else {
        const oneside_bcd a = CellOf(words[1]);
        if (op == "RealSqrt") checkCell(*RealSqrt(&a, &r));
        else if (op == "RealNegate") checkCell(*RealNegate(&a, &r));
        else if (op == "RealAbs") checkCell(*RealAbs(&a, &r));
        else if (op == "RealCleanNoise") checkCell(*RealCleanNoise(&a, &r));
        else if (op == "FractionToDecimal") checkCell(*FractionToDecimal(&a, &r));
        else if (op == "DecimalToFraction") checkCell(*DecimalToFraction(&a, &r));
        else FAIL() << "unknown vector: " << line;
    }
}

TEST(RealVectors, ReplayMatchesTheReferenceModel)
{
    std::ifstream file(VectorPath());
    // Stops here, since an unopened file would simply give no lines to replay.
    ASSERT_TRUE(file.good()) << VectorPath();
    Replay replay;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        RunLine(line, replay);
    }
    // A floor on the checks made, so a shortened file or many lines abandoned early cannot pass
    // with zero failures.
    EXPECT_GT(replay.cases, 9000);
    EXPECT_EQ(replay.failures, 0) << "of " << replay.cases;
    for (const std::string& s : replay.shown) ADD_FAILURE() << s;
}

} // namespace

}  // namespace real_vector_test
