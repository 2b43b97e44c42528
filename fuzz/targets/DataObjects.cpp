// Data objects read from a record file and handled by the list functions. The file holds items
// as a loader reads them: a 16-byte header record (byte 0 the class bit and the number of data
// records, bytes 1-7 the name, bytes 8-15 the length of each record) followed by its data records;
// an "END" header or the end of the file ends it. The objects go into a list one per class, merging
// items of the same name; then the plan's list operations run (clones, item selections added to and
// removed from a second list, same-name questions answered either way, removals, merges). Every
// object keeps one data record per record its items announce, in item order.
#include <cstring>
#include <string>
#include <vector>

#include "common/files/KesmoBinaryFile.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Collections.h"

namespace data_objects {

namespace {
constexpr int kHeaderSize = 16;
constexpr BYTE kOtherClass = 0x80;

// Items named by header bytes 1-7, with as many records as header byte 0 says (up to 127).
class CFuzzRecordObject : public CKesmoObject {
    DECLARE_DYNCREATE(CFuzzRecordObject)
public:
    CKesmoObject* ConstructObject() override { return new CFuzzRecordObject; }
    int GetDataCount(int item) override
    {
        int length = 0;
        const BYTE* header = GetItem(item, length);
        return header && length == kHeaderSize ? header[0] & ~kOtherClass : 0;
    }
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override
    {
        return length == kHeaderSize && std::memcmp(stored + 1, other + 1, 7) == 0 ? 0 : -1;
    }
    CString GetItemName(int item) override
    {
        int length = 0;
        const BYTE* header = GetItem(item, length);
        if (!header || length != kHeaderSize)
            return CString();
        return CString(reinterpret_cast<const char*>(header + 1), int(strnlen(reinterpret_cast<const char*>(header + 1), 7)));
    }
    // The records of the item just added, each one whole data record of the length its header says.
    int ReadDataLoop(CKesmoBinaryFile* file) override
    {
        const int item = GetItemCount() - 1;
        int length = 0;
        const BYTE* header = GetItem(item, length);
        if (!header || length != kHeaderSize)
            return 0;
        const BYTE sizes[8] = {header[8], header[9], header[10], header[11], header[12], header[13], header[14], header[15]};
        const int records = GetDataCount(item);
        for (int k = 0; k < records; ++k) {
            if (GetRecordCount() >= GetRecordLimit())
                return 0;
            const int size = sizes[k % 8];
            BYTE* record = AllocRecord(-1, size);
            if (!record && size != 0)
                return 0;
            if (!file->ReadDataRecord(record, size, KES_RECORD_WHOLE, 0))
                return 0;
        }
        return 1;
    }
};

// The same under another class name.
class CFuzzOtherObject : public CFuzzRecordObject {
    DECLARE_DYNCREATE(CFuzzOtherObject)
public:
    CKesmoObject* ConstructObject() override { return new CFuzzOtherObject; }
};

IMPLEMENT_DYNCREATE(CFuzzRecordObject, CKesmoObject)
IMPLEMENT_DYNCREATE(CFuzzOtherObject, CFuzzRecordObject)

CKesmoObject* At(CObList* list, unsigned index)
{
    if (list->GetCount() == 0)
        return nullptr;
    return static_cast<CKesmoObject*>(list->GetAt(list->FindIndex(int(index % unsigned(list->GetCount())))));
}

// Reads the file into a new list; null when a record fails (nothing is kept then).
CObList* Load(CKesmoBinaryFile& file)
{
    CObList* list = new CObList;
    while (file.GetPosition() < file.GetLength()) {
        BYTE header[kHeaderSize];
        if (!file.ReadHeaderRecord(header, kHeaderSize, 0)) {
            DestroyKesObjList(list);
            return nullptr;
        }
        if (std::memcmp(header + 1, "END", 3) == 0)
            break;
        CKesmoObject* object = (header[0] & kOtherClass) ? new CFuzzOtherObject : new CFuzzRecordObject;
        if (object->AddItem(header, kHeaderSize, 0) < 0 || !object->ReadDataLoop(&file)) {
            delete object;
            DestroyKesObjList(list);
            return nullptr;
        }
        CKesmoObject* listObject = object->ConstructListObject();
        if (!AddKesObjList(list, listObject, 1))
            delete listObject;
    }
    return list;
}

// Sorted distinct indices of items of the object, as a selection holds them.
std::vector<int> Choose(CKesmoObject* object, KesFuzzInput& plan)
{
    std::vector<int> items;
    const std::uint8_t mask = plan.Byte();
    for (int i = 0; i < object->GetItemCount() && i < 8; ++i)
        if (mask & (1 << i))
            items.push_back(i);
    return items;
}

CPtrArray* Selection(CObList* list, KesFuzzInput& plan)
{
    auto* selection = new CPtrArray;
    const int count = int(plan.Below(3));
    for (int k = 0; k < count; ++k) {
        CKesmoObject* object = At(list, plan.Byte());
        if (!object)
            break;
        const std::vector<int> items = Choose(object, plan);
        selection->Add(items.empty() ? new ItemSelection(object, nullptr, 0)
                                     : new ItemSelection(object, items.data(), int(items.size())));
    }
    return selection;
}

void CheckRecords(CObList* list)
{
    for (POSITION p = list->GetHeadPosition(); p;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(p));
        long long announced = 0;
        for (int i = 0; i < object->GetItemCount(); ++i)
            announced += object->GetItemRecordCount(i);
        KES_FUZZ_CHECK(announced == object->GetRecordCount());
        if (object->GetChildList())
            CheckRecords(object->GetChildList());
    }
}

void Operate(CObList* list, CObList* other, KesFuzzInput& plan, KesFuzzSession& session)
{
    session.Ui().AnswerOverwrite(plan.Flag() ? OverwriteYes : OverwriteNo);
    switch (plan.Byte() % 10) {
    case 0: DestroyKesObjList(CloneKesObjList(list)); break;
    case 1: DestroyKesItemList(AddKesObjList(other, Selection(list, plan))); break;
    case 2: DestroyKesItemList(AskAddKesObjList(other, Selection(list, plan))); break;
    case 3: {
        CPtrArray* selection = Selection(list, plan);
        RemoveKesObjList(list, selection);
        DestroyKesItemList(selection);
        break;
    }
    case 4: RemoveKesObjListEx(other, list); break;
    case 5:
        if (CKesmoObject* object = At(list, plan.Byte())) {
            CKesmoObject* clone = object->ConstructClone(nullptr, 0, nullptr);
            if (clone && !AskAddKesObjList(other, clone, 1))
                delete clone;
        }
        break;
    case 6:
        if (CKesmoObject* object = At(list, plan.Byte())) {
            const int first = int(plan.Byte()) - 2;
            object->RemoveItem(first, int(plan.Byte()) - 1);
        }
        break;
    case 7:
        if (CKesmoObject* object = At(list, plan.Byte())) {
            const std::vector<int> items = Choose(object, plan);
            delete object->ConstructClone(items.data(), int(items.size()), nullptr);
            FindSameItem(other, object);
        }
        break;
    case 8: CanAcceptKesObjList(list, other); break;
    default:
        if (CKesmoObject* object = At(other, plan.Byte()))
            RemoveKesObjListEx(list, object);
        break;
    }
}
} // namespace

KES_FUZZ_TARGET(DataObjects)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::string planBytes = input.Run(32);
    const std::string content = input.Rest();

    CKesmoBinaryMemFile file;
    file.Write(content.data(), unsigned(content.size()));
    file.SeekToBegin();
    CObList* list = Load(file);
    if (!list)
        return 0;
    CheckRecords(list);
    CObList* other = new CObList;
    KesFuzzInput plan(reinterpret_cast<const std::uint8_t*>(planBytes.data()), planBytes.size());
    for (int ops = 0; ops < 12 && !plan.Empty(); ++ops) {
        Operate(list, other, plan, session);
        CheckRecords(list);
        CheckRecords(other);
    }
    DestroyKesObjList(other);
    DestroyKesObjList(list);
    return 0;
}

}  // namespace data_objects
