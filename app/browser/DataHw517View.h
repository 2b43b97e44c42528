// The calculator-side browser view: the connected calculator's main memory and storage memory as
// received at Connect, kept in the calculator registry as a mirror. Paste, drop and Transfer all
// from a PC image send to the calculator at once and, when that worked, merge into the mirror; it
// also makes storage folders on the calculator, optimises its storage memory, hands a whole
// calculator memory to the PC browser and captures the screen while nothing is connected.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "app/browser/BrowserView.h"

class CObList;
struct ImageEntry;
struct tagCONNECT_DEVICE;

// Receives one memory of a calculator (ReceiveLinkData); tests put a scripted link in its place.
using CalculatorReceiver = std::function<CObList*(tagCONNECT_DEVICE& device)>;
void SetCalculatorReceiver(CalculatorReceiver receiver);

class CDataHw517View : public CBrowserView {
    Q_OBJECT
public:
    CDataHw517View();
    // Ends the link to the calculator.
    ~CDataHw517View() override;

    bool IsConnected() const { return m_bConnected; }
    const tagCONNECT_DEVICE& Device() const { return *m_device; }

    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;
    void OnViewMessage(const ViewMessage& message) override;

    void OnConnect();
    // Ends the link and empties the mirror; does nothing when called while it runs.
    void OnDisconnect();
    void OnPaste();
    void OnNewFolder();
    void OnOptimize();
    // Transfer all of the selected calculator memory to the PC browser's selected image.
    void OnTransferToPc();
    // Transfer all of a PC image (its registry entry) to the calculator.
    void OnTransferFromPc(ImageEntry* entry);
    void OnScreenCapture();

protected:
    void DescribeRoot(QString& text, int& kind, bool& hasChildren) const override;
    int ImageNodeKind() const override { return NODE_CALCULATOR; }
    bool DropOnto(QStandardItem* target) override;
    void AddToolBarButtons() override;

private:
    // True while the calculator still answers; otherwise says so and disconnects.
    bool CheckLink();
    // Receives one memory of the calculator into the mirror; false when nothing arrived.
    bool ReceiveMemory(int kind);
    // Sends `list` to the calculator and merges it into the image `target`: true when both worked.
    bool SendAndMerge(CObList* target, CObList* list, bool clone);
    void TransmissionFailed(std::uint32_t shown);
    void ShowDisconnectedIfSessionEnded();

    std::unique_ptr<tagCONNECT_DEVICE> m_device;
    bool m_bConnected = false;
};
