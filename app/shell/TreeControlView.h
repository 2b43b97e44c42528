// The view of the memory-image browsers: a document view that is a multi-selection tree with
// expand buttons, lines and item tool tips, and a selection shown also while it has no focus.
#pragma once
#include "app/shell/MultiTree.h"
#include "app/shell/QtView.h"

class CTreeControlView : public CMultiTree, public CQtView {
    Q_OBJECT
public:
    explicit CTreeControlView(QWidget* parent = nullptr);

    CMultiTree& GetTreeCtrl() { return *this; }
};
