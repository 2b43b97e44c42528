// The base of every generation-7 data object. Each item is one complete generation-7 command packet
// (header, size digits, the data-common block with the names; no checksum) that describes a
// main-memory item, a storage-memory file or folder, or a setup entry; the item's data is its record,
// exactly as many bytes as the packet's data-size field announces, in the PC's byte order.
//
// The class runs the packet-level receive and send loops over CLinkCom7, chooses the class of an
// incoming item packet, and points at the CObListEx that owns the object, whose overwrite flags and
// memory images the object uses.
#pragma once
#include "data/KesmoObject.h"
#include "platform/CString.h"

class CFlashAccHw517;
class CLinkCom7;
class CMcsAccHw517;
class CObListEx;

class CKesmoObject7 : public CKesmoObject {
    DECLARE_DYNCREATE(CKesmoObject7)
public:
    using CKesmoObject::ReadDataRecord;
    using CKesmoObject::AddNewItem;

    // Subtypes of the item packets (their 1-based index is GetKesmoObjectType's answer).
    static constexpr const char* kSubtypeMcs = "25";
    static constexpr const char* kSubtypeFls = "45";
    static constexpr const char* kSubtypeSetup = "32";
    // Why the data packets of an item were refused: the second line of the receive error.
    static constexpr const char* kDataOutOfTurnText = "the calculator sent a data packet out of turn";
    static constexpr const char* kDataTooShortText =
        "the calculator's data ended short of the size its item announced";
    static constexpr const char* kDataTooLongText =
        "the calculator sent more data than its item announced";
    static constexpr const char* kDataNoPacketText = "the calculator sent a data packet without its data";
    // Why an item packet was refused: the second line of the receive error.
    static constexpr const char* kItemTooShortText =
        "the calculator sent an item packet too short for its own description";
    static constexpr const char* kItemNamesPastBodyText = "the calculator sent an item whose names run past its packet";
    static constexpr const char* kItemNameUnholdableText =
        "the calculator sent an item whose name main memory cannot hold (empty, with a NUL byte or longer than 8 bytes)";
    static constexpr const char* kLetterNameUnholdableText =
        "the calculator sent a letter variable whose name is no letter variable's";
    static constexpr const char* kItemEmptyText =
        "the calculator sent an item of size 0, and main memory holds no item of size 0";

    CKesmoObject7() = default;
    // Clears the parent; the parent list owns the object, not the other way round.
    ~CKesmoObject7() override;

    CKesmoObject* ConstructObject() override;
    // The base clone, whose parent is `parent` (when it is a CObListEx) or else this object's parent.
    CKesmoObject* ConstructClone(const int* items, int count, CObList* parent) override;
    short GetObjectVersion() override;
    // Does nothing: the overwrite question belongs to the parent list (see CKes7Mcs).
    void SetOverWrite(int overWrite) override;
    void ResetContent() override;
    // Text: group name, the item's name in display characters; range: the item's data length.
    void SetBarRange(CLinkCom* link) override;
    int ReadDataLoop(CKesmoBinaryFile* file) override;
    // Reads the data of the item just added (ReadDataRecord over CLinkCom7).
    int ReadDataLoop(CLinkCom* link) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // An item packet is kept only when it holds the whole body its size digits announce (the name
    // and size readers trust those digits): a shorter one is refused with -1. AddItem comes here.
    int InsertItem(int index, const BYTE* bytes, int length, int replace) override;
    int SetItem(int index, const BYTE* bytes, int length) override;

