// The registry of the memory images one browser shows: an ordered list of entries for main memory
// (kind 1) and one for storage memory (kind 2), in the order of the image nodes in the browser's
// tree. The application owns two of them, the connected calculator's and the PC side's. The
// registry owns its entries and, through them, the images' object lists.
#pragma once
#include <memory>
#include <vector>

#include "platform/CString.h"

class CObList;

// One open memory image.
struct ImageEntry {
    CObList* data = nullptr;  // the image's object list (owned)
    short generation = 7;     // data generation of the list: always 7
    CString title;            // text of the image node
    CString path;             // the image file's full path; empty for the calculator's images
};

// How a message names the image: its file's full path, else its title (the calculator's images),
// else "the image".
CString ImageNameInMessages(const ImageEntry* entry);

class CImageRegistry {
public:
    using EntryList = std::vector<std::unique_ptr<ImageEntry>>;

    CImageRegistry() = default;
    CImageRegistry(const CImageRegistry&) = delete;
    CImageRegistry& operator=(const CImageRegistry&) = delete;
    // Frees the entry records only: the owner empties the registry (RemoveAll(-1)) first.
    ~CImageRegistry();

    const EntryList& GetMcsList() const { return m_mcs; }
    const EntryList& GetFlashList() const { return m_flash; }
    // The entries of kind 1 or 2 (null for another kind).
    const EntryList* GetList(int kind) const;

    // A new entry for `list` at the head or tail of the kind's list; null for a kind other than 1
    // or 2 (the caller keeps the list then). The title is `title` when given, else the path's file
    // name without extension.
    ImageEntry* AddEntry(int kind, CObList* list, const char* title, const char* path, bool atHead);
    // Destroys the list of the entry that holds it and drops the entry: 1, or 0 when no entry of
    // that kind holds it (nothing is destroyed then).
    int RemoveEntry(int kind, CObList* list);
    // Destroys every entry of the kind (1, 2, or -1 for both); the loaded flag stays. Returns 1.
    int RemoveAll(int kind);
    // RemoveAll, then clears the loaded flag.
    void Reset(int kind);
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }
    bool IsLoaded() const { return m_bLoaded; }

    // Whether `entry` is one of this registry's live entries (of any kind).
    bool Holds(const ImageEntry* entry) const;
    // The entry of the kind whose path is exactly `path` (null when none is open).
    ImageEntry* FindPath(int kind, const char* path) const;
    // The paths of the kind's entries, in list order.
    std::vector<CString> Paths(int kind) const;

    // The part of `path` after its last '/', cut at its last '.'.
    static CString TitleFromPath(const char* path);

private:
    EntryList* ListOf(int kind);

    EntryList m_mcs;
    EntryList m_flash;
    bool m_bLoaded = false;
};
