#include "data/gen7/McsImageReadBack.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/CString.h"
#include "platform/UserInterface.h"

namespace {

// What a main-memory file does not hold of a saved item, and so is not compared:
// - the exact length of data whose length is no multiple of four bytes: main memory keeps every item
//   in whole words and fills the last one with zero bytes, so an item may read back longer by up to
//   three zero bytes;
// - the folder an item of a kind with a folder of its own came with: main memory keeps it, and
//   finds it, by its kind and name in that folder;
// - the letter variables the block of all of them does not reach: a block shorter than all letters
//   is compared as far as it goes;
// - the setup items: they are not items of main memory's listing but its settings.
constexpr std::size_t kWord = 4;

struct SavedItem {
    int kind = 0;
    std::string folder;
    std::string name;
    std::vector<std::uint8_t> data;
};

std::string Words(const SavedItem& item)
{
    char type[16];
    std::snprintf(type, sizeof type, "0x%02X", unsigned(item.kind) & 0xFF);
    const std::string name = item.name.empty() ? std::string("all letter variables") : item.name;
    return "the item " + (item.folder.empty() ? name : item.folder + "/" + name) + " (kind " + type + ")";
}

// Every main-memory item of the list, collections opened, with its data.
void CollectItems(CObList* list, std::vector<SavedItem>& items)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (object && object->GetChildCount() != 0) {
            CollectItems(object->GetChildList(), items);
            continue;
        }
        auto* mcs = dynamic_cast<CKes7Mcs*>(object);
        for (int i = 0; mcs && i < mcs->GetItemCount() && i < mcs->GetRecordCount(); ++i) {
            int length = 0;
            BYTE* packet = mcs->GetItem(i, length);
            if (!packet)
                continue;
            SavedItem item;
            item.kind = CKes7Mcs::GetMcsImageKind(packet);
            item.folder = CKes7Mcs::GetMcsFolderName(packet).GetString();
            item.name = CKes7Mcs::GetMcsFileName(packet).GetString();
            int dataLength = 0;
            int mustFree = 0;
            BYTE* data = mcs->GetRecord(i, dataLength, &mustFree);
            if (data && dataLength > 0)
                item.data.assign(data, data + dataLength);
            if (mustFree)
                CKesmoObject::FreeBuffer(data);
            items.push_back(std::move(item));
        }
    }
}

// How the data main memory gives back for `item` differs from the saved data, or empty.
std::string DataDifference(const SavedItem& item, const std::uint8_t* back, std::size_t size)
{
    const std::vector<std::uint8_t>& held = item.data;
    const bool allLetters = item.kind == kMcsAccLetters && item.name.empty();
    const std::size_t filled = allLetters ? held.size() : (held.size() + kWord - 1) / kWord * kWord;
    if (allLetters ? size < held.size() : size != filled)
        return Words(item) + " reads back with " + std::to_string(size) + " bytes of data instead of " +
               std::to_string(held.size());
    for (std::size_t i = 0; i < filled; ++i) {
        const std::uint8_t saved = i < held.size() ? held[i] : 0;
        if (back[i] != saved) {
            char text[96];
            std::snprintf(text, sizeof text, " reads back with byte %zu of its data 0x%02X instead of 0x%02X", i,
                          unsigned(back[i]), unsigned(saved));
            return Words(item) + text;
        }
    }
    return std::string();
}

// What the loader's complaint about the file written at `writtenPath` says is wrong with it, on one
// line: the lines below its heading, which names that file (a name beside the user's file, where
// the save writes before the file takes the old one's place: the message of the save names the
// user's file itself); the whole complaint where it has no such lines.
std::string LoaderReason(std::string complaint, const std::string& writtenPath)
{
    const std::size_t lineEnd = complaint.find('\n');
    if (!writtenPath.empty()) {
        if (lineEnd != std::string::npos && complaint.substr(0, lineEnd).find(writtenPath) != std::string::npos)
            complaint.erase(0, lineEnd + 1);
        for (std::size_t at = complaint.find(writtenPath); at != std::string::npos;
             at = complaint.find(writtenPath, at))
            complaint.replace(at, writtenPath.size(), "the file");
    }
    std::replace(complaint.begin(), complaint.end(), '\n', ' ');
    complaint.erase(std::remove(complaint.begin(), complaint.end(), '\r'), complaint.end());
    const std::size_t last = complaint.find_last_not_of(' ');
    complaint.erase(last == std::string::npos ? 0 : last + 1);
    if (!complaint.empty() && complaint.back() == '.')
        complaint.pop_back();
    return complaint.empty() ? std::string("it does not open") : complaint;
}

} // namespace

std::string McsImageReadBackDifference(CObList* list, const char* writtenPath)
{
    std::vector<SavedItem> saved;
    CollectItems(list, saved);
    CObListEx* loaded = nullptr;
    std::vector<CString> complaints;
    {
        MessageCapture quiet;
        loaded = CKesmoObject7::LoadKesmoMcsFile(writtenPath, nullptr);
        complaints = quiet.Texts();
    }
    if (!loaded) {
        const std::string complaint = complaints.empty() ? std::string() : complaints.back().GetString();
        return "the file as written does not load again (" + LoaderReason(complaint, writtenPath ? writtenPath : "") +
               "); nothing of it would come back";
    }
    DestroyKesObjList(loaded);
    // The loader has put the file's items into main memory: each saved item is looked up there.
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    for (const SavedItem& item : saved) {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (image->McsPointer(item.kind, item.folder.c_str(), item.name.c_str(), &size, &data) != 0 ||
            (size != 0 && !data))
            return Words(item) + " is missing from the file as written";
        const std::string difference = DataDifference(item, data, size);
        if (!difference.empty())
            return difference;
    }
    return std::string();
}
