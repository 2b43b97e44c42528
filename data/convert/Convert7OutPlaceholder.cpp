// Stand-in for the conversions out of generation 7 until they exist: every such direction answers
// null, as a conversion that had no source. Remove this file when they land.
#include "data/convert/KESConverter.h"

CObList* KESConverter::Convert7To4()
{
    return nullptr;
}

CObList* KESConverter::Convert7To5()
{
    return nullptr;
}
