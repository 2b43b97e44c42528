// The PC-side browser's commands on the items inside its images. Every change goes to the image's
// file through the data library at once; the tree then shows it by an image rebuild.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppRules.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/DataComputerView.h"
#include "app/browser/ImageRegistry.h"
#include "app/browser/TransferAll.h"
#include "app/catalog/CatalogDoc.h"
#include "app/catalog/CatalogRules.h"
#include "app/shell/CsvSaveCommand.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/FileProblems.h"
#include "app/shell/NameDialogs.h"
#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/files/KesmoBinaryFile.h"
#include "csv/CsvImport.h"
#include "csv/CsvPaths.h"
#include "data/CatalogFiles.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "data/convert/KESConverter.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/Collections.h"
#include "platform/HostFiles.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

namespace {
enum : unsigned { kFilterMcsFile = 1030, kFilterStorageFiles = 1033 };
enum : int { kDataClassProgram = 2, kMaxConvertName = 8 };
constexpr const char kImportTitle[] = "Insert G1M File";
constexpr const char kExportTitle[] = "Export to qz-5120 File";
constexpr const char kCatalogExtension[] = ".CAT";

// A new list holding clones of the group's items, or of its whole image. A plain list: storage
// clones keep their own image, which the export reads.
CObList* ClonesOfGroup(const SelectionGroup& group, CObList* fresh)
{
    const bool filled = group.items ? AddKesObjList(fresh, group.items) != nullptr
                                    : AddKesObjList(fresh, group.list, 0) != nullptr;
    if (!filled) {
        DestroyKesObjList(fresh);
        return nullptr;
    }
    return fresh;
}

// Writes the list to a main-memory or storage file chosen for export: 1 when done (an empty list
// asks to delete the file and counts as done either way).
int SaveListToFile(const CString& path, CObList* list)
{
    const int type = GetKesmoFileType(path);
    if (type == 0) {
        ErrorMessage(IDS_INVALID_EXTENSION, path.GetString());
        return 0;
    }
    InitPcLinkError();
    if (!list || list->IsEmpty()) {
        if (ConfirmMessage(MB_OKCANCEL, IDS_NO_OBJECT_DELETE, path.GetString()) == IDOK)
            RemoveFile(path.GetString());
        return 1;
    }
    int saved = 0;
    if (type == FILE_TYPE_MCS)
        saved = SaveKesmoMcsFile(path, list);
    else if (type == FILE_TYPE_FLASH)
        saved = SaveKesmoFlsFile(path, list);
    else
        return 0;
    if (!saved)
        DispPcLinkError(FailedHeading("save", path.GetString()));
    return saved;
}

// The import dialog for storage files: several existing files, the filters of string 1033.
std::vector<CString> AskStorageImportFiles(const CString& folder)
{
    const PromptFileRequest prompt = MakePromptFileRequest(true, kFilterStorageFiles, CString(), kImportTitle, folder);
    FileDialogRequest request;
    request.open = true;
    request.multiple = true;
    request.title = prompt.title;
    request.filters = prompt.filter;
    request.defaultExtension = prompt.defaultExtension;
    request.initialPath = folder;
    std::vector<CString> paths;
    if (!UserInterface().FileDialog(request, paths))
        paths.clear();
    return paths;
}

// How a message names the image of the group (ImageNameInMessages).
CString ImageNameOf(const SelectionGroup& group)
{
    return ImageNameInMessages(group.lastNode ? group.lastNode->entry : nullptr);
}

// The message of a storage import into `image` that did not take every file: `lines` holds one
// line per file not taken, each led by a line break.
std::string NotImportedText(const CString& image, const std::string& lines)
{
    return std::string(FailedHeading("import into", image.GetString()).GetString()) + lines;
}
} // namespace

PcCommandState CDataComputerView::CommandRuleState() const
{
    // The rules run whenever the selection changes, also between a failed library call and its
    // message: making the groups must not change the link error state that message reads (the
    // word, the boxes already shown, the items not taken).
    struct KeepLinkError {
        PcLinkErrorState state = SavePcLinkError();
        ~KeepLinkError() { RestorePcLinkError(state); }
    } keep;
    PcCommandState state;
    static_cast<SelectionFacts&>(state) = SelectionFactsNow();
    SelectionGroups groups;
    const bool made = MakeGroups(groups);
    state.groupCount = made ? int(groups.size()) : 0;
    state.deleteAllowed = IsDeleteAllowed(groups, made);
    return state;
}

