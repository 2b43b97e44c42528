// The message tables (five languages) and the function-key icon table,
// with the selection of one table of each kind. Every text the calculator
// system shows is a message id looked up in the selected message table; the
// labels of the function-key bar are 24-byte pictures looked up by icon id.
// The selection lives with storage memory (ResourceSelection.h), which keeps
// it valid when a language file moves or goes; language files themselves are
// not loaded.
#pragma once

#include "calcsys/memory/ResourceSelection.h"

#include <cstdint>

// The longest text a message may have, in bytes; callers' buffers hold at
// least one byte more.
constexpr int kMessageMaxBytes = 48;
constexpr int kMessageBufferBytes = kMessageMaxBytes + 1;

// The layout both kinds of table share: a header and, behind the look-up
// routine, the entries (text pointers or icon pictures).
struct ResourceTable {
    char magic[8];            // "VextTarn"
    std::uint8_t version[4];  // 00 00 00 01: the little-endian words 0 and 0x0100
    std::uint16_t firstId;
    std::uint16_t lastId;
    // The entry of an id within firstId..lastId.
    const void* (*lookUp)(const ResourceTable* table, int id);
    const char* languageName; // message 0 of a message table
    const char* const* texts; // message tables: the text of every id
};

// The header fields that ResourceTableInfo hands out.
struct ResourceTableHeader {
    std::uint32_t version;  // the header word at offset 10 (0x0100)
    std::uint32_t firstId;
    std::uint16_t revision; // the header word at offset 8
    char magic[8];
    std::uint8_t zero;
};

// Both selections back to the built-in table 0 (ResourceSelectionReset), as
// system start names it.
void LanguageTablesReset();

// Tables of a kind: 5 message tables, 1 icon table; 0 for other kinds.
int ResourceTableCount(int kind);

// When the kind's selected index is not below its count, selects the
// built-in table 0 (no storage address, record number or file name). Other
// kinds: nothing.
void FixResourceSelection(int kind);

// The built-in message table of index 0..4 (English, Spanish, German,
// French, Portuguese) and the icon table.
extern const ResourceTable kMessageTables[5];
extern const ResourceTable FKeyIconTable;

// Copies message id of the selected message table, terminator included, and
// returns the buffer; a text longer than 48 bytes gives
// "*** message error ***". Null (buffer untouched) when no table is selected
// or the id lies outside the table.
char* GetMessage(int id, char* buffer);
// GetMessage from the given table.
char* GetMessageIn(const ResourceTable* table, int id, char* buffer);
// The entry of id in the selected table of the kind (0 messages, 1 icons):
// 1 with the pointer, 0 when no table is selected, the id is out of range or
// the kind unknown.
int LookupMessage(int id, const char** out, int kind);
int GetMessagePointer(int id, const char** out);
int LookupMessageIn(const ResourceTable* table, int id, const char** out);

// 1 when index is 0..4 (selected), else 0 and no change.
int SelectMessageTable(int index);
// Always 1: the index is kept as given (FixResourceSelection puts one of 1
// or more back to 0).
int SelectIconTable(int index);
int GetMessageTableIndex();
int GetIconTableIndex();
void ResetMessageSelection();
void ResetIconSelection();

// Messages: null outside 0..4; icons: the icon table for any index.
const ResourceTable* ResourceTableByIndex(int kind, int index);
int SelectResourceTable(int kind, int index);
// The table's language name, or "" for an invalid index.
const char* ResourceTableName(int kind, int index);
const char* SelectedResourceTableName(int kind, int* index);
// 1 with the header of the kind's selected table when index is below the
// kind's count, else 0.
int ResourceTableInfo(int index, ResourceTableHeader* out, int kind);
int IconTableInfo(int index, ResourceTableHeader* out);
// "English" for any index; the icon selection is kept.
const char* IconTableName(int index);

// 1 with the 24-byte label picture of icon id 0..1016 (a blank one for the
// ids without a picture); 0 and no bitmap for any other id (16384 means no
// icon).
int GetFKeyIcon(int id, const std::uint8_t** bitmap);
