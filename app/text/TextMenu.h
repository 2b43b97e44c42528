// The menu of the program text and grid windows (130): File, Edit, the token Insert menu, Font Size,
// View, Window and Help. The Insert menu has one submenu per lead byte (one-byte tokens, 0x7F,
// 0xF7, 0xF9, 0xE5, 0xE6), split into submenus of at most 32 entries in code order; it lists the
// tokens whose generation-7 spelling is not an unnamed code, under that spelling.
#pragma once
#include <string>
#include <vector>

#include "app/Commands.h"

// The Insert menu's text of a token command: its generation-7 spelling without a leading backslash
// and trailing blanks ("CR" for the line end); false for an unnamed code, a lead byte alone, the
// blank, or an id outside the token commands.
bool TokenMenuText(unsigned id, std::string& text);

const std::vector<MenuNode>& TextWindowMenu();
