/*
 * Connects the browser to a calculator, keeps a copy of its memories in the registry, and carries
 * changes over the link. OnConnect picks a device, receives main and then storage memory, and only
 * then marks the view connected; OnDisconnect undoes all of it. Commands that change the
 * calculator call CheckLink first, and pasted, dropped or transferred items go through
 * SendAndMerge, which sends them before it alters the local copy. The device description is shared
 * by these exchanges, so each sets its request in it beforehand. Comparing the count of messages
 * shown before and after an exchange keeps one failure from being reported twice.
 */
#include "app/browser/DataHw517View.h"

#include <QToolBar>

#include <cstdint>

#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppStrings.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/ConnectedBrowserRules.h"
#include "app/browser/ImageRegistry.h"
#include "app/browser/TransferAll.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/LinkDialogs.h"
#include "common/Messages.h"
#include "common/link/LinkProgress.h"
#include "data/ConnectDescription.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/LinkTransfer.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "platform/ByteBlock.h"
#include "platform/Collections.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {
enum : int { IDS_START_CALCULATOR_OPTIMIZATION = 61250 };

// Set while a disconnect runs: a command that finds the link gone inside it does not start another.
bool g_bDisconnecting = false;

// Whether the registry holds an image of the kind.
bool HasImages(const CImageRegistry* registry, int kind)
{
    // A missing registry, a missing list and an empty list all count as having no images.
    const CImageRegistry::EntryList* entries = registry ? registry->GetList(kind) : nullptr;
    return entries && !entries->empty();
}
} // namespace

// The description exists from here on and is later only exchanged for a found one, so the methods
// use m_device without a null test.
CDataHw517View::CDataHw517View() : CBrowserView(false), m_device(std::make_unique<tagCONNECT_DEVICE>())
{
    tagCOMM_SETTING comm;
    if (CPcLinkApp* app = GetPcLinkApp())
        comm = app->m_settings.comm;
    // Gives the description usable contents before any Connect; OnScreenCapture relies on this, as
    // it uses the device without checking the link.
    FillConnectDevice(*m_device, LINK_USB, MODEL_GEN7, 0, comm);
}

CDataHw517View::~CDataHw517View()
{
    // Runs while m_device still exists; the member itself is freed after this body.
    LinkDisConnect(m_device.get());
}

