// What a test reads out of a list of storage-memory entries: the entry of a group, and every file
// the entries list with its contents read through them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Fls.h"

namespace storage_entries {

using Files = std::map<std::string, std::string>;  // "folder/name" or "name" -> contents

struct ListDeleter {
    void operator()(CObList* list) const { DestroyKesObjList(list); }
};
using ListPtr = std::unique_ptr<CObListEx, ListDeleter>;

inline CKes7Fls* Entry(CObList* list, const char* groupName)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        if (entry && entry->GetGroupName() == groupName)
            return entry;
    }
    return nullptr;
}

// Every file the entries list, with its contents read through the entries ("<unread>" where an
// entry gives no data).
inline Files Contents(CObList* list)
{
    Files files;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        if (!entry)
            continue;
        for (int i = 0; i < entry->GetItemCount(); ++i) {
            int length = 0;
            BYTE* packet = entry->GetItem(i, length);
            const CString folder = CKes7Fls::PacketFolder(packet);
            const std::string key = (folder.IsEmpty() ? std::string() : std::string(folder.GetString()) + "/") +
                                    CKes7Fls::PacketFile(packet).GetString();
            int owned = 0;
            int size = 0;
            BYTE* data = entry->GetRecord(i, size, &owned);
            files[key] = data ? std::string(reinterpret_cast<char*>(data), std::size_t(size)) : std::string("<unread>");
            if (owned)
                CKesmoObject::FreeBuffer(data);
        }
    }
    return files;
}

}  // namespace storage_entries
