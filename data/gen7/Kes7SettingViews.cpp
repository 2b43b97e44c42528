// Settings and memories in the read-only text view: graph functions, zoom factors, V-Windows, the
// table range, recursions, function memories and letter variables, read back from the shared
// main-memory image after the object has written itself into it. Also the removal of letter
// variables (they are cleared) and the recursion upload.
#include <cctype>
#include <cstdint>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/DataSinks.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7ViewText.h"

using kes7view::Line;
using kes7view::TokenText;
using kes7view::ValueText;

namespace {
constexpr int kGraphFunctionCount = 20;
constexpr int kFunctionMemoryCount = 20;
constexpr int kFolderType = -2;
constexpr int kRecursionFunctionType = 2;

// The letter and relation of a graph function's type word.
void GraphFunctionSigns(int type, CString& prefix, CString& relation)
{
    // The whole type word is compared, so a type that is not listed here matches nothing.
    static const struct {
        int type;
        const char* prefix;
        char relation;
    } signs[] = {
        {264, "Y", '='}, {392, "Y", '<'}, {408, "Y", '>'}, {424, "Y", char(0xC9)},
        {440, "Y", char(0xCA)}, {521, "X", '='}, {1033, "f", '='}, {1034, "r", '='},
    };
    // Cleared first, so an unlisted type gives two empty strings: function 3 then reads "3"
    // followed directly by its text.
    prefix = relation = CString();
    for (const auto& sign : signs)
        if (sign.type == type) {
            prefix = sign.prefix;
            relation = CString(sign.relation, 1);
        }
}

// Names are stored in token codes like expressions and need the same conversion before display.
CString NameText(const CString& codes)
{
    return TokenText(codes.GetString(), codes.GetLength());
}
} // namespace

// Walks the image's numbered slots, not the object's items, so the lines come out in slot order.
// With two items in slots 3 and 7, slots 1 and 2 give null, and the loop ends after 7 because two
// lines are written.
void CKes7GraphFunction::Write(IKesTextSink* edit, int)
{
    if (!edit)
        return;
    // The image is one static object shared by all items, so this object must be written into it
    // before anything is read back; otherwise the text would describe whatever was there last.
    UpLordMcs(1);
    Line(edit, "Graph Function:");
    CMcsAccHw517* access = McsImageAccess();
    int written = 0;
    for (int n = 1; n <= kGraphFunctionCount && written < GetItemCount(); ++n) {
        std::uint32_t length = 0;
        const char* text = access->GetGraphFunctionPoint(n, &length);
        if (!text)
            continue;
        CString prefix;
        CString relation;
        GraphFunctionSigns(access->GetGraphFunctionType(n), prefix, relation);
        CString number;
        number.Format("%d", n);
        // For n = 1 and type 264 the line begins "Y1=", for type 521 "X1=".
        Line(edit, prefix + number + relation + TokenText(text, int(length)));
        ++written;
    }
}

// The heading stands even when the image yields no factor; a failed read ends the view after the
// lines already written.
void CKes7GraphFactor::Write(IKesTextSink* edit, int)
{
    if (!edit)
        return;
    Line(edit, "Graph Factor:");
    UpLordMcs(1);
    static const char* const labels[] = {"Xfact:", "Yfact:"};
    for (int k = 0; k < 2; ++k) {
        oneside_bcd value{};
        if (McsImageAccess()->GetGraphFactor(k, &value) != 0)
            return;
        Line(edit, labels[k] + ValueText(value));
    }
}

// Shows the one window that `item` names. Nothing is written, not even a heading, when the packet
// is missing or the image has no window of that name.
void CKes7ViewWindow::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    UpLordMcs(1);
    unsigned char* packet = Packet(item);
    ViewWindow window{};
    // The null test has to come first: it keeps the name from being read out of a missing packet.
    if (!packet || McsImageAccess()->GetViewWindow(GetMcsFileName(packet).GetString(), &window) != 0)
        return;
    Line(edit, GetItemName(item) + ":");
    // The labels reach the sink without passing through TokenText, so this must already be a
    // display character, not a token code.
    const CString theta(char(0xE4), 1);
    const CString labels[] = {"Xmin:", "Xmax:", "Xscale:", "Xdot:", "Ymin:", "Ymax:",
                              "Yscale:", "T" + theta + "min:", "T" + theta + "max:", "T" + theta + "ptch:",
                              "XdotDual:"};
    // Paired with `labels` by index: a new field needs its place in both arrays and a higher loop
    // bound below.
    const oneside_bcd* values[] = {&window.xmin, &window.xmax, &window.xscale, &window.xdot,
                                   &window.ymin, &window.ymax, &window.yscale, &window.tmin,
                                   &window.tmax, &window.tpitch, &window.halfXdot};
    for (int k = 0; k < 11; ++k)
        Line(edit, labels[k] + ValueText(*values[k]));
}

void CKes7TableRange::Write(IKesTextSink* edit, int)
{
    if (!edit)
        return;
    UpLordMcs(1);
    Line(edit, "Table Setting:");
    range table{};
    // A nonzero status leaves the heading standing alone.
    if (McsImageAccess()->GetTableRange(&table) != 0)
        return;
    Line(edit, "T-Start:" + ValueText(table.start));
    Line(edit, "T-End:" + ValueText(table.end));
    Line(edit, "T-Pitch:" + ValueText(table.step));
}

// ---- recursion ------------------------------------------------------------------------------------

int CKes7Recursion::UpLordMcs(int initialise)
{
    // The follow-up step on the image runs whatever the base upload returned; that result is only
    // handed back to the caller.
    const int result = CKes7Mcs::UpLordMcs(initialise);
    McsImageAccess()->McsImageUpLoadAfter();
    return result;
}

