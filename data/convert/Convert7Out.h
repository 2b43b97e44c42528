// Generation-7 main-memory items back into generation-4 or generation-5 objects. Each object is
// written alone into the shared main-memory image and read back through the image accessor; what
// it holds is written as the older generation's records into an in-memory record file (one pass:
// header, data records, the end record), and the older generation's own record-file loader builds
// the objects from each pass.
//
// A refusal raises a result flag of KESConverter and ends the object that raised it; what the
// object produced before stays in the result, and the later objects of the list still convert.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CObList;
class CKesmoObject;
class CKesmoObject7;
class CMcsAccHw517;

// Conversion kinds of the objects of every generation (the dispatch key of the converter).
enum : int {
    kConvertProgram = 0,
    kConvertFunctionMemory = 1,
    kConvertGraphFunction = 0x10002,
    kConvertRecursion = 0x10003,
    kConvertMatrix = 0x20004,
    kConvertTableRange = 0x20005,
    kConvertListFile = 0x20006,
    kConvertRecursionRange = 0x20007,
    kConvertVariableMemory = 0x20008,
    kConvertViewWindow = 0x2000A,
    kConvertGraphFactor = 0x2000C,
    kConvertGraphMemory = 0x4000E,
    kConvertCollection = 0x50011,
    kConvertUnknown7 = 0xFF00FF,
};

// The conversion kind of a generation-7 object (first match: program, matrix, list file or list,
// variables, function memory, graph memory, graph factor, view window, graph function, recursion,
// table range, draw data); kConvertUnknown7 for anything else.
int ConvertKind7(CKesmoObject* object);

// "MAT_A" to "MAT_Z" and "MAT_ANS".
extern const char* const MatrixNameTable[27];

// A generation-4 header template (48 bytes): 0xFF, the tag at 0-2, byte 3 zero, the data type at
// 4-5; value headers ("VAL") also get rows 1, columns 1, type 'R' and length 10.
void MakeHeader4(BYTE* header, const char* tag, const char* dataType);
// A generation-5 header template (38 bytes): 0xFF, "MCS1", byte 4 zero, the capacity big-endian at
// 5-8, the type number at 9.
void MakeHeader5(BYTE* header, int type, unsigned capacity);
// A list holding the generation-5 setup object of the recursion type (SET1, no data); null when it
// cannot be built. The pass's bytes are appended to `transcript` when it is given.
CObList* RecursionTypeList5(int type, std::vector<BYTE>* transcript = nullptr);

