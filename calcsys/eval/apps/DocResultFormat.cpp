// The forms of a document's result lines.
#include "calcsys/eval/apps/DocResultFormat.h"

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/RealOps.h"

namespace doc_result_format {
namespace {

bool HoldsFraction(const complex_bcd& number)
{
    if (IsFraction(&number.re) == 1)
        return true;
    return ValueIsComplex(&number.re) == 1 && IsFraction(&number.im) == 1;
}

} // namespace
} // namespace doc_result_format

int ValueHasFraction(const complex_bcd* value)
{
    if (ValueErrorCode(value) != 0)
        return 0;
    const ArrayOperand operand = SnapshotOperand(value);
    if (!operand.isArray)
        return doc_result_format::HoldsFraction(*value) ? 1 : 0;
    for (int k = 0; k < operand.Elements(); ++k) {
        if (doc_result_format::HoldsFraction(OperandElement(operand, k, operand.complexHalf)))
            return 1;
    }
    return 0;
}
