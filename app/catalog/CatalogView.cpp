/*
 * Shows a catalog's objects as an expandable outline in a list box and runs the window's commands
 * on the lines selected there. The outline holds the lines and the list box mirrors them row for
 * row, so a row number is also an outline line number. Commands pass through OnCommand, which
 * checks IsCommandEnabled before calling a handler. Copy, drag and transmit work on clones of the
 * selection, while paste, drop and delete change the document's list and then call CatalogChanged,
 * which leads back through OnUpdate to RefreshList. Between catalogs of different generations the
 * objects go through KESConverter first, and the lists made on the way are freed here.
 */
#include "app/catalog/CatalogView.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/catalog/CatalogCommands.h"
#include "app/catalog/CatalogDoc.h"
#include "app/catalog/CatalogHost.h"
#include "app/shell/CsvSaveCommand.h"
#include "app/shell/ItemDocument.h"
#include "app/catalog/CatalogListBox.h"
#include "app/catalog/CatalogRules.h"
#include "app/catalog/CatalogStrings.h"
#include "app/PcLinkApp.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/NameDialogs.h"
#include "calcsys/memory/McsAccHw517.h"
#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/link/ConnectDevice.h"
#include "data/KesObjList.h"
#include "data/LinkTransfer.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "data/convert/KESConverter.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/HostFiles.h"
#include "platform/UserInterface.h"

namespace {
// The records of the view's selected lines (null when none are selected), freed when the command
// ends.
struct SelectionRecords {
    // The selection is read once, here; later changes of the selection in the list box do not
    // alter these records.
    explicit SelectionRecords(const CCatalogView& view)
        : p(view.Outline().SelectionRecords(view.SelectedLines()))
    {
    }
    ~SelectionRecords() { DestroyKesItemList(p); }
    // Two copies would free the same records twice.
    SelectionRecords(const SelectionRecords&) = delete;
    SelectionRecords& operator=(const SelectionRecords&) = delete;
    CPtrArray* p;
};

// A new list with clones of the selected items.
CObList* CloneSelection(CPtrArray* records)
{
    // The caller owns the list and frees it with DestroyKesObjList, objects included.
    auto* list = new CObList;
    AddKesObjList(list, records);
    return list;
}

// `list` in generation `target` (-1: the other older generation), or null when the conversion
// yields nothing (the converted list then freed already). The memory browsers' generation-7 items
// name their target: left to -1 they would be read as generation 5. A conversion out of main memory
// that refused an item yields nothing either: the item and why are shown, naming `refusedOutcome`
// (what is not done), `refused` is set, and nothing is taken without it.
CObList* ConvertToOtherGeneration(CObList* list, int target = -1, const char* refusedOutcome = "Nothing was taken.",
                                  bool* refused = nullptr)
{
    KESConverter converter;
    converter.SpecifyObList(list);
    CObList* converted = converter.GetConvertedList(target);
    // The flags count as a refusal just for a generation 7 source. Between the older generations a
    // flagged conversion goes on, and what it could carry is returned.
    if (const int flags = converter.GetConvertInfo(); flags != 0 && converter.GetSourceGeneration() == 7) {
        UserInterface().MessageBox(CString(ConversionRefusedText(nullptr, flags,
                                                                 converter.GetRefusedItem(), target,
                                                                 ModelTypeText(target), refusedOutcome)
                                               .c_str()),
                                   MB_OK | MB_ICONHAND, 0);
        DestroyKesObjList(converted);
        // Tells the caller that the user has already seen a message, so that it does not add the
        // general one about a lost conversion.
        if (refused)
            *refused = true;
        return nullptr;
    }
    // An empty result is turned into null, so callers have one failure value to test.
    if (converted && converted->IsEmpty()) {
        DestroyKesObjList(converted);
        converted = nullptr;
    }
    return converted;
}

// A digest of every item and record of the objects (and of their child objects): when it does not
// change, an addition took nothing (its same-name replacement was declined).
void AddToDigest(CObList* list, std::string& digest)
{
    // A null list adds nothing, as the loop then starts without a position.
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        digest += object->GetGroupName().str();
        for (int i = 0; i < object->GetItemCount(); ++i) {
            int length = 0;
            const BYTE* item = object->GetItem(i, length);
            digest.append(reinterpret_cast<const char*>(item), std::size_t(length));
            // The marks after each item, record and object keep boundaries in the digest: items
            // "AB" and "C" give AB,1,C,1 while "A" and "BC" give A,1,BC,1, which would otherwise
            // read the same.
            digest += '\x01';
        }
        for (int i = 0; i < object->GetRecordCount(); ++i) {
            int length = 0;
            // GetRecord may hand out a buffer that the caller has to free; its bytes are copied
            // into the digest first.
            int mustFree = 0;
            BYTE* record = object->GetRecord(i, length, &mustFree);
            digest.append(reinterpret_cast<const char*>(record), std::size_t(length));
            digest += '\x02';
            if (mustFree)
                CKesmoObject::FreeBuffer(record);
        }
        // Children come before the parent's closing mark, so moving an object out of its parent
        // changes the digest too.
        if (object->GetChildCount() != 0)
            AddToDigest(object->GetChildList(), digest);
        digest += '\x03';
    }
}

