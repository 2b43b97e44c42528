// A kind of generation-7 main-memory data (programs, lists, matrices, settings ...) held as items:
// each item is the "25" command packet that names one main-memory item (data type, folder, name,
// group, data size), its record the item's data in the PC's byte order. The data is converted to
// the calculator's order only for the time of a send, and back on arrival.
#pragma once
#include "data/gen7/KesmoObject7.h"

class CKes7Mcs : public CKesmoObject7 {
    DECLARE_DYNCREATE(CKes7Mcs)
public:
    using CKesmoObject7::ReadDataRecord;
    using CKesmoObject7::WriteDataRecord;

    // The buffer size callers give MakePacket.
    static constexpr int kPacketBufferSize = 256;

    CKes7Mcs() = default;
    ~CKes7Mcs() override = default;

    CKesmoObject* ConstructObject() override;
    // The item's name (field 1) as PC text; empty when there is no such item.
    CString GetItemName(int item) override;
    // Deletes the items from the shared main-memory image (not from the object); first -1: all.
    // The setup area stays as it is. Returns 0.
    int RemoveItemEx(int first, int count) override;
    int GetDataClass() override;
    // Same class and equal group names in the first items of both objects.
    int IsTypeOf(CKesmoObject* other) override;
    // The parent list's main-memory overwrite flag (1 ask; 1 also for an object without a parent).
    int IsOverWrite() override;
    void SetOverWrite(int overWrite) override;
    int HasEndOfHeader() override;
    // 1 when `stored` is null or `compare` is 0; -1 when `other` is null; else 0 when both name the
    // same item (equal group names and equal item names), non-zero otherwise.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare) override;
    // Writes every item into the shared main-memory image (emptied first with `initialise` 1). 0 at
    // the first item that cannot be read or stored.
    int UpLordMcs(int initialise) override;
    // Acknowledges the command, reads the item's data and converts it to the PC's order. An item of
    // size 0 gets an empty record and nothing is read (the receive loop acknowledges the command).
    int ReadDataRecord(CLinkCom7* link, long& received) override;
    // Sends the item's data in the calculator's order; the object holds it in the PC's order again
    // afterwards, whatever the send did.
    int WriteDataRecord(CLinkCom7* link, int item, int record) override;

    // The class that a "25" packet belongs to (by data type, item name, folder); null when none.
    static CKes7Mcs* ConstructKesmoObject(unsigned char* packet, int length);
    // The data type as a signed byte (0xFE reads -2); 0 for a packet too short to hold it.
    static int GetMcsType(const unsigned char* packet);
    // The kind under which the image access class takes the item: its data type, except that items
    // of named folders (type 0xFE, read as -2) go by folder and name.
    static int GetMcsImageKind(const unsigned char* packet);
    // Fields 0, 1 and 2 as they stand (calculator codes).
    static CString GetMcsFolderName(unsigned char* packet);
    static CString GetMcsFileName(unsigned char* packet);
    static CString GetMcsGroupName(unsigned char* packet);
    // Whether main memory can hold the item under the names the packet gives: an item name of one
    // to eight bytes without a NUL among them, a folder name of at most eight without a NUL. Any
    // other bytes are kept as they come. A letter-variable item (data type 0) is named by one letter
    // variable's code, or has no name and stands for all of them.
    static bool HasHoldableNames(unsigned char* packet);
    // Builds a "25" packet (option "00") into `buffer` (at least 48 + the names' length bytes);
    // empty names are left out. Returns the stored length, 48 + the names' length.
    static int MakePacket(unsigned char* buffer, BYTE dataType, const char* folder, const char* name,
                          const char* group, unsigned size);

protected:
    // The progress text of the classes that show the item's name as the calculator spells it.
    void SetBarRangeRawName(CLinkCom* link);
    // The item's packet, or null.
    unsigned char* Packet(int item);
    // Converts the item's data in place (direction 1: to the calculator's order).
    int ConvertItem(int item, int direction, BYTE* data, int length);
};
