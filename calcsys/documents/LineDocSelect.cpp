// Opening a line document and deleting its lines, both of which keep an
// editable line in it (and the title line in the notebook document).
#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr LineInfo kTitleInfo{LINE_TITLE, 128, 8};
constexpr LineInfo kEmptyInput{LINE_INPUT, 6, 8};
constexpr LineInfo kEmptyText{LINE_PLAIN_TEXT, 6, 8};
constexpr std::uint8_t kEmptyTextBytes[1] = {0};
constexpr std::uint8_t kEmptyDocument[8] = {};
constexpr std::uint32_t kDeleteRoom = 4;

bool IsCalcHistory() { return std::strcmp(LineDocState.ItemName(), "RUN2D1") == 0; }

// The empty line a document keeps for editing: an input in the calculation
// history, a text line in the others.
const LineInfo& EmptyLineInfo() { return IsCalcHistory() ? kEmptyInput : kEmptyText; }

int MemoryFailure()
{
    ShowErrorBox(kErrMemory);
    return KEY_CTRL_EXIT;
}

int TitleLine(std::uint32_t index, int (*put)(std::uint32_t, const LineInfo*, const void*))
{
    char title[kTitleLineSize];
    MakeTitleLine(title, LineDocState.filePath);
    return put(index, &kTitleInfo, title);
}

// The first line of the input/result pair that the line belongs to, and how
// many more lines the pair holds (0 for a line on its own).
std::uint32_t PairStart(const LineDocItem& item, std::uint32_t index, std::uint32_t* extra)
{
    *extra = 0;
    const std::uint32_t tag = item.Tag(index);
    if (tag == LINE_INPUT && item.Tag(index + 1) == LINE_RESULT) {
        *extra = 1;
        return index;
    }
    if (tag == LINE_RESULT && index > 0 && item.Tag(index - 1) == LINE_INPUT) {
        *extra = 1;
        return index - 1;
    }
    return index;
}

// The open strip after lines [first, first + removed) went and `added` came;
// `wasHeader` when its line was a strip header before the change.
void FollowStrip(std::uint32_t first, std::uint32_t removed, std::uint32_t added, bool wasHeader)
{
    const std::uint32_t strip = LineDocState.CurrentStrip();
    if (strip < first)
        return;
    if (strip < first + removed && wasHeader)
        NotebookMarkIdle();
    const std::uint32_t fewer = removed - added;
    LineDocState.SetCurrentStrip(strip >= first + fewer ? strip - fewer : first);
}

void FollowCursor(std::uint32_t index, std::uint32_t count)
{
    if (index < LineDocState.CurrentLine()) {
        LineDocState.SetCurrentLine(index);
        LineDocState.SetCurrentTop(LineDocState.CurrentTop() - static_cast<std::int32_t>(LineDocHeight(index)));
    }
    if (count != 0 && LineDocState.CurrentLine() >= count)
        LineDocState.SetCurrentLine(count - 1);
}

} // namespace

int LineDocSelect(const char* name)
{
    const bool notebook = name != nullptr && strcasecmp(name, "MIRT1") == 0;
    if (!LineDocState.SetDocument(notebook ? "@MIRT" : "@RUNMAT", notebook ? "MIRT1" : name))
        return MemoryFailure();
    LineDocState.SetCurrentLine(0);
    LineDocState.SetCurrentTop(0);
    LineDocState.answerPending = false;
    LineDocState.modified = false;
    const LineDocItem item = OpenLineDoc();
    LineDocState.SetLineCount(item.count);
    if (item.count != 0) {
        if (IsCalcHistory())
            return kLineDocGoLast;
        if (notebook)
            TitleLine(0, LineDocReplace);
        LineDocState.modified = false;
        return kLineDocNoCommand;
    }
    const McsErrorCode created =
        McsCreateByName(LineDocState.FolderName(), LineDocState.ItemName(), sizeof kEmptyDocument, kEmptyDocument);
    if (created != MCS_OK && created != MCS_ERR_NAME_EXISTS)
        return MemoryFailure();
    if (notebook && TitleLine(0, LineDocInsert) == 0)
        return MemoryFailure();
    if (LineDocInsert(LineDocCount(), &EmptyLineInfo(), kEmptyTextBytes) == 0)
        return MemoryFailure();
    return KEY_CTRL_EDIT_LINE;
}

void LineDocDelete(std::uint32_t index)
{
    const LineDocItem item = OpenLineDoc();
    if (index >= item.count)
        return;
    BreakEnable();
    LineDocState.modified = true;
    std::uint32_t extra = 0;
    const std::uint32_t first = PairStart(item, index, &extra);
    const std::uint32_t minimum = item.mirt ? 2 : 1;
    if (item.count <= minimum + extra) {
        // Nothing editable would stay: the document starts anew.
        if (McsHasRoom(kDeleteRoom)) {
            const char* name = LineDocState.ItemName();
            McsDeleteByName(LineDocState.FolderName(), name);
            LineDocSelect(name);
        }
        return;
    }
    const std::uint32_t removed = extra + 1;
    // The last line goes only with a new empty line in its place.
    const std::uint32_t added = first + removed == item.count ? 1 : 0;
    std::vector<LineRecord> lines = LineDocLines(item);
    lines.erase(lines.begin() + first, lines.begin() + first + removed);
    if (added != 0) {
        LineRecord empty;
        MakeLineBody(EmptyLineInfo(), kEmptyTextBytes, &empty);
        lines.insert(lines.begin() + first, empty);
    }
    const bool stripHeader = item.Tag(LineDocState.CurrentStrip()) == LINE_STRIP;
    if (!LineDocCommit(item, lines))
        return;
    if (item.mirt)
        FollowStrip(first, removed, added, stripHeader);
    FollowCursor(first, static_cast<std::uint32_t>(lines.size()));
}
