/*
 * Keeps the browser's tree of image files on the PC in step with the registry that holds their
 * loaded object lists. Paths come from the start-up lists, a file prompt, a typed name or a
 * message from outside; each is turned into a list by LoadImageFile or NewImageFile, and the list
 * then goes to the registry. A list the registry refuses is destroyed here, so a new list is
 * either handed over or freed. The application's current memory kind decides which images are
 * shown, and it is switched before an image of the other kind is opened.
 */
#include "app/browser/DataComputerView.h"

#include <QToolBar>

#include "app/PcLinkApp.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/ImageRegistry.h"
#include "app/browser/TransferAll.h"
#include "app/shell/FileProblems.h"
#include "common/Messages.h"
#include "common/files/KesmoBinaryFile.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/HostFiles.h"
#include "platform/Types.h"
#include "platform/UserInterface.h"

namespace {
enum : unsigned { kFilterOpenMcs = 1028, kFilterOpenFlash = 1029, kFilterInsertMcs = 1031, kFilterInsertFlash = 1032 };

// The folder is joined as it stands, so it must already end in a path separator.
CString DefaultImagePath(const CString& folder, int kind)
{
    return folder + "Default" + KindExtension(kind);
}

CObList* NewImageFile(int kind, const char* path)
{
    // The cast gives both arms of the conditional one type. Every kind other than MEMORY_MAIN
    // creates a storage file.
    return kind == MEMORY_MAIN ? static_cast<CObList*>(NewKesmoMcsFile(path)) : NewKesmoFlsFile(path);
}

// The extension check's message (path check -2), the name's (-1), or for a path holding a line
// end (-3) the name message on the whole path, since the fault may lie in a folder's name.
void ShowPathCheckMessage(int check, const CString& name, const CString& path)
{
    if (check == -3)
        ErrorMessage(IDS_NAMED_FILE_INVALID, path.GetString());
    else
        ErrorMessage(check == -2 ? IDS_INVALID_EXTENSION : IDS_NAMED_FILE_INVALID, name.GetString());
}
} // namespace

CDataComputerView::CDataComputerView() : CBrowserView(true)
{
    // Passing this as the context object makes Qt drop the connection when the view is destroyed.
    connect(this, &CMultiTree::itemDoubleClicked, this, [this](QStandardItem* item) { OnDoubleClick(item); });
}

// File types and memory kinds are numbered differently: type 3 becomes kind 1 and type 4 becomes
// kind 2, so one must not be passed where the other is expected.
int ImageKindOfFile(const char* path)
{
    switch (GetKesmoFileType(path)) {
    case FILE_TYPE_MCS:
        return MEMORY_MAIN;
    case FILE_TYPE_FLASH:
        return MEMORY_STORAGE;
    default:
        return 0;
    }
}

// The caller owns the returned list and must give it to the registry or destroy it.
CObList* LoadImageFile(const char* path)
{
    const int kind = ImageKindOfFile(path);
    if (kind == 0) {
        ErrorMessage(IDS_INVALID_EXTENSION, path);
        return nullptr;
    }
    // A file that does not open says which file and what is wrong with it, in one message.
    CObList* list = nullptr;
    // The callback returns whether the load worked, while the list itself leaves through the
    // reference capture and stays null if the load fails.
    OpenNamingTheProblem(path, kind == MEMORY_MAIN ? FileKind::MainImage : FileKind::StorageImage,
                         kind == MEMORY_MAIN ? "The file is damaged: its items cannot be read."
                                             : "This is not a valid storage memory image: its file system is damaged.",
                         [&] {
                             // Clears the stored link error first, so that the message below
                             // speaks of this load and not of an earlier one.
                             InitPcLinkError();
                             list = kind == MEMORY_MAIN ? LoadKesmoMcsFile(path, nullptr) : LoadKesmoFlsFile(path, nullptr);
                             if (!list)
                                 DispPcLinkError(FailedHeading("open", path));
                             return list != nullptr;
                         });
    return list;
}

void CDataComputerView::DescribeRoot(QString& text, int& kind, bool& hasChildren) const
{
    text = "Computer";
    kind = NODE_COMPUTER;
    hasChildren = true;
}

// Without an application object the view falls back to main-memory nodes.
int CDataComputerView::ImageNodeKind() const
{
    CPcLinkApp* app = GetPcLinkApp();
    return app && app->GetMemoryKind() == MEMORY_STORAGE ? NODE_STORAGE_IMAGE : NODE_MAIN_IMAGE;
}

