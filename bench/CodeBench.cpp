// Times the token code converters in both directions (calculator codes to text and text back to
// codes) for generations 4, 5 and 7, escaped ASCII and display text, on about 1 MB of random
// tokens, and escaped-ASCII parsing of plain typed text; reports the throughput in bytes of input
// per second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "common/codes/CodeTables.h"
#include "tests/support/TokenCodes.h"

namespace {

constexpr std::size_t kCodeBytes = 256 * 1024; // about 1 MB once spelled

// Random calculator codes: tokens of every class, single bytes that end the codes or lead a
// two-byte code left out, so that every token stands for itself.
std::string RandomCodes(short generation)
{
    std::mt19937 rng(7000u + unsigned(generation));
    std::uniform_int_distribution<int> cls(0, KES_TOKEN_CLASSES - 1), code(0, 255);
    std::string codes;
    while (codes.size() < kCodeBytes) {
        const int c = cls(rng);
        const int b = code(rng);
        if (c == 0) {
            if (b == 0xFF || (b == 0x00 && generation == 7) || KesTokenClassOfLead(BYTE(b)) != 0)
                continue;
        } else {
            codes += char(KesLeadOfTokenClass(c));
        }
        codes += char(b);
    }
    return codes;
}

// Random printable characters in lines: mostly single-character spellings and characters that
// begin none, the text a user types.
std::string RandomPlainText()
{
    std::mt19937 rng(4242u);
    std::uniform_int_distribution<int> ch(0x20, 0x7E), lineLength(0, 79);
    std::string text;
    while (text.size() < 4 * kCodeBytes) {
        for (int n = lineLength(rng); n > 0; --n)
            text += char(ch(rng));
        text += "\r\n";
    }
    return text;
}

// One conversion of `input` in place per iteration.
template <class Code>
void Time(benchmark::State& state, const std::string& input, void (Code::*convert)(short), short generation)
{
    for (auto _ : state) {
        Code code(input.data(), int(input.size()));
        (code.*convert)(generation);
        benchmark::DoNotOptimize(code.GetStrData().GetString());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(input.size()));
}

void RegisterAll()
{
    for (short g : {4, 5, 7}) {
        const std::string gen = std::to_string(g);
        auto add = [](const std::string& name, auto run) {
            benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond);
        };
        add("ascii/codes-to-text/" + gen, [g](benchmark::State& s) {
            Time(s, RandomCodes(g), &CKesAsciiCode::BinToAscii, g);
        });
        add("ascii/text-to-codes/" + gen, [g](benchmark::State& s) {
            Time(s, ConvertCodes(RandomCodes(g), &CKesAsciiCode::BinToAscii, g), &CKesAsciiCode::AsciiToBin, g);
        });
        add("display/codes-to-text/" + gen, [g](benchmark::State& s) {
            Time(s, RandomCodes(g), &CKesCgCode::BinToCg, g);
        });
        add("display/text-to-codes/" + gen, [g](benchmark::State& s) {
            Time(s, ConvertCodes(RandomCodes(g), &CKesCgCode::BinToCg, g), &CKesCgCode::CgToBin, g);
        });
        add("ascii/plain-text-to-codes/" + gen, [g](benchmark::State& s) {
            Time(s, RandomPlainText(), &CKesAsciiCode::AsciiToBin, g);
        });
    }
}

} // namespace
int main(int argc, char** argv)
{
    MakeCgToBinTable();
    MakeAsciiToBinTable();
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyAsciiToBinTable();
    DestroyCgToBinTable();
    return 0;
}
