// The message and icon tables and their selection.
#include "calcsys/shell/MessageTables.h"

#include "calcsys/shell/icons/FKeyIcons.h"
#include "calcsys/shell/texts/MessageTexts.h"

#include <cstring>

namespace {

// Turns message ids into texts and icon ids into label pictures. A text lookup takes the selected
// index from ResourceSelectionOf, finds the table for it, checks the id against the table's range
// and then calls the table's own look-up routine. The selection is held outside this code, so an
// index may have no table; the lookups then report 0 or null. Pictures take a separate path
// through a slot table and do not depend on the selection.
constexpr int kMessageTableCount = 5;
constexpr int kNoIcon = 16384;
constexpr char kMessageError[] = "*** message error ***";
constexpr char kIconTableName[] = "English";
constexpr std::uint8_t kBlankIcon[kFKeyIconBytes] = {};

// Message 0 is the table's language name; every other id its text.
const void* LookUpMessage(const ResourceTable* table, int id)
{
    // Indexes texts without a check of its own; LookupMessageIn compares the id with firstId and
    // lastId before calling.
    return id == 0 ? table->languageName : table->texts[id];
}

// Every id of the icon table gives the table's name.
const void* LookUpIconTableName(const ResourceTable*, int)
{
    return kIconTableName;
}

constexpr ResourceTable MessageTable(const char* languageName)
{
    // The first id is 0 so that the language name, entry 0, passes the range check like any other
    // message.
    return {{'V', 'e', 'x', 't', 'T', 'a', 'r', 'n'}, {0, 0, 0, 1}, 0, kMessageLastId, LookUpMessage, languageName,
            kEnglishMessageTexts};
}

// Byte length of a text, stopping once it passes the longest a message may be.
int TextBytes(const char* text)
{
    // The result is at most 49, which means too long. A text of 48 bytes stops at its terminator
    // and gives 48; one of 49 or more stops the loop at n = 49, before text[49] is read.
    int n = 0;
    while (n <= kMessageMaxBytes && text[n] != 0)
        ++n;
    return n;
}

const ResourceTable* SelectedMessageTable()
{
    // Null when the stored index is outside 0 to 4; LookupMessageIn accepts that and answers 0.
    return ResourceTableByIndex(RESOURCE_MESSAGES, ResourceSelectionOf(RESOURCE_MESSAGES).index);
}

std::uint16_t Word(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

} // namespace

// The other four languages carry only their own names; every other text is
// the English one until translations are available.
const ResourceTable kMessageTables[5] = {
    MessageTable("English"),
    MessageTable("Espa\xE6\x2Bol"),
    MessageTable("Deutsch"),
    MessageTable("Fran\xE6\x08"
                 "ais"),
    MessageTable("Portugu\xE6\x0Bs"),
};

// Has no texts, since its look-up routine returns the table name for each id; the pictures
// themselves come from GetFKeyIcon.
const ResourceTable FKeyIconTable = {{'V', 'e', 'x', 't', 'T', 'a', 'r', 'n'}, {0, 0, 0, 1}, 0, kFKeyIconLastId,
                                     LookUpIconTableName, kIconTableName, nullptr};

void LanguageTablesReset()
{
    ResourceSelectionReset();
}

int ResourceTableCount(int kind)
{
    switch (kind) {
    case RESOURCE_MESSAGES: return kMessageTableCount;
    case RESOURCE_ICONS: return 1;
    default: return 0;
    }
}

void FixResourceSelection(int kind)
{
    // Needed because other kinds have a count of 0, so an index of 0 would fail the test below and
    // a selection would be made for an unknown kind.
    if (kind != RESOURCE_MESSAGES && kind != RESOURCE_ICONS)
        return;
    if (ResourceSelectionOf(kind).index < ResourceTableCount(kind))
        return;
    // Table 0 is built in: no language file stands behind it.
    SelectBuiltInTable(kind);
}

int LookupMessageIn(const ResourceTable* table, int id, const char** out)
{
    // The null test must come first, as the range is read from the table. On 0, *out keeps its
    // former value.
    if (table == nullptr || id < table->firstId || id > table->lastId)
        return 0;
    *out = static_cast<const char*>(table->lookUp(table, id));
    return 1;
}

int LookupMessage(int id, const char** out, int kind)
{
    switch (kind) {
    case RESOURCE_MESSAGES: return LookupMessageIn(SelectedMessageTable(), id, out);
    // Yields the table's name as text, not a picture, for an id in range.
    case RESOURCE_ICONS: return LookupMessageIn(&FKeyIconTable, id, out);
    default: return 0;
    }
}

int GetMessagePointer(int id, const char** out)
{
    return LookupMessage(id, out, RESOURCE_MESSAGES);
}

char* GetMessage(int id, char* buffer)
{
    return GetMessageIn(SelectedMessageTable(), id, buffer);
}

char* GetMessageIn(const ResourceTable* table, int id, char* buffer)
{
    const char* text = nullptr;
    if (LookupMessageIn(table, id, &text) == 0)
        return nullptr;
    // Replacing an overlong text before the copy limits it to 48 bytes plus terminator, exactly
    // kMessageBufferBytes.
    if (TextBytes(text) > kMessageMaxBytes)
        text = kMessageError;
    // Measured again because text may now be the error message; the extra 1 copies the terminator.
    std::memcpy(buffer, text, static_cast<std::size_t>(TextBytes(text)) + 1);
    return buffer;
}

int SelectMessageTable(int index)
{
    return SelectResourceTable(RESOURCE_MESSAGES, index);
}

int SelectIconTable(int index)
{
    return SelectResourceTable(RESOURCE_ICONS, index);
}

int GetMessageTableIndex()
{
    return ResourceSelectionOf(RESOURCE_MESSAGES).index;
}

int GetIconTableIndex()
{
    return ResourceSelectionOf(RESOURCE_ICONS).index;
}

void ResetMessageSelection()
{
    SelectBuiltInTable(RESOURCE_MESSAGES);
}

void ResetIconSelection()
{
    SelectBuiltInTable(RESOURCE_ICONS);
}

const ResourceTable* ResourceTableByIndex(int kind, int index)
{
    if (kind == RESOURCE_ICONS)
        return &FKeyIconTable;
    if (kind != RESOURCE_MESSAGES || index < 0 || index >= kMessageTableCount)
        return nullptr;
    return &kMessageTables[index];
}

int SelectResourceTable(int kind, int index)
{
    if (kind == RESOURCE_MESSAGES) {
        if (index < 0 || index >= kMessageTableCount)
            return 0;
        ResourceSelectionOf(RESOURCE_MESSAGES).index = index;
        return 1;
    }
    if (kind == RESOURCE_ICONS) {
        // Stored unchecked, which does not disturb lookups because ResourceTableByIndex ignores
        // the index for icons.
        ResourceSelectionOf(RESOURCE_ICONS).index = index;
        return 1;
    }
    return 0;
}

const char* ResourceTableName(int kind, int index)
{
    const ResourceTable* table = ResourceTableByIndex(kind, index);
    const char* name = nullptr;
    // Entry 0 is the name in both kinds of table. Failure gives an empty string rather than null,
    // so callers can print the result directly.
    if (table == nullptr || LookupMessageIn(table, 0, &name) == 0)
        return "";
    return name;
}

const char* SelectedResourceTableName(int kind, int* index)
{
    *index = ResourceSelectionOf(kind).index;
    return ResourceTableName(kind, *index);
}

int ResourceTableInfo(int index, ResourceTableHeader* out, int kind)
{
    if (index < 0 || index >= ResourceTableCount(kind))
        return 0;
    // The index argument only decides whether there is an answer; the header comes from the
    // selected table.
    const ResourceTable* table = ResourceTableByIndex(kind, ResourceSelectionOf(kind).index);
    if (table == nullptr)
        table = &kMessageTables[0]; // every built-in table has the same header
    // Bytes 2 and 3 are 0 and 1, so Word gives 0 | 1 << 8 = 256; bytes 0 and 1 give the revision
    // 0.
    out->version = Word(table->version + 2);
    out->firstId = table->firstId;
    out->revision = Word(table->version);
    // Copies exactly 8 characters with no terminator, so magic must not be treated as a C string.
    std::memcpy(out->magic, table->magic, sizeof out->magic);
    out->zero = 0;
    return 1;
}

int IconTableInfo(int index, ResourceTableHeader* out)
{
    return ResourceTableInfo(index, out, RESOURCE_ICONS);
}

const char* IconTableName(int index)
{
    return ResourceTableName(RESOURCE_ICONS, index);
}

int GetFKeyIcon(int id, const std::uint8_t** bitmap)
{
    // The range must be checked before the id indexes kFKeyIconSlot.
    if (id < 0 || id > kFKeyIconLastId || id == kNoIcon)
        return 0;
    // A negative slot marks an id without a picture, which still counts as found and gets the
    // shared blank one. The caller receives a pointer to constant data, not a copy.
    const int slot = kFKeyIconSlot[id];
    *bitmap = slot < 0 ? kBlankIcon : kFKeyIconPictures[slot];
    return 1;
}
