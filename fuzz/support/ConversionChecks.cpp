#include "fuzz/support/ConversionChecks.h"

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsImageCheck.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/convert/KESConverter.h"
#include "data/gen7/KesmoObject7.h"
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

// The list written into the main-memory image: the image's accessor comes back, the flags name
// only what this direction can lose, and the image stays sound; the image's items converted out to
// generations 4 and 5 pass that generation's checks.
void IntoImageChecked(CObList* list)
{
    KESConverter converter;
    converter.SpecifyObList(list);
    const int generation = converter.GetSourceGeneration();
    if (generation != 4 && generation != 5)
        return;
    KES_FUZZ_CHECK(converter.GetConvertedList(7) == nullptr);
    CMcsAccHw517* image = converter.GetConvertedImage();
    KES_FUZZ_CHECK(image != nullptr);
    const int flags = converter.GetConvertInfo();
    KES_FUZZ_CHECK(flags == 0 || flags == KESConverter::kMatrixImaginary7 || flags == KESConverter::kImageWriteFailed);
    KES_FUZZ_CHECK(McsValidateImage(CMcsAccHw517::ImageBuffer(), kMcsImageSize) == MCS_IMAGE_SOUND);
    // A failed listing destroys the list itself.
    auto* items = new CObListEx;
    if (CKesmoObject7::MakeKesObListFromMcsImage(items) != 1) {
        image->Initialize();
        return;
    }
    if (!items->IsEmpty()) {
        for (int target = 4; target <= 5; ++target) {
            KESConverter back;
            back.SpecifyObList(items);
            CObList* returned = back.GetConvertedList(target);
            KES_FUZZ_CHECK(returned != nullptr);
            if (target == 4)
                KesFuzzCheckGen4Objects(returned);
            else
                KesFuzzCheckGen5Objects(returned);
            DestroyKesObjList(returned);
        }
    }
    DestroyKesObjList(items);
    image->Initialize();
}
} // namespace

void KesFuzzCheckConversions(CObList* list)
{
    IntoImageChecked(list);
    CObList* converted = ConvertedAndChecked(list);
    if (!converted)
        return;
    DestroyKesObjList(ConvertedAndChecked(converted));
    DestroyKesObjList(converted);
}
