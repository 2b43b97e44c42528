/*
 * Checks the length of typed names and swaps a file name's extension for the one found in a file
 * type label.
 */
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
    // A dot before the last slash belongs to a folder and stays: with the label Text (*.txt),
    // a.b/c becomes a.b/c.txt, while a.b becomes a.txt.
    const std::size_t lastDot = text.rfind('.');
    if (lastDot != std::string::npos && text.find('/', lastDot) == std::string::npos)
        text.erase(lastDot);
    // Built up by appending: GCC's optimised build takes an assigned or joined text for an
    // overlapping copy.
    if (text.empty())
        text.push_back('*');
    text.append(kind, dot, end - dot);
    name = CString(text);
    return true;
}
