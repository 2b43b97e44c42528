/*
 * Splits the filter text at each '|' into a flat list of parts, then reads that list two at a
 * time, a label and its patterns, into one entry per pair. A null filter counts as empty text and
 * gives no types.
 */
#include "platform/FileTypeFilters.h"

#include <string>

std::vector<FileTypeFilter> ParseFileTypeFilters(const char* filter)
{
    std::vector<FileTypeFilter> types;
    const std::string text = filter ? filter : "";
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    if (start < text.size())
        parts.push_back(text.substr(start));
    // A label with no part after it is dropped. "A|*.a;*.b||" gives the parts "A", "*.a;*.b" and
    // "", so the empty third part has no partner and ends the loop.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        FileTypeFilter type;
        type.label = CString(parts[i]);
        std::size_t from = 0;
        const std::string& patterns = parts[i + 1];
        // The last pattern has no ';' after it, so the end of the text stands in for one and from
        // then passes the size, which ends the loop.
        for (std::size_t semi; from <= patterns.size(); from = semi + 1) {
            semi = patterns.find(';', from);
            if (semi == std::string::npos)
                semi = patterns.size();
            if (semi > from)
                type.patterns.push_back(CString(patterns.substr(from, semi - from)));
        }
        types.push_back(std::move(type));
    }
    return types;
}
