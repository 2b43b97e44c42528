// The generation-7 objects that other modules build: until they exist, the class choice reaches
// them only through this one stand-in, which answers null (no object), so that each is replaced by
// a direct construction in one place.
#pragma once
class CKesmoObject7;

// The classes made by other modules: the screen capture (a real-time screen packet). Null until it
// exists.
enum class Gen7PendingKind { ScreenCapture };
CKesmoObject7* ConstructPendingGen7Object(Gen7PendingKind kind, unsigned char* packet, int length);
