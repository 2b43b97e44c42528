// The check every main-memory file save passes before its file takes the old one's place: the file
// just written is opened with the main-memory file's own loader, and every item the saved list holds
// is looked up in what the loader gave and compared with what was saved: its folder, name and kind,
// and its data byte for byte. A file that would not give back what it was saved from is refused,
// naming the item and the cause. What such a file does not hold is named in McsImageReadBack.cpp.
#pragma once
#include <string>

class CObList;

// Empty when the main-memory file at `writtenPath` loads again and gives back every main-memory item
// of `list` (collections opened) as it was saved; else why not. The loader's own messages are not
// shown: a loader that refuses the file gives its complaint as the cause. The load leaves main
// memory holding the written file.
std::string McsImageReadBackDifference(CObList* list, const char* writtenPath);
