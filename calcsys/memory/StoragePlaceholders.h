// Calls from the storage record layer into the storage file and folder
// operations, which are not built yet: each returns what those operations
// give when there is nothing to act on.
#pragma once

// Frees the four search entries of the storage search functions (none exist yet).
void FsSearchesFreeAllPlaceholder();
// Whether the notebook work file "\\fls0\MIRTWORK.tmp" can be opened: 0.
int WorkFileExistsPlaceholder();
// Deletes the notebook work file: -1, the file does not exist.
int WorkFileDeletePlaceholder();
