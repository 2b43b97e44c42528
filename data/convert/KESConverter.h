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
#pragma once
#include "platform/Types.h"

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
    // A new list of the target generation (4, 5, or -1 for the other older generation), or null.
    // Target 7 and the directions out of generation 7 are not available yet: null.
    CObList* GetConvertedList(int target);
    // What the last conversion to or from generation 7 lost or refused.
    int GetConvertInfo() const { return m_nResultFlags; }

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
    CObList* Convert4To7();
    CObList* Convert5To7();
    CObList* Convert7To4();
    CObList* Convert7To5();

private:
    CObList* m_pSourceList = nullptr;
    int m_nSourceGeneration = 0;
    int m_nResultFlags = 0;
    int m_nRecursionType = 0;
};
