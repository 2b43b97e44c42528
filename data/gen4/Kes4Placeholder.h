// Stand-ins for the generation-4 families that are not built yet: the function classes ("FNC"),
// the image classes ("IMG") and the memory classes ("MEM"). Until they exist each answers as a
// failed construction does (null), so such a header ends a reception, fails a text-file load, and
// ends a record-file load as an unknown header would. Remove this file when the families land and
// call their construction functions directly.
#pragma once
#include "platform/Types.h"

class CKesmoObject4;

namespace Kes4Placeholder {
// CKes4Function::ConstructFunctionObject: null.
CKesmoObject4* ConstructFunctionObject(const BYTE* header);
// CKes4Image::ConstructImageObject: null.
CKesmoObject4* ConstructImageObject(const BYTE* header);
// CKes4Memory::ConstructMemoryObject: null.
CKesmoObject4* ConstructMemoryObject(const BYTE* header);
} // namespace Kes4Placeholder
