// State of the function-key menus.
#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstring>

std::int32_t MenuStack[33] = {-1};
BaseMenuStackBlock BaseMenuStack;
std::uint32_t BaseMenuStackWord;
std::uint32_t MenuRegistryArray[99];
std::uint8_t MenuRunTimeIcons[576];
std::uint8_t MenuBarDrawing = 1;
std::uint8_t FKeyBlockFlags;

void FunctionKeyMenusReset()
{
    std::memset(MenuStack, 0, sizeof MenuStack);
    MenuStack[0] = -1;
    BaseMenuStack = {};
    BaseMenuStackWord = 0;
    std::memset(MenuRegistryArray, 0, sizeof MenuRegistryArray);
    std::memset(MenuRunTimeIcons, 0, sizeof MenuRunTimeIcons);
    MenuBarDrawing = 1;
    FKeyBlockFlags = 0;
}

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
