// Math input editing: typing with the template table, cursor movement over
// the structure, up and down between stacked slots, DEL and paste.
#include "calcsys/shell/MathEdit.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Bytes = std::basic_string<TokByte>;

// Measures the edited text afresh. The length in a MathText taken earlier does not follow a later
// WriteText, so take a new one after a change.
MathText Current()
{
    return MathTextOf(MathState.text, kMathTextMax);
}

// The length test keeps a two-byte token whose first byte equals a marker from being taken for
// that marker.
bool StructAt(const MathText& t, int pos)
{
    return MathTokenLength(t, pos) == 1 && IsMathStructureCode(t.At(pos));
}

bool ByteAt(const MathText& t, int pos, std::uint8_t b)
{
    return MathTokenLength(t, pos) == 1 && t.At(pos) == b;
}

// A closing marker where typing continues a slot, or a separator.
bool IsSlotEnd(const MathText& t, int pos)
{
    return ByteAt(t, pos, MATH_SLOT_CLOSE) || ByteAt(t, pos, MATH_LIST_CLOSE) || ByteAt(t, pos, MATH_ROW_CLOSE) ||
           ByteAt(t, pos, MATH_SEPARATOR);
}

// Where the cursor may stop on a structure code.
bool StopsOn(const MathText& t, int pos)
{
    if (!IsSlotEnd(t, pos))
        return false;
    // An empty slot is edited with the cursor on its mark, so the closing marker behind the mark
    // is not a second stop. Behind a closed row only the end of the whole matrix follows, where
    // nothing can be typed.
    const int before = MathPrevToken(t, pos);
    return !(ByteAt(t, before, MATH_EMPTY_SLOT) || ByteAt(t, before, MATH_ROW_CLOSE));
}

int Step(const MathText& t, int pos, int direction)
{
    // A non-zero direction goes right, zero goes left. Either way it passes one whole token and
    // then the structure codes on which the cursor may not stop. The text's end always counts as a
    // stop, and so does position 0.
    if (direction != 0) {
        if (pos >= t.length)
            return t.length;
        pos += MathTokenLength(t, pos);
        while (pos < t.length && StructAt(t, pos) && !StopsOn(t, pos))
            pos += 1;
        return pos;
    }
    if (pos <= 0)
        return 0;
    pos = MathPrevToken(t, pos);
    while (pos > 0 && StructAt(t, pos) && !StopsOn(t, pos))
        pos = MathPrevToken(t, pos);
    return std::max(pos, 0);
}

// High byte first: 0x7F26 becomes 0x7F, 0x26, while 0xBB stays one byte.
Bytes CodeBytes(unsigned code)
{
    Bytes b;
    if (code > 0xFF)
        b += static_cast<TokByte>(code >> 8);
    b += static_cast<TokByte>(code & 0xFF);
    return b;
}

Bytes Of(std::initializer_list<int> bytes)
{
    Bytes b;
    for (int v : bytes)
        b += static_cast<TokByte>(v);
    return b;
}

// The codes that build a template when typed with the template flag.
bool IsTemplateCode(unsigned code)
{
    switch (code) {
    case 0x86: case 0x97: case 0xA5: case 0xB5: case 0xA8: case 0x8B: case 0x9B: case 0xBB: case 0xB8:
    case 0x96: case 0x7F26: case 0x7F27: case 0x7F85: case 0x8D: case 0x7F29: case 0x7F5F: case 0x7F5D:
        return true;
    default:
        return false;
    }
}

bool IsPowerCode(unsigned code)
{
    return code == 0xA8 || code == 0x8B || code == 0x9B;
}

// The power family puts an empty base first where no operand stands before.
bool NeedsEmptyBase(const MathText& t, int cursor)
{
    const int before = MathPrevToken(t, cursor);
    if (before < 0)
        return true;
    const int cls = MathTokenClass(t, before);
    const unsigned code = MathTokenCode(t, before);
    // After one of these tokens a new expression begins, so there is nothing a power could apply
    // to.
    return cls == MATH_CLASS_SLOT_OPEN || cls == MATH_CLASS_LIST_OPEN || cls == MATH_CLASS_ROW_OPEN ||
           cls == MATH_CLASS_TEMPLATE_OPEN || cls == MATH_CLASS_SEPARATOR || cls == MATH_CLASS_PAREN_OPEN ||
           cls == MATH_CLASS_BRACE_OPEN || cls == MATH_CLASS_SQUARE_OPEN || cls == MATH_CLASS_FUNCTION ||
           code == ':' || code == ',';
}

