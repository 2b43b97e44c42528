// A list of generation-7 data objects together with the memory state they belong to: the name of
// the main-memory image file that the list mirrors and the two ask-before-overwriting flags (main
// memory and storage memory) that the transfer and file functions consult, and its own storage-memory
// image accessor (the storage image file the list mirrors) and main-memory accessor (constructed and
// finalised here only: image work goes through the shared accessor of the generation-7 objects).
//
// The list owns its objects only through the list functions (DestroyKesObjList deletes every object
// and then the list); its own destructor deletes no object. A list may own a temporary storage image
// of its own (a storage-memory reception), which goes with the list.
#pragma once
#include <cstddef>
#include <vector>

#include "calcsys/memory/FlashAccHw517.h"
#include "calcsys/memory/McsAccHw517.h"
#include "platform/CString.h"
#include "platform/Collections.h"

class CObListEx : public CObList {
    DECLARE_DYNCREATE(CObListEx)
public:
    static constexpr std::size_t kFileNameSize = 260;

    CObListEx();
    // Finalises the main-memory accessor, then the storage accessor (which closes its file), and
    // deletes the list's own temporary image when it has one.
    ~CObListEx() override;

    CFlashAccHw517* GetFlashObject() { return &m_flash; }

    // A new, empty storage image at the temporary clipboard (or drop) storage file, released again
    // so that later operations re-open it: 1, or 0 when the image cannot be made (the list stays
    // usable for objects, without a storage image).
    int InitializeClip();
    int InitializeDrop();
    // A new, empty storage image under a fresh name in the private temporary folder, owned by this
    // list alone (no other list or window formats it) and deleted with the list; released again like
    // the clipboard image. 1, or 0 when it cannot be made (the reason already shown).
    int InitializeOwnImage();
    // The path of the list's own temporary image; empty when it has none.
    const CString& GetOwnImagePath() const { return m_ownImagePath; }

    // Finalise the main-memory accessor, then the storage accessor.
    void FinalizeClip();
    void FinalizeDrop();

    // The path of the main-memory image file this list mirrors; empty when none.
    const char* GetMcsFileName() const { return m_szMcsFileName; }
    // Clears the name and stores the new one. A name of kFileNameSize characters or more is refused
    // (0) and leaves the name empty, so the list never writes to a shortened path.
    int SetMcsFileName(const char* name);
    // Writes the list to its main-memory image file when it has one (its result); else 1.
    int UpDateFile();

    // 1: ask before replacing an existing main-memory item; 0: replace without asking.
    int IsMcsOverWrite() const { return m_nMcsOverWrite; }
    void SetMcsOverWrite(int flag) { m_nMcsOverWrite = flag; }
    void InitMcsOverWrite() { m_nMcsOverWrite = 1; }
    // The same for storage-memory files.
    int IsFlsOverWrite() const { return m_nFlsOverWrite; }
    void SetFlsOverWrite(int flag) { m_nFlsOverWrite = flag; }
    void InitFlsOverWrite() { m_nFlsOverWrite = 1; }

    // The storage files (folder\name, or name in the root) that a receive left out because they
    // hold no data, which the storage image cannot keep: the receive names them once it is over.
    void NoteFileLeftOut(const CString& name) { m_filesLeftOut.push_back(name); }
    const std::vector<CString>& FilesLeftOut() const { return m_filesLeftOut; }

protected:
    int GetMcsSelect() const { return m_nMcsSelect; }
    void SetMcsSelect(int value) { m_nMcsSelect = value; }

private:
    // A new image at `path` (empty: no private temporary folder, already reported).
    int InitializeImage(const CString& path);
    void FinalizeAccessors();

    CFlashAccHw517 m_flash;
    CMcsAccHw517 m_mcs;
    CString m_ownImagePath;
    std::vector<CString> m_filesLeftOut;
    char m_szMcsFileName[kFileNameSize] = {};
    int m_nMcsSelect = 0;
    int m_nMcsOverWrite = 1;
    int m_nFlsOverWrite = 1;
};