bool CDataComputerView::IsDeleteAllowed(const SelectionGroups& groups, bool groupsMade) const
{
    std::vector<CObList*> lists;
    for (const SelectionGroup& group : groups)
        lists.push_back(group.list);
    std::vector<CObList*> sources;
    if (CBrowserDoc* document = GetBrowserDoc())
        for (IItemDocument* item : document->ItemDocs())
            sources.push_back(ItemSourceList(item));
    return DeleteAllowed(groupsMade, lists, sources);
}

bool CDataComputerView::OnUpdateCommand(CCmdUI& state)
{
    if (state.id == ID_BROWSER_TRANSFER_TO_CALCULATOR) {
        state.enabled = TransferToCalculatorEnabled(*this);
        return true;
    }
    bool enabled = false;
    if (!PcCommandRule(state.id, CommandRuleState(), enabled))
        return CBrowserView::OnUpdateCommand(state);
    state.enabled = enabled;
    return true;
}

bool CDataComputerView::OnCommand(unsigned id)
{
    switch (id) {
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_BROWSER_ADD_IMAGE:
        OnAddNewImage();
        return true;
    case ID_BROWSER_INSERT_IMAGE:
        OnInsertImage();
        return true;
    case ID_BROWSER_REMOVE_IMAGE:
        OnRemoveImage();
        return true;
    case ID_EDIT_PASTE:
        OnPaste();
        return true;
    case ID_EDIT_DELETE:
        OnDelete();
        return true;
    case ID_ITEM_NEW:
        OnNewItem();
        return true;
    case ID_BROWSER_NEW_FOLDER:
        OnNewFolder();
        return true;
    case ID_BROWSER_OPTIMIZE:
        OnOptimize();
        return true;
    case ID_BROWSER_IMPORT:
        OnImport();
        return true;
    case ID_BROWSER_EXPORT:
        OnExport();
        return true;
    case ID_CSV_SAVE:
        OnSaveAsCsv();
        return true;
    case ID_CSV_LOAD:
        OnLoadFromCsv();
        return true;
    case ID_BROWSER_CONVERT_GEN4:
        OnConvert(4);
        return true;
    case ID_BROWSER_CONVERT_GEN5:
        OnConvert(5);
        return true;
    case ID_BROWSER_TRANSFER_TO_CALCULATOR:
        SendImageToCalculator(*this);
        return true;
    default:
        return CBrowserView::OnCommand(id);
    }
}

void CDataComputerView::ShowImageChanged(CObList* list)
{
    ImageRebuildKeepingState(list);
    if (QStandardItem* image = ImageItemOf(list); image && !IsExpanded(image))
        ExpandItem(image);
}

void CDataComputerView::OpenItemWindow(QStandardItem* item)
{
    CPcLinkApp* app = GetPcLinkApp();
    CBrowserDoc* document = GetBrowserDoc();
    const BrowserNode* node = NodeOf(item);
    if (!app || !document || !node || !node->object || !node->entry)
        return;
    CKesmoObject* object = node->object;
    const int index = node->item < 0 ? 0 : node->item;
    const int kind = object->GetViewType(0, index);
    const CString text = item->text().toLocal8Bit().constData();
    if (kind == 0) {
        if (IsPictureObject(object))
            UserInterface().MessageBox(CString(PictureOpensNoWindowText(text).c_str()), MB_OK | MB_ICONINFORMATION, 0);
        else
            ErrorMessage(IDS_NO_TEXT_FORMAT, text.GetString());
        return;
    }
    if (document->FindItemWindow(object, index))
        return;
    CPcMultiDocTemplate* itemTemplate = kind == 1 ? app->m_pTextTemplate : app->m_pGridTemplate;
    if (!itemTemplate || (kind != 1 && !object->CanWriteGrid(index, 1)))
        return;
    PendingHandOver handOver;
    handOver.nItem = index;
    handOver.data = object;
    handOver.pOwnerDoc = document;
    handOver.nOwnerKind = OWNER_PC_BROWSER;
    handOver.pSourceList = node->entry->data;
    itemTemplate->SetPending(std::move(handOver));
    // The window is named by the image file it belongs to, so "Default.g1r(NAME)" says where the
    // item lives.
    CString name = node->entry->path;
    if (name.IsEmpty())
        name = document->GetPathName().IsEmpty() ? document->GetTitle() : document->GetPathName();
    CDocument* opened = itemTemplate->OpenDocumentFile(name + "\n" + text);
    if (auto* itemDoc = dynamic_cast<IItemDocument*>(opened))
        document->AddItemDoc(itemDoc);
}