// A power template (e^, ^, ten to the power) closes right before pos.
bool FollowsPowerClose(const MathText& t, int pos)
{
    const int before = MathPrevToken(t, pos);
    if (!ByteAt(t, before, MATH_SLOT_CLOSE) && !ByteAt(t, before, MATH_TEMPLATE_CLOSE))
        return false;
    int tpl = before;
    int slot = 0;
    int column = 0;
    // On success tpl has moved from the closing marker to the start of the template that holds it.
    if (MathFindTemplate(t, &tpl, &slot, &column) != 1)
        return false;
    // MathTemplateLength reaches the template's last byte, not the one behind it. The comparison
    // therefore accepts only the template's final closing marker: one that starts at 4 with length
    // 3 must have its last byte at 7.
    const int id = MathTemplateId(t, tpl);
    return (id == MATH_ID_EXP || id == MATH_ID_POWER || id == MATH_ID_TEN_POWER) &&
           tpl + MathTemplateLength(t, tpl) == before;
}

// The cursor counts from the first built byte; MathInsertCode adds the place of insertion.
struct Built {
    Bytes bytes;
    int cursor; // within bytes
};

// The template of a typed code around its operand (or an empty slot).
Built BuildTemplate(unsigned code, const Bytes& operand, bool emptyBase)
{
    const Bytes s = Of({MATH_EMPTY_SLOT});
    const Bytes t = CodeBytes(code);
    const Bytes open = Of({MATH_SLOT_OPEN});
    const Bytes close = Of({MATH_SLOT_CLOSE});
    const Bytes sep = Of({MATH_SEPARATOR});
    const Bytes base = emptyBase ? s : Bytes();
    switch (code) {
    case 0xA8:
        // With an empty base the cursor stands on the base mark, to be filled first. Otherwise it
        // passes the code and the opening marker: typed after "5" at cursor 1, it lands at 3, on
        // the exponent.
        return {base + t + open + operand + close, emptyBase ? 0 : 2};
    case 0x8B:
    case 0x9B: {
        // Both codes are stored as a 0xA8 power with its exponent filled in, so no slot is left to
        // fill. The cursor goes behind the template, 4 bytes on for 0x8B and 5 for 0x9B, or onto
        // the base mark if the base is empty.
        const Bytes b = base + Of({0xA8}) + open + (code == 0x8B ? Of({'2'}) : Of({0x87, '1'})) + close;
        return {b, emptyBase ? 0 : static_cast<int>(b.size())};
    }
    case 0xBB:
        // The operand goes into the first slot here and into the second for 0xB8. The cursor is 3
        // in both, behind the code and two opening markers, at the start of the first slot.
        return {t + Of({MATH_TEMPLATE_OPEN}) + open + operand + close + open + s + close + Of({MATH_TEMPLATE_CLOSE}), 3};
    case 0xB8:
        return {t + Of({MATH_TEMPLATE_OPEN}) + open + s + close + open + operand + close + Of({MATH_TEMPLATE_CLOSE}), 3};
    case 0x96:
        // Stored as 0xB8 with '3' in its first slot. The cursor skips that filled slot: six bytes
        // lead to the start of the second one.
        return {Of({0xB8, MATH_TEMPLATE_OPEN}) + open + Of({'3'}) + close + open + operand + close +
                    Of({MATH_TEMPLATE_CLOSE}),
                6};
    case 0x7F26:
    case 0x7F27:
        return {t + open + operand + sep + s + close, 3};
    case 0x7F85:
        return {t + open + s + sep + operand + close, 3};
    case 0x8D:
        return {t + open + operand + sep + s + sep + s + close, 2};
    case 0x7F29:
        return {t + open + operand + sep + s + sep + s + sep + s + close, 3};
    case 0x7F5F:
        return {t + Of({MATH_MIXED_MARK, MATH_TEMPLATE_OPEN}) + open + s + close + open + s + close + open + s + close +
                    Of({MATH_TEMPLATE_CLOSE}),
                5};
    case 0x7F5D: {
        // Four bytes lead to the first cell: the two-byte code, the outer row marker and the first
        // row's marker. A 2 by 2 matrix takes 14 bytes: 2 for the code, 5 for each row and 2 for
        // the outer markers.
        Bytes b = t + Of({MATH_ROW_OPEN});
        for (int r = 0; r < MathState.matrixRows; ++r) {
            b += Of({MATH_ROW_OPEN});
            for (int c = 0; c < MathState.matrixColumns; ++c) {
                if (c > 0)
                    b += sep;
                b += s;
            }
            b += Of({MATH_ROW_CLOSE});
        }
        return {b + Of({MATH_ROW_CLOSE}), 4};
    }
    default: // 0x86, 0x97, 0xA5, 0xB5
        return {t + Of({MATH_TEMPLATE_OPEN}) + open + operand + close + Of({MATH_TEMPLATE_CLOSE}), 3};
    }
}

