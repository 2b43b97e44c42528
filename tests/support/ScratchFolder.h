// A fresh folder for one test, removed with everything in it when the object goes.
#pragma once
#include <string>

#include "platform/CString.h"

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending with '/'.
    const CString& Path() const { return m_path; }
    // Path() + name.
    CString File(const char* name) const { return m_path + name; }

private:
    CString m_path;
};

// Whole-file helpers for tests.
bool WriteWholeFile(const char* path, const void* data, std::size_t size);
std::string ReadWholeFile(const char* path);