void CDataComputerView::OnOpenSelected()
{
    CBrowserView::OnOpenSelected();
    for (QStandardItem* item : SelectedItems(*this)) {
        const BrowserNode* node = NodeOf(item);
        if (node && node->kind == NODE_ITEM && item->rowCount() == 0)
            OpenItemWindow(item);
    }
}

void CDataComputerView::OnDoubleClick(QStandardItem* item)
{
    // The item under the pointer; the caret when the double click hit no label.
    QStandardItem* caret = item ? item : GetCaretItem();
    const BrowserNode* node = NodeOf(caret);
    if (node && node->kind == NODE_ITEM && caret->rowCount() == 0)
        OpenItemWindow(caret);
}

void CDataComputerView::OnPaste()
{
    CPcLinkApp* app = GetPcLinkApp();
    CObListEx* clip = app ? app->GetClipList() : nullptr;
    if (!clip || clip->IsEmpty())
        return;
    SelectionGroups groups;
    if (!MakeOneGroup(groups))
        return;
    BrowserWaitCursor wait;
    InitPcLinkError();
    const int kind = app->GetMemoryKind();
    if (const char* refusal = DropSourceRefusal(app->GetClipSource(), kind)) {
        UserInterface().MessageBox(refusal, MB_OK | MB_ICONEXCLAMATION, 0);
        return;
    }
    CObList* list = groups.front().list;
    const CString failed = FailedHeading("paste into", ImageNameOf(groups.front()).GetString());
    CBrowserDoc* document = GetBrowserDoc();
    if (CanAcceptKesObjList(list, clip) == 1 && document && document->GetGeneration() == GetObListGeneration(clip)) {
        if (AskAddKesObjListEx(list, clip, kind, 0)) {
            ShowImageChanged(list);
            return;
        }
        if (GetPcLinkError() == PCLINK_MEMORY_FULL)
            FullRebuildKeepingState();
    }
    DispPcLinkError(failed);
}

void CDataComputerView::DropItemWindowsOf(CObList* list)
{
    CBrowserDoc* document = GetBrowserDoc();
    if (!document)
        return;
    for (IItemDocument* item : std::vector<IItemDocument*>(document->ItemDocs())) {
        if (ItemSourceList(item) != list)
            continue;
        item->SetItemModified(false);
        document->RemoveItemDoc(item);
        item->CloseItem();
    }
}

void CDataComputerView::OnDelete()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    if (!app || !MakeGroups(groups) || groups.empty()) {
        ErrorMessage(IDS_SELECTION_INVALID);
        return;
    }
    if (ConfirmMessage(MB_YESNO, IDS_DELETE_SELECTED) != IDYES)
        return;
    InitPcLinkError();
    const int kind = app->GetMemoryKind();
    // Named now: deleting whole images forgets their nodes.
    const CString failed = FailedHeading("delete from", ImageNameOf(groups.front()).GetString());
    bool counted = false;
    for (const SelectionGroup& group : groups) {
        if (group.items) {
            counted = RemoveKesObjListEx(group.list, group.items, kind) > 0 || counted;
            continue;
        }
        ImageEntry* entry = group.lastNode->entry;
        CObList* list = group.list;
        RemoveFile(entry->path.GetString());
        ForgetNodesOf(entry);
        DropItemWindowsOf(list);
        counted = Registry()->RemoveEntry(kind, list) == 1 || counted;
    }
    groups.Free();
    if (!counted) {
        DispPcLinkError(failed);
        return;
    }
    FullRebuildKeepingState();
}

