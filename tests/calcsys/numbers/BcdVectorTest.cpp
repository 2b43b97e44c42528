// Replays the vector file written by the register-model reference
// (gen_vectors.py) against the native decimal core.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"

namespace {

struct Tally {
    int run = 0;
    int failed = 0;
};

std::string VectorPath()
{
    return std::string(KES_SOURCE_DIR) + "/tests/calcsys/numbers/bcd_vectors.txt";
}

BcdExtended Ext(const std::string& hex)
{
    BcdExtended v{};
    EXPECT_TRUE(HexToBytes(hex, v.b, 14)) << hex;
    return v;
}

BcdUnpacked Unp(const std::string& hex)
{
    BcdUnpacked v{};
    EXPECT_TRUE(HexToBytes(hex, v.b, 12)) << hex;
    return v;
}

std::string Hex(const BcdExtended& v) { return BytesToHex(v.b, 14); }
std::string Hex(const BcdUnpacked& v) { return BytesToHex(v.b, 12); }

// Runs one line; returns an empty string when it matches, else a description.
std::string RunLine(const std::vector<std::string>& t)
{
    const std::string& op = t[0];
    auto arrow = [&](std::size_t i) { return i < t.size() && t[i] == "->"; };
    auto mismatch = [&](const std::string& got, const std::string& want) {
        std::string line;
        for (const auto& s : t) line += s + " ";
        return "got " + got + " for: " + line + " (want " + want + ")";
    };

    if (op == "add" || op == "addc" || op == "sub" || op == "subc" || op == "mul" || op == "div") {
        if (t.size() != 6 || !arrow(3)) return "bad line";
        BcdExtended a = Ext(t[1]), b = Ext(t[2]);
        if (op == "add") RomAdd(&a, &b);
        else if (op == "addc") RomAddClean(&a, &b);
        else if (op == "sub") RomSubtract(&a, &b);
        else if (op == "subc") RomSubtractClean(&a, &b);
        else if (op == "mul") RomMultiply(&a, &b);
        else RomDivide(&a, &b);
        if (Hex(a) != t[4]) return mismatch(Hex(a) + " (" + ExtToText(a) + ")", t[4] + " (" + ExtToText(Ext(t[4])) + ")");
        if (Hex(b) != t[5]) return mismatch("second operand " + Hex(b), t[5]);
        return "";
    }
    if (op == "sqrt" || op == "int" || op == "frac" || op == "intg" || op == "rint" || op == "r15") {
        if (t.size() != 4 || !arrow(2)) return "bad line";
        BcdExtended a = Ext(t[1]);
        if (op == "sqrt") RomSqrt(&a);
        else if (op == "int") RomInt(&a);
        else if (op == "frac") RomFrac(&a);
        else if (op == "intg") RomIntg(&a);
        else if (op == "rint") RomRoundInt(&a);
        else RomRound15(&a);
        if (Hex(a) != t[3]) return mismatch(Hex(a) + " (" + ExtToText(a) + ")", t[3] + " (" + ExtToText(Ext(t[3])) + ")");
        return "";
    }
    if (op == "rnd" || op == "rndup" || op == "scale") {
        if (t.size() != 5 || !arrow(3)) return "bad line";
        BcdExtended a = Ext(t[1]);
        const int n = std::atoi(t[2].c_str());
        if (op == "rnd") RomRoundDigits(&a, static_cast<std::uint16_t>(n));
        else if (op == "rndup") RomRoundUpDigits(&a, static_cast<std::uint16_t>(n));
        else if (RomScalePow10Ext(&a, static_cast<std::int16_t>(n)) != 0) return mismatch("status not 0", "0");
        if (Hex(a) != t[4]) return mismatch(Hex(a) + " (" + ExtToText(a) + ")", t[4]);
        return "";
    }
    if (op == "npr" || op == "ncr") {
        if (t.size() != 5 || !arrow(3)) return "bad line";
        BcdExtended a = Ext(t[1]);
        const BcdExtended b = Ext(t[2]);
        if (op == "npr") RomPermutations(&a, &b);
        else RomCombinations(&a, &b);
        if (Hex(a) != t[4]) return mismatch(Hex(a) + " (" + ExtToText(a) + ")", t[4] + " (" + ExtToText(Ext(t[4])) + ")");
        return "";
    }
    if (op == "noise") {
        if (t.size() != 4 || !arrow(2)) return "bad line";
        BcdUnpacked a = Unp(t[1]);
        RomCleanNoise(&a);
        if (Hex(a) != t[3]) return mismatch(Hex(a), t[3]);
        return "";
    }
    if (op == "scale12") {
        if (t.size() != 5 || !arrow(3)) return "bad line";
        BcdUnpacked a = Unp(t[1]);
        if (RomScalePow10(&a, static_cast<std::int16_t>(std::atoi(t[2].c_str()))) != 0)
            return mismatch("status not 0", "0");
        if (Hex(a) != t[4]) return mismatch(Hex(a), t[4]);
        return "";
    }
    if (op == "cmp") {
        if (t.size() != 5 || !arrow(3)) return "bad line";
        const BcdUnpacked a = Unp(t[1]), b = Unp(t[2]);
        const int got = RomCompare(&a, &b);
        if (got != std::atoi(t[4].c_str())) return mismatch(std::to_string(got), t[4]);
        return "";
    }
    if (op == "toi16" || op == "toi32") {
        if (t.size() != 4 || !arrow(2)) return "bad line";
        const BcdUnpacked a = Unp(t[1]);
        long got;
        if (op == "toi16") {
            std::int16_t v = 0x5555;
            RomToInt16(&a, &v);
            got = v;
        } else {
            std::int32_t v = 0x55555555;
            RomToInt32(&a, &v);
            got = v;
        }
        if (got != std::atol(t[3].c_str())) return mismatch(std::to_string(got), t[3]);
        return "";
    }
    if (op == "fromi16" || op == "fromi32") {
        if (t.size() != 4 || !arrow(2)) return "bad line";
        BcdUnpacked a;
        std::memset(a.b, 0x55, sizeof a.b);
        const long n = std::atol(t[1].c_str());
        if (op == "fromi16") RomFromInt16(static_cast<std::int16_t>(n), &a);
        else RomFromInt32(static_cast<std::int32_t>(n), &a);
        if (Hex(a) != t[3]) return mismatch(Hex(a), t[3]);
        return "";
    }
    return "unknown operation " + op;
}

TEST(BcdVectors, EveryLineMatchesTheRegisterModel)
{
    std::ifstream in(VectorPath());
    ASSERT_TRUE(in) << "cannot open " << VectorPath();
    std::map<std::string, Tally> tally;
    std::string line;
    int reported = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::vector<std::string> tokens;
        for (std::string s; ss >> s;) tokens.push_back(s);
        Tally& t = tally[tokens[0]];
        ++t.run;
        const std::string problem = RunLine(tokens);
        if (!problem.empty()) {
            ++t.failed;
            if (++reported <= 20) ADD_FAILURE() << problem;
        }
    }
    // Every routine family must be present, so that a truncated file fails.
    for (const char* op : {"add", "addc", "sub", "subc", "mul", "div", "sqrt", "int", "frac", "intg", "rint", "r15",
                           "rnd", "rndup", "scale", "scale12", "npr", "ncr", "noise", "cmp", "toi16", "toi32",
                           "fromi16", "fromi32"}) {
        EXPECT_GT(tally[op].run, 0) << "no vectors for " << op;
        EXPECT_EQ(tally[op].failed, 0) << op << ": " << tally[op].failed << " of " << tally[op].run << " differ";
    }
}

} // namespace
