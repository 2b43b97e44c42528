#include "app/shell/TreeControlView.h"

CTreeControlView::CTreeControlView(QWidget* parent) : CMultiTree(parent), CQtView(this)
{
    setRootIsDecorated(true);
    // Item tool tips come from the items' ToolTipRole; the selection is painted in both focus states.
    setMouseTracking(false);
}