void CDataComputerView::OnNewItem()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    if (!app || !MakeGroups(groups) || groups.size() != 1 || CanAcceptKesObjList(groups.front().list, kDataClassProgram) != 1) {
        ErrorMessage(IDS_SELECTION_INVALID);
        return;
    }
    CObList* list = groups.front().list;
    const CString image = ImageNameOf(groups.front());
    CString name;
    for (;;) {
        CNewItemDlg dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        const int problem = ItemNameProblem(dialog.m_strName, name);
        if (problem == 0)
            break;
        ShowNameProblem(problem, name);
    }
    auto* program = new CKes7ProgramFile;
    CKesAsciiCode code(name.GetString());
    code.AsciiToBin(program->GetObjectVersion());
    if (code.GetStrData().IsEmpty()) {
        delete program;
        return;
    }
    program->AddNewItem(code.GetStrData(), nullptr);
    auto* fresh = new CObListEx;
    InitPcLinkError();
    if (!AddKesObjList(fresh, program, 0)) {
        DestroyKesObjList(fresh);
        delete program;
        return;
    }
    const bool added = AskAddKesObjListEx(list, fresh, app->GetMemoryKind(), 0) != nullptr;
    delete program;
    DestroyKesObjList(fresh);
    ImageRebuildKeepingState(list);
    if (!added)
        DispPcLinkError(FailedHeading(("add the item " + name + " to").GetString(), image.GetString()));
}

void CDataComputerView::OnNewFolder()
{
    SelectionGroups groups;
    if (!WholeImageOf(*this, groups, IDS_SELECTION_INVALID))
        return;
    CObList* list = groups.front().list;
    const CString image = ImageNameOf(groups.front());
    groups.Free();
    CString name;
    if (!AskNewFolderName(list, name))
        return;
    if (MakeKesmoFlashFolder(list, name, nullptr) == 1)
        ShowImageChanged(list);
    else
        ShowFolderNotCreated(name, image);
}

void CDataComputerView::OnOptimize()
{
    const bool single = GetSelectedCount() < 2;
    const std::vector<ImageEntry*> images = SelectedImages(NODE_STORAGE_IMAGE);
    // 1 before any answer, then the last answer (0 Yes, 2 Yes to all, No or Cancel), -1 after a failure.
    int state = 1;
    CString failed;
    for (ImageEntry* image : images) {
        if (state != OverwriteYesToAll) {
            // No or Cancel ends the walk and, being the last answer, shows no completion message.
            state = DispOverWrite(IDS_START_OPTIMIZATION, FileNameOf(image->path).GetString(), single ? 0 : 1);
            if (state != OverwriteYes && state != OverwriteYesToAll)
                break;
        }
        BrowserWaitCursor wait;
        if (ExecKesmoFlashGarbageCollection(image->data, nullptr) != 1) {
            state = -1;
            failed = FailedHeading("optimise", ImageNameInMessages(image).GetString());
            break;
        }
    }
    if (state == OverwriteYes || state == OverwriteYesToAll)
        UserInterface().MessageBox(LoadResString(IDS_OPTIMIZATION_COMPLETE), MB_OK | MB_ICONINFORMATION, 0);
    else if (state == -1)
        DispPcLinkError(failed);
}

void CDataComputerView::OnImport()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    if (!app || !MakeOneGroup(groups))
        return;
    if (app->GetMemoryKind() == MEMORY_MAIN)
        ImportMainMemory(groups.front().list);
    else
        ImportStorage(groups.front());
}

void CDataComputerView::ImportMainMemory(CObList* list)
{
    CPcLinkApp* app = GetPcLinkApp();
    CString path;
    if (!app->PromptFileName(true, kFilterMcsFile, path, kImportTitle, app->GetDataFolder()))
        return;
    // The path opens as chosen: on this system another case names another file.
    BrowserWaitCursor wait;
    const int type = GetKesmoFileType(path);
    if (type != FILE_TYPE_MCS && type != FILE_TYPE_FLASH) {
        ErrorMessage(IDS_INVALID_EXTENSION, path.GetString());
        return;
    }
    // A damaged file is named with what is wrong with it before anything is read into the image,
    // and a file whose reader fails says so in the same form.
    const FileKind kind = type == FILE_TYPE_MCS ? FileKind::MainImage : FileKind::StorageImage;
    const std::string problem = FileProblem(path, kind);
    if (!problem.empty()) {
        UserInterface().MessageBox(CString(FileProblemMessage(path, problem).c_str()), MB_OK | MB_ICONEXCLAMATION, 0);
        return;
    }
    CObList* loaded = nullptr;
    OpenNamingTheProblem(path, kind, "The file's items could not be imported.", [&] {
        InitPcLinkError();
        loaded = type == FILE_TYPE_MCS ? LoadKesmoMcsFile(path, list) : LoadKesmoFlsFile(path, list);
        if (!loaded)
            DispPcLinkError(FailedHeading("open", path.GetString()));
        return loaded != nullptr;
    });
    if (!loaded)
        return;
    // A storage image's files have no place in main memory: its reader lists them and takes none
    // into the image, which must not pass for an import.
    const bool storageFilesLeft = type == FILE_TYPE_FLASH && !loaded->IsEmpty();
    DestroyKesObjList(loaded);
    if (storageFilesLeft) {
        std::string text = "'";
        text += FileNameOf(path).GetString();
        text += "'\nIts storage files cannot go into main memory: nothing was imported.";
        UserInterface().MessageBox(CString(text.c_str()), MB_OK | MB_ICONEXCLAMATION, 0);
        return;
    }
    ShowImageChanged(list);
}

