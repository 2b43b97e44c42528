/*
 * Writes an empty text to the target, if there is one.
 */
#include "calcsys/memory/ExprPlaceholders.h"

#include "calcsys/numbers/ValueCell.h"

void MathToLinearPlaceholder(const TokByte* /*source*/, TokByte* target, int /*position*/, int /*mode*/)
{
    if (target != nullptr)
        target[0] = 0;
}
