// Turns a list of data objects of one calculator generation into the data of another. Between
// generations 4 and 5 the objects travel as records: the source list is transmitted into an
// in-memory link, every record pair is rewritten into the other generation's records
// (Convert45Records.h) and the result is received from a second in-memory link.
//
// A converter lives on the caller's stack for one conversion:
//
//     KESConverter converter;
//     converter.SpecifyObList(list);                  // generation 4
//     CObList* converted = converter.GetConvertedList(5); // or -1: the other older generation
//     ...
//     DestroyKesObjList(converted);
//
// The source list and its objects are never changed; the result belongs to the caller.
//
// Into generation 7 nothing new is built: the objects are written item by item into the one
// process-wide main-memory image, and the image's accessor is the result:
//
//     converter.SpecifyObList(list);                         // generation 4 or 5
//     CMcsAccHw517* image = converter.GetConvertedImage();   // null without a source
//     int lost = converter.GetConvertInfo();
//     image->McsExport(path, 0);
//     image->Finalize();
//
// Whatever the image held before is lost.
#pragma once
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

class CKesmoObject;
class CMcsAccHw517;
class CObList;

class KESConverter {
public:
    // Result flags of the conversions to and from generation 7.
    enum : int {
        kListNumberTooHigh = 0x1,
        kListTooLong4 = 0x2,
        kImaginaryPart4 = 0x4,
        kFunctionMemory4 = 0x10,
        kRecursionThird4 = 0x40,
        kListObjectTooLong5 = 0x80,
        kListTooLong5 = 0x100,
        kMatrixImaginary7 = 0x200,
        kImageWriteFailed = 0x100000,
    };

    KESConverter() = default;
    ~KESConverter() = default;
    KESConverter(const KESConverter&) = default;
    KESConverter& operator=(const KESConverter&) = default;

    // Takes the list and its generation when its first object is of generation 4, 5 or 7;
    // otherwise the converter stays as it was.
    void SpecifyObList(CObList* list);
    // A new list of the target generation (4 or 5, or -1 for the other older generation), or null.
    // Target 7 has no list: null (see GetConvertedImage).
    CObList* GetConvertedList(int target);
    // A generation-4 or generation-5 source written into the main-memory image: the image's
    // accessor (also when some or all objects failed; the flags tell), or null for any other
    // source. Nobody owns the result; the caller saves the image and finalizes the accessor.
    CMcsAccHw517* GetConvertedImage();
    // What the last conversion to or from generation 7 lost or refused.
    int GetConvertInfo() const { return m_nResultFlags; }
    // The first item of the source whose conversion into generation 7, or out of it, set a flag: its
    // kind and name as the catalog or browser shows them (the object's kind alone where no one item
    // is to blame); empty when none did.
    const CString& GetRefusedItem() const { return m_sRefusedItem; }

    // The items of `source` (a list of generation 4, 5 or 7, child objects included) that a
    // conversion into generation `target` (4, 5 or 7; a generation-7 source into 4 or 5) leaves
    // out, for the target holds no such data: each as its kind and name show in a catalog or
    // browser ("List 'List 1'", or "'PICT1'" for an object of one item; a generation-7 setup once,
    // as "Setup"). Empty when every item is carried, or when `source` is of the target's own
    // generation.
    static std::vector<CString> ItemsLeftOut(CObList* source, int target);

    CObList* GetSourceList() const { return m_pSourceList; }
    int GetSourceGeneration() const { return m_nSourceGeneration; }
    int GetRecursionType() const { return m_nRecursionType; }

    // Whether a generation-4 (48-byte) or generation-5 (38-byte) header names data that the
    // conversion between 4 and 5 can rewrite.
    static int IsConvertData4(const BYTE* header);
    static int IsConvertData5(const BYTE* header);
    // Nothing of generation 7 converts this way: 0.
    static int IsConvertData7(const BYTE* header);

    // Token codes of a generation-4 text into generation 7 (programs and function memories), and
    // back, in place: a two-byte token of the code table is replaced, everything else is kept.
    static void To7CodeConvert(BYTE* text, int length);
    static void From7CodeConvert(BYTE* text, int length);