// These four codes build only fixed contents or empty slots, so in overwrite mode the operand at
// the cursor stays in the text.
bool TakesOperand(unsigned code)
{
    return code != 0x8B && code != 0x9B && code != 0x7F5F && code != 0x7F5D;
}

// Does not check the size. Callers either compare the new length with the limit first or write no
// more than was there before. The buffer needs one byte beyond the text for the terminator.
void WriteText(const Bytes& text)
{
    std::memcpy(MathState.text, text.data(), text.size());
    MathState.text[text.size()] = 0;
}

Bytes TextBytes(const MathText& t)
{
    return Bytes(t.bytes, t.bytes + t.length);
}

// The backup of the text about to change.
void TakeBackup(TokByte* text, std::uint16_t cursor, int length)
{
    // Must run before the text changes. Clearing the whole backup first leaves the shorter copy
    // terminated. The owner records which buffer the copy belongs to.
    std::memset(MathState.backup, 0, sizeof MathState.backup);
    std::memcpy(MathState.backup, text, static_cast<std::size_t>(std::min(length, kMathEditMax)));
    MathState.backupOwner = text;
    MathState.backupCursor = cursor;
}

} // namespace

bool IsMathStructureCode(unsigned code)
{
    return (code >= 0x1A && code <= 0x1F) || code == 0x84 || code == 0x94 || code == 0xA4 || code == 0xB4;
}

bool MathIsOperandEnd(const MathText& t, int pos)
{
    const int before = MathPrevToken(t, pos);
    if (before < 0)
        return false;
    const unsigned code = MathTokenCode(t, before);
    if (MathTokenLength(t, before) == 1) {
        const std::uint8_t b = t.At(before);
        if (b == MATH_SLOT_CLOSE || b == MATH_LIST_CLOSE || b == MATH_ROW_CLOSE || b == MATH_TEMPLATE_CLOSE)
            return true;
        if ((b >= '0' && b <= '9') || b == '.' || b == 0x0F || b == 0x24)
            return true;
    }
    // These two-byte codes also stand for a complete operand; the token tests below cover the
    // remaining kinds.
    switch (code) {
    case 0xF91B: case 0xF912: case 0xF913: case 0xF915: case 0xF916: case 0xF917: case 0xF918: case 0xF921:
    case 0xF922:
        return true;
    default:
        break;
    }
    // A one-byte code fills both bytes of the cell, so 0x41 gives 0x41, 0x41, while 0xF91B gives
    // 0xF9, 0x1B.
    TokenCell cell = {static_cast<std::uint8_t>(code > 0xFF ? code >> 8 : code), static_cast<std::uint8_t>(code & 0xFF)};
    return IsPostfixToken(&cell) || IsLetterToken(&cell) || IsPolarVarToken(&cell) || IsFnMemToken(&cell) ||
           IsStatSumToken(&cell) || IsStatResultToken(&cell) || IsConstantToken(&cell) || IsValueToken7F(&cell) ||
           IsMatToken(&cell);
}