    // --- Operations added by this generation ---
    virtual CObListEx* GetParent();
    virtual int AddNewItem(CObListEx* list, const char* name, const char* option);
    virtual int AddNewItemComp(int item);
    // Writes the object's items into the shared main-memory image: 0 here.
    virtual int UpLordMcs(int initialise);
    virtual int CopyDataRecord(CKesmoObject7* source, int item);
    // The name the overwrite question shows: GetItemName.
    virtual CString GetOverWriteName(int item);
    virtual int ReadDataRecord(CKesmoTextFile* file, long& received);
    virtual int ReadDataRecord(CKesmoBinaryFile* file, long& received);
    // The data of the last item, read and thrown away (kinds that keep no data): nothing is
    // allocated for it, whatever size the packet announces. The command packet was acknowledged by
    // the caller's class: here it is acknowledged before the data is read.
    virtual int ReadDataRecord(CLinkCom7* link, long& received);
    virtual int WriteDataLoop(CKesmoTextFile* file);
    virtual int WriteDataLoop(CKesmoBinaryFile* file);
    virtual int WriteDataLoop(const char* path, int mode);
    virtual int WriteDataLoop(CLinkCom7* link, CKesmoObject* object);
    // Sends every item: its command packet, the calculator's answer (overwrite question, refusal,
    // stop), then its data.
    virtual int WriteDataLoop(CLinkCom7* link);
    virtual int WriteDataRecord(CKesmoTextFile* file, int item, int record);
    virtual int WriteDataRecord(CKesmoBinaryFile* file, int item, int record);
    // Sends the item's data as data packets; a record of length 0 sends nothing (1).
    virtual int WriteDataRecord(CLinkCom7* link, int item, int record);
    // The data-size field of the item's packet.
    virtual unsigned GetDataLength(int item, int record, int unused);
    virtual CString GetOptionName(int item);
    virtual CString GetDataName(int item);
    virtual int CheckDataRecord(int item, int record, int index, BYTE* data, long length);
    virtual int WriteMcsLoop(const char* path);
    virtual int WriteHeaderRecord(CKesmoTextFile* file, int item);
    virtual int WriteHeaderRecord(CKesmoBinaryFile* file, int item);

    void SetParent(CObListEx* parent) { m_pParent = parent; }
    // The storage accessor of the parent list, or null without a parent.
    CFlashAccHw517* FlashAccess();
    // Nothing to free beyond the items and records.
    void DestroyContent() {}
    int GetCurrentItem() const { return m_nCurrentItem; }

    // --- Static entry points ---
    // The class of an incoming item packet by its subtype ("25", "45", "32"), with `list` as its
    // parent; null for any other subtype or a packet without a class. The packet is not stored.
    static CKesmoObject7* ConstructKesmoObject(unsigned char* packet, int length, CObListEx* list);
    // A screen-capture object for a real-time screen packet.
    static CKesmoObject7* ConstructKesmoObject(unsigned char* packet, int length);
    // 1, 2 or 3 for a command packet of subtype "25", "45" or "32"; 0 otherwise.
    static int GetKesmoObjectType(const unsigned char* packet);
    // 0: no item packet is a screen (a screen arrives as its own packet type).
    static int IsScreenImage(const unsigned char* packet, int length);
    // The one process-wide main-memory image accessor of the data library.
    static CMcsAccHw517* McsImageAccess();

    // Receives the calculator's item packets from `packet` (the first one, already read; the buffer
    // of KES7_PACKET_BUFFER_SIZE bytes is reused for each further packet) up to its role change, into
    // `list`. Returns the list; on failure the list is destroyed and the result is null.
    static CObListEx* ReceiveLinkData(CLinkCom7* link, unsigned char* packet, unsigned length,
                                      CObListEx* list);
    // Sends every object of the list (collections by their members); objects whose items were all
    // declined leave the list. At the top level (nested 0) the overwrite questions are re-armed.
    static int TransmitLinkData(CLinkCom7* link, CObList* list, int nested);
    static int TransmitLinkData(CLinkCom7* link, CObList* list, CKesmoObject* object, int nested);

    // --- Main-memory images (all through the shared accessor) ---
    // Writes the list's objects into the image (emptied first unless `keep`), collections by their
    // members; `after` 1 runs the image's after-upload step. 1 when every object fitted.
    static int UpLoadMcsImage(CObList* list, int keep, int after);
    static int UpLoadMcsImageEx(CObList* list, int keep);
    // Whether the items of `added` (or the object) fit into main memory beside those of `current`;
    // 0 with link error word 2 when the added items do not fit.
    static int McsSpaceSize(CObList* current, CObList* added);
    static int McsSpaceSize(CObList* current, CKesmoObject* added);
    // Fills the list with one object per class and group from the image's listing. 0 on failure:
    // the list is destroyed then.
    static int MakeKesObListFromMcsImage(CObListEx* list);
    // Deletes the selected items from the image behind the list and makes the list mirror the image.
    static int RemoveKesObjListMcs(CObList* list, CPtrArray* selection);
    // A new list mirroring the file; with a target, the file's items are merged into the target and
    // an emptied list is returned. Null on failure.
    static CObListEx* LoadKesmoMcsFile(const char* path, CObList* target);
    // Writes the list into an emptied image and exports it: 1, or 0; 1 for a null list.
    static int SaveKesmoMcsFile(const char* path, CObList* list, int unused);
    // Why the main-memory items of the list cannot all be written into a main-memory file as they
    // are (a name or size main memory cannot hold), or null.
    static const char* UnsavableMcsItemReason(CObList* list);