// Equal contents give equal values within one run of the program, which is enough for comparing
// before and after an addition. The value is not meant to be stored.
std::size_t ListDigest(CObList* list)
{
    std::string digest;
    AddToDigest(list, digest);
    return std::hash<std::string>{}(digest);
}

// The items of the objects, with those of their child objects.
int ItemTotal(CObList* list)
{
    // An object with 3 items and one child holding 2 counts as 5. AddFromList compares such totals
    // before and after a conversion.
    int total = 0;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        total += object->GetItemCount();
        if (object->GetChildCount() != 0)
            total += ItemTotal(object->GetChildList());
    }
    return total;
}

// The catalog's list changed: it is to be saved, and every window of it shows the change.
void CatalogChanged(CCatalogDoc* document)
{
    document->SetModifiedFlag(true);
    // With no sender named, the view that made the change is updated as well, so command handlers
    // need not refresh their own list.
    document->UpdateAllViews(nullptr);
}

} // namespace

CCatalogView::CCatalogView(QWidget* parent) : QWidget(parent), CQtView(this)
{
    // The list is a Qt child of this widget and is deleted with it.
    m_list = new CCatalogListBox(*this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Focus given to the view goes on to the list, where the keys are handled.
    setFocusProxy(m_list);
}

QSize CCatalogView::sizeHint() const
{
    const QFontMetrics metrics(m_list->font());
    // The width is 48 average characters plus the frame on both sides: with 7 pixel characters and
    // a frame of 1 that is 338 pixels.
    return {metrics.averageCharWidth() * 48 + 2 * m_list->frameWidth(), metrics.lineSpacing() * 20};
}

CCatalogView::~CCatalogView()
{
    // Covers a view that is deleted without an earlier call; after one, m_destroyed makes this do
    // nothing.
    OnDestroyView();
}

CCatalogDoc* CCatalogView::GetCatalogDoc() const
{
    // Null while no document is attached or when it is of another class, so callers test the
    // result.
    return dynamic_cast<CCatalogDoc*>(GetDocument());
}

std::vector<int> CCatalogView::SelectedLines() const
{
    std::vector<int> lines;
    for (QListWidgetItem* item : m_list->selectedItems())
        lines.push_back(m_list->row(item));
    // Qt does not promise selectedItems in row order. RefreshList takes the front as the topmost
    // line, and OpenSelected walks the lines backwards, so both need them sorted.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void CCatalogView::OnUpdate(CView*, std::intptr_t)
{
    // Sender and hint are ignored: each update rebuilds the whole list.
    if (CCatalogDoc* document = GetCatalogDoc())
        RefreshList(document->GetObList());
}

void CCatalogView::OnViewMessage(const ViewMessage& message)
{
    // Posted by OnFileDelete, so that the frame goes after that command has returned and not while
    // it is running.
    if (message.message == WM_CATALOG_CLOSE)
        DestroyFrame();
}

void CCatalogView::OnActivateView(bool activate)
{
    // A view that loses activation leaves the model pane alone; the next active catalog writes its
    // own text, and OnDestroyView empties it after the last one.
    if (!activate)
        return;
    m_list->setFocus();
    CCatalogDoc* document = GetCatalogDoc();
    if (ICatalogHost* host = CatalogHost(); host && document)
        host->SetModelPane(ModelPaneText(document->GetGeneration()));
}

void CCatalogView::OnDestroyView()
{
    if (m_destroyed)
        return;
    // Set before the work, so a repeated call, such as the one from the destructor, returns at
    // once.
    m_destroyed = true;
    ICatalogHost* host = CatalogHost();
    CPcMultiDocTemplate* catalogs = host ? host->CatalogTemplate() : nullptr;
    // The window may go after its document (which then has left the template already): only the
    // other catalogs count.
    const CDocument* own = GetDocument();
    // Compares addresses without using the document, which may already be out of the template's
    // list.
    const auto isOther = [own](const CDocument* document) { return document != own; };
    // True for an empty list and for one holding just this document; with a second catalog open,
    // the counter and the pane stay as they are.
    if (catalogs && std::none_of(catalogs->Documents().begin(), catalogs->Documents().end(), isOther)) {
        catalogs->SetUntitledCount(0);
        host->SetModelPane(CString());
    }
    m_outline.Clear();
}

void CCatalogView::ShowLinesFrom(int first)
{
    // Rows go from the end, so the remaining row numbers do not shift. takeItem gives up
    // ownership, hence the delete.
    while (m_list->count() > first)
        delete m_list->takeItem(m_list->count() - 1);
    for (int i = first; i < m_outline.GetCount(); ++i)
        m_list->addItem(QString::fromLatin1(m_outline.Line(i).Text().GetString()));
}

void CCatalogView::RefreshList(CObList* list)
{
    // An empty catalog has no lines to restore, so selection, scroll position and focus are not
    // touched.
    if (!list || list->IsEmpty()) {
        m_outline.Clear();
        m_list->clear();
        return;
    }
    // Selection and scroll position are read before the rebuild, because clearing the list loses
    // both.
    const std::vector<int> selected = SelectedLines();
    const int firstSelected = selected.empty() ? -1 : selected.front();
    const int top = m_list->verticalScrollBar()->value();
    // Rebuild is given the topmost selected line and returns the line to select afterwards,
    // negative for none. Of a multiple selection just that one line is carried over.
    const int select = m_outline.Rebuild(list, firstSelected);
    m_list->clear();
    ShowLinesFrom(0);
    if (select >= 0) {
        m_list->setCurrentRow(select, QItemSelectionModel::ClearAndSelect);
    }
    // Comes after setCurrentRow, which may itself scroll the list to the current row.
    m_list->verticalScrollBar()->setValue(top);
    m_list->setFocus();
}

void CCatalogView::ExpandLine(int line)
{
    const int before = m_outline.GetCount();
    const int last = m_outline.ExpandLine(line);
    m_list->item(line)->setText(QString::fromLatin1(m_outline.Line(line).Text().GetString()));
    for (int i = line + 1; i <= last && before < m_outline.GetCount(); ++i)
        m_list->insertItem(i, QString::fromLatin1(m_outline.Line(i).Text().GetString()));
}

void CCatalogView::CollapseLine(int line)
{
    const int before = m_outline.GetCount();
    m_outline.CollapseLine(line);
    m_list->item(line)->setText(QString::fromLatin1(m_outline.Line(line).Text().GetString()));
    // The drop in the line count tells how many rows to remove: from 10 lines to 7, three rows go.
    // Each is taken at line + 1, as the rows below move up after every removal.
    for (int removed = before - m_outline.GetCount(); removed > 0; --removed)
        delete m_list->takeItem(line + 1);
}

void CCatalogView::OpenSelected()
{
    const std::vector<int> selected = SelectedLines();
    if (m_outline.GetCount() == 0 || selected.empty())
        return;
    // Items are opened before any line expands or collapses, while the selected line numbers still
    // fit the outline.
    for (int line : selected)
        if (m_outline.Line(line).cMark == ' ')
            OpenItemWindow(line);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const char mark = m_outline.Line(*it).cMark;
        if (mark == '+')
            ExpandLine(*it);
        else if (mark == '-')
            CollapseLine(*it);
    }
}

void CCatalogView::OpenItemWindow(int line)
{
    const CatalogLine l = m_outline.Line(line);
    CCatalogDoc* document = GetCatalogDoc();
    // Kind 0 means the item has no window to show it. Otherwise the kind picks the host's
    // template.
    const int kind = l.pObject->GetViewType(0, l.nItem);
    if (kind == 0) {
        if (IsPictureObject(l.pObject))
            UserInterface().MessageBox(CString(PictureOpensNoWindowText(l.strName).c_str()), MB_OK | MB_ICONINFORMATION, 0);
        else
            ErrorMessage(IDS_CATALOG_NO_TEXT_FORMAT, l.strName.GetString());
        return;
    }
    // An item that already has a window does not get a second one.
    if (!document || document->FindItemDoc(l.pObject, l.nItem))
        return;
    ICatalogHost* host = CatalogHost();
    CPcMultiDocTemplate* itemTemplate = host ? host->ItemTemplate(kind) : nullptr;
    // Kind 2 has a further condition: the object must be able to write this item as a grid.
    if (!itemTemplate || (kind == 2 && !l.pObject->CanWriteGrid(l.nItem, 1)))
        return;
    PendingHandOver handOver;
    handOver.nItem = l.nItem;
    handOver.data = l.pObject;
    handOver.pOwnerDoc = document;
    handOver.nOwnerKind = OWNER_CATALOG;
    // The hand-over names the object and the item index, and must be in place before
    // OpenDocumentFile below, which receives nothing but a path.
    itemTemplate->SetPending(std::move(handOver));
    // Not a file path: the owner's text and the item name, joined by a line break, identify the
    // window.
    CString path = document->ItemWindowOwner();
    path += "\n";
    path += l.strName;
    CDocument* opened = itemTemplate->OpenDocumentFile(path);
    if (!opened)
        return;
    // The catalog keeps track of its item windows; while it has any, HasItemDocs turns off cut,
    // copy, clear, paste, drag and drop.
    if (auto* item = dynamic_cast<IItemDocument*>(opened))
        document->AddItemDoc(item);
    else
        opened->OnCloseDocument(); // a window that cannot show an item of a catalog
}

bool CCatalogView::CanEditSelection() const
{
    const CCatalogDoc* document = GetCatalogDoc();
    // Open item windows were handed an object pointer and an item index of this catalog, so its
    // items must not be moved or deleted under them.
    return document && !document->HasItemDocs() && !m_list->selectedItems().isEmpty();
}

bool CCatalogView::CanStartDrag() const
{
    return CanEditSelection();
}

void CCatalogView::BeginDrag()
{
    ICatalogHost* host = CatalogHost();
    if (!host)
        return;
    CObList* drop = host->DropList();
    // Emptied before the selection is looked at, so a drag that starts with no records cannot
    // offer the objects of an earlier one.
    ResetKesObjList(drop);
    host->SetDropItemCount(0);
    SelectionRecords records(*this);
    if (!records.p)
        return;
    AddKesObjList(drop, records.p);
    // Counts the selected records, not the objects they were gathered into.
    host->SetDropItemCount(records.p->GetSize());
}

bool CCatalogView::CanAcceptDrop() const
{
    ICatalogHost* host = CatalogHost();
    const CCatalogDoc* document = GetCatalogDoc();
    if (!host || !document || document->HasItemDocs())
        return false;
    CObList* drop = host->DropList();
    // The list must hold something that this catalog's own list accepts. Conversion is not tried
    // here; AddFromList does that after the drop.
    return drop && !drop->IsEmpty() && CanAcceptKesObjList(document->GetObList(), drop);
}

CCatalogView::Taken CCatalogView::AddFromList(CObList* source)
{
    CCatalogDoc* document = GetCatalogDoc();
    if (!document || !source || source->IsEmpty())
        return Taken::Nothing;
    CObList* added = source;
    CObList* converted = nullptr;
    // Objects of the catalog's own generation are added straight from the source; otherwise a
    // converted list takes its place and the source is left unchanged.
    if (GetObListGeneration(source) != document->GetGeneration()) {
        const int target = document->GetGeneration();
        const CString targetName = ModelTypeText(target);
        if (AskBeforeConversion(IDS_CATALOG_CONVERT_PASTE, source, target, targetName) != IDOK)
            return Taken::Nothing;
        // Item windows are closed before anything is added; if they do not all close, the paste
        // ends with the catalog unchanged.
        if (!document->CloseItemDocs(true))
            return Taken::Nothing;
        bool refused = false;
        converted = ConvertToOtherGeneration(source, target, "Nothing was added to the catalog.", &refused);
        if (!converted) {
            // A refusal was already explained by ConvertToOtherGeneration; the general message is
            // for a conversion that yielded nothing without one.
            if (!refused)
                TellConversionLost(source, target, targetName);
            return Taken::Nothing;
        }
        added = converted;
    }
    // Items the conversion did not carry stay behind: the source then keeps what a move took.
    const bool allCarried = !converted || ItemTotal(converted) >= ItemTotal(source);
    // Object by object, as the same-name question asks: an object whose replacement was declined
    // leaves the catalog as it was, and a move must then keep it in its source.
    CObList* catalog = document->GetObList();
    int taken = 0;
    int total = 0;
    for (POSITION pos = added->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(added->GetNext(pos));
        ++total;
        // The return value of the addition does not tell a declined replacement from an accepted
        // one, so the catalog is compared before and after.
        const std::size_t before = ListDigest(catalog);
        if (!AskAddKesObjList(catalog, object, 0)) {
            // No count of taken objects equals -1, so the result cannot be All. If the first
            // object was taken and the second fails, 1 against -1 gives Some; if the first fails,
            // nothing was taken.
            total = -1; // a failed addition ends the paste
            break;
        }
        if (ListDigest(catalog) != before)
            ++taken;
    }
    // Frees the converted list alone; the source stays with the caller, who may still need it.
    DestroyKesObjList(converted);
    if (taken == 0)
        return Taken::Nothing;
    // Both conditions are needed: if 5 items became 4 in the conversion, the result is Some even
    // though each converted object was added.
    return taken == total && allCarried ? Taken::All : Taken::Some;
}

bool CCatalogView::OnDropItems()
{
    ICatalogHost* host = CatalogHost();
    CObList* drop = host ? host->DropList() : nullptr;
    if (!drop || drop->IsEmpty())
        return false;
    // When nothing was taken, the drop list and its count stay as they were.
    const Taken taken = AddFromList(drop);
    if (taken == Taken::Nothing)
        return false;
    ResetKesObjList(drop);
    host->SetDropItemCount(0);
    // Also reached after a partial drop: the catalog has changed then, although false is returned.
    CatalogChanged(GetCatalogDoc());
    // Only a drop taken whole lets a move delete its source.
    return taken == Taken::All;
}

void CCatalogView::DeleteSelected()
{
    CCatalogDoc* document = GetCatalogDoc();
    if (!document)
        return;
    SelectionRecords records(*this);
    if (!records.p)
        return;
    // The records describe what to remove and must outlive this call; they are freed when the
    // method ends.
    RemoveKesObjList(document->GetObList(), records.p);
    CatalogChanged(document);
}

void CCatalogView::OnEditCopy()
{
    ICatalogHost* host = CatalogHost();
    if (!host)
        return;
    SelectionRecords records(*this);
    // Without a selection the clipboard keeps its former content.
    if (!records.p)
        return;
    CObList* clip = host->ClipList();
    if (auto* clipEx = dynamic_cast<CObListEx*>(clip))
        clipEx->InitializeClip();
    ResetKesObjList(clip);
    // Catalog objects come from none of the browsers' sources: a browser refuses to paste them.
    host->SetClipSource(0);
    AddKesObjList(clip, records.p);
}

void CCatalogView::OnEditCut()
{
    // The copy must come first, as it clones items that the next call removes.
    OnEditCopy();
    DeleteSelected();
}

void CCatalogView::OnEditPaste()
{
    ICatalogHost* host = CatalogHost();
    // A partial paste still counts as a change. Unlike a drop, the clipboard list is not emptied,
    // so it can be pasted again.
    if (!host || AddFromList(host->ClipList()) == Taken::Nothing)
        return;
    CatalogChanged(GetCatalogDoc());
}

void CCatalogView::OnSelectAll()
{
    // Works as a toggle: when every row is already selected, the selection is cleared.
    if (m_list->count() > 0 && int(m_list->selectedItems().size()) == m_list->count())
        m_list->clearSelection();
    else
        m_list->selectAll();
}

void CCatalogView::OnFileDelete()
{
    CCatalogDoc* document = GetCatalogDoc();
    if (!document)
        return;
    const CString path = document->GetPathName();
    // A catalog without a path has no file on disk to delete.
    if (path.IsEmpty()) {
        InformationMessage(MB_OK, IDS_CATALOG_NOT_SAVED);
        return;
    }
    if (ConfirmMessage(MB_OKCANCEL, IDS_CATALOG_DELETE_FILE, path.GetString()) != IDOK)
        return;
    document->CloseItemDocs(false);
    // Posted rather than done at once, so the view still exists for the remaining lines.
    PostViewMessage({WM_CATALOG_CLOSE, 0, 0});
    // A deleted file leaves the recent files as well.
    if (RemoveFile(path))
        if (CPcLinkApp* app = GetPcLinkApp())
            app->RemoveFromRecentFileList(path);
}

void CCatalogView::OnItemNew()
{
    CCatalogDoc* document = GetCatalogDoc();
    if (!document)
        return;
    CNewItemDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.m_strName.IsEmpty())
        return;
    // The object must be of the catalog's generation. The cast gives both branches of the
    // conditional one common type.
    CKesmoObject* object = document->GetGeneration() == 4 ? static_cast<CKesmoObject*>(new CKes4ProgramFile)
                                                          : new CKes5ProgramFile;
    CString name = dialog.m_strName;
    name.MakeUpper();
    CKesAsciiCode code(name.GetString());
    // The typed name is translated into the calculator's character codes for this object's
    // version. An empty result, or a negative index from AddNewItem, ends the command before the
    // catalog is touched.
    code.AsciiToBin(object->GetObjectVersion());
    if (code.GetStrData().IsEmpty() || object->AddNewItem(code.GetStrData(), nullptr) < 0) {
        delete object;
        return;
    }
    // Handed over: the catalog keeps it, or frees it when its replacement is declined; a failed
    // addition leaves it here.
    if (!AskAddKesObjList(document->GetObList(), object, 1))
        delete object;
    CatalogChanged(document);
}