void CDataComputerView::AddToolBarButtons()
{
    // A bar that already has actions is left alone; a second call would add the same buttons
    // again.
    if (!ToolBar()->actions().isEmpty())
        return;
    // The casts give all elements the type unsigned, since a braced list in a range-for must have
    // a single element type.
    for (unsigned id : {57634u, 57637u, 57632u, 0u, unsigned(ID_BROWSER_NEW_FOLDER), 0u,
                        unsigned(ID_BROWSER_TRANSFER_TO_CALCULATOR), 0u, unsigned(ID_BROWSER_MAIN_MEMORY),
                        unsigned(ID_BROWSER_STORAGE_MEMORY)})
        AddToolButton(id);
}

// The loaded flag lives in the registry, not in the view, so a view created later in the run finds
// the images already there and does not read the files again.
void CDataComputerView::OnInitialUpdate()
{
    CImageRegistry* registry = Registry();
    if (registry && !registry->IsLoaded()) {
        OpenListedImages();
        registry->SetLoaded(true);
    }
    // Comes after the loading, so that the tree is built from a filled registry.
    CBrowserView::OnInitialUpdate();
}

// For each memory kind, opens the listed files and then makes sure of the default image: one
// already in the list is left as it was handled there, one present only on disk is opened at the
// head, and a missing one is created. The caller has already checked that the registry exists.
void CDataComputerView::OpenListedImages()
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app)
        return;
    const CString folder = app->GetDataFolder();
    for (int kind : {MEMORY_MAIN, MEMORY_STORAGE}) {
        const CString defaultPath = DefaultImagePath(folder, kind);
        bool defaultListed = false;
        std::vector<CString> paths;
        app->LoadImageFileList(kind, paths);
        for (const CString& path : paths) {
            if (SamePath(path, defaultPath))
                defaultListed = true;
            OpenAtStart(path, false);
        }
        // This holds even when the listed default failed to open: the user has had its message,
        // and the damaged file is neither tried again nor replaced by a new one.
        if (defaultListed)
            continue;
        if (IsRegularFile(defaultPath)) {
            OpenAtStart(defaultPath, true);
        } else if (CObList* list = NewImageFile(kind, defaultPath)) {
            // The registry owns the list only when AddEntry succeeds; otherwise it is still ours
            // to free.
            if (!Registry()->AddEntry(kind, list, nullptr, defaultPath, true))
                DestroyKesObjList(list);
        }
    }
}

void CDataComputerView::OpenAtStart(const CString& path, bool atHead)
{
    // A kind of 0 skips the duplicate check but still goes to LoadImageFile, which reports the
    // file and returns null, so AddEntry is not reached with kind 0.
    const int kind = ImageKindOfFile(path);
    // A file listed twice opens once.
    if (kind != 0 && Registry()->FindPath(kind, path))
        return;
    CObList* list = LoadImageFile(path);
    if (list && !Registry()->AddEntry(kind, list, nullptr, path, atHead))
        DestroyKesObjList(list);
}

// Takes over the list whatever the outcome: after a false return it is already destroyed, and the
// caller must not touch it.
bool CDataComputerView::AddOpenedImage(int kind, CObList* list, const CString& path)
{
    ImageEntry* entry = Registry()->AddEntry(kind, list, nullptr, path, false);
    if (!entry) {
        DestroyKesObjList(list);
        return false;
    }
    // Adds a node for this image alone, then opens the root so that the new node can be seen.
    AddImageNode(entry);
    if (!isExpanded(Root()->index()))
        ExpandItem(Root());
    return true;
}

// Registers the image under the application's current kind, whereas LoadImageFile picks its loader
// from the file. The two have to agree, which is why OnFileOpen switches the kind before calling.
bool CDataComputerView::OpenChosenImage(const CString& path)
{
    CPcLinkApp* app = GetPcLinkApp();
    const int kind = app ? app->GetMemoryKind() : MEMORY_MAIN;
    const CString name = FileNameOf(path);
    if (Registry()->FindPath(kind, path)) {
        ErrorMessage(IDS_IMAGE_ALREADY_INSERTED, name.GetString());
        return false;
    }
    // Zero means the path passed; the other codes choose the message.
    if (const int check = CheckImagePath(path, kind); check != 0) {
        ShowPathCheckMessage(check, name, path);
        return false;
    }
    BrowserWaitCursor wait;
    CObList* list = LoadImageFile(path);
    return list && AddOpenedImage(kind, list, path);
}

