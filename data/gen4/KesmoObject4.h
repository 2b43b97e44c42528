// The base of every generation-4 data object. It fixes the 48-byte header (gen4/Gen4Header.h),
// chooses the data class from a header, and runs generation-4 records over the older link protocol,
// calculator record files and calculator text files; the data classes only give their header and
// record layouts through the virtual operations.
//
// An item's data is a number of data elements (GetDataCount); an element is one data record on the
// wire or in a file, stored as GetPartRecordCount consecutive records whose lengths GetDataLength
// gives. Pieces move with a position word: bit 0 on the first piece of an element, bit 1 on the last.
#pragma once
#include "data/KesmoOlderObject.h"

class CKesmoObject4 : public CKesmoOlderObject {
    DECLARE_DYNCREATE(CKesmoObject4)
public:
    using CKesmoObject::ReadDataRecord;

    CKesmoObject4();
    ~CKesmoObject4() override = default;

    CKesmoObject* ConstructObject() override;
    // The data name of the item.
    CString GetItemName(int item) override;
    short GetObjectVersion() override;
    void ResetContent() override;
    // The bar follows the bytes of the item's first element; the label is the group and the item's
    // name in display characters.
    void SetBarRange(CLinkCom* link) override;

    // The pieces of the current element of the last item, appended as records.
    int ReadDataRecord(CKesmoBinaryFile* file, unsigned& length) override;
    // As for a file, acknowledged with 0x06 after the element.
    int ReadDataRecord(CLinkCom* link, unsigned& length) override;

    // 1-based position of the header's tag among "TXT", "FNC", "VAL", "IMG", "MEM", "END"; 0 when
    // none.
    static int GetKesmoObjectType(const BYTE* header);
    // A new empty object of the class that the tag and data-type code choose; null for "END", an
    // unknown tag or a failed allocation.
    static CKesmoObject4* ConstructKesmoObject(const BYTE* header, int length);
    static int IsEndOfKesmoHeader(const BYTE* header, int length);
    // 0: generation 4 has no screen-image header.
    static int IsScreenImage(const BYTE* header, int length);
    // The answer a receiver gives to a first header before any data is allocated: CheckItemSize of
    // the item in an object of its class (0x06 when no class takes the header; kItemUnnamed for an
    // item without a name).
    static int CheckKesmoHeader(const BYTE* header, int length);
    // The answer a receiver on the link gives to a first header: CheckLinkItem of the item in an
    // object of its class (0x06 when no class takes the header; kItemUnnamed for an item without
    // a name, which RefuseItemHeader answers).
    static int CheckLinkHeader(const BYTE* header, int length);
    // Why a record that CheckDataRecord refused fails its item: the second line of the message.
    virtual const char* RefusedRecordText();

    static int ReadKesmoHeader(CLinkCom* link, BYTE* header, int& length);
    static int ReadKesmoHeader(CKesmoBinaryFile* file, BYTE* header, int& length);
    // The frame lines of the next text block into a 48-byte header: 1 with length 48, or length 0
    // at the end of the file once `started`; 0 on a fault.
    static int ReadKesmoHeader(CKesmoTextFile* file, BYTE* header, int& length, BYTE started);