void CCatalogView::OnLinkTransmit()
{
    CCatalogDoc* document = GetCatalogDoc();
    ICatalogHost* host = CatalogHost();
    if (!document || !host)
        return;
    if (ConfirmMessage(MB_OKCANCEL, IDS_CATALOG_TRANSMIT) != IDOK)
        return;
    // Done before the records are gathered, so that edits in open item windows are part of what is
    // sent.
    document->SaveItemDocs();
    SelectionRecords records(*this);
    if (!records.p)
        return;
    const int modelType = host->GetModelType();
    CObList* sent = nullptr;
    switch (PlanTransmit(document->GetGeneration(), modelType)) {
    case TransmitPlan::SendAsIs:
        // Either way `sent` belongs to this method, so the one call at the end frees it whether it
        // holds clones or a converted list.
        sent = CloneSelection(records.p);
        break;
    case TransmitPlan::Convert: {
        const int target = document->GetGeneration() == 4 ? 5 : 4;
        const CString targetName = ModelTypeText(target);
        // This list serves the question alone and is freed whatever the answer.
        CObList* asked = CloneSelection(records.p);
        const int answer = AskBeforeConversion(IDS_CATALOG_CONVERT_TRANSMIT, asked, target, targetName);
        DestroyKesObjList(asked);
        if (answer != IDOK || !document->CloseItemDocs(true))
            return;
        // Cloned again: the item windows have just written their edits back.
        CObList* clones = CloneSelection(records.p);
        // Without a target the converter picks the other older generation, which is the one worked
        // out above: 4 becomes 5, and 5 becomes 4.
        sent = ConvertToOtherGeneration(clones);
        if (!sent)
            TellConversionLost(clones, target, targetName);
        DestroyKesObjList(clones);
        if (!sent)
            return;
        break;
    }
    case TransmitPlan::Refuse:
        // Only the two older generations convert into each other; nothing of this catalog could be
        // sent in the selected model's form.
        InformationMessage(MB_OK, IDS_CATALOG_CONVERSION_LOST);
        return;
    }
    tagCONNECT_DEVICE device;
    // Model type 4 uses link kind 2, the other types that get this far use 1.
    device.nLinkKind = modelType == 4 ? 2 : 1;
    device.nModelType = modelType;
    device.nCloseMode = 1;
    // The host completes the device settings, so this has to come before the transfer starts.
    host->FillSerialRun(device);
    TransmitLinkData(sent, device, nullptr);
    DestroyKesObjList(sent);
}