// The chosen file, not the prompt's filter, decides what happens. An image that is already open
// gets the "already inserted" message from OpenChosenImage, yet still joins the recent files
// because FindPath finds it.
void CDataComputerView::OnFileOpen()
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app || app->GetModelType() != 4)
        return;
    const bool main = app->GetMemoryKind() == MEMORY_MAIN;
    CString path;
    if (!app->PromptFileName(true, main ? kFilterOpenMcs : kFilterOpenFlash, path, nullptr, app->GetDataFolder()))
        return;
    if (const int kind = ImageKindOfFile(path); kind != 0) {
        // An image of the other memory kind shows in that kind, in both browsers.
        if (kind != app->GetMemoryKind())
            OnMemoryKind(kind);
        // Only a file that opened (or is open already) joins the recent files.
        if (OpenChosenImage(path) || Registry()->FindPath(kind, path))
            app->AddToRecentFileList(path);
    } else {
        // Another kind of file (a bitmap) opens in its own window.
        app->OpenDocumentFile(path);
    }
}

// Unlike File Open, this neither switches the memory kind nor adds to the recent files. The result
// can be ignored because OpenChosenImage shows its own messages.
void CDataComputerView::OnInsertImage()
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app || app->GetModelType() != 4)
        return;
    const bool main = app->GetMemoryKind() == MEMORY_MAIN;
    CString path;
    if (app->PromptFileName(true, main ? kFilterInsertMcs : kFilterInsertFlash, path, "Insert An Existing Image",
                            app->GetDataFolder()))
        OpenChosenImage(path);
}

void CDataComputerView::OpenFromOutside(const CString& path)
{
    CPcLinkApp* app = GetPcLinkApp();
    const int kind = ImageKindOfFile(path);
    if (!app || kind == 0) {
        ErrorMessage(IDS_INVALID_EXTENSION, path.GetString());
        return;
    }
    // Must come before the image is added, because AddOpenedImage puts its node into the tree of
    // the kind now shown.
    if (app->GetMemoryKind() != kind)
        OnMemoryKind(kind);
    const CString name = FileNameOf(path);
    // An image that is already open still counts as used, so it goes into the recent files; one
    // refused by the path check or the load does not.
    if (Registry()->FindPath(kind, path)) {
        ErrorMessage(IDS_IMAGE_ALREADY_INSERTED, name.GetString());
        app->AddToRecentFileList(path);
        return;
    }
    if (const int check = CheckImagePath(path, kind); check != 0) {
        ShowPathCheckMessage(check, name, path);
        return;
    }
    BrowserWaitCursor wait;
    if (CObList* list = LoadImageFile(path); list && AddOpenedImage(kind, list, path))
        app->AddToRecentFileList(path);
}

// A mistake in the name or path asks again. Cancelling, naming an image that is already open,
// declining to replace a file or failing to create it ends the command.
void CDataComputerView::OnAddNewImage()
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app)
        return;
    const int kind = app->GetMemoryKind();
    CString name;
    for (;;) {
        // Each round starts with an empty name, so a rejected one is not offered again.
        name.Empty();
        if (!AskName("New Image", "Create New Image", MAX_NEW_IMAGE_NAME, name))
            return;
        if (name.IsEmpty()) {
            ErrorMessage(IDS_FILE_NAME_INVALID);
            continue;
        }
        const CString file = name + KindExtension(kind);
        const CString path = app->GetDataFolder() + file;
        if (!CheckImageName(name)) {
            ErrorMessage(IDS_NAMED_FILE_INVALID, file.GetString());
            continue;
        }
        // Must precede the creation below, which would otherwise write a new file over one whose
        // image is open in the registry.
        if (Registry()->FindPath(kind, path)) {
            ErrorMessage(IDS_IMAGE_ALREADY_INSERTED, file.GetString());
            return;
        }
        if (const int check = CheckImagePath(path, kind); check != 0) {
            ShowPathCheckMessage(check, file, path);
            continue;
        }
        if (IsRegularFile(path) && InformationMessage(MB_YESNO, IDS_FILE_EXISTS_REPLACE, file.GetString()) != IDYES)
            return;
        CObList* list = NewImageFile(kind, path);
        if (!list) {
            ErrorMessage(IDS_IMAGE_NOT_CREATED, path.GetString());
            return;
        }
        // The result needs no handling, since AddOpenedImage frees a list it cannot register.
        AddOpenedImage(kind, list, path);
        return;
    }
}

