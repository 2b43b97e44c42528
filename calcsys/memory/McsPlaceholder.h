// Stand-ins for operations of later parts of the calculator system that the
// memory core calls. Each is replaced when its owner is built.
#pragma once

// Deletes the statistics work lists (list files 255 and 253, lists 0 to 99)
// and the spreadsheet statistics lists (lists 27 to 43 of list files 0 to 6).
// Stands in for the statistics application until it exists: deletes nothing.
void DeleteWorkListsPlaceholder();
