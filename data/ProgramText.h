// What the program items of generations 4, 5 and 7 share in their text views: the program's codes
// read back from the view's lines.
#pragma once
#include "platform/CString.h"

class IKesTextSink;

// The codes of the view's lines after the first (the "Filename:" line), each line taken whole and
// converted from the generation's display-font spellings; a lead byte left at the end without its
// second byte is dropped, since half a two-byte token is no token.
CString ProgramCodesFromView(IKesTextSink* edit, short generation);