    // --- Catalog files: generation 7 has no catalog-file form ---
    // Null.
    static CObList* LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length);
    static CObList* LoadKesmoTextFile(CKesmoTextFile* file, BYTE* header, int length);
    // 0.
    static int SaveKesmoBinaryFile(CKesmoBinaryFile* file, CObList* list, int nested);
    static int SaveKesmoTextFile(CKesmoTextFile* file, CObList* list, int nested);
    static int ReadKesmoHeader(CKesmoBinaryFile* file, BYTE* header, int& length);
    static int ReadKesmoHeader(CKesmoTextFile* file, BYTE* header, int& length, BYTE endAllowed);

    // The name of an item packet's field in PC text (escaped ASCII of generation 7); empty when the
    // packet does not hold the field.
    static CString FieldText(unsigned char* packet, int field);
    // The field's bytes as they stand (calculator codes).
    static CString FieldBytes(unsigned char* packet, int field);

protected:
    // The data packets of the last item into `buffer` (at most `capacity` bytes; a null buffer
    // checks and counts them without keeping them). The last packet is left for the caller to
    // acknowledge; an overflow, data that ends short, a negative body, a packet number out of turn
    // or a total that changes is refused with "00" and its reason is shown. `received` gets the
    // bytes taken.
    int ReadDataRecord(CLinkCom7* link, unsigned char* buffer, long capacity, long& received);
    // Refuses the item's data packet just read ("00") and shows the receive error with `reason`.
    // Always 0.
    static int RefuseData(CLinkCom7* link, const char* reason);
    // Refuses the item just announced, before its data comes, as the calculator's memory full does
    // ("05"): the receive fails with link error word 2 (memory full). Always 0.
    static int RefuseAsMemoryFull(CLinkCom7* link);
    // The progress of one item (the one being sent, or the first one) under `text`, ranged over
    // `range` when it is not 0.
    void SetItemBar(CLinkCom* link, const CString& text, long range);
    // The item the progress shows: the one being sent when the link transmits, else 0.
    int GetBarItem(CLinkCom* link) const;
    // Writes the option digits of an item packet's body ("00" ask, "02" replace without asking).
    static void SetPacketOption(BYTE* packet, int length, const char* option);
    // Sends the item's command packet (from its subtype on) as CommandDataSend does.
    int SendItemCommand(CLinkCom7* link, int item);
    // What the calculator's answer to an item's command means for the send loops.
    // Declined: the user said No and the item has been removed.
    enum CommandAnswer : int { kAnswerFailed = 0, kAnswerSendData = 1, kAnswerEnd = 2, kAnswerDeclined = 3 };
    // Acts on the link's status after an item's command: stop, refusal, failure, or the overwrite
    // question (asked with GetOverWriteName and answered to the calculator).
    // With `wholeObject` a No removes every item of the object, not only this one.
    CommandAnswer AnswerCommand(CLinkCom7* link, int item, bool wholeObject);
    // The send loop; with `oneAnswer` the first overwrite answer holds for the rest of the object:
    // later items go with option "02", and a No leaves nothing of the object to send.
    int WriteItems(CLinkCom7* link, bool oneAnswer);

    CObListEx* m_pParent = nullptr;
    int m_nCurrentItem = 0;
    unsigned m_nCurrentRecord = 0;
};

// Reads the next packet of the calculator's sending (ReadCmdFileSend) into `packet` (a whole packet
// buffer, KES7_PACKET_BUFFER_SIZE bytes). With skip 1 every data packet is acknowledged ("00") and
// skipped. 1 when a packet was read, else 0.
int ReceiveNextPacket(CLinkCom7* link, unsigned char* packet, unsigned& length, int skip);