// One upload serves both halves, which only read the image and so must run after it.
void CKes7Recursion::Write(IKesTextSink* edit, int)
{
    if (!edit)
        return;
    UpLordMcs(1);
    WriteSetting(edit);
    WriteFunctions(edit);
}

// The folder item serves as a marker that settings exist; the values themselves come from the
// image.
void CKes7Recursion::WriteSetting(IKesTextSink* edit)
{
    static const char* const labels[kRecurRangeFields] = {"Start:", "End:", "a0:", "b0:", "c0:",
                                                           "a1:", "b1:", "c1:", "a2:", "b2:",
                                                           "c2:", "anStart:", "bnStart:", "cnStart:"};
    bool found = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        unsigned char* packet = Packet(i);
        if (!packet || GetMcsType(packet) != kFolderType)
            continue;
        // Printed on the first match only, so several matching items share one heading.
        if (!found)
            Line(edit, "Recursion Setting:");
        found = true;
        // The image counts these fields from 1 and the labels from 0: k = 4 goes with labels[3],
        // "b0:".
        for (int k = 1; k <= kRecurRangeFields; ++k) {
            oneside_bcd value{};
            McsImageAccess()->GetRecursionRange(k, &value);
            Line(edit, labels[k - 1] + ValueText(value));
        }
    }
    // The blank line sets the settings apart from the functions, and is left out when no settings
    // were shown.
    if (found)
        Line(edit, "");
}

void CKes7Recursion::WriteFunctions(IKesTextSink* edit)
{
    bool found = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        unsigned char* packet = Packet(i);
        // A missing packet ends the list here, while WriteSetting passes over it.
        if (!packet)
            return;
        if (GetMcsType(packet) != kRecursionFunctionType)
            continue;
        if (!found)
            Line(edit, "Recursion Function:");
        found = true;
        // Only the first letter picks the function, in either case: "bn" gives 'B' = 66, less 64 =
        // 2. An empty name gives 0.
        const CString name = GetMcsFileName(packet);
        // "AN", "BN", "CN" are the functions 1, 2 and 3.
        const int number = name.IsEmpty() ? 0 : std::toupper(static_cast<unsigned char>(name[0])) - 64;
        std::uint32_t length = 0;
        const char* text = McsImageAccess()->GetRecursionFunction(number, &length);
        if (!text)
            return;
        Line(edit, NameText(name) + "=" + TokenText(text, int(length)));
    }
}

// ---- function memories ----------------------------------------------------------------------------

CString CKes7FunctionMemory::GetItemName(int item)
{
    unsigned char* packet = Packet(item);
    if (!packet)
        return CString();
    const CString name = GetMcsFileName(packet);
    // Only these four bytes are text; a fifth is a binary number, so "FMEM" followed by the byte
    // 12 becomes "FMEM12".
    CString text = name.Left(4);
    // The fifth name byte holds the memory's number.
    if (name.GetLength() > 4) {
        CString number;
        // Without the unsigned cast a byte above 127 could print as a negative number.
        number.Format("%d", int(static_cast<unsigned char>(name[4])));
        text += number;
    }
    return text;
}

// Lists by slot number as the graph functions do: empty slots are passed over uncounted, and the
// loop stops once there is a line for each item.
void CKes7FunctionMemory::Write(IKesTextSink* edit, int)
{
    if (!edit)
        return;
    Line(edit, "Function Memory:");
    UpLordMcs(1);
    int written = 0;
    for (int n = 1; n <= kFunctionMemoryCount && written < GetItemCount(); ++n) {
        int length = 0;
        const char* text = McsImageAccess()->GetFMem(n, &length);
        if (!text)
            continue;
        CString head;
        head.Format("%s%d", "FMEM", n);
        // Written directly because these lines carry a space before the CR LF, which Line would
        // not add.
        edit->ReplaceSel(head + ":" + TokenText(text, length) + " \r\n");
        ++written;
    }
}

// ---- letter variables -----------------------------------------------------------------------------

void CKes7VariableMemory::Write(IKesTextSink* edit, int)
{
    if (!edit)
        return;
    UpLordMcs(1);
    Line(edit, "Alpha Memory:");
    // A to Z, then r, theta and Ans.
    for (int n = 0; n < 29; ++n) {
        // For example n = 2 gives 'C', and n = 26, 27 and 28 give 0xCD, 0xCE and 0xC0.
        const unsigned char code = n < 26 ? static_cast<unsigned char>('A' + n)
                                           : static_cast<unsigned char>(n == 26 ? 0xCD : n == 27 ? 0xCE : 0xC0);
        complex_bcd value{};
        // The first variable that cannot be read ends the listing.
        if (McsImageAccess()->GetAlpha(code, &value) != 0)
            return;
        // The code is a single byte without a terminator, so the length 1 must be passed along.
        Line(edit, TokenText(reinterpret_cast<const char*>(&code), 1) + "=" + ValueText(value));
    }
}

// Both arguments are ignored: the items stay in the object, and each record is replaced by the
// cleared bytes read back from the image.
int CKes7VariableMemory::RemoveItemEx(int, int)
{
    CMcsAccHw517* access = McsImageAccess();
    // Must precede the loop, which copies the image's variables into the records.
    access->InitAlphaAll();
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        unsigned char* packet = Packet(i);
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        // A failure stops the loop, leaving the records at this index and below as they were; the
        // result is 0 either way.
        if (!packet || access->McsPointer(GetMcsImageKind(packet), GetMcsFolderName(packet).GetString(),
                                          GetMcsFileName(packet).GetString(), &size, &data) != 0)
            return 0;
        SetRecord(i, data, int(size));
    }
    return 0;
}
