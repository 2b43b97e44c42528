// Helpers for tests of the token code converters: byte strings written as lists of numbers, the
// codes of one table entry, and one conversion of a string through a converter.
#pragma once
#include <initializer_list>
#include <string>

#include "common/codes/CodeTables.h"

// The bytes {0x7F, 0x1B} as a string.
inline std::string CodeBytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

// The codes of one table entry: a single byte, or its lead byte and the second byte.
inline std::string EntryCodes(int tokenClass, int code)
{
    std::string s;
    if (tokenClass != 0)
        s += char(KesLeadOfTokenClass(tokenClass));
    s += char(code);
    return s;
}

// `in` converted in place by `convert` of a `Code` (CKesAsciiCode, CKesCgCode) for a generation.
template <class Code>
std::string ConvertCodes(const std::string& in, void (Code::*convert)(short), short generation)
{
    Code code(in.data(), int(in.size()));
    (code.*convert)(generation);
    return code.GetStrData().str();
}
