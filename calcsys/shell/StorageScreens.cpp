// Paths, the menu frame and the name form of the storage screens.
#include "calcsys/shell/StorageScreens.h"

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/StorageCopy.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/SystemSettings.h"

#include <algorithm>

namespace storage_screens {
namespace {
// The 8 characters fill columns 2 to 9 exactly, between the brackets that kEmptyField puts in
// columns 1 and 10; change these constants and that text together.
constexpr int kNameChars = 8;
constexpr int kFieldLine = 2;
constexpr int kFieldFirstColumn = 2;
constexpr int kFieldLastColumn = 9;
constexpr std::int16_t kIconQuote = 398;
constexpr std::int16_t kIconTilde = 400;
// F1 types "'", F2 "~": the two name characters the alpha keys lack.
const MenuRecord kNameFormMenu = {{{kIconQuote, MENU_ACTION_CHARACTER, '\''},
                                   {kIconTilde, MENU_ACTION_CHARACTER, '~'},
                                   {},
                                   {},
                                   {},
                                   {}}};
const char kEmptyField[] = "[        ]";
constexpr int kMessageStorageChoice = 662;
constexpr int kMessageCardChoice = 663;
const std::uint16_t kStorageDevice[] = {'f', 'l', 's', '0', 0};
const std::uint16_t kCardDrive[] = {'c', ':', '\\', 0};

bool Accepted(NameChars chars, std::int32_t code)
{
    return chars == NameChars::File ? IsFileNameChar(unsigned(code)) : IsProgramNameChar(unsigned(code));
}

// The state of the edited name. The text array has one byte more than the limit so that it stays
// NUL-terminated when full, which lets RunNameForm pass it on as a C string.
struct NameField {
    TokByte text[kNameChars + 1] = {};
    int cursor = 0;
    int scroll = 0;

    // The redraw may have to shift the visible part to keep the cursor in view, so its return
    // value replaces scroll.
    void Redraw() { scroll = EditRedrawField(text, scroll, cursor, kFieldFirstColumn, kFieldLine, kFieldLastColumn); }
    void Type(unsigned code)
    {
        cursor = EditFieldInsertCode(text, kNameChars, cursor, code);
        Redraw();
    }
    void Edit(std::int32_t key)
    {
        // EditFieldKey takes the key by pointer, so it gets a copy; whatever it leaves there is
        // dropped.
        int k = key;
        EditFieldKey(text, kNameChars, &scroll, &cursor, &k, kFieldFirstColumn, kFieldLine);
    }
};

void DrawNameForm(int titleMessage, NameField* field)
{
    ClearVram();
    PrintMessageAt(1, 1, titleMessage);
    LocateText(1, kFieldLine);
    PrintText(kEmptyField);
    // The field is drawn after the empty brackets, which would otherwise blank the text already
    // typed.
    field->Redraw();
    DrawMenuBar();
}
} // namespace
} // namespace storage_screens

PathText PathOf(const std::uint16_t* path)
{
    PathText text;
    for (; *path != 0 && *path != 0xFFFF; ++path)
        text.push_back(char16_t(*path));
    return text;
}

void PathAppend(PathText* path, const char* text, std::size_t max)
{
    // The limit is tested before the byte is read, so a fixed-size text without a NUL is fine when
    // max is its size. The cast through uint8_t prevents sign extension: byte 0xE5 becomes 0x00E5,
    // not 0xFFE5.
    for (std::size_t i = 0; i < max && text[i] != '\0'; ++i)
        path->push_back(char16_t(std::uint8_t(text[i])));
}

void PathCopyOut(const PathText& path, std::uint16_t* out)
{
    // At most 260 characters are copied, so the last of the 261 stays 0 as terminator.
    const std::size_t n = std::min<std::size_t>(path.size(), kFilePathChars - 1);
    std::fill(out, out + kFilePathChars, std::uint16_t(0));
    std::copy(path.begin(), path.begin() + std::ptrdiff_t(n), out);
}

const std::uint16_t* PathData(const PathText& path)
{
    // The pointer belongs to the string: it holds only while path lives and is not changed, so do
    // not call this on a temporary whose result is kept.
    return reinterpret_cast<const std::uint16_t*>(path.c_str());
}

PathText DevicePathText(int device)
{
    std::uint16_t path[kFilePathChars] = {};
    FileListDevicePath(std::uint8_t(device), path);
    return PathOf(path);
}

