// The letter variables.
#include "calcsys/memory/AlphaVariables.h"

#include "calcsys/memory/McsItemApi.h"

complex_bcd* AlphaGet(unsigned letter, complex_bcd* buffer)
{
    McsRecallAlpha(letter, buffer);
    return buffer;
}

void AlphaSet(unsigned letter, const complex_bcd* value)
{
    // Only the real part's first byte is tested: 0x10 passes, while 0xF3 leaves the letter's old
    // value in place.
    if ((value->re.b[0] & 0xF0) == 0xF0)
        return;
    McsStoreAlpha(letter, value);
}

void AlphaClearAll()
{
    // One zero value serves all 28 stores.
    const complex_bcd zero{};
    for (unsigned letter = 'A'; letter <= 'Z'; ++letter)
        McsStoreAlpha(letter, &zero);
    McsStoreAlpha(0xCE, &zero); // theta
    McsStoreAlpha(0xCD, &zero); // r
}