void MathStepCursor(int direction)
{
    const MathText t = Current();
    // The cursor is cut to the text's length first, as the text may have become shorter since it
    // was set.
    MathState.cursor = static_cast<std::uint16_t>(Step(t, std::min<int>(MathState.cursor, t.length), direction));
}

void MathStepOntoEditable(const MathText& t)
{
    const int c = MathState.cursor;
    // Moves right only from a structure code that does not end a slot, such as an opening marker.
    // The text passed in must be the one MathState.cursor belongs to.
    if (c < t.length && StructAt(t, c) && !IsSlotEnd(t, c))
        MathState.cursor = static_cast<std::uint16_t>(Step(t, c, 1));
}

void MathInsertCode(unsigned code, int templateFlag, TokByte* work)
{
    (void)work;
    // The mode is read before it is switched, because overwrite mode decides below whether the
    // template takes in the operand at the cursor. Insert mode stays on afterwards, even when the
    // code is refused.
    const int savedMode = GetInsertMode();
    SetInsertMode(INSERT_MODE_INSERT);
    const MathText t = Current();
    const int c = std::min<int>(MathState.cursor, t.length);
    const Bytes text = TextBytes(t);
    Bytes built;
    int cursorIn = 0;
    // On an empty mark the typed code takes the mark's place, so the slot never holds both.
    int replace = ByteAt(t, c, MATH_EMPTY_SLOT) ? 1 : 0;
    if (templateFlag == 1 && IsTemplateCode(code)) {
        if (code == 0x7F5D && (MathState.matrixRows > 6 || MathState.matrixColumns > 6))
            return;
        // A power is not put directly on a power that has just been closed; the text stays as it
        // was.
        if (IsPowerCode(code) && FollowsPowerClose(t, c))
            return;
        // These templates are operands themselves and may not follow another one directly: 0xBB
        // typed right after '5' does nothing.
        if (((code == 0xBB && c > 0) || code == 0x7F5F) && MathIsOperandEnd(t, c))
            return;
        Bytes operand = Of({MATH_EMPTY_SLOT});
        if (TakesOperand(code) && savedMode == INSERT_MODE_OVERWRITE) {
            // In overwrite mode the operand at the cursor moves into the template instead of being
            // lost. If it is n bytes long, those bytes are cut from the text and reappear in the
            // operand's slot.
            const int n = MathOperandLength(t, c);
            if (n > 0) {
                operand = text.substr(static_cast<std::size_t>(c), static_cast<std::size_t>(n));
                replace = n;
            }
        }
        const Built b = BuildTemplate(code, operand, IsPowerCode(code) && NeedsEmptyBase(t, c));
        built = b.bytes;
        cursorIn = b.cursor;
    } else {
        built = CodeBytes(code);
        cursorIn = static_cast<int>(built.size());
    }
    // Checked before anything is written, so a code that does not fit leaves text and cursor
    // unchanged. A text of 10 bytes that loses 1 and gains 4 comes to 13.
    const int newLength = t.length - replace + static_cast<int>(built.size());
    if (newLength > kMathEditMax)
        return;
    Bytes result = text.substr(0, static_cast<std::size_t>(c)) + built + text.substr(static_cast<std::size_t>(c + replace));
    WriteText(result);
    MathState.cursor = static_cast<std::uint16_t>(c + cursorIn);
}

std::uint16_t MathEditKeyAt(TokByte* text, std::uint16_t cursor, unsigned code, int templateFlag)
{
    const MathText t = MathTextOf(text, kMathTextMax);
    if (text == nullptr || t.length > kMathEditMax)
        return cursor;
    // The backup comes first, and MathState must be pointed at this text before the insertion,
    // which works on MathState and not on its arguments. MathState stays on this text afterwards.
    TakeBackup(text, cursor, t.length);
    MathState.text = text;
    MathState.cursor = cursor;
    TokByte work[kMathEditMax + 1] = {};
    MathInsertCode(code, templateFlag, work);
    return MathState.cursor;
}

