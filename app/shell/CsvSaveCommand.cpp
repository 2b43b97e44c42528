/*
 * Collects the list's data in a CSVSave, then either tells the user why nothing can be written or
 * asks for a folder and writes the files there.
 */
#include "app/shell/CsvSaveCommand.h"

#include <QApplication>

#include "app/MainFrame.h"
#include "common/Messages.h"
#include "csv/CSVSave.h"
#include "csv/CsvPaths.h"
#include "platform/Collections.h"
#include "platform/UserInterface.h"

void SaveListAsCsv(CObList* list, int errorId, bool mainMemory, const std::vector<CString>& leftOutBefore)
{
    CSVSave writer;
    // Noted before the list is looked at, so these names are reported even when the list is null
    // or empty.
    for (const CString& name : leftOutBefore)
        writer.NoteLeftOut(name);
    // Items left out do not stop the save as long as AddDataFromObList succeeds; the messages
    // below are for the case with nothing to write.
    if (!list || list->IsEmpty() || !writer.AddDataFromObList(list)) {
        if (!writer.LeftOut().empty()) {
            // Lists and matrices were chosen, but none can be written: each is named, with why
            // where it is not that it holds values a CSV field cannot carry.
            CString names;
            for (const CString& name : writer.LeftOut())
                names += (names.IsEmpty() ? "" : ", ") + name;
            CString text;
            if (writer.LeftOutNamedWithWhy())
                text.Format("CSV error\nThese items cannot be written to a CSV file: %s.", names.GetString());
            else
                text.Format("CSV error\nComplex values cannot be written to a CSV file (%s).", names.GetString());
            UserInterface().MessageBox(text, MB_OK | MB_ICONINFORMATION, 0);
            return;
        }
        InformationMessage(MB_OK, errorId);
        return;
    }
    CString folder;
    if (!GetCSVSavePath(folder))
        return;
    const int written = mainMemory ? writer.McsConvData(folder, ',') : writer.ConvData(folder, ',');
    if (!written)
        QApplication::beep();
    else
        TellFileWritten(folder);
}
