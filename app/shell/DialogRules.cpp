#include "app/shell/DialogRules.h"

#include <string>

bool NameWithinLimit(const CString& text, int limit)
{
    return text.GetLength() <= limit;
}

CString NameLimitMessage(int limit)
{
    CString message;
    message.Format("Please enter no more than %d characters.", limit);
    return message;
}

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
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        FileTypeFilter type;
        type.label = CString(parts[i]);
        std::size_t from = 0;
        const std::string& patterns = parts[i + 1];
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

bool FollowTypeExtension(CString& name, const CString& label)
{
    const std::string& kind = label.str();
    const std::size_t dot = kind.find('.');
    if (dot == std::string::npos)
        return false;
    const std::size_t end = kind.find_first_of(";)", dot);
    if (end == std::string::npos)
        return false;
    std::string text = name.str();
    const std::size_t lastDot = text.rfind('.');
    if (lastDot != std::string::npos && text.find('/', lastDot) == std::string::npos)
        text.erase(lastDot);
    if (text.empty())
        text = "*";
    name = CString(text + kind.substr(dot, end - dot));
    return true;
}
