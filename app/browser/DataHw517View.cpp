#include "app/browser/DataHw517View.h"

#include <QToolBar>

#include "app/browser/BrowserRules.h"
#include "common/Messages.h"

namespace {
// Sending dropped items to the connected calculator comes with the calculator's link commands;
// until then a drop onto the calculator browser sends nothing and reports that.
bool TransmitDropPlaceholder()
{
    return false;
}
} // namespace

void CDataHw517View::DescribeRoot(QString& text, int& kind, bool& hasChildren) const
{
    // Connecting comes with the calculator's link commands; until then the root says so.
    text = "qz-5120 - Not Connected";
    kind = NODE_CALCULATOR;
    hasChildren = false;
}

void CDataHw517View::AddToolBarButtons()
{
    if (!ToolBar()->actions().isEmpty())
        return;
    for (unsigned id : {unsigned(ID_BROWSER_CONNECT), unsigned(ID_BROWSER_DISCONNECT), 0u, 57634u, 57637u, 0u,
                        unsigned(ID_BROWSER_NEW_FOLDER), 0u, 51022u, 0u,
                        unsigned(ID_BROWSER_TRANSFER_FROM_CALCULATOR), 0u, unsigned(ID_BROWSER_MAIN_MEMORY),
                        unsigned(ID_BROWSER_STORAGE_MEMORY)})
        AddToolButton(id);
}

bool CDataHw517View::DropOnto(QStandardItem*)
{
    return TransmitDropPlaceholder();
}