void CCatalogView::OnSaveAsCsv()
{
    CCatalogDoc* document = GetCatalogDoc();
    if (!document)
        return;
    SelectionRecords records(*this);
    if (!records.p)
        return;
    // The conversion and the writer get clones, so the catalog's own objects stay out of it.
    CObList* list = CloneSelection(records.p);
    std::vector<CString> leftOut;
    // Generation 5 goes to the writer as it is, with an empty leftOut.
    if (document->GetGeneration() != 5) {
        // What the conversion into the writer's generation does not carry is named as not saved.
        leftOut = TablesLeftOut(list, 5);
        KESConverter converter;
        converter.SpecifyObList(list);
        CObList* converted = converter.GetConvertedList(-1);
        // The clones are freed before the result is tested, so neither outcome leaks them.
        DestroyKesObjList(list);
        if (!converted)
            return;
        list = converted;
    }
    SaveListAsCsv(list, IDS_CATALOG_CSV_ERROR, false, leftOut);
    DestroyKesObjList(list);
}

void CCatalogView::OnConvertToMainMemory()
{
    CCatalogDoc* document = GetCatalogDoc();
    ICatalogHost* host = CatalogHost();
    if (!document || !host)
        return;
    CString path;
    CString name;
    for (;;) {
        CNameInputDlg dialog(this);
        dialog.SetTexts("Convert File", "File Name");
        // The name from the last round is shown again, so a refused one can be corrected instead
        // of retyped.
        dialog.m_strName = name;
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.m_strName;
        // The file goes into the data folder: a name that would lead out of it is refused.
        if (IsBadConvertName(name)) {
            ErrorMessage(IDS_CATALOG_BAD_FILE_NAME);
            continue;
        }
        // The extension is added to whatever was typed: "DATA" becomes "DATA.g1r".
        const CString fileName = name + ".g1r";
        path = host->DataFolder() + fileName;
        // Declining to replace an existing file goes back to the name dialog; it does not cancel
        // the command.
        if (!FileExists(path) ||
            InformationMessage(MB_YESNO, IDS_CATALOG_REPLACE_FILE, fileName.GetString()) != IDNO)
            break;
    }
    // Items main memory holds nothing like are named before anything is written; the catalog keeps them.
    const std::string leftOut = LeftOutText(document->GetObList(), 7, "main memory");
    if (!leftOut.empty()) {
        const std::string question = "Some items do not convert to main memory." + leftOut + "\n\nWrite the rest to '" +
                                     FileNameOfPath(path).str() + "'?";
        if (UserInterface().MessageBox(CString(question.c_str()), MB_OKCANCEL | MB_ICONEXCLAMATION, 0) != IDOK)
            return;
    }
    KESConverter converter;
    // The whole catalog is converted, whatever lines are selected.
    converter.SpecifyObList(document->GetObList());
    CMcsAccHw517* image = converter.GetConvertedImage();
    if (!image)
        return;
    // Any flag stops the writing: the message names the item, and no file is made.
    if (const int flags = converter.GetConvertInfo()) {
        UserInterface().MessageBox(CString(ConvertFailureText(flags, converter.GetRefusedItem()).c_str()),
                                   MB_OK | MB_ICONEXCLAMATION, 0);
    } else if (SaveConvertedImage(path)) {
        host->TellFileWritten(path);
    }
    // Must come after the saving, since SaveConvertedImage lists the items from the image; it is
    // also reached when the conversion was flagged.
    image->Finalize();
}

