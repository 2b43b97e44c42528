// Data blocks of calculator text files that carry a record as hexadecimal text: the classes whose
// bytes this program does not interpret (add-ins, memory backups, graph and dynamic-graph memories,
// pictures). The writer gives two upper-case digits a byte, 16 bytes to a line; the reader decodes
// digit by digit as the calculator's own files are decoded: '0' to '?' stand for 0 to 15, any other
// character for its code minus 55 (so 'A' to 'F' give 10 to 15 and lower-case letters give values
// that are no nibble), CR and LF are passed over.
#pragma once
#include "platform/Types.h"

class CKesmoObject;
class CKesmoTextFile;

namespace gen5 {

// Appends a record of `size` bytes to the object and fills it from the data block: the lines after
// "%Data Record" up to "%End", digits at even positions of a line giving a byte's high nibble and
// those at odd positions completing it, bytes following each other across lines. Digits beyond
// `size` bytes are dropped; a line of nothing but its line end adds nothing. 1 with `length` = size
// (size 0: nothing is read); 0 when the file ends first or memory runs out (shown).
int ReadHexDataBlock(CKesmoObject* object, unsigned size, CKesmoTextFile* file, unsigned& length);

// Record `index` of the object as hexadecimal lines; 0 when there is no such record or a line cannot
// be written.
int WriteHexDataBlock(CKesmoObject* object, int index, CKesmoTextFile* file);

} // namespace gen5