    CObList* Convert4To5();
    CObList* Convert5To4();
    // Into generation 7: the image is emptied first; null unless the source is of generation 4
    // (resp. 5).
    CMcsAccHw517* Convert4To7();
    CMcsAccHw517* Convert5To7();
    // Out of generation 7: a new list of the target generation (empty when nothing converted),
    // null without a generation-7 source.
    CObList* Convert7To4();
    CObList* Convert7To5();

    // The conversion kind of an object of generation 4 (resp. 5): 0 program, 1 function memory,
    // 0x10002 graph functions, 0x10003 recursion formulas, 0x20004 matrix, 0x20005 table range,
    // 0x20006 list file, 0x20007 recursion range, 0x20008 letter variables, 0x2000A view windows,
    // 0x2000C graph factors, 0x50011 graph data; 0x60000 for anything else.
    static int ConvertKind4(CKesmoObject* object);
    static int ConvertKind5(CKesmoObject* object);

private:
    // A converter into generation 7 for one object: false when it ended on a failed image write
    // (the flags then say so), true otherwise (also when it stopped at missing data).
    using Into7Func = bool (KESConverter::*)(CMcsAccHw517& image, CKesmoObject* object);
    static Into7Func Get4to7ConvertFunc(int kind);
    static Into7Func Get5to7ConvertFunc(int kind);
    // Adds to `out` the items of `list` (and of its objects' children) that ItemsLeftOut names;
    // `root` is the whole source list.
    static void CollectLeftOut(CObList* root, CObList* list, int source, int target, std::vector<CString>& out);
    // Whether the conversion between generations 4 and 5 gives something for the item of `object`
    // (a part of `root`, of generation `source`).
    static bool ConvertsBetween4And5(CObList* root, CKesmoObject* object, int item, int source);
    // The same for a generation-7 list converted into generation `target` (4 or 5): the items of
    // the objects whose kind has no converter into the target, and those of a collection that
    // converts only its members.
    static void CollectLeftOut7(CObList* list, int target, std::vector<CString>& out);
    // The object through the converter its kind selects; unknown kinds are skipped.
    bool ConvertObject4To7(CMcsAccHw517& image, CKesmoObject* object);
    bool ConvertObject5To7(CMcsAccHw517& image, CKesmoObject* object);
    // Empties the image and writes every object of a source of `generation` into it through
    // `convertObject`; null for a source of another generation.
    CMcsAccHw517* ConvertSourceInto7(int generation, Into7Func convertObject);
    // A generation-7 source as a new list of `target` (4 or 5); null for a source of another
    // generation.
    CObList* ConvertSourceFrom7(int target);
    // Each child of a list file or collection through `convertChild`; one with items of its own
    // converts nothing this way.
    void ConvertChildrenInto7(CMcsAccHw517& image, CKesmoObject* object, Into7Func convertChild);
    // A non-zero result of an image write: the flags become `flag` (0x100000 unless given), false.
    bool Refused(int flag = kImageWriteFailed);

    bool Convert4To7Matrix(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7ListFile(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7List(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7Collection(CMcsAccHw517& image, CKesmoObject* object);
    // A child of graph data; view windows among them are passed over.
    bool Convert4To7GraphDataChild(CMcsAccHw517& image, CKesmoObject* child);
    bool Convert4To7GraphFunction(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7ViewWindowAll(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7ViewMemory(CMcsAccHw517& image, CKesmoObject* object, const char* name);
    bool Convert4To7VariableMemory(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7FunctionMemory(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7Program(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7RecursionFunction(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7GraphFactor(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7TableRange(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert4To7RecursionRange(CMcsAccHw517& image, CKesmoObject* object);

    bool Convert5To7Matrix(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7ListFile(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7List(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7Collection(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7GraphFunction(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7ViewWindow(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7VariableMemory(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7FunctionMemory(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7Program(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7RecursionFunction(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7GraphFactor(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7TableRange(CMcsAccHw517& image, CKesmoObject* object);
    bool Convert5To7RecursionRange(CMcsAccHw517& image, CKesmoObject* object);
    // The recursion type of the setup record of the source's graph data (255 without one).
    int RecursionType5() const;

    CObList* m_pSourceList = nullptr;
    int m_nSourceGeneration = 0;
    int m_nResultFlags = 0;
    CString m_sRefusedItem;
    int m_nRecursionType = 0;
};