bool CCatalogView::SaveConvertedImage(const CString& path)
{
    // The image's items are listed and saved as every main-memory file is: the file written is read
    // back and compared item by item before it takes the old one's place, and a refusal says why.
    auto* list = new CObListEx;
    // The image is not passed in: the list is built from the one now in main memory, so this must
    // run before that image is finalized. An empty list counts as a failure.
    const bool listed = CKesmoObject7::MakeKesObListFromMcsImage(list) != 0 && !list->IsEmpty();
    const bool saved = listed && SaveKesmoMcsFile(path, list) == 1;
    DestroyKesObjList(list);
    // A message is shown here just when no items could be listed; a failed save has reported its
    // own reason, and a second box would repeat it.
    if (!listed)
        UserInterface().MessageBox(CString(ConvertWriteFailureText(path).c_str()), MB_OK | MB_ICONEXCLAMATION, 0);
    return saved;
}

namespace {
// A new command needs an entry here, in IsCommandEnabled and in OnCommand. Missing here, it is
// never handled by the view; missing in IsCommandEnabled, it stays disabled.
bool IsViewCommand(unsigned id)
{
    switch (id) {
    case ID_CATALOG_EDIT_CUT:
    case ID_CATALOG_EDIT_COPY:
    case ID_CATALOG_EDIT_PASTE:
    case ID_CATALOG_EDIT_CLEAR:
    case ID_CATALOG_EDIT_SELECT_ALL:
    case ID_CATALOG_FILE_DELETE:
    case ID_CATALOG_ITEM_NEW:
    case ID_CATALOG_ITEM_OPEN:
    case ID_CATALOG_TRANSMIT:
    case ID_CATALOG_SAVE_CSV:
    case ID_CATALOG_CONVERT_GEN4:
    case ID_CATALOG_CONVERT_GEN5:
    case ID_CATALOG_WINDOW_CASCADE:
    case ID_CATALOG_WINDOW_TILE_HORZ:
    case ID_CATALOG_WINDOW_TILE_VERT:
        return true;
    default:
        return false;
    }
}
} // namespace

