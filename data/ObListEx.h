// A list of generation-7 data objects together with the memory state they belong to: the name of
// the main-memory image file that the list mirrors and the two ask-before-overwriting flags (main
// memory and storage memory) that the transfer and file functions consult.
//
// The list owns its objects only through the list functions (DestroyKesObjList deletes every object
// and then the list); its own destructor deletes no object.
#pragma once
#include <cstddef>

#include "platform/Collections.h"

class CObListEx : public CObList {
    DECLARE_DYNCREATE(CObListEx)
public:
    static constexpr std::size_t kFileNameSize = 260;

    CObListEx();
    ~CObListEx() override;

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

private:
    char m_szMcsFileName[kFileNameSize] = {};
    int m_nMcsOverWrite = 1;
    int m_nFlsOverWrite = 1;
};
