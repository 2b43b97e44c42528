// The fixed records of the key menu sets: per kind a template of records
// (the kind's full menu tree) and the records that particular sets replace.
// KeyMenuSets.cpp copies them into the kinds' storage and registers them.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

// A record that set `set` has in place of the template's record `id`.
struct MenuRecordReplacement {
    int set;
    int id;
    MenuRecord record;
};

// Option menus: the template (set 9; also sets 1 to 4), ids 100-130.
constexpr int kOptionTemplateRecords = 31;
extern const MenuRecord kOptionTemplate[kOptionTemplateRecords];
extern const MenuRecordReplacement kOptionReplacements[];
extern const int kOptionReplacementCount;
// Sets 5 and 7 (ids 100-101) and the one-record sets 6, 8, 10, 11, 12, 13.
extern const MenuRecord kOptionSet5[2];
extern const MenuRecord kOptionSet7[2];
struct SingleMenuSet {
    int set;
    MenuRecord record;
};
extern const SingleMenuSet kOptionSingles[];
extern const int kOptionSingleCount;

// Variable menus: the template (set 1), ids 141-184, and set 2's records.
constexpr int kVariableTemplateRecords = 44;
extern const MenuRecord kVariableTemplate[kVariableTemplateRecords];
extern const MenuRecordReplacement kVariableReplacements[];
extern const int kVariableReplacementCount;

// Program menus: the template (set 1), ids 213-226, set 2's record, and
// set 3 (ids 213-215).
constexpr int kProgramTemplateRecords = 14;
extern const MenuRecord kProgramTemplate[kProgramTemplateRecords];
extern const MenuRecordReplacement kProgramReplacements[];
extern const int kProgramReplacementCount;
extern const MenuRecord kProgramSet3[3];

// Shift menus: every set's first page (id 192) and the pages behind it
// (ids 193-206) that the sets share; a set with n pages takes the first
// n - 1 of them.
constexpr int kShiftSetCount = 21;
constexpr int kShiftSharedPages = 14;
extern const MenuRecord kShiftFirstPages[kShiftSetCount];
extern const MenuRecord kShiftPages[kShiftSharedPages];
extern const int kShiftPageCounts[kShiftSetCount];
// Sets with pages of their own in place of the first page and the shared
// ones (the graph screens' sets); `count` equals the set's page count.
struct ShiftOwnPages {
    int set;
    const MenuRecord* pages;
    int count;
};
extern const ShiftOwnPages kShiftOwnPages[];
extern const int kShiftOwnPageCount;

// The alpha record (any set but 0) and the clip records of sets 1 and 2.
extern const MenuRecord kAlphaRecord;
extern const MenuRecord kClipRecords[2];
