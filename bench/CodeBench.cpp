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

template <class Code>
std::string Convert(const std::string& in, void (Code::*convert)(short), short generation)
{
    Code code(in.data(), int(in.size()));
    (code.*convert)(generation);
    return code.GetStrData().str();
}

template <class Code>
void CodesToText(benchmark::State& state, void (Code::*toText)(short), short generation)
{
    const std::string codes = RandomCodes(generation);
    for (auto _ : state) {
        Code code(codes.data(), int(codes.size()));
        (code.*toText)(generation);
        benchmark::DoNotOptimize(code.GetStrData().GetString());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(codes.size()));
}

template <class Code>
void ParseText(benchmark::State& state, const std::string& text, void (Code::*toCodes)(short), short generation)
{
    for (auto _ : state) {
        Code code(text.data(), int(text.size()));
        (code.*toCodes)(generation);
        benchmark::DoNotOptimize(code.GetStrData().GetString());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

template <class Code>
void TextToCodes(benchmark::State& state, void (Code::*toText)(short), void (Code::*toCodes)(short),
                 short generation)
{
    ParseText(state, Convert(RandomCodes(generation), toText, generation), toCodes, generation);
}

void RegisterAll()
{
    for (short g : {4, 5, 7}) {
        const std::string gen = std::to_string(g);
        benchmark::RegisterBenchmark(("ascii/codes-to-text/" + gen).c_str(), [g](benchmark::State& s) {
            CodesToText<CKesAsciiCode>(s, &CKesAsciiCode::BinToAscii, g);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ascii/text-to-codes/" + gen).c_str(), [g](benchmark::State& s) {
            TextToCodes<CKesAsciiCode>(s, &CKesAsciiCode::BinToAscii, &CKesAsciiCode::AsciiToBin, g);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("display/codes-to-text/" + gen).c_str(), [g](benchmark::State& s) {
            CodesToText<CKesCgCode>(s, &CKesCgCode::BinToCg, g);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("display/text-to-codes/" + gen).c_str(), [g](benchmark::State& s) {
            TextToCodes<CKesCgCode>(s, &CKesCgCode::BinToCg, &CKesCgCode::CgToBin, g);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ascii/plain-text-to-codes/" + gen).c_str(), [g](benchmark::State& s) {
            ParseText<CKesAsciiCode>(s, RandomPlainText(), &CKesAsciiCode::AsciiToBin, g);
        })->Unit(benchmark::kMillisecond);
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