void CDataHw517View::DescribeRoot(QString& text, int& kind, bool& hasChildren) const
{
    CPcLinkApp* app = GetPcLinkApp();
    // Looks at the memory kind now shown: with only a main-memory image received, switching to
    // storage memory leaves the root without children.
    const bool hasImage = m_bConnected && app && HasImages(Registry(), app->GetMemoryKind());
    text = CalculatorRootText(m_bConnected, hasImage);
    kind = NODE_CALCULATOR;
    hasChildren = hasImage;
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

bool CDataHw517View::OnUpdateCommand(CCmdUI& state)
{
    CalculatorCommandState now;
    // Assigns only the base part of the state, the facts about the selection; the connection is
    // filled in separately.
    static_cast<SelectionFacts&>(now) = SelectionFactsNow();
    now.connected = m_bConnected;
    bool enabled = false;
    // The return value says whether the rule knows the command, and enabled carries the answer;
    // unknown commands go to the base class.
    if (!CalculatorCommandRule(state.id, now, enabled))
        return CBrowserView::OnUpdateCommand(state);
    state.enabled = enabled;
    return true;
}

bool CDataHw517View::OnCommand(unsigned id)
{
    switch (id) {
    case ID_BROWSER_CONNECT:
        OnConnect();
        return true;
    case ID_BROWSER_DISCONNECT:
        OnDisconnect();
        return true;
    case ID_EDIT_PASTE:
        OnPaste();
        return true;
    case ID_BROWSER_NEW_FOLDER:
        OnNewFolder();
        return true;
    case ID_BROWSER_OPTIMIZE:
        OnOptimize();
        return true;
    case ID_BROWSER_TRANSFER_FROM_CALCULATOR:
        OnTransferToPc();
        return true;
    case ID_LINK_SCREEN_CAPTURE:
        OnScreenCapture();
        return true;
    case ID_FILE_OPEN:
        // The PC browser opens image files; this one has none.
        if (CPcLinkApp* app = GetPcLinkApp(); app && app->m_pPcBrowserTemplate)
            app->m_pPcBrowserTemplate->PostToAllViews(WM_COMMAND, ID_FILE_OPEN, 0);
        return true;
    default:
        return CBrowserView::OnCommand(id);
    }
}

void CDataHw517View::OnViewMessage(const ViewMessage& message)
{
    if (message.message != WM_TRANSFER_ALL) {
        CBrowserView::OnViewMessage(message);
        return;
    }
    CPcLinkApp* app = GetPcLinkApp();
    // The message's wParam selects an entry of the PC registry. Without an application a null
    // registry is passed, and OnTransferFromPc ignores a null entry.
    OnTransferFromPc(TransferAllEntry(app ? app->m_pPcRegistry : nullptr, message.wParam));
}

namespace data_hw517_view {
// Holds the replaceable function that ReceiveMemory calls. As a local static it is built on first
// use, so it can be set at any point of the run.
CalculatorReceiver& Receiver()
{
    static CalculatorReceiver receiver = [](tagCONNECT_DEVICE& device) { return ReceiveLinkData(device); };
    return receiver;
}
} // namespace data_hw517_view

void SetCalculatorReceiver(CalculatorReceiver receiver)
{
    // An empty function restores the real link transfer, so the holder is never left uncallable by
    // a reset.
    data_hw517_view::Receiver() =
        receiver ? std::move(receiver) : [](tagCONNECT_DEVICE& device) { return ReceiveLinkData(device); };
}

// The old images go before the search starts, and each later way out rebuilds the tree, directly
// or through OnDisconnect, so no node goes on showing a removed image.
void CDataHw517View::OnConnect()
{
    CPcLinkApp* app = GetPcLinkApp();
    CImageRegistry* registry = Registry();
    if (!app || !registry)
        return;
    registry->RemoveAll(-1);
    // A calculator that answered its test wrongly has been reported by the link: one message.
    const std::uint32_t shownBeforeSearch = MessagesShown();
    ConnectionList found = EnumConnections(app->m_settings.comm, FindConnectionList);
    if (found.empty()) {
        PlainRebuild();
        if (MessagesShown() == shownBeforeSearch)
            ErrorMessageWithDetail(IDS_NO_MORE_OPEN_FILE, kNoCalculatorAnsweredText);
        return;
    }
    // Only a borrowed pointer: found owns the descriptions and must stay unchanged until the
    // chosen one has been moved out below.
    tagCONNECT_DEVICE* chosen = found.front().get();
    if (found.size() > 1) {
        // The dialog gets raw pointers, which found keeps alive while it is open.
        CPtrList devices;
        for (const auto& device : found)
            devices.AddTail(device.get());
        CConnectDlg dialog(this);
        dialog.SetDeviceList(&devices);
        chosen = dialog.DoModal() == IDOK ? dialog.GetSelectedDevice() : nullptr;
        if (!chosen) {
            PlainRebuild();
            return;
        }
    }
    // The view keeps the chosen description; a link left from before ends first.
    LinkDisConnect(m_device.get());
    // Moving the match into m_device destroys the previous description, which is why its link had
    // to be ended first.
    for (auto& device : found)
        if (device.get() == chosen)
            m_device = std::move(device);
    // Frees the descriptions that were not chosen; the chosen one now belongs to m_device.
    found.clear();

    // A Connect that ends without the calculator says why exactly once: the link's own message
    // where it showed one (or the user cancelled), else the browser's.
    const std::uint32_t shown = MessagesShown();
    const bool received = ReceiveMemory(MEMORY_MAIN);
    // The state of the link decides, not the result of the transfer: if main memory could not be
    // read but the link is still up, the connection goes on to storage memory.
    if (!LinkIsConnect(m_device.get())) {
        // The error and the message count are read before OnDisconnect, which could change them.
        // If the count is unchanged, the error is not PCLINK_REPORTED and nothing was cancelled,
        // the browser shows its own message.
        const std::uint32_t linkError = GetPcLinkError();
        const bool said = MessagesShown() != shown || linkError == PCLINK_REPORTED || GetLinkCancelFlag();
        OnDisconnect();
        if (!said)
            UserInterface().MessageBox(CString(ConnectFailureText(true, received, linkError).c_str()),
                                       MB_OK | MB_ICONEXCLAMATION, 0);
        return;
    }
    // The result is ignored on purpose of the flow: a calculator whose storage memory was not
    // received still counts as connected.
    ReceiveMemory(MEMORY_STORAGE);
    m_bConnected = true;
    PlainRebuild();
}

bool CDataHw517View::ReceiveMemory(int kind)
{
    m_device->nRequest = kind == MEMORY_MAIN ? REQUEST_MAIN_MEMORY : REQUEST_STORAGE_MEMORY;
    // Set on each call because the description is shared and OnScreenCapture leaves 1 in it.
    m_device->nCloseMode = 0;
    CObList* list = data_hw517_view::Receiver()(*m_device);
    if (!list)
        return false;
    // Calculator images are registered by the calculator's name and have no path, the reverse of
    // the PC's images.
    if (!Registry()->AddEntry(kind, list, m_device->szCalcName, nullptr, false))
        DestroyKesObjList(list);
    // Reports that data arrived, even if the registry refused the list; OnConnect passes this on
    // when it words its failure message.
    return true;
}

void CDataHw517View::OnDisconnect()
{
    if (g_bDisconnecting)
        return;
    g_bDisconnecting = true;
    LinkDisConnect(m_device.get());
    // Cleared before the rebuild, because DescribeRoot reads it to choose the root's text and
    // children.
    m_bConnected = false;
    if (CImageRegistry* registry = Registry())
        registry->RemoveAll(-1);
    PlainRebuild();
    g_bDisconnecting = false;
}

// On false the user has been told and the registry emptied, so the caller must return at once and
// not use lists or entries it took earlier.
bool CDataHw517View::CheckLink()
{
    if (LinkIsConnect(m_device.get()))
        return true;
    ErrorMessage(IDS_CONNECTION_CLOSED);
    OnDisconnect();
    return false;
}

// A failed exchange that ended the calculator's session (a refusal such as "05", memory full,
// closes the device): the browser shows the calculator disconnected at once, after the message
// that said why, rather than at the next command.
void CDataHw517View::ShowDisconnectedIfSessionEnded()
{
    if (m_bConnected && !m_device->pDevice)
        OnDisconnect();
}

// A transfer to the calculator that failed: the browser's message, unless a message since `shown`
// (the link's, naming what went wrong) has said so already.
void CDataHw517View::TransmissionFailed(std::uint32_t shown)
{
    if (MessagesShown() == shown)
        ErrorMessage(IDS_TRANSMISSION_ERROR);
    ShowDisconnectedIfSessionEnded();
}

// Sends the list to the calculator and, only if that worked, adds it to the local copy, so the
// tree does not show items the calculator never received. It shows no message of its own; callers
// turn false into one through TransmissionFailed.
bool CDataHw517View::SendAndMerge(CObList* target, CObList* list, bool clone)
{
    CBrowserDoc* document = GetBrowserDoc();
    CPcLinkApp* app = GetPcLinkApp();
    if (!document || !app || document->GetGeneration() != GetObListGeneration(list))
        return false;
    m_device->nRequest = app->GetMemoryKind();
    // The clipboard keeps its contents: a copy of it travels.
    CObList* sent = clone ? CloneKesObjList(list) : list;
    if (!sent)
        return false;
    const bool done = TransmitLinkData(sent, *m_device, nullptr) == 1 && AddKesObjList(target, sent, 0) != nullptr;
    // The copy is destroyed after success and failure alike. Without clone the list stays the
    // caller's concern, and DropOnto resets it afterwards.
    if (clone)
        DestroyKesObjList(sent);
    if (done)
        ImageRebuildKeepingState(target);
    return done;
}

void CDataHw517View::OnPaste()
{
    CPcLinkApp* app = GetPcLinkApp();
    CObListEx* clip = app ? app->GetClipList() : nullptr;
    if (!clip || clip->IsEmpty())
        return;
    SelectionGroups groups;
    if (!MakeOneGroup(groups))
        return;
    BrowserWaitCursor wait;
    // Asked before the link is checked, so a source that cannot be used is refused without
    // involving the calculator.
    if (const char* refusal = CalculatorSourceRefusal(app->GetClipSource(), app->GetMemoryKind())) {
        UserInterface().MessageBox(refusal, MB_OK | MB_ICONEXCLAMATION, 0);
        return;
    }
    if (!CheckLink())
        return;
    // The target is taken out before the groups are freed; the list belongs to the registry, not
    // to the groups.
    CObList* target = groups.front().list;
    groups.Free();
    const std::uint32_t shown = MessagesShown();
    // If the target cannot accept the clipboard nothing is sent, and the failure is reported in
    // the same way as a failed transfer.
    const bool done = CanAcceptKesObjList(target, clip) == 1 && SendAndMerge(target, clip, true);
    if (!done)
        TransmissionFailed(shown);
}

bool CDataHw517View::DropOnto(QStandardItem* target)
{
    CPcLinkApp* app = GetPcLinkApp();
    const BrowserNode* node = NodeOf(target);
    CObListEx* drop = app ? app->GetDropList() : nullptr;
    if (!app || !app->GetDragPayload() || !node || !node->entry || !drop || drop->IsEmpty()) {
        UserInterface().MessageBox(kNothingToDropText, MB_OK | MB_ICONEXCLAMATION, 0);
        return false;
    }
    if (const char* refusal = CalculatorSourceRefusal(app->GetDragSource(), app->GetMemoryKind())) {
        UserInterface().MessageBox(refusal, MB_OK | MB_ICONEXCLAMATION, 0);
        return false;
    }
    if (!CheckLink())
        return false;
    CObList* list = node->entry->data;
    InitPcLinkError();
    if (CanAcceptKesObjList(list, drop) != 1) {
        DispPcLinkError(FailedHeading("send to", ImageNameInMessages(node->entry).GetString()));
        return false;
    }
    const std::uint32_t shown = MessagesShown();
    // The drop list itself travels, without a copy. It is reset only after success, so a failed
    // drop does not reach the reset.
    if (!SendAndMerge(list, drop, false)) {
        TransmissionFailed(shown);
        return false;
    }
    ResetKesObjList(drop);
    app->SetDropItemCount(0);
    return true;
}

void CDataHw517View::OnNewFolder()
{
    SelectionGroups groups;
    if (!WholeImageOf(*this, groups, IDS_SELECTION_INVALID) || !CheckLink())
        return;
    CObList* list = groups.front().list;
    // Copied while the groups still exist, for the message shown if the folder cannot be made.
    const CString image = ImageNameInMessages(groups.front().lastNode->entry);
    groups.Free();
    CString name;
    if (!AskNewFolderName(list, name))
        return;
    InitPcLinkError();
    if (MakeKesmoFlashFolder(list, name, m_device.get()) != 1) {
        // The link has said why it failed; a failure this side says it here.
        ShowFolderNotCreated(name, image);
        // Comes after the message, because disconnecting empties the registry and rebuilds the
        // tree.
        ShowDisconnectedIfSessionEnded();
        return;
    }
    ImageRebuildKeepingState(list);
    // The item is looked up after the rebuild, which may have replaced the earlier one.
    ExpandItem(ImageItemOf(list));
}

void CDataHw517View::OnOptimize()
{
    if (!CheckLink())
        return;
    const bool single = GetSelectedCount() < 2;
    // Starts at a value that is neither a yes nor a failure, so with no image selected nothing is
    // shown at the end.
    int state = 1;
    CString failed;
    for (ImageEntry* image : SelectedImages(NODE_CALCULATOR)) {
        // With two images and "Yes to all" for the first, state becomes 2, the second runs without
        // a question and the completion message follows.
        if (state != OverwriteYesToAll) {
            // 0 Yes, 2 Yes to all; No and Cancel skip this image.
            state = DispOverWrite(IDS_START_CALCULATOR_OPTIMIZATION, nullptr, single ? 0 : 1);
            if (state != OverwriteYes && state != OverwriteYesToAll)
                continue;
        }
        // Lives for one pass of the loop, so the wait cursor is gone when the next question
        // appears.
        BrowserWaitCursor wait;
        if (ExecKesmoFlashGarbageCollection(image->data, m_device.get()) == 0) {
            // A failure stops the loop, leaving the remaining images untouched.
            state = -1;
            failed = FailedHeading("optimise", ImageNameInMessages(image).GetString());
            break;
        }
    }
    if (state == OverwriteYes || state == OverwriteYesToAll)
        UserInterface().MessageBox(LoadResString(IDS_OPTIMIZATION_COMPLETE), MB_OK | MB_ICONINFORMATION, 0);
    else if (state == -1) {
        DispPcLinkError(failed);
        // Done only after the loop, since a disconnect removes the registry entries that the loop
        // walks through.
        ShowDisconnectedIfSessionEnded();
    }
}

void CDataHw517View::OnTransferToPc()
{
    CPcLinkApp* app = GetPcLinkApp();
    PostWholeImage(*this, IDS_SELECT_CALCULATOR_ICON, app ? app->m_pPcBrowserTemplate : nullptr);
}

void CDataHw517View::OnTransferFromPc(ImageEntry* entry)
{
    if (!entry || !entry->data)
        return;
    SelectionGroups groups;
    const SelectionGroup* image = WholeImageOf(*this, groups, IDS_SELECT_CALCULATOR_ICON);
    if (!image)
        return;
    // Taken before the groups are freed, because image points into them.
    CObList* target = image->list;
    groups.Free();
    if (!CheckLink())
        return;
    const std::uint32_t shown = MessagesShown();
    // Sends a clone, as the entry belongs to the PC registry and must keep its contents.
    if (!SendAndMerge(target, entry->data, true))
        TransmissionFailed(shown);
}

// Takes the calculator's screen and opens it as a new image document. It does not go through
// CheckLink, so it can also be used when the browser is not connected.
void CDataHw517View::OnScreenCapture()
{
    m_device->nRequest = REQUEST_SCREEN;
    m_device->nCloseMode = 1;
    std::unique_ptr<CKesmoObject> captured(CaptureScreenImage(*m_device));
    CPcLinkApp* app = GetPcLinkApp();
    if (!captured || !app || !app->m_pImageTemplate)
        return;
    HGLOBALBLOCK dib = captured->GetScreenDib();
    if (!dib)
        return;
    PendingHandOver handOver;
    // From here the block is a raw pointer owned by the hand-over, and no smart pointer will free
    // it.
    handOver.data = dib.release();
    app->m_pImageTemplate->SetPending(std::move(handOver));
    PendingHandOver untaken;
    // A hand-over the new document did not take comes back in untaken and has to be freed here, or
    // the block would leak.
    app->m_pImageTemplate->OpenDocumentFile(nullptr, &untaken);
    if (CByteBlock** left = std::get_if<CByteBlock*>(&untaken.data))
        delete *left;
}
