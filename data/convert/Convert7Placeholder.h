// Stand-in for the conversions into and out of generation 7 (generation 4 or 5 into the
// main-memory image, and image items back into generation-4 or generation-5 objects). Until they
// exist, every such direction answers null here, as a conversion that produced nothing. Remove this
// file when they land and call them directly.
#pragma once

class CObList;
class KESConverter;

namespace Kes7ConvertPlaceholder {
// The conversion of the converter's list from generation `source` to generation `target`, one of
// them 7: null.
CObList* ConvertThrough7(KESConverter& converter, int source, int target);
} // namespace Kes7ConvertPlaceholder
