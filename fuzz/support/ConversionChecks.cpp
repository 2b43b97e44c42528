#include "fuzz/support/ConversionChecks.h"

#include "data/KesObjList.h"
#include "data/convert/KESConverter.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/Gen4Checks.h"
#include "fuzz/support/Gen5Checks.h"

namespace {
// The list converted to the other older generation (null when it does not convert), checked.
CObList* ConvertedAndChecked(CObList* list)
{
    KESConverter converter;
    converter.SpecifyObList(list);
    const int generation = converter.GetSourceGeneration();
    if (generation != 4 && generation != 5)
        return nullptr;
    CObList* converted = converter.GetConvertedList(-1);
    if (!converted)
        return nullptr;
    // Nothing of generation 7 is touched by these directions.
    KES_FUZZ_CHECK(converter.GetConvertInfo() == 0);
    if (generation == 4)
        KesFuzzCheckGen5Objects(converted);
    else
        KesFuzzCheckGen4Objects(converted);
    return converted;
}
} // namespace

void KesFuzzCheckConversions(CObList* list)
{
    CObList* converted = ConvertedAndChecked(list);
    if (!converted)
        return;
    DestroyKesObjList(ConvertedAndChecked(converted));
    DestroyKesObjList(converted);
}
