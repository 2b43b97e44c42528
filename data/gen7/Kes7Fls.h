// One entry of a generation-7 calculator's storage memory: a storage folder with the files in it, or
// one file at the root. Each item is the "45" command packet that names one file (folder, file name,
// device); the file's contents are not kept in the object but in the storage image of the owning
// CObListEx, and are read from it or written to it when needed. A folder object also keeps the
// folder's own "45" packet (empty file name) in its entry area; a root file leaves the area zero.
#pragma once
#include "data/gen7/KesmoObject7.h"

class CFlashAccHw517;
struct tagFLASHFINDINFO;

class CKes7Fls : public CKesmoObject7 {
    DECLARE_DYNCREATE(CKes7Fls)
public:
    using CKesmoObject7::ReadDataRecord;
    using CKesmoObject7::WriteDataLoop;

    // The entry area, and the buffer size for packets built with MakeFlsPacket.
    static constexpr int kEntrySize = 256;
    // Why a storage entry was refused at receive: the second line of the receive error.
    static constexpr const char* kFileNameUnholdableText =
        "the calculator sent a storage file whose name the storage image cannot hold (1 to 12 characters "
        "without spaces or backslashes, in a folder of up to 8, where no folder of that name stands)";
    static constexpr const char* kFolderNameUnholdableText =
        "the calculator sent a storage folder whose name the storage image cannot hold (up to 8 characters "
        "without spaces or backslashes)";
    static constexpr const char* kFileNotTakenText = "the storage image could not take a file the calculator sent";
    static constexpr const char* kFolderNotMadeText = "the storage image could not make a folder the calculator sent";
    // Why a file exported to the PC is not there (under "Failed to save" with its PC path).
    static constexpr const char* kExportNotReadText = "the file could not be read from the storage image";
    static constexpr const char* kExportNotWrittenText =
        "the file or its folder could not be written there (no permission, no room, or a name the PC cannot hold)";

    CKes7Fls();
    ~CKes7Fls() override = default;

    CKesmoObject* ConstructObject() override;
    // A new entry in `parent` (or this object's list) with a copy of the entry area. With items: those
    // items, their files copied when the lists differ (a failed copy: null). Without: everything
    // merged in; when memory runs full, a clone that is a folder or holds items is appended to the
    // list as far as it got and null is returned.
    CKesmoObject* ConstructClone(const int* items, int count, CObList* parent) override;
    // The item count for a folder's files; 0 for a root file, so root files add no progress units.
    int GetNameCount() override;
    // The folder name, or for a root file its file name.
    CString GetGroupName() override;
    CString GetItemName(int item) override;
    // Removes items (first -1: all); the object holds no records.
    int RemoveItem(int first, int count) override;
    // Also deletes the files from the storage image, and with first -1 the folder itself. -1 when
    // the image cannot be opened.
    int RemoveItemEx(int first, int count) override;
    // A file packet is stored (with `replace`, over an item naming the same file); a folder packet is
    // refused with -1: it lives in the entry area. Names holding a backslash are refused too.
    int AddItem(const BYTE* bytes, int length, int replace) override;
    // One file per item, held in the image.
    int GetRecordCount() override;
    // The file's contents read from the image into a new buffer the caller frees (mustFree 1).
    BYTE* GetRecord(int index, int& length, int* mustFree) override;
    // Adds the source's files (copied from its image when the lists differ). Memory full keeps what
    // fitted and answers null; the source is then left to the caller.
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override;
    // As MergeObject, asking before a file of the same name is replaced.
    CKesmoObject* MergeFolder(CKesmoObject* source, int deleteSource) override;
    // Moves the source's files into this folder: 0 for a file already in this folder, a declined
    // replacement or a failed copy (the source is kept then).
    int AddChildObject(CKesmoObject* object, int move) override;
    int GetDataClass() override;
    // The same folder, or two root files of the same name.
    int IsTypeOf(CKesmoObject* other) override;
    int GetViewType(int mode, int item) override;
    int CanDeleteEmpty() override;
    int HasItem() override;
    // 1 for a root-file entry.
    int IsRootObject(CKesmoObject* other) override;
    int IsOverWrite() override;
    void SetOverWrite(int overWrite) override;
    // 1 when the entry area names a folder.
    int IsFolder() override;
    void SetBarRange(CLinkCom* link) override;
    int HasEndOfHeader() override;
    // 0 when both packets name the same folder and file.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare) override;
    int UpLordMcs(int initialise) override;
    // Copies the source's item file into this object's folder of this object's image.
    int CopyDataRecord(CKesmoObject7* source, int item) override;
    // A file: acknowledged, its data read and written into the image (a file the image cannot take
    // fails with memory full); a file of size 0, which the storage cannot hold, is skipped: its item
    // is taken out again. A folder: made in the image; one the image cannot make is refused ("05")
    // and fails.
    int ReadDataRecord(CLinkCom7* link, long& received) override;
    // Writes the files into the storage image file at `path`: a new image, or with openExisting the
    // existing one. 0 when the image cannot be opened or a file cannot be read or written.
    int WriteDataLoop(const char* path, int openExisting) override;
    // Sends the files into the folder of `target` (another storage entry).
    int WriteDataLoop(CLinkCom7* link, CKesmoObject* target) override;
    // Sends the folder packet (for a folder), then the files.
    int WriteDataLoop(CLinkCom7* link) override;
    // Exports the files as PC files into the PC folder: 0 when a file cannot be read or written,
    // which has then been shown with the file's path and the cause (the link error word says so).
    int WriteMcsLoop(const char* folder) override;

    const unsigned char* GetEntry() const { return m_entry; }

    // The object for a "45" packet; a folder packet is copied into the entry area when it fits and its
    // name holds no backslash (else the area stays zero, so that the packet is refused as an item too).
    static CKes7Fls* ConstructKesmoObject(unsigned char* packet, int length);
    // Builds a "45" packet (option "00", data type 0x80) into `buffer` (kEntrySize bytes) and returns
    // its length, 48 + the names' length; 0 when it would not fit the buffer.
    static int MakeFlsPacket(unsigned char* buffer, const char* folder, const char* file, unsigned size);
    // The folder and file names of a packet as plain 8-bit text.
    static CString PacketFolder(const unsigned char* packet);
    static CString PacketFile(const unsigned char* packet);

private:
    // Item 0 when there are items, else the entry area.
    unsigned char* FirstPacket();
    // The folder this object's files live in: the entry area's folder, else item 0's.
    CString Folder();
    // Reads the item's file from this object's image into info (data to free with std::free).
    int ReadFile(int item, tagFLASHFINDINFO& info);
    // The merge of both forms; `ask` asks before a file is replaced.
    CKesmoObject* Merge(CKesmoObject* source, int deleteSource, bool ask);
    // Notes the item's file, with its folder, as not taken for want of room (NoteNotTaken).
    void NoteItemNotTaken(int index);

    unsigned char m_entry[kEntrySize];
};