namespace conv7 {

// Where the per-kind converters put their work.
struct Output {
    int target;       // 4 or 5
    int& flags;       // the converter's result flags
    CObList* result;  // the loaded objects are appended here
    // When set, every pass's record-file bytes are appended here as well.
    std::vector<BYTE>* transcript = nullptr;
    // The upper-cased names of the lists that list-file members of the source hold. The image's
    // listing shows each list of the current list file a second time among the lists outside a
    // file; such a second copy is passed over when its list file is converted too.
    const std::set<std::string>* listsInFiles = nullptr;
    // The source's setup object. A recursion object writes itself into an emptied image, which
    // takes the default setup; the recursion type is the source's own.
    CKesmoObject7* setup = nullptr;
    // What the object being converted is called in a message about a pass that fails to load:
    // "The conversion of <kind>".
    CString converting = CString();
    // The first item whose refusal raised a flag, as a catalog or browser shows it ("List 'LIST 7'",
    // or the object's group where no one item is to blame); empty while none has.
    CString refused = CString();
};

// Raises `flag` for item `item` of `object` (-1: the object as a whole) and names it in
// `out.refused` unless an earlier refusal is named there.
void Refuse(Output& out, int flag, CKesmoObject* object, int item);
// The same for the item of `object` whose image name is `name` (the object as a whole when none is).
void RefuseNamed(Output& out, int flag, CKesmoObject7* object, const char* name);

// The first setup object of the source list, or null.
CKesmoObject7* SetupOf(CObList* source);

// The upper-cased item names of the lists held in list files ("LISTFILE" groups) anywhere in the
// source, collections included.
std::set<std::string> ListsHeldInFiles(CObList* source);
// The items of a list object that convert: all but the second copies of lists that a list file of
// the source also holds.
std::vector<int> ListItemsToConvert(CKesmoObject7* object, const Output& out);

using KindConverter = void (*)(CKesmoObject7* object, Output& out);
// The per-kind converters of each direction; null for a kind that does not convert.
KindConverter Get7to4ConvertFunc(int kind);
KindConverter Get7to5ConvertFunc(int kind);

// Classifies the object and runs its direction's converter; objects of other generations and
// unknown kinds are passed over.
void ConvertObject(CKesmoObject* object, Output& out);
// The whole list: a new list of target objects (possibly empty). Flags are cleared first; the item
// whose refusal raised the first flag is named in `refused` when it is given (empty when none was).
CObList* ConvertList(CObList* source, int target, int& flags, std::vector<BYTE>* transcript = nullptr,
                     CString* refused = nullptr);

// An item name of generation 7 in the target generation's codes, at most 8 bytes; a two-byte
// code that would not fit whole is left out.
std::vector<BYTE> NameInTargetCodes(const CString& name7, int target);

// Helpers of the per-kind converters.
// The shared main-memory image accessor.
CMcsAccHw517* Image();
// The letter variables in the order they convert: 'A' to 'Z', r (0xCD), theta (0xCE).
extern const BYTE kLetterCodes[28];
// A recursion formula's number from its item name: A 1, B 2, C 3 (either case); 0 otherwise.
int RecursionNumber(const CString& name);
// A list object with items of its own through `convertList`; a list-file collection through it
// child by child.
void ConvertListsOf(CKesmoObject7* object, Output& out, KindConverter convertList);
// The converter of list objects and list files whose lists convert through `convertList`.
template <KindConverter convertList>
void ConvertListsOf(CKesmoObject7* object, Output& out)
{
    ConvertListsOf(object, out, convertList);
}
// The item's packet, or null.
BYTE* ItemPacket(CKesmoObject7* object, int item);
// The item's data record, or null (its length in `length`).
BYTE* ItemRecord(CKesmoObject7* object, int item, int& length);
// Bytes of a token text before its terminating 0, never past `bound` bytes.
int TokenTextLength(const BYTE* text, std::size_t bound);
// Whether the group name is "Y=DATA" (any case).
bool IsYDataGroup(const CString& group);
// The digits after "LIST" in the upper-cased item name ("1LIST3" gives "3"); empty without them.
CString ListNumberText(const CString& name);
// Bytes copied into a header field, at most `size`.
void PutField(BYTE* header, int offset, int size, const char* text);
void PutField(BYTE* header, int offset, int size, const std::vector<BYTE>& bytes);
// Runs the dispatch on each child of a collection; a collection with items of its own converts
// nothing.
void ConvertChildren(CKesmoObject7* object, Output& out);

// What the per-kind converters read out of the image once the object is written into it. A reader
// of several stops at the first the image cannot give (the object ends there, after what it gave
// before); numbered texts that the image does not hold are passed over.

// The letter variables of the image in the order they convert (kLetterCodes) with their values.
std::vector<std::pair<BYTE, complex_bcd>> LetterVariables();

// A list of the image that a list item names, with its element count.
struct ImageList {
    BYTE* packet = nullptr;
    CString name;
    int count = 0;
};
// The list that item `item` names; false when the image holds no elements of it.
bool ReadImageList(CKesmoObject7* object, int item, ImageList& list);
// The first of the items whose list has a number above `limit`; -1 when none has.
int ListNumberedAbove(CKesmoObject7* object, const std::vector<int>& items, int limit);

// A view window of the image that an item names.
struct ImageViewWindow {
    BYTE* packet = nullptr;
    CString name;
    ViewWindow window{};
};
// The view windows the object's items name, all but "VWINR".
std::vector<ImageViewWindow> ViewWindowsOf(CKesmoObject7* object);

// A token text of the image: its number (function memory, graph function or recursion formula),
// the text and its length before the terminating 0.
struct ImageText {
    int number = 0;
    const BYTE* text = nullptr;
    int length = 0;
    CString name;  // the item's name (recursion formulas only)
};
// The function memories the object stands for: the first of numbers 1 to 20 that hold a text, as
// many as the object has items.
std::vector<ImageText> FunctionMemoriesOf(CKesmoObject7* object);
// The graph functions 1 to 20 that hold a text.
std::vector<ImageText> GraphFunctionsOf();
// The recursion formulas the object's items name (item type 2), with their texts.
std::vector<ImageText> RecursionFormulasOf(CKesmoObject7* object);
// Writes the object into the image and gives the group name of its first item; false when it
// cannot be written or has no item.
bool LoadWithFirstGroup(CKesmoObject7* object, CString& group);
// Writes a recursion object into the emptied image, then the source's setup (the recursion type
// is the source's own); false when the object has no item or cannot be written.
bool LoadRecursion(CKesmoObject7* object, const Output& out);

// A program item: its packet, its data record (a 10-byte head, then the token text) and the
// text's length.
struct ProgramItem {
    BYTE* packet = nullptr;
    const BYTE* record = nullptr;
    int textLength = 0;
};
// Item `item` as a program; false when its packet or record is missing or the record is shorter
// than its head.
bool ReadProgramItem(CKesmoObject7* object, int item, ProgramItem& program);

// The table range of a table-range object; false when the object has no item or the image cannot
// give it.
bool ReadTableRange(CKesmoObject7* object, range& values);

// One record file of the target generation.
class RecordPass {
public:
    explicit RecordPass(Output& out) : m_out(out) {}
    // A header record (48 or 38 bytes by the target).
    void Header(const BYTE* header);
    // A whole data record (may be empty: ':' and the checksum 0).
    void Data(const BYTE* data, std::size_t length);
    void Data(const std::vector<BYTE>& data) { Data(data.data(), data.size()); }
    // Writes the end record and loads the pass into the result; false when loading failed.
    bool Finish();
    // A whole pass of one header and one data record.
    static void HeaderAndData(Output& out, const BYTE* header, const std::vector<BYTE>& data);

private:
    void Record(const BYTE* bytes, std::size_t length);
    Output& m_out;
    std::vector<BYTE> m_bytes;
};

} // namespace conv7
