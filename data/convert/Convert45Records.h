// Record rewriting between generations 4 and 5. The source link's tape holds the records that the
// source objects' transmit loop wrote; every header is paired with its data record once, then each
// pair is rewritten into the other generation's header and data record and appended to the target
// link's tape. Table ranges, recursion ranges and recursion formulas are gathered from the whole
// tape (generation 4 keeps them as several items, generation 5 as one).
//
// A pair that does not meet its rewriter's condition is left out without notice; a range or
// recursion record with missing or wrongly sized data, or a failed append, fails the conversion.
// Every rewritten data record fits the item cap of generation 4 (65,535 bytes), so what converts
// can also be received and converted back.
#pragma once
#include <vector>

#include "platform/Types.h"

class Conv4PCLink;
class Conv5PCLink;

namespace conv45 {

// The most bytes a rewritten data record may hold.
constexpr long long kMaxRecordBytes = 65535;
// The most elements a matrix may have to go to generation 4 (14 bytes an element).
constexpr int kMaxMatrixElements4 = int(kMaxRecordBytes / 14);
static_assert(kMaxMatrixElements4 == 4681);

// Whether the bytes begin with the characters of `text`.
bool Is(const BYTE* bytes, const char* text);

// 1 when every record pair was rewritten and appended or left out; 0 on the first failure.
int Convert4To5Format(Conv4PCLink& source, Conv5PCLink& target);
int Convert5To4Format(Conv5PCLink& source, Conv4PCLink& target);

// A rewritten header and data record (the data may be empty).
struct RecordPair {
    std::vector<BYTE> header;
    std::vector<BYTE> data;
};

// Record-pair rewriters: 1 with `out` filled, or 0 when the pair does not meet the condition. The
// header has the source generation's length; `data` is null when the header has no data record.
int Matrix4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int List4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int Variable4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int Program4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int FMem4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int GraphFunction4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);

int Matrix5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int List5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int Variable5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int Program5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int FMem5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
int GraphFunction5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out);
// `recursionType` (0 to 4) comes from the list's setup record.
int RecursionFunction5To4Record(const BYTE* header, const BYTE* data, int dataLength, int recursionType,
                                RecordPair& out);

// Appends the header and then the data record (when it is not empty); 0 when an append fails.
int AppendRecordPair(Conv4PCLink& target, const RecordPair& pair);

} // namespace conv45
