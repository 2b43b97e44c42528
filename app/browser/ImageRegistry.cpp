/*
 * Keeps two ordered lists of open memory images; ListOf picks one by kind for AddEntry,
 * RemoveEntry and the path lookups. An entry takes over its object list when AddEntry succeeds,
 * and only RemoveEntry and RemoveAll destroy that list, since the destructor drops just the
 * records. Entries sit behind unique_ptr, so an ImageEntry pointer survives other entries coming
 * and going and ends with its own.
 */
#include "app/browser/ImageRegistry.h"

#include <algorithm>
#include <cstring>

#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "data/KesObjList.h"

CString ImageNameInMessages(const ImageEntry* entry)
{
    if (entry && !entry->path.IsEmpty())
        return entry->path;
    if (entry && !entry->title.IsEmpty())
        return entry->title;
    return "the image";
}

CImageRegistry::~CImageRegistry() = default;

CImageRegistry::EntryList* CImageRegistry::ListOf(int kind)
{
    return kind == MEMORY_MAIN ? &m_mcs : kind == MEMORY_STORAGE ? &m_flash : nullptr;
}

const CImageRegistry::EntryList* CImageRegistry::GetList(int kind) const
{
    // The cast only shares the kind test with ListOf; nothing is changed here and the list goes
    // out const again.
    return const_cast<CImageRegistry*>(this)->ListOf(kind);
}

ImageEntry* CImageRegistry::AddEntry(int kind, CObList* list, const char* title, const char* path,
                                     bool atHead)
{
    EntryList* entries = ListOf(kind);
    if (!entries)
        return nullptr;
    auto entry = std::make_unique<ImageEntry>();
    entry->data = list;
    // The browsers hold only generation-7 images, whatever the list's first object says.
    entry->generation = 7;
    if (title && *title)
        entry->title = title;
    else if (path && *path)
        entry->title = TitleFromPath(path);
    if (path && *path)
        entry->path = path;
    ImageEntry* made = entry.get();
    entries->insert(atHead ? entries->begin() : entries->end(), std::move(entry));
    return made;
}

int CImageRegistry::RemoveEntry(int kind, CObList* list)
{
    EntryList* entries = ListOf(kind);
    if (!entries)
        return 0;
    auto found = std::find_if(entries->begin(), entries->end(),
                              [list](const auto& entry) { return entry->data == list; });
    if (found == entries->end())
        return 0;
    // The entry holds a bare pointer, so erasing it alone would leak the object list.
    DestroyKesObjList((*found)->data);
    entries->erase(found);
    return 1;
}

int CImageRegistry::RemoveAll(int kind)
{
    for (int each : {MEMORY_MAIN, MEMORY_STORAGE}) {
        // A kind other than -1, 1 or 2 matches neither list: nothing is destroyed and the result
        // is still 1.
        if (kind != -1 && kind != each)
            continue;
        EntryList* entries = ListOf(each);
        for (auto& entry : *entries)
            DestroyKesObjList(entry->data);
        entries->clear();
    }
    return 1;
}

void CImageRegistry::Reset(int kind)
{
    RemoveAll(kind);
    // One flag covers both lists, so resetting a single kind clears it too.
    m_bLoaded = false;
}

// Compares addresses and never reads through `entry`, so a pointer whose entry is already gone may
// be passed.
bool CImageRegistry::Holds(const ImageEntry* entry) const
{
    for (const EntryList* entries : {&m_mcs, &m_flash})
        for (const auto& each : *entries)
            if (each.get() == entry)
                return true;
    return false;
}

ImageEntry* CImageRegistry::FindPath(int kind, const char* path) const
{
    const EntryList* entries = GetList(kind);
    if (!entries || !path || !*path)
        return nullptr;
    for (const auto& entry : *entries)
        if (SamePath(entry->path, path))
            return entry.get();
    return nullptr;
}

std::vector<CString> CImageRegistry::Paths(int kind) const
{
    std::vector<CString> paths;
    if (const EntryList* entries = GetList(kind))
        for (const auto& entry : *entries)
            paths.push_back(entry->path);
    return paths;
}

CString CImageRegistry::TitleFromPath(const char* path)
{
    std::string name = FileNameOf(path).str();
    // Only the last dot cuts: "A.B.g1r" gives "A.B", and a name without a dot stays whole.
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return CString(name.c_str());
}
