// The open line document's state, kept in LineDocWork's words and references.
#include "calcsys/documents/LineDocState.h"

#include "calcsys/documents/LineDocWork.h"

#include <cstring>

namespace {

// These positions are part of the saved image, so renumbering them would make an existing image
// load its values into the wrong fields.
enum : int { kWordCount = 0, kWordLine = 1, kWordTop = 2, kWordStrip = 3 };

// Token k names kTokenNames[k].
const char* const kTokenNames[] = {"", "@MIRT", "@RUNMAT", "MIRT1", "RUN2D1", "TEXT1"};
// Six entries give 6, so tokens 0 to 5 are in range; new names belong at the end, where they leave
// saved tokens unchanged.
constexpr std::uint32_t kTokenCount = sizeof kTokenNames / sizeof kTokenNames[0];

} // namespace

LineDocStateRecord LineDocState;

const char* LineDocTokenName(std::uint32_t token)
{
    // A restored image can bring in any number, so a token of 6 or more reads as "" instead of
    // indexing past the table.
    return token < kTokenCount ? kTokenNames[token] : "";
}

std::uint32_t LineDocNameToken(const char* name)
{
    if (name == nullptr)
        return LINEDOC_NONE;
    // The comparison is exact, case included; "" matches nothing from entry 1 on and so ends as
    // LINEDOC_NONE.
    for (std::uint32_t k = 1; k < kTokenCount; ++k) {
        if (std::strcmp(name, kTokenNames[k]) == 0)
            return k;
    }
    return LINEDOC_NONE;
}

std::uint32_t LineDocStateRecord::LineCount() const { return LineDocWork.words[kWordCount]; }
void LineDocStateRecord::SetLineCount(std::uint32_t count) { LineDocWork.words[kWordCount] = count; }
std::uint32_t LineDocStateRecord::CurrentLine() const { return LineDocWork.words[kWordLine]; }
void LineDocStateRecord::SetCurrentLine(std::uint32_t line) { LineDocWork.words[kWordLine] = line; }
std::int32_t LineDocStateRecord::CurrentTop() const { return static_cast<std::int32_t>(LineDocWork.words[kWordTop]); }
// A negative top survives the unsigned word: -8 is stored as 0xFFFFFFF8 and CurrentTop casts it
// back to -8.
void LineDocStateRecord::SetCurrentTop(std::int32_t top) { LineDocWork.words[kWordTop] = static_cast<std::uint32_t>(top); }
std::uint32_t LineDocStateRecord::CurrentStrip() const { return LineDocWork.words[kWordStrip]; }
void LineDocStateRecord::SetCurrentStrip(std::uint32_t strip) { LineDocWork.words[kWordStrip] = strip; }

const char* LineDocStateRecord::FolderName() const { return LineDocTokenName(LineDocWork.folderRef); }
// The pointer leads into the constant table, so it stays valid after SetDocument changes the
// reference; LineDocDelete relies on this when it passes the name to LineDocSelect.
const char* LineDocStateRecord::ItemName() const { return LineDocTokenName(LineDocWork.nameRef); }

bool LineDocStateRecord::SetDocument(const char* folder, const char* item)
{
    const std::uint32_t folderToken = LineDocNameToken(folder);
    const std::uint32_t itemToken = LineDocNameToken(item);
    // Both lookups come before either write, so a failure cannot leave a new folder paired with
    // the old item.
    if (folderToken == LINEDOC_NONE || itemToken == LINEDOC_NONE)
        return false;
    LineDocWork.folderRef = folderToken;
    LineDocWork.nameRef = itemToken;
    return true;
}