std::string PathLastName(const std::uint16_t* path)
{
    const std::uint16_t* slash = FsNameFindLast(path, '\\');
    if (slash == nullptr || *slash != '\\')
        return {};
    std::string name;
    // The size test cuts a long name, and each character is reduced to its low byte.
    for (const std::uint16_t* c = slash + 1; *c != 0 && *c != 0xFFFF && name.size() < kFileNameBytes; ++c)
        name.push_back(char(*c & 0xFF));
    return name;
}

// Everything is saved before anything is registered, with the mask read in the initialiser, ahead
// of SetKeyMenuMask. Registration works with pointers to records, so record must outlive the
// frame.
ScreenMenuFrame::ScreenMenuFrame(int menuId, const MenuRecord* record, std::uint16_t keyMenuMask)
    : m_mask(GetKeyMenuMask())
{
    SetKeyMenuMask(keyMenuMask);
    SaveMenuModes(m_modes);
    SaveMenuSlots(0, kScreenMenuIds - 1, m_slots);
    RegisterMenu(menuId, record);
    PushMenuContext(menuId);
}

ScreenMenuFrame::~ScreenMenuFrame()
{
    // The context goes first, while the screen's own menu is still registered; then slots, modes
    // and mask return. Nested frames must end in reverse order, or an inner one would put back
    // slots of a frame already gone.
    PopMenuContext();
    RestoreMenuSlots(0, kScreenMenuIds - 1, m_slots);
    RestoreMenuModes(m_modes);
    SetKeyMenuMask(m_mask);
}

// Result stays at -1 while the form runs; 0 and 1 both end the loop. Only menu slot 0 is borrowed,
// so only that one is saved and restored.
int RunNameForm(int titleMessage, NameChars chars, const std::function<bool(const char* name)>& onEnter)
{
    const MenuRecord* slot = nullptr;
    SaveMenuSlots(0, 0, &slot);
    RegisterMenu(0, &storage_screens::kNameFormMenu);
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(kNameFormKeyMask);
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    storage_screens::NameField field;
    storage_screens::DrawNameForm(titleMessage, &field);
    int result = -1;
    while (result < 0) {
        // The mode is read before GetKey because reading a key can change it; the EXE branch needs
        // the earlier value.
        const int modeBefore = GetInputMode();
        std::int32_t code = 0;
        if (GetKey(&code) != 0) {
            if (storage_screens::Accepted(chars, code))
                field.Type(unsigned(code));
            continue;
        }
        switch (code) {
        // This key types a capital X directly, without the Accepted test that character keys go
        // through.
        case KEY_CTRL_XTT:
            field.Type('X');
            break;
        case KEY_CTRL_AC:
            // AC also brings alpha lock back, in case the user had left it, before the field
            // handles the key.
            SetInputMode(INPUT_MODE_ALPHA_LOCK);
            field.Edit(code);
            break;
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_DEL:
            field.Edit(code);
            break;
        case KEY_CTRL_EXE:
            // The test for an empty field comes first, so onEnter never sees an empty name. The
            // pointer it gets is to the live field and must be copied if needed later.
            if (field.text[0] != 0 && onEnter(reinterpret_cast<const char*>(field.text))) {
                result = 1;
                break;
            }
            // An empty field, or an operation that keeps the form: the input
            // mode the key found comes back.
            SetInputMode(modeBefore);
            // onEnter may have drawn over the form, so all of it is drawn again, with the typed
            // text kept.
            DrawNameForm(titleMessage, &field);
            break;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT:
            result = 0;
            break;
        default:
            break;
        }
    }
    CursorOff();
    RestoreMenuSlots(0, 0, &slot);
    SetKeyMenuMask(mask);
    // The mode is set to normal rather than to what the caller had; a caller that needs another
    // mode must set it again.
    SetInputMode(INPUT_MODE_NORMAL);
    return result;
}

std::int32_t ReadControlKey()
{
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 0)
            return code;
    }
}

bool ChooseSaveFolder(int firstMessage, int secondMessage, bool* card, std::uint16_t* folder)
{
    *card = false;
    if (HasSdCard() != 0) {
        const int answer = ChoicePopup(firstMessage, secondMessage, storage_screens::kMessageStorageChoice, storage_screens::kMessageCardChoice);
        if (answer == kPopupCancel)
            return false;
        *card = answer == kChoiceSecond;
    }
    // For the card, ChooseFolder returns 0 at once and leaves folder untouched, so the caller must
    // pass in a buffer that is already empty. Both the root and a folder count as a choice; only
    // cancelling gives false.
    return ChooseFolder(*card ? storage_screens::kCardDrive : storage_screens::kStorageDevice, folder) != CHOOSE_FOLDER_CANCEL;
}