bool CCatalogView::OnUpdateCommand(CCmdUI& state)
{
    // False leaves the command's state to other handlers.
    if (!IsViewCommand(state.id))
        return false;
    state.enabled = IsCommandEnabled(state.id);
    return true;
}

bool CCatalogView::OnCommand(unsigned id)
{
    if (!IsViewCommand(id))
        return false;
    // A disabled command is reported as handled, so it is dropped and not offered to anyone else.
    if (!IsCommandEnabled(id))
        return true;
    switch (id) {
    case ID_CATALOG_EDIT_CUT: OnEditCut(); break;
    case ID_CATALOG_EDIT_COPY: OnEditCopy(); break;
    case ID_CATALOG_EDIT_PASTE: OnEditPaste(); break;
    case ID_CATALOG_EDIT_CLEAR: DeleteSelected(); break;
    case ID_CATALOG_EDIT_SELECT_ALL: OnSelectAll(); break;
    case ID_CATALOG_FILE_DELETE: OnFileDelete(); break;
    case ID_CATALOG_ITEM_NEW: OnItemNew(); break;
    case ID_CATALOG_ITEM_OPEN: OpenSelected(); break;
    case ID_CATALOG_TRANSMIT: OnLinkTransmit(); break;
    case ID_CATALOG_SAVE_CSV: OnSaveAsCsv(); break;
    case ID_CATALOG_CONVERT_GEN4:
    case ID_CATALOG_CONVERT_GEN5: OnConvertToMainMemory(); break;
    default:
        // Just the three window arrangement commands get here, as IsViewCommand has turned away
        // unknown ids; the host receives the id itself.
        if (ICatalogHost* host = CatalogHost())
            host->ArrangeWindows(int(id));
        break;
    }
    return true;
}

