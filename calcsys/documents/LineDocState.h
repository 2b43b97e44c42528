// The open line document's state: one process-wide record.
//
// Its line count, current line, current top and current strip are the four
// state words of LineDocWork, and its folder and item names are LineDocWork's
// two references, so that the work-variable image that copies LineDocWork
// saves and restores them: one store, no second copy to keep in step. The
// references are name tokens (an index into a fixed table of the documents'
// names, 0 for none), never host addresses, so a saved image means the same
// in another process. The other fields are not part of any image.
#pragma once

#include <cstdint>

// Name tokens of the documents and their folders.
enum LineDocToken : std::uint32_t {
    LINEDOC_NONE = 0,
    LINEDOC_FOLDER_MIRT = 1,   // "@MIRT"
    LINEDOC_FOLDER_RUNMAT = 2, // "@RUNMAT"
    LINEDOC_MIRT1 = 3,         // "MIRT1", the notebook document
    LINEDOC_RUN2D1 = 4,        // "RUN2D1"
    LINEDOC_TEXT1 = 5,         // "TEXT1"
};

class LineDocStateRecord {
public:
    std::uint32_t LineCount() const;
    void SetLineCount(std::uint32_t count);
    std::uint32_t CurrentLine() const;
    void SetCurrentLine(std::uint32_t line);
    // Screen row (pixels, may be negative) of the current line's top.
    std::int32_t CurrentTop() const;
    void SetCurrentTop(std::int32_t top);
    // Index of the open strip's header line in "MIRT1".
    std::uint32_t CurrentStrip() const;
    void SetCurrentStrip(std::uint32_t strip);

    // The document's folder and item names ("" when none or unknown).
    const char* FolderName() const;
    const char* ItemName() const;
    // Names the document: false (and nothing changed) for a name that has no token.
    bool SetDocument(const char* folder, const char* item);

    bool modified = false;
    bool answerPending = false;
    int lastInputMode = 0;
    // The notebook's storage path (16-bit characters), owned by the notebook.
    const std::uint16_t* filePath = nullptr;
    // The 20-byte format block of the result being shown.
    std::uint8_t formatBlock[20] = {};
};

extern LineDocStateRecord LineDocState;

// The name of a token ("" for none or an unknown token), and the token of a
// name (LINEDOC_NONE when the name has none).
const char* LineDocTokenName(std::uint32_t token);
std::uint32_t LineDocNameToken(const char* name);
