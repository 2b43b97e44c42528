// The room the notebook application leaves for the clipboard folder "@REV2",
// and the byte count of a folder's region that it is measured by.
#pragma once

#include <cstdint>

// Bytes of the folder's region (item table and item data) and its item
// count: 0, a main-memory core code, or 255 when the region is not aligned
// to 4.
int McsDirUsage(const char* dir, std::uint32_t* bytes, std::uint32_t* count);
// 1 when n more bytes fit into "@REV2": always outside the notebook
// application; inside it, when the bytes of "@REV2" plus n stay below the
// room the notebook recorded when it started.
int RevDirHasRoom(std::uint32_t n);

// While the notebook application runs, true with the room it recorded for
// "@REV2" when it started; false outside it. Defined by the shell's
// application manager (calcsys/shell/AppManager.cpp; UpwardCalls.h).
bool NotebookRev2Room(std::uint32_t* room);