void MathPasteClip(int maximum)
{
    SetInsertMode(INSERT_MODE_INSERT);
    maximum = std::min(maximum, kMathEditMax);
    const TokByte* clip = NatClipGetText();
    const int stored = NatClipGetLength();
    if (clip == nullptr || stored <= 0)
        return;
    const MathText ct = MathTextOf(clip, stored);
    if (ct.length == 0)
        return;
    const MathText t = Current();
    const int c = std::min<int>(MathState.cursor, t.length);
    const int room = maximum - t.length;
    int replace = 0;
    // Replacing an empty mark frees one byte. With a maximum of 20, a text of 15 and a clip of 6,
    // the room is 5: enough on an empty mark, too little elsewhere. A clip is pasted whole or not
    // at all.
    if (ByteAt(t, c, MATH_EMPTY_SLOT) && room >= ct.length - 1)
        replace = 1;
    else if (room < ct.length)
        return;
    const Bytes text = TextBytes(t);
    WriteText(text.substr(0, static_cast<std::size_t>(c)) + Bytes(ct.bytes, ct.bytes + ct.length) +
              text.substr(static_cast<std::size_t>(c + replace)));
    MathState.cursor = static_cast<std::uint16_t>(c + ct.length);
}

namespace {

// The end of a slot (its closing marker), moved back onto a lone empty mark.
int SlotEnd(const MathText& t, int start)
{
    const int end = start + MathSlotLength(t, start);
    // For a slot holding only its mark the cursor belongs on the mark, so that typing replaces it.
    const int before = MathPrevToken(t, end);
    return ByteAt(t, before, MATH_EMPTY_SLOT) ? before : end;
}

// The landing of up (up) or down in the template, or -1 when it offers none.
int VerticalMove(const MathText& t, int tpl, int slot, int column, bool up)
{
    const int id = MathTemplateId(t, tpl);
    auto slotPos = [&](int n) { return tpl + MathSlotOffset(t, tpl, n); };
    switch (id) {
    case MATH_ID_FRACTION:
        // Slot 0 lies above slot 1. Going up lands at the end of the upper slot, going down at the
        // start of the lower one.
        if (up && slot == 1)
            return SlotEnd(t, slotPos(0));
        if (!up && slot == 0)
            return slotPos(1);
        return -1;
    case MATH_ID_MIXED:
        // Slots 1 and 2 are the stacked pair. Slot 0 offers no move of its own, so the search goes
        // on outside this template.
        if (up && slot == 2)
            return SlotEnd(t, slotPos(1));
        if (!up && slot == 1)
            return slotPos(2);
        return -1;
    case MATH_ID_INTEGRAL:
        // Slot 2 is the upper target, entered at its start, and slot 1 the lower one, entered at
        // its end. Both can be reached from slot 0 and from each other.
        if (up && slot != 2)
            return slotPos(2);
        if (!up && slot != 1)
            return SlotEnd(t, slotPos(1));
        return -1;
    case MATH_ID_SUM:
        // Slot 3 is the upper target from any other slot. Slot 2 is the lower one, but only from
        // slots 0 and 3; slot 1 has no move down.
        if (up && slot != 3)
            return slotPos(3);
        if (!up && (slot == 0 || slot == 3))
            return SlotEnd(t, slotPos(2));
        return -1;
    case MATH_ID_MATRIX: {
        // Here the slot number is the matrix row, and the column stays the same. An offset of 0
        // means there is no such cell, as below the last row.
        const int row = up ? slot - 1 : slot + 1;
        if (row < 0)
            return -1;
        const int offset = MathMatrixCellOffset(t, tpl, row, column);
        if (offset == 0)
            return -1;
        return up ? SlotEnd(t, tpl + offset) : tpl + offset;
    }
    default:
        return -1;
    }
}

int UpDown(const MathText& t, bool up)
{
    int pos = MathState.cursor;
    int slot = 0;
    int column = 0;
    // Each turn moves pos out to the next enclosing template. In the upper slot of a fraction that
    // sits in the lower slot of another, up finds nothing in the inner one and lands in the outer
    // one's upper slot.
    while (MathFindTemplate(t, &pos, &slot, &column) == 1) {
        int landing = VerticalMove(t, pos, slot, column, up);
        if (landing >= 0) {
            // A landing just behind an empty mark is moved back onto the mark, unless it already
            // stands on one.
            if (ByteAt(t, MathPrevToken(t, landing), MATH_EMPTY_SLOT) && !ByteAt(t, landing, MATH_EMPTY_SLOT))
                landing = MathPrevToken(t, landing);
            MathState.cursor = static_cast<std::uint16_t>(landing);
            return MATH_KEY_HANDLED;
        }
    }
    return up ? MATH_KEY_NO_SLOT_ABOVE : MATH_KEY_NO_SLOT_BELOW;
}

// Whether the token at [pos, pos + n) is the only content of its slot.
bool OnlyContent(const MathText& t, int pos, int n)
{
    const int before = MathPrevToken(t, pos);
    const int after = pos + n;
    // At the start of the text nothing stands before, so the result is false: text outside a
    // template may become empty, but a slot may not.
    const bool openBefore = before >= 0 && (ByteAt(t, before, MATH_SLOT_OPEN) || ByteAt(t, before, MATH_SEPARATOR) ||
                                            ByteAt(t, before, MATH_LIST_OPEN) || ByteAt(t, before, MATH_ROW_OPEN));
    return openBefore && IsSlotEnd(t, after);
}

Bytes SlotContent(const MathText& t, int start)
{
    // A slot with only its mark counts as empty, so dissolving a template leaves no stray marks
    // behind.
    const int n = MathSlotLength(t, start);
    if (n == 1 && ByteAt(t, start, MATH_EMPTY_SLOT))
        return Bytes();
    return Bytes(t.bytes + start, t.bytes + start + n);
}

void DeleteTemplate(const MathText& t, int tpl)
{
    const int id = MathTemplateId(t, tpl);
    const int kind = MathTemplateKind(t, tpl);
    Bytes contents;
    if (kind != 7 && kind != 8) {
        // The contents of the kept slots are joined: slots holding '1' and '2' leave "12".
        // Integral and sum keep only slot 0 and lose their limits. Offset 0 ends the loop early
        // for templates with fewer slots.
        const int slots = id == MATH_ID_INTEGRAL || id == MATH_ID_SUM ? 1 : id == MATH_ID_MIXED ? 3 : 2;
        for (int n = 0; n < slots; ++n) {
            const int offset = MathSlotOffset(t, tpl, n);
            if (offset == 0)
                break;
            contents += SlotContent(t, tpl + offset);
        }
    }
    int start = tpl;
    // The template's length reaches its last byte, so one more gives the position behind it.
    const int end = tpl + MathTemplateLength(t, tpl) + 1;
    // A power's base stands in front of the template. An empty base mark goes with the power,
    // while a real base stays.
    if (id == MATH_ID_POWER) {
        const int before = MathPrevToken(t, tpl);
        if (ByteAt(t, before, MATH_EMPTY_SLOT))
            start = before;
    }
    // If the template was alone in an outer slot and leaves nothing, a mark takes its place so
    // that the slot does not end up without content.
    if (contents.empty() && OnlyContent(t, start, end - start))
        contents = Of({MATH_EMPTY_SLOT});
    const Bytes text = TextBytes(t);
    WriteText(text.substr(0, static_cast<std::size_t>(start)) + contents + text.substr(static_cast<std::size_t>(end)));
    MathState.cursor = static_cast<std::uint16_t>(start);
}

void DeleteKey()
{
    const MathText t = Current();
    const int c = std::min<int>(MathState.cursor, t.length);
    const Bytes text = TextBytes(t);
    if (c >= t.length) {
        if (c <= 1) {
            WriteText(Bytes());
            MathState.cursor = 0;
            return;
        }
        const int before = MathPrevToken(t, c);
        // A closing marker at the end is not deleted. The first DEL only steps into the template,
        // and further ones remove its contents.
        if (StructAt(t, before)) {
            MathState.cursor = static_cast<std::uint16_t>(Step(t, c, 0));
            return;
        }
        WriteText(text.substr(0, static_cast<std::size_t>(before)));
        MathState.cursor = static_cast<std::uint16_t>(before);
        return;
    }
    // Inside the text DEL steps left and removes the token it lands on. At cursor 0 it removes the
    // token under the cursor instead.
    const int target = c > 0 ? Step(t, c, 0) : 0;
    MathState.cursor = static_cast<std::uint16_t>(target);
    // Landing on an empty mark or a structure code only moves the cursor, since removing one alone
    // would break the template around it.
    if ((ByteAt(t, target, MATH_EMPTY_SLOT) && c > 0) || StructAt(t, target))
        return;
    if (MathTokenClass(t, target) == MATH_CLASS_TEMPLATE) {
        DeleteTemplate(t, target);
        return;
    }
    const int n = MathTokenLength(t, target);
    // The last token of a slot is exchanged for an empty mark: a slot holding '7' becomes an empty
    // slot with the cursor on it.
    const Bytes replacement = OnlyContent(t, target, n) ? Of({MATH_EMPTY_SLOT}) : Bytes();
    WriteText(text.substr(0, static_cast<std::size_t>(target)) + replacement +
              text.substr(static_cast<std::size_t>(target + n)));
}

} // namespace

