// Token strings and item-name utilities.
#include "calcsys/memory/TokenString.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StatWorkLists.h"

#include <cstring>

int TokIsLeadByte(unsigned int byte)
{
    switch (byte) {
    case 0x7F:
    case 0xE5:
    case 0xE6:
    case 0xE7:
    case 0xF7:
    case 0xF9:
        return 1;
    default:
        return 0;
    }
}

int TokIsTrailByte(const TokByte* p)
{
    return !TokIsLeadByte(p[0]) && TokIsLeadByte(p[-1]) ? 1 : 0;
}

int TokCount(const TokByte* s)
{
    if (s == nullptr)
        return 0;
    int count = 0;
    while (*s != 0) {
        s += TokIsLeadByte(*s) ? 2 : 1;
        ++count;
    }
    return count;
}

int TokByteLength(const TokByte* s)
{
    if (s == nullptr)
        return 0;
    const TokByte* p = s;
    while (*p != 0)
        p += TokIsLeadByte(*p) ? 2 : 1;
    return static_cast<int>(p - s);
}

int TokByteKind(const TokByte* s, int i)
{
    if (TokIsLeadByte(s[i]))
        return 1;
    if (TokIsLeadByte(s[i - 1]))
        return 2;
    return 0;
}

TokByte* TokConcat(TokByte* target, const TokByte* source)
{
    TokByte* end = target + TokByteLength(target);
    const int length = TokByteLength(source);
    if (length > 0)
        std::memmove(end, source, static_cast<std::size_t>(length));
    end[length] = 0;
    return target;
}

TokByte* TkStrNCat(TokByte* target, const TokByte* source, int count)
{
    TokByte* end = target + TokByteLength(target);
    if (count > 0)
        std::memmove(end, source, static_cast<std::size_t>(count));
    end[count > 0 ? count : 0] = 0;
    return target;
}

TokByte* TokCopy(TokByte* target, const TokByte* source)
{
    if (source == nullptr) {
        target[0] = 0;
        return target;
    }
    std::memmove(target, source, static_cast<std::size_t>(TokByteLength(source)) + 1);
    return target;
}

TokByte* TkStrNCpy(TokByte* target, const TokByte* source, int n)
{
    if (target == nullptr)
        return nullptr;
    if (source == nullptr) {
        if (n > 0)
            target[0] = 0;
        return nullptr;
    }
    int i = 0;
    while (source[i] != 0 && i < n) {
        if (i == n - 1 && TokIsLeadByte(source[i])) {
            // A two-byte token does not fit whole: end the copy here.
            target[i] = 0;
            return target;
        }
        target[i] = source[i];
        ++i;
    }
    if (i < n)
        target[i] = 0;
    return target;
}

const TokByte* TkStrFindCode(const TokByte* s, unsigned int code)
{
    if (s == nullptr)
        return nullptr;
    const int length = TokByteLength(s);
    for (int i = 0; i < length;) {
        if (TokIsLeadByte(s[i])) {
            if (code >= 256 && TokCode(s + i) == code)
                return s + i;
            i += 2;
        } else {
            if (code < 256 && s[i] == code)
                return s + i;
            i += 1;
        }
    }
    return nullptr;
}

const TokByte* TokPrev(const TokByte* start, const TokByte* p)
{
    if (p <= start)
        return nullptr;
    if (p - 1 == start)
        return p - 1;
    return TokIsLeadByte(p[-2]) ? p - 2 : p - 1;
}

const TokByte* TokNext(const TokByte* p)
{
    return p + (TokIsLeadByte(*p) ? 2 : 1);
}

unsigned int TokCode(const TokByte* p)
{
    if (TokIsLeadByte(p[0]))
        return p[0] * 256u + p[1];
    return p[0];
}

int MemCompareN(const void* a, const void* b, std::uint32_t count)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

char* IntToDecimal(std::int32_t value, char* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    char digits[12];
    int n = 0;
    // Worked in 64 bits so that the most negative value prints as
    // "-2147483648".
    std::int64_t v = value;
    const bool negative = v < 0;
    if (negative)
        v = -v;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    char* out = buffer;
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}

void CharToUpper(unsigned char* p)
{
    if (p != nullptr && *p >= 'a' && *p <= 'z')
        *p = static_cast<unsigned char>(*p - 'a' + 'A');
}

void CharToLower(unsigned char* p)
{
    if (p != nullptr && *p >= 'A' && *p <= 'Z')
        *p = static_cast<unsigned char>(*p - 'A' + 'a');
}

char* MatItemName(int number, char* buffer)
{
    static const char* const kInternal[] = {"POLYCOEF", "POLYRSLT", "SIMLCOEF", "SIMLRSLT",
                                            "POLYMULT", "GRAPHTBL", "RECURTBL"};
    const unsigned n = static_cast<unsigned>(number) & 0xFFu;
    if (n == 0) {
        std::strcpy(buffer, "MAT_ANS");
    } else if (n <= 26) {
        std::strcpy(buffer, "MAT_");
        buffer[4] = static_cast<char>('A' + n - 1);
        buffer[5] = 0;
    } else if (n >= 30 && n <= 36) {
        std::strcpy(buffer, kInternal[n - 30]);
    } else {
        std::strcpy(buffer, "MAT_");
        IntToDecimal(static_cast<std::int32_t>((n - 40) & 0xFFu), buffer + 4);
    }
    return buffer;
}

char* ListItemName(int file, int number, char* buffer)
{
    unsigned f = static_cast<unsigned>(file) & 0xFFu;
    const unsigned m = static_cast<unsigned>(number) & 0xFFu;
    const char* prefix = nullptr;
    if (f == 253)
        prefix = "SSHEET0";
    else if (f == 254)
        prefix = "STATV";
    else if (f == 255)
        prefix = "STAT";
    if (prefix != nullptr) {
        std::strcpy(buffer, prefix);
        IntToDecimal(static_cast<std::int32_t>(m), buffer + std::strlen(buffer));
        return buffer;
    }
    if (f > 30)
        return buffer;
    if (m == 0) {
        std::strcpy(buffer, "0LIST0");
        return buffer;
    }
    if (f == 0)
        f = SetupGetByte(SETUP_LIST_FILE);
    IntToDecimal(static_cast<std::int32_t>(f), buffer);
    std::strcat(buffer, "LIST");
    IntToDecimal(static_cast<std::int32_t>(m), buffer + std::strlen(buffer));
    return buffer;
}

void DeleteWorkLists()
{
    DeleteStatWorkLists();
    DeleteSheetStatLists();
}