void CDataComputerView::ImportStorage(const SelectionGroup& group)
{
    CPcLinkApp* app = GetPcLinkApp();
    InitPcLinkError();
    CObList* list = group.list;
    CKesmoObject* folder = group.items && group.lastNode->kind == NODE_FOLDER ? group.lastNode->object : nullptr;
    // Named now: each file taken rebuilds the tree.
    const CString image = ImageNameOf(group);
    const std::vector<CString> paths = AskStorageImportFiles(app->GetDataFolder());
    if (paths.empty())
        return;
    // One name the calculator would not take refuses them all, before anything is imported.
    for (const CString& path : paths) {
        if (!IsCalculatorFileName(path)) {
            ErrorMessage(IDS_NAMED_FILE_INVALID, FileNameOf(path).GetString());
            return;
        }
    }
    // Each file goes into the image on its own: those taken stay when a later one fails, and every
    // file not taken is named with why, so that no import that lost a file looks like a success.
    bool imported = false;
    std::string notTaken;
    for (const CString& path : paths) {
        std::string reason;
        if (LoadKesmoMcsIntoFls(path, list, folder, &reason) == 1) {
            ImageRebuildKeepingState(list);
            imported = true;
        } else {
            notTaken += "\n'";
            notTaken += FileNameOf(path).GetString();
            notTaken += "': ";
            notTaken += reason;
        }
    }
    if (imported) {
        if (QStandardItem* image = ImageItemOf(list))
            ExpandItem(image);
    }
    if (!notTaken.empty())
        UserInterface().MessageBox(CString(NotImportedText(image, notTaken).c_str()), MB_OK | MB_ICONEXCLAMATION, 0);
}

void CDataComputerView::OnExport()
{
    CPcLinkApp* app = GetPcLinkApp();
    SelectionGroups groups;
    if (!app || !MakeOneGroup(groups))
        return;
    if (app->GetMemoryKind() == MEMORY_MAIN)
        ExportMainMemory(groups.front());
    else
        ExportStorage(groups.front());
}

void CDataComputerView::ExportMainMemory(const SelectionGroup& group)
{
    CPcLinkApp* app = GetPcLinkApp();
    CString path;
    for (;;) {
        CString chosen;
        if (!app->PromptFileName(false, kFilterMcsFile, chosen, kExportTitle, app->GetDataFolder()))
            return;
        // The calculator's names are upper case; the folder keeps its own case.
        path = UpperCaseFileName(chosen);
        if (IsCalculatorFileName(path))
            break;
        ErrorMessage(IDS_NAMED_FILE_INVALID, FileNameOf(path).GetString());
    }
    BrowserWaitCursor wait;
    if (!group.items) {
        SaveListToFile(path, group.list);
        return;
    }
    if (CObList* clones = ClonesOfGroup(group, new CObListEx)) {
        SaveListToFile(path, clones);
        DestroyKesObjList(clones);
    }
}

void CDataComputerView::ExportStorage(const SelectionGroup& group)
{
    CPcLinkApp* app = GetPcLinkApp();
    CString folder = app->GetDataFolder();
    if (!CallSelEditDirectry("Select directory", folder))
        return;
    BrowserWaitCursor wait;
    InitPcLinkError();
    const CString failed = FailedHeading("export into", folder.GetString());
    CObList* clones = group.items ? ClonesOfGroup(group, new CObList) : nullptr;
    if (group.items && !clones) {
        DispPcLinkError(failed);
        return;
    }
    if (!SaveKesmoMcsIntoFls(folder, clones ? clones : group.list))
        DispPcLinkError(failed);
    DestroyKesObjList(clones);
}