    // Reception after the first header (read and acknowledged by the caller): objects built header
    // by header into a new list that the caller owns; null on failure. `header` is the working
    // buffer (48 bytes at least).
    static CObList* ReceiveLinkData(CLinkCom* link, BYTE* header, int length);
    // Sends the list; the end record follows at the top level when the last object asks for it.
    static int TransmitLinkData(CLinkCom* link, CObList* list, int nested);
    // Reads a record file after its first header (read by the caller) into a new list.
    static CObList* LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length);
    static int SaveKesmoBinaryFile(CKesmoBinaryFile* file, CObList* list, int nested);
    // Reads a whole text file from its first line into a new list; parse errors are shown once.
    static CObList* LoadKesmoTextFile(CKesmoTextFile* file, BYTE* header, int length);
    static int SaveKesmoTextFile(CKesmoTextFile* file, CObList* list, int nested);

    // One header field of a class's text block: "Keyword:value".
    struct HeaderLine {
        enum Form {
            Number,    // big-endian of `size` bytes, in decimal; read back into its low bytes
            Codes,     // escaped text; read back into at most `size` codes (the rest keeps its fill)
            Character, // one byte as escaped text; read back as the value's first character
            Raw,       // `size` bytes as they stand; read back as the value's first `size` characters
            Hex,       // upper-case hexadecimal, two digits a byte; read back from the value's pairs
        };
        const char* keyword;
        int offset;
        int size;
        Form form;
        bool required; // a line without a value is a fault
    };

protected:
    // The three lines every block begins with (format, communication byte, data type), then the
    // class's own lines.
    // A code line whose codes its reader (with `delimiter`, as ReadHeaderLines) would take back as
    // other codes is not written: the save is refused naming the item and the line, and 0 comes back.
    int WriteHeaderLines(CKesmoTextFile* file, int item, const HeaderLine* lines, int count,
                         const char* delimiter = "\t");
    // The class's own lines, in order, into the header the frame has begun; each found by its keyword
    // (other lines skipped). 0 when one is missing before the end of the file or lacks a required
    // value.
    // The value runs to a character of `delimiter`, a CR or the end of the line.
    static int ReadHeaderLines(CKesmoTextFile* file, BYTE* header, const HeaderLine* lines, int count,
                               const char* delimiter = "\t");

    // Classes whose item holds one string of calculator codes ended by 0xFF, with the capacity (the
    // string's length plus 2) at `capacityOffset` of the header:
    // the item's own record index (0 to the item count), the item count for -1, else -1;
    int CodeRecordIndex(int item);
    // the record's length, 0 when there is no item or the capacity is below 2;
    unsigned CodeRecordLength(int item, int capacityOffset);
    // a capacity below 3 (no room for the end byte) is invalid (0x22), else CheckItemSize;
    int CheckCodeRecordSize(int item, int capacityOffset);
    // the record as one line of escaped text;
    int WriteCodeRecord(CKesmoTextFile* file, int item);
    // the "%Data Record" block's lines as codes, cut to the record's length minus 1, ended by 0xFF.
    int ReadCodeRecord(CKesmoTextFile* file, int capacityOffset, unsigned& length);

    // Name and group (8 bytes each at the common offsets) of two headers compared as zero-ended byte
    // strings: 1 when the stored one is missing or short, -1 when the other is missing.
    static int CompareNameAndGroup(const BYTE* stored, const BYTE* other, int length);
    // Whether both objects are of one class and their first items have the same name (8 bytes at
    // the common offset, up to a zero byte).
    int IsSameClassAndName(CKesmoObject* other);

    // A new object of the header's class holding the header as its item, when the item can be
    // taken; `answer` is 0x06 then (and when no class takes the header: null), else the refusal of
    // CheckItemSize (0x24 also when the item cannot be stored), and the result is null.
    static CKesmoObject4* ConstructItemObject(const BYTE* header, int length, int& answer);

    // The calculator already holds the item: asks the user whether to replace it (the group's name
    // for a member of a collection) and answers the calculator.
    int AnswerItemHeld(CLinkCom* link, int item) override;

    // Header bytes as escaped text of generation 4 (0xFF ends them).
    CString HeaderText(int item, int offset, int count);
    // Header bytes without their trailing 0xFF fill, as raw codes; empty when there is no item.
    CString HeaderField(int item, int offset, int count);
    // Calculator codes of generation 4 in display characters.
    static CString DisplayText(const BYTE* codes, int count);
    static CString DisplayText(const CString& codes) { return DisplayText(reinterpret_cast<const BYTE*>(codes.GetString()), codes.GetLength()); }
};
