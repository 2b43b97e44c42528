// The USB id setting: any text read as "vvvv:pppp" pairs. Every word is either a pair or rejected
// (a pair seen twice is kept once); the pairs written back in hexadecimal read as the same pairs
// with nothing rejected.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/libusb/LibUsbBackend.h"

namespace usb_ids {

KES_FUZZ_TARGET(UsbIds)
{
    KesFuzzSession session;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> rejected;
    const std::vector<UsbId> ids = ParseUsbIds(text, &rejected);
    std::size_t words = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separator = text[i] == ';' || text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i]));
        const bool previousSeparator = i == 0 || text[i - 1] == ';' || text[i - 1] == ',' ||
                                       std::isspace(static_cast<unsigned char>(text[i - 1]));
        if (!separator && previousSeparator)
            ++words;
    }
    KES_FUZZ_CHECK(ids.size() + rejected.size() <= words);
    for (const std::string& word : rejected)
        KES_FUZZ_CHECK(!word.empty() && text.find(word) != std::string_view::npos);
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            KES_FUZZ_CHECK(!(ids[i] == ids[j]));

    std::string written;
    for (const UsbId& id : ids) {
        char pair[16];
        std::snprintf(pair, sizeof pair, "%04x:%04X;", unsigned(id.vendor), unsigned(id.product));
        written += pair;
    }
    std::vector<std::string> again;
    KES_FUZZ_CHECK(ParseUsbIds(written, &again) == ids);
    KES_FUZZ_CHECK(again.empty());
    return 0;
}

}  // namespace usb_ids
