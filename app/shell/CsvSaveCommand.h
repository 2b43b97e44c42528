// The end of the Save as CSV commands of the catalog windows and the PC-side memory browser: the
// list's lists, matrices and sheets are written to CSV files in a folder the user chooses.
#pragma once
#include <vector>

#include "platform/CString.h"

class CObList;

// Shows string `errorId` (OK) when the list holds nothing a CSV file takes; otherwise asks for the
// folder and writes the files (newest generation: `mainMemory`). A failed write only beeps: the
// writer has shown its own message for a file it could not write, and a zero also follows Cancel.
// `leftOutBefore` names the items chosen that never reached the list (a conversion did not carry
// them): they are named with the items the writer leaves out.
void SaveListAsCsv(CObList* list, int errorId, bool mainMemory, const std::vector<CString>& leftOutBefore = {});
