// A fresh folder for one test, removed with everything in it when the object goes.
#pragma once
#include <functional>
#include <string>
#include <vector>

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

// Points the program's temporary folder (KES_TEMP_DIR) at a scratch folder of its own while it
// lives, and back to what it was afterwards.
class ScopedTempFolder {
public:
    ScopedTempFolder();
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const ScratchFolder& Folder() const { return m_folder; }

private:
    ScratchFolder m_folder;
    bool m_had = false;
    std::string m_before;
};

// The names in a folder other than "." and "..", sorted; empty when it cannot be read.
std::vector<std::string> FolderEntries(const char* folder);

// Whole-file helpers for tests.
bool WriteWholeFile(const char* path, const void* data, std::size_t size);
std::string ReadWholeFile(const char* path);

// Makes a FIFO at `fifo` and runs `open` (which opens it as a file, or anything else) on a thread of
// its own. True when `open` returns by itself within seconds. When it waits for the FIFO's other end
// instead, that end is opened until `open` returns, so that the test goes on, and the answer is false.
bool ReturnsWithoutFifoPeer(const char* fifo, const std::function<void()>& open);
