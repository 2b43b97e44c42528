// The generation-7 objects and memory-image services that are not built yet. Each answers its
// failure result until its owner lands; the callers use them under these names only, so that each
// is replaced by a direct call in one place.
#pragma once
#include <cstdint>

#include "platform/CString.h"

class CKesmoObject7;

// The classes made by other modules: the storage-memory entry (a "45" item packet) and the screen
// capture (a real-time screen packet). Null until they exist.
enum class Gen7PendingKind { StorageEntry, ScreenCapture };
CKesmoObject7* ConstructPendingGen7Object(Gen7PendingKind kind, unsigned char* packet, int length);

// The shared main-memory image, as the image access class offers it. Until that class exists every
// operation answers failure: McsUpdate and McsDelete a non-zero code, the others 0 or empty.
namespace Kes7McsImage {
int Initialize();
int McsUpdate(int kind, const char* folder, const char* item, std::uint32_t size, const void* data);
int McsDelete(int kind, const char* folder, const char* item);
void InitSetupAll();
int GetSetup(const char* name);
int SetSetup(const char* name, char value);
CString McsDispGroupName(const char* folder, const char* item);
} // namespace Kes7McsImage

// Converts an item's data in place between the PC's order and the calculator's (direction 1: to
// the calculator), by the conversion class of its kind, folder and name. Non-zero on success; 0 for
// an empty folder with a kind other than 0, or data that does not fit its item layout (left as it
// was). Never reads beyond `size` bytes.
int Kes7McsEndian(int direction, int kind, const char* folder, const char* item, unsigned char* data,
                  std::uint32_t size);