void CDataComputerView::OnRemoveImage()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    bool usable = MakeGroups(groups) && !groups.empty();
    // A group that carries items stands for a selection inside an image; one such group makes the
    // whole command invalid, so nothing is removed by halves.
    for (const SelectionGroup& group : groups)
        usable = usable && !group.items;
    if (!app || !usable) {
        ErrorMessage(IDS_SELECTION_INVALID);
        return;
    }
    const int kind = app->GetMemoryKind();
    CBrowserDoc* document = GetBrowserDoc();
    // Named now: removing an image forgets its nodes.
    const CString failed = FailedHeading("remove", ImageNameInMessages(groups.front().lastNode->entry).GetString());
    bool removed = false;
    bool kept = false;
    for (const SelectionGroup& group : groups) {
        CObList* list = group.list;
        ImageEntry* entry = group.lastNode->entry;
        // An item window whose question is cancelled keeps its image open: nothing unsaved is lost.
        if (document && !document->CloseItemWindowsOf(list)) {
            // Remembered so that a cancelled question is not reported as a failed removal at the
            // end.
            kept = true;
            continue;
        }
        // The tree nodes let go of the entry before the registry removes it, so that none is left
        // pointing at it.
        ForgetNodesOf(entry);
        if (Registry()->RemoveEntry(kind, list))
            removed = true;
    }
    // The groups refer to tree nodes, so they are released before the rebuild replaces the tree.
    groups.Free();
    FullRebuildKeepingState();
    if (!removed && !kept)
        DispPcLinkError(failed);
}

void CDataComputerView::OnViewMessage(const ViewMessage& message)
{
    if (message.message == WM_OPEN_IMAGE_FILE)
        OpenFromOutside(message.text);
    else if (message.message == WM_TRANSFER_ALL)
        ReceiveCalculatorMemory(*this, message.wParam);
    else
        CBrowserView::OnViewMessage(message);
}

// Merges the drop list into the image under the target. Until the merge succeeds, each refusal
// returns before the drop list is reset.
bool CDataComputerView::DropOnto(QStandardItem* target)
{
    CPcLinkApp* app = GetPcLinkApp();
    InitPcLinkError();
    const BrowserNode* node = NodeOf(target);
    CObList* drop = app ? app->GetDropList() : nullptr;
    if (!app || !app->GetDragPayload() || !node || !node->entry || !drop || drop->IsEmpty()) {
        UserInterface().MessageBox(kNothingToDropText, MB_OK | MB_ICONEXCLAMATION, 0);
        return false;
    }
    const int kind = app->GetMemoryKind();
    // The rule returns the text to show, or null when the source is allowed.
    if (const char* refusal = DropSourceRefusal(app->GetDragSource(), kind)) {
        UserInterface().MessageBox(refusal, MB_OK | MB_ICONEXCLAMATION, 0);
        return false;
    }
    CObList* list = node->entry->data;
    const CString failed = FailedHeading("drop into", ImageNameInMessages(node->entry).GetString());
    CBrowserDoc* document = GetBrowserDoc();
    // The dropped list must be of the document's generation as well as acceptable to the image.
    if (CanAcceptKesObjList(list, drop) != 1 || !document ||
        document->GetGeneration() != GetObListGeneration(drop)) {
        DispPcLinkError(failed);
        return false;
    }
    // The rebuild runs on failure too, so that the tree shows whatever the list holds after an
    // interrupted merge.
    if (!AskAddKesObjListEx(list, drop, kind, 0)) {
        FullRebuildKeepingState();
        DispPcLinkError(failed);
        return false;
    }
    ResetKesObjList(drop);
    app->SetDropItemCount(0);
    setFocus();
    SelectAll(false);
    SetItemState(target, TVIS_SELECTED, TVIS_SELECTED);
    FocusItem(target);
    // The rebuild may replace tree items, so target is not used after it and the image's item is
    // looked up again from the list.
    ImageRebuildKeepingState(list);
    if (QStandardItem* image = ImageItemOf(list); image && !IsExpanded(image))
        ExpandItem(image);
    return true;
}
