// The base that generations 4 and 5 share: the item and part that a loop is reading or writing, the
// loops that read an item's parts, write a part's records and send every item over the older link,
// and the send of a header with the calculator's answer to it. What differs between the two is
// given once, as the generation's rules; the little that each does its own way (a piece's read, a
// held item's question, what follows an item) is a hook.
#pragma once
#include "data/KesmoObject.h"

// How one older generation differs in the shared loops.
struct OlderGenerationRules {
    int headerLength;        // bytes of an item's header
    long long maxItemBytes;  // the most data one received item may announce
    // Reading: the record limit is checked once more after the last part (an item that fills the
    // object to its limit is refused).
    bool limitAfterLastPart;
    // Writing: an empty record goes out as an empty piece; otherwise it is left out (in a text
    // file, a part whose first record is empty; the item's parts end at one without a record).
    bool writesEmptyRecords;
    // Sending: the calculator's refusal of a header (0x22, 0x24) fails the sending; otherwise the
    // item's data is left out and the sending goes on.
    bool refusalFailsSending;
};

class CKesmoOlderObject : public CKesmoObject {
public:
    using CKesmoObject::ReadDataRecord;

    explicit CKesmoOlderObject(const OlderGenerationRules& rules) : m_rules(&rules) {}
    ~CKesmoOlderObject() override = default;

    // Reads every part of the item just added; over the link the answer is 0x24 once the record
    // limit is reached.
    int ReadDataLoop(CKesmoBinaryFile* file) override;
    int ReadDataLoop(CLinkCom* link) override;

    // The records of the current part of the last item, appended.
    virtual int ReadDataRecord(CKesmoBinaryFile* file, unsigned& length) = 0;
    virtual int ReadDataRecord(CLinkCom* link, unsigned& length) = 0;
    // Every item: its header record, then every part's records.
    virtual int WriteDataLoop(CKesmoBinaryFile* file);
    // Every item as a text block: header line, the class's header lines, data line, the class's
    // data lines of each part, end line.
    virtual int WriteDataLoop(CKesmoTextFile* file);
    // Every item over the link, with the calculator's answers (skip, stop, already there).
    virtual int WriteDataLoop(CLinkCom* link);
    // The class's header lines (1 here).
    virtual int WriteHeaderRecord(CKesmoTextFile* file, int item);
    // The item's bytes as a header record; 1 for an item beyond the last.
    virtual int WriteHeaderRecord(CKesmoBinaryFile* file, int item);
    // Sends the header; when the calculator already holds the item, AnswerItemHeld answers it.
    virtual int WriteHeaderRecord(CLinkCom* link, int item);
    // The class's data lines of one part (1 here).
    virtual int WriteDataRecord(CKesmoTextFile* file, int item, int part);
    virtual int WriteDataRecord(CKesmoBinaryFile* file, int item, int part);
    virtual int WriteDataRecord(CLinkCom* link, int item, int part);
    virtual int GetHeaderLength();
    // The length of one record of a part (0 here: each class gives its own).
    virtual unsigned GetDataLength(int item, int part, int index);
    // The item's name bytes (empty here).
    virtual CString GetDataName(int item);
    // Whether a record that was read is acceptable (1 here).
    virtual int CheckDataRecord(int item, int part, int index, BYTE* record, unsigned length);
    // Whether the item's header announces data that can be taken: 0x06; 0x22 for a header that
    // cannot be valid; 0x24 when its data would need more than the generation's most bytes or more
    // records than the object allows. Asked before anything is allocated for the item.
    virtual int CheckItemSize(int item);
    // What a receiver on the link answers the item's header, before anything is allocated for it:
    // CheckItemSize here; a class whose data the header's own fields describe refuses (0x22) fields
    // that describe no data it can hold.
    virtual int CheckLinkItem(int item);
    // Whether the item has a name its catalog lines can hold, asked of every item that comes in
    // (received or opened) and of every item saved: 1 here, for a class whose items are not named.
    virtual int HasHoldableName(int item);

protected:
    // The position flags of record (or piece) i of n: first, last.
    static unsigned short RecordPosition(int i, int n);
    // The header of the item (null when there is none or it is shorter than the generation's).
    BYTE* GetHeader(int item);
    // The item's first record (owned by the object) and its length; null when there is none.
    BYTE* GetItemRecord(int item, int& length);

    // The calculator already holds the item whose header was just sent: the generation asks the user
    // (or not) and answers the calculator.
    virtual int AnswerItemHeld(CLinkCom* link, int item) = 0;
    // What the calculator's answer to an item's header means for the send loop: the object's further
    // items are left out (cancel; declined for a member of a collection), the send fails (refused,
    // memory full, where the generation says so), or it goes on (a declined item's data is not sent).
    enum HeaderAnswerResult : int { kHeaderFailed = 0, kHeaderGoOn = 1, kHeaderEnd = 2 };
    int HeaderAnswer(CLinkCom* link);
    // Sent over the link after an item's data records (nothing here).
    virtual int WriteItemTrailer(CLinkCom* link, int item);

    int m_nCurrentItem = 0;   // the item a loop is writing or reading
    int m_nCurrentRecord = 0; // the record that WriteDataRecord is sending
    int m_nDataCount = 0;     // the parts of the current item
    int m_nCurrentData = 0;   // the part being read or written

private:
    template <class Medium, class Full>
    int ReadParts(Medium* medium, Full full);
    // Writes the records of one part from its first record on with `write`(bytes, length, position).
    template <class Writer>
    int WriteParts(int item, int part, Writer write);

    const OlderGenerationRules* m_rules;
};

// Whether every item of the list (a collection's by its members) has a name that its catalog lines
// can hold (CKesmoOlderObject::HasHoldableName): a file written with one that has none could not be
// read back.
bool EveryItemHasHoldableName(CObList* list);

// The list when every item in it has a name (EveryItemHasHoldableName); otherwise the list is
// destroyed, "%s is invalid format" is shown for the file `fileName` with the reason, and null comes
// back: a file whose item has no name is not opened, since nothing could save that item again.
CObList* EveryItemNamedOrNothing(CObList* list, const CString& fileName);
