// Drawing the equation pictures of the conics application.
#include "calcsys/graph/apps/ConicPictures.h"

#include "calcsys/shell/ScreenBuffer.h"

const std::uint8_t* ConicEquationPicture(std::uint32_t type)
{
    if (type < 1 || type > static_cast<std::uint32_t>(kConicTypes))
        return nullptr;
    return kConicPictures[type - 1];
}

void ConicDrawEquation(int type, int line, bool reversed)
{
    // A negative type turns into a large unsigned value, so the upper range test rejects it too.
    const std::uint8_t* bits = ConicEquationPicture(static_cast<std::uint32_t>(type));
    if (bits == nullptr)
        return;
    const BitmapRecord picture{0, 8 * (line - 1), 128, 16, bits, static_cast<std::uint8_t>(reversed ? 2 : 1), 1};
    DrawBitmap(&picture);
}
