// The calculator-side browser view: it shows the connected calculator's memories (until a
// calculator is connected, its root says so).
#pragma once
#include "app/browser/BrowserView.h"

class CDataHw517View : public CBrowserView {
    Q_OBJECT
public:
    CDataHw517View() : CBrowserView(false) {}

protected:
    void DescribeRoot(QString& text, int& kind, bool& hasChildren) const override;
    int ImageNodeKind() const override { return NODE_CALCULATOR; }
    bool DropOnto(QStandardItem* target) override;
    void AddToolBarButtons() override;
};
