// The parts that the generations share in calculator record files and on the older link: an object
// made for a header only when the header's item can be taken, the check of an item's size before
// anything is allocated for it, the loops that load and save a record file of header records, data
// records and the end record, and the loop and the replace question of a sending.
#pragma once
#include "platform/Types.h"

class CKesmoBinaryFile;
class CKesmoObject;
class CLinkCom;
class CObList;
class CString;

// The answers a receiver gives to a header (the same bytes in every generation).
enum : BYTE {
    kItemAccepted = 0x06,
    kItemInvalid = 0x22,    // the header cannot be valid ("Data attribution error")
    kItemMemoryFull = 0x24, // its data would need more than one item may take
};
// A header whose item has no name (none, or blanks only, which no catalog line can hold): the link
// answers it kItemInvalid, and the message says why.
constexpr int kItemUnnamed = 0x100 | kItemInvalid;
// Why such an item is refused: received, opened and saved.
constexpr const char* kUnnamedReceivedText = "the calculator sent an item without a name";
constexpr const char* kUnnamedInFileText = "an item in it has no name";
constexpr const char* kUnnamedSavedText =
    "an item has no name, and a file that held it could not be read back: name or remove the item first";

constexpr const char* kBlankItemNameText = "An item name of blanks only is not held by any file: type a name with a letter or digit.";

// Whether a name as a catalog writes it is one its reader takes back: it holds a character other
// than a blank or a tab.
bool IsHoldableNameText(const CString& text);

// Answers a header that the receiver does not take: kItemUnnamed goes out as kItemInvalid under a
// receive error that names the reason; any other answer through the link's status. 0 always.
int RefuseItemHeader(CLinkCom* link, int answer);

// Whether the item's data can be taken: kItemAccepted; kItemInvalid for negative counts;
// kItemMemoryFull when it would need more records than the object allows or more than `maxBytes`
// bytes. T is a generation base with GetDataCount, GetPartRecordCount and GetDataLength.
template <class T>
int CheckItemRecords(T* object, int item, long long maxBytes)
{
    if (item < 0 || item >= object->GetItemCount())
        return kItemInvalid;
    const int parts = object->GetDataCount(item);
    if (parts < 0)
        return kItemInvalid;
    if (parts > object->GetRecordLimit())
        return kItemMemoryFull;
    long long records = 0;
    long long bytes = 0;
    for (int part = 0; part < parts; ++part) {
        const int n = object->GetPartRecordCount(item, part);
        if (n < 0)
            return kItemInvalid;
        records += n;
        if (records > object->GetRecordLimit())
            return kItemMemoryFull;
        for (int i = 0; i < n; ++i) {
            bytes += object->GetDataLength(item, part, i);
            if (bytes > maxBytes)
                return kItemMemoryFull;
        }
    }
    return kItemAccepted;
}

// A new object of the header's class (T::ConstructKesmoObject) holding the header as its item, when
// its CheckItemSize accepts it and it has a name (T::HasHoldableName): `answer` kItemAccepted then
// (and when no class takes the header: null). Otherwise null, with the refusal in `answer`
// (kItemMemoryFull also when the item cannot be stored, kItemUnnamed for no name); nothing is kept.
template <class T>
T* ConstructItemObject(const BYTE* header, int length, int& answer)
{
    answer = kItemAccepted;
    T* object = T::ConstructKesmoObject(header, length);
    if (!object)
        return nullptr;
    answer = object->AddItem(header, length, 0) >= 0 ? object->CheckItemSize(object->GetItemCount() - 1) : kItemMemoryFull;
    if (answer == kItemAccepted && !object->HasHoldableName(object->GetItemCount() - 1))
        answer = kItemUnnamed;
    if (answer == kItemAccepted)
        return object;
    delete object;
    return nullptr;
}

// The item's bytes as a header record; 1 for an item beyond the last.
int WriteItemHeaderRecord(CKesmoObject* object, CKesmoBinaryFile* file, int item);

// Every item of the object as it stands in a record file: its header record (T::WriteHeaderRecord),
// then the records of each part (T::WriteDataRecord). 0 at the first failure.
template <class T>
int WriteItemsToRecordFile(T* object, CKesmoBinaryFile* file)
{
    const int items = object->GetItemCount();
    for (int item = 0; item < items; ++item) {
        if (!object->WriteHeaderRecord(file, item))
            return 0;
        const int parts = object->GetDataCount(item);
        for (int part = 0; part < parts; ++part) {
            if (!object->WriteDataRecord(file, item, part))
                return 0;
        }
    }
    return 1;
}

// What a generation supplies to the record-file loops.
struct RecordDataReader {
    // ConstructItemObject of the generation.
    CKesmoObject* (*constructItem)(const BYTE* header, int length, int& answer);
    int (*readHeader)(CKesmoBinaryFile* file, BYTE* header, int& length);
    int (*isEnd)(const BYTE* header, int length);
};

// Reads a record file after its first header (read by the caller) into a new list: object after
// object (each reads its own data records), filed with FileReadObject, up to the end header, a header
// without a class or an object that ends the file itself. A header that cannot be taken fails the
// load with "... is too big" or "... is invalid format" before its data is read. Null on failure.
CObList* LoadRecordDataBlocks(CKesmoBinaryFile* file, BYTE* header, int length, const RecordDataReader& reader);

// Writes every object (collections by their children) with `writeObject`; at the top level
// (nested 0) the end record follows when the last object asks for it. 0 at the first failure.
int SaveRecordDataBlocks(CKesmoBinaryFile* file, CObList* list, int nested,
                         int (*writeObject)(CKesmoObject* object, CKesmoBinaryFile* file), const BYTE* endRecord,
                         int endLength);

// What a generation supplies to the sending loop.
struct OlderLinkSender {
    // Sets the progress before a collection's members are sent.
    void (*collectionBar)(CLinkCom* link, CKesmoObject* collection);
    // Sends one object that is not a collection (its send loop); 0 on failure.
    int (*sendObject)(CKesmoObject* object, CLinkCom* link);
    // Sends the end record; 0 on failure.
    int (*writeEnd)(CLinkCom* link);
};

// Sends every object of the list (collections by their members, the link's record counting ended
// after them). The calculator's stop (0x18) ends the sending at once, without the end record;
// otherwise at the top level (nested 0) the end record follows when the last object asks for it,
// and a serial port is given time to send it. 1 for a null or empty list; 0 at the first failure.
int SendObjectsOverLink(CLinkCom* link, CObList* list, int nested, const OlderLinkSender& sender);

// The calculator already holds an item: asks the user whether to replace it (`name` in the
// question) and gives the calculator the answer, then pauses before the next header. Yes: 0x06, its
// status read back; no: 0x15, its status read back, and the link's status set to 0x15 (whatever the
// calculator answered, the item's data stays here); cancel: the stop (0x18). `answer` gets the
// answer once it has been given (0 before). 0 when the link failed.
int AnswerReplaceQuestion(CLinkCom* link, const char* name, int& answer);
