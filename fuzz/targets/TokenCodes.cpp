// Calculator token strings: the bytes as codes turned into escaped ASCII and display text and back,
// and as text turned into codes and back, for each generation the converters know (and one they
// do not). Both directions must end on any bytes.
#include <string>

#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace token_codes {

namespace {
short Generation(std::uint8_t choice)
{
    static const short generations[] = {4, 5, 7, 3};
    return generations[choice % 4];
}

template <class Code>
void BothWays(const std::string& bytes, short generation, void (Code::*toText)(short), void (Code::*toCodes)(short))
{
    Code asCodes(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    (asCodes.*toText)(generation);
    (asCodes.*toCodes)(generation);

    Code asText(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    (asText.*toCodes)(generation);
    (asText.*toText)(generation);
}
} // namespace

KES_FUZZ_TARGET(TokenCodes)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const short generation = Generation(input.Byte());
    const std::string bytes = input.Rest();
    BothWays<CKesAsciiCode>(bytes, generation, &CKesAsciiCode::BinToAscii, &CKesAsciiCode::AsciiToBin);
    BothWays<CKesCgCode>(bytes, generation, &CKesCgCode::BinToCg, &CKesCgCode::CgToBin);
    return 0;
}

}  // namespace token_codes