int MathLineKey(TokByte* text, int maximum, std::uint16_t* cursor, std::int32_t* key)
{
    const MathText original = MathTextOf(text, kMathTextMax);
    if (text == nullptr || cursor == nullptr || key == nullptr || original.length > kMathEditMax)
        return MATH_KEY_HANDLED;
    // Runs for every accepted call, cursor moves included, so the backup is the text before the
    // latest key and not before the latest change.
    TakeBackup(text, *cursor, original.length);
    MathState.text = text;
    MathState.cursor = static_cast<std::uint16_t>(std::min<int>(*cursor, original.length));
    const int k = *key;
    if (k == KEY_CTRL_AC || k == KEY_CTRL_LEFT || k == KEY_CTRL_RIGHT || k == KEY_CTRL_UP || k == KEY_CTRL_DOWN ||
        k == KEY_CTRL_DEL)
        SetInsertMode(INSERT_MODE_INSERT);
    int result = MATH_KEY_HANDLED;
    switch (k) {
    case KEY_CTRL_AC:
        text[0] = 0;
        MathState.cursor = 0;
        break;
    case KEY_CTRL_LEFT:
        if (MathState.cursor == 0)
            result = MATH_KEY_LEFT_AT_START;
        else
            MathStepCursor(0);
        break;
    case KEY_CTRL_RIGHT:
        if (MathState.cursor >= original.length || MathState.cursor >= kMathEditMax) {
            result = MATH_KEY_RIGHT_AT_END;
        } else {
            MathStepCursor(1);
            const MathText t = Current();
            // The place right behind an empty mark is passed over. From an empty power base the
            // first step reaches the 0xA8 code and the second goes on into the exponent.
            if (ByteAt(t, MathPrevToken(t, MathState.cursor), MATH_EMPTY_SLOT))
                MathStepCursor(1);
        }
        break;
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN:
        // Up and down leave the text as it is, so the view taken on entry is still valid here.
        result = UpDown(original, k == KEY_CTRL_UP);
        break;
    case KEY_CTRL_DEL:
        DeleteKey();
        break;
    case KEY_CTRL_PASTE:
        MathPasteClip(maximum);
        // Reported even when the clip was empty or did not fit; only the text shows whether
        // something was inserted.
        result = MATH_KEY_PASTED;
        break;
    // Other keys leave the text and *key alone; the caller's cursor is only cut to the text's
    // length.
    default:
        *cursor = static_cast<std::uint16_t>(std::min<int>(*cursor, original.length));
        return MATH_KEY_HANDLED;
    }
    *cursor = MathState.cursor;
    return result;
}
