// Serial option strings: any text read as option words. It is taken (0) exactly when every word
// between the colons is a word of the keyword table, in any letter case; reading it again gives
// the same settings.
#include <strings.h>

#include <cstring>
#include <string>

#include "common/link/SerialOptions.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace serial_options {

namespace {
bool Known(const std::string& word)
{
    for (const CommOptionKeywordRow* row = CommOptionKeyword; row->keyword; ++row)
        if (strcasecmp(row->keyword, word.c_str()) == 0)
            return true;
    return false;
}

bool AllKnown(const std::string& text)
{
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(':', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos && !Known(text.substr(pos, end - pos)))
            return false;
        pos = end + 1;
    }
    return true;
}
} // namespace

KES_FUZZ_TARGET(SerialOptions)
{
    KesFuzzSession session;
    // The option is a C string: it ends at the first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    int port = -1;
    SerialSettings settings;
    const int result = ParseCommOptionWords(text.c_str(), port, settings);
    KES_FUZZ_CHECK(result == (AllKnown(text) ? 0 : -1));
    int portAgain = -1;
    SerialSettings again;
    KES_FUZZ_CHECK(ParseCommOptionWords(text.c_str(), portAgain, again) == result);
    KES_FUZZ_CHECK(portAgain == port && again == settings);
    return 0;
}

}  // namespace serial_options
