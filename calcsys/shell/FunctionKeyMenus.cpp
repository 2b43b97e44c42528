// State of the function-key menus.
#include "calcsys/shell/FunctionKeyMenus.h"

std::int32_t MenuStack[33] = {-1};
BaseMenuStackBlock BaseMenuStack;
std::uint32_t BaseMenuStackWord;
std::uint32_t MenuRegistryArray[99];
std::uint8_t MenuRunTimeIcons[576];
std::uint8_t MenuBarDrawing = 1;
std::uint8_t FKeyBlockFlags;

void ClearFKeyBlock()
{
    FKeyBlockFlags = 0;
}

void SetFKeyBlock(unsigned bits)
{
    FKeyBlockFlags = static_cast<std::uint8_t>(FKeyBlockFlags | bits);
}

void ResetFKeyBlock(unsigned bits)
{
    FKeyBlockFlags = static_cast<std::uint8_t>(FKeyBlockFlags & ~bits);
}

std::int8_t GetFKeyBlock()
{
    return static_cast<std::int8_t>(FKeyBlockFlags);
}
