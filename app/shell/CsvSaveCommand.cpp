#include "app/shell/CsvSaveCommand.h"

#include <QApplication>

#include "app/MainFrame.h"
#include "common/Messages.h"
#include "csv/CSVSave.h"
#include "csv/CsvPaths.h"
#include "platform/Collections.h"

void SaveListAsCsv(CObList* list, int errorId, bool mainMemory)
{
    CSVSave writer;
    if (!list || list->IsEmpty() || !writer.AddDataFromObList(list)) {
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
