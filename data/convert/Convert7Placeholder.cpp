#include "data/convert/Convert7Placeholder.h"

namespace Kes7ConvertPlaceholder {
CObList* ConvertThrough7(KESConverter& /*converter*/, int /*source*/, int /*target*/)
{
    return nullptr;
}
} // namespace Kes7ConvertPlaceholder