void CDataComputerView::OnSaveAsCsv()
{
    SelectionGroups groups;
    if (!MakeOneGroup(groups))
        return;
    BrowserWaitCursor wait;
    CObList* list = ClonesOfGroup(groups.front(), new CObListEx);
    if (!list)
        return;
    SaveListAsCsv(list, IDS_CSV_ERROR, true);
    DestroyKesObjList(list);
}

void CDataComputerView::OnLoadFromCsv()
{
    CPcLinkApp* app = GetPcLinkApp();
    if (!app)
        return;
    CObListEx* list = GetObListFromCSV7();
    if (!list)
        return;
    // An image selected (or items of one image) takes the data in, as Paste does; with nothing of
    // one image selected the data becomes a new image.
    SelectionGroups groups;
    if (MakeGroups(groups) && groups.size() == 1 && groups.front().list) {
        CObList* target = groups.front().list;
        const CString failed = FailedHeading("load the CSV data into", ImageNameOf(groups.front()).GetString());
        InitPcLinkError();
        if (AskAddKesObjListEx(target, list, MEMORY_MAIN, 0)) {
            ShowImageChanged(target);
            if (auto* image = dynamic_cast<CObListEx*>(target); image && image->GetMcsFileName()[0])
                TellFileWritten(image->GetMcsFileName());
        } else {
            FullRebuildKeepingState();
            DispPcLinkError(failed);
        }
        DestroyKesObjList(list);
        return;
    }
    const CString path = NoTitleImagePath(app->GetDataFolder(), [](const CString& each) { return IsRegularFile(each); });
    if (!SaveKesmoMcsFile(path, list)) {
        DestroyKesObjList(list);
        DispPcLinkError(FailedHeading("save", path.GetString()));
        return;
    }
    // From now on the list mirrors its new file, as an opened image does.
    list->SetMcsFileName(path);
    TellFileWritten(path);
    if (!AddOpenedImage(MEMORY_MAIN, list, path))
        UserInterface().MessageBox(
            CString(FileProblemMessage(path, "The image was saved, but the browser could not list it: open it with "
                                             "File > Open.").c_str()),
            MB_OK | MB_ICONEXCLAMATION, 0);
}

void CDataComputerView::OnConvert(int generation)
{
    CPcLinkApp* app = GetPcLinkApp();
    const BrowserNode* node = NodeOf(GetCaretItem());
    if (!app || !node || !node->entry)
        return;
    CObList* image = node->entry->data;
    CString path;
    for (;;) {
        CString name;
        if (!AskName("File Name", "Convert File", kMaxConvertName, name))
            return;
        // The file goes into the data folder: a name leading out of it is refused as an empty one.
        if (IsBadConvertName(name)) {
            ErrorMessage(IDS_FILE_NAME_INVALID);
            continue;
        }
        const CString file = name + kCatalogExtension;
        path = app->GetDataFolder() + file;
        if (!IsRegularFile(path) || InformationMessage(MB_YESNO, IDS_FILE_EXISTS_REPLACE, file.GetString()) == IDYES)
            break;
    }
    // Items the target holds nothing like are named before anything is written; the image keeps them.
    const std::string leftOut = LeftOutText(image, generation, ModelTypeText(generation));
    if (!leftOut.empty()) {
        const std::string question = "Some items do not convert to " + ModelTypeText(generation).str() + "." +
                                     leftOut + "\n\nWrite the rest to '" + FileNameOf(path).str() + "'?";
        if (UserInterface().MessageBox(CString(question.c_str()), MB_OKCANCEL | MB_ICONEXCLAMATION, 0) != IDOK)
            return;
    }
    KESConverter converter;
    converter.SpecifyObList(image);
    const std::uint32_t shown = MessagesShown();
    CObList* converted = converter.GetConvertedList(generation);
    if (const int flags = converter.GetConvertInfo())
        UserInterface().MessageBox(
            CString(ConversionRefusedText(ConversionFailureText(flags), flags, converter.GetRefusedItem(), generation,
                                          ModelTypeText(generation),
                                          "Nothing was written to '" + FileNameOf(path).str() + "'.")
                        .c_str()),
            MB_OK | MB_ICONHAND, 0);
    else if (MessagesShown() == shown && SaveKesmoTextFile(path, converted))
        TellFileWritten(path);
    // A conversion that has said what it refused writes no file without that item.
    DestroyKesObjList(converted);
}