bool CCatalogView::IsCommandEnabled(unsigned id) const
{
    const CCatalogDoc* document = GetCatalogDoc();
    ICatalogHost* host = CatalogHost();
    switch (id) {
    case ID_CATALOG_EDIT_CUT:
    case ID_CATALOG_EDIT_COPY:
    case ID_CATALOG_EDIT_CLEAR:
        return CanEditSelection();
    case ID_CATALOG_EDIT_PASTE: {
        CObList* clip = host ? host->ClipList() : nullptr;
        // The same conditions as for a drop, with the clipboard list in place of the drop list.
        return document && !document->HasItemDocs() && clip && !clip->IsEmpty() &&
               CanAcceptKesObjList(document->GetObList(), clip);
    }
    case ID_CATALOG_EDIT_SELECT_ALL: return m_list->count() > 0;
    case ID_CATALOG_ITEM_NEW: return document && CanAcceptKesObjList(document->GetObList(), 2);
    case ID_CATALOG_ITEM_OPEN:
    // Opening and transmitting stay enabled while item windows are open, unlike cut or clear;
    // OnLinkTransmit saves or closes those windows itself.
    case ID_CATALOG_TRANSMIT: return !m_list->selectedItems().isEmpty();
    // With a document, exactly one of the two conversion commands is enabled, depending on its
    // generation; both run the same handler.
    case ID_CATALOG_CONVERT_GEN4: return document && document->GetGeneration() == 4;
    case ID_CATALOG_CONVERT_GEN5: return document && document->GetGeneration() != 4;
    // Enabled without further conditions; the handlers of delete and CSV check for a path or a
    // selection themselves.
    case ID_CATALOG_FILE_DELETE:
    case ID_CATALOG_SAVE_CSV:
    case ID_CATALOG_WINDOW_CASCADE:
    case ID_CATALOG_WINDOW_TILE_HORZ:
    case ID_CATALOG_WINDOW_TILE_VERT:
        return true;
    default: return false;
    }
}
