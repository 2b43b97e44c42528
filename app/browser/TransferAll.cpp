/*
 * Moves a whole memory image between the two browsers by posting a registry entry to the other
 * side's views. WholeImageOf checks the selection for both directions, and its result points into
 * the caller's groups. On arrival the entry is looked up again in the calculator's registry, then
 * its list is added to the selected image and the tree is rebuilt.
 */
#include "app/browser/TransferAll.h"

#include "app/PcLinkApp.h"
#include "app/browser/BrowserDocs.h"
#include "app/browser/BrowserView.h"
#include "app/browser/ConnectedBrowserRules.h"
#include "app/browser/ImageRegistry.h"
#include "app/shell/DocTemplate.h"
#include "common/Messages.h"
#include "data/KesObjList.h"
#include "platform/Collections.h"

const SelectionGroup* WholeImageOf(const CBrowserView& view, SelectionGroups& groups, int itemsMessage)
{
    // Nothing selected is no invalid selection: the user has still to choose the icon the message names.
    if (view.GetSelectedCount() == 0) {
        ErrorMessage(itemsMessage);
        return nullptr;
    }
    if (!view.MakeOneGroup(groups))
        return nullptr;
    if (groups.front().items) {
        ErrorMessage(itemsMessage);
        return nullptr;
    }
    // Valid only while `groups` lives and has not been freed.
    return &groups.front();
}

bool TransferToCalculatorEnabled(const CBrowserView& pcView)
{
    CPtrList selected;
    pcView.GetSelectedList(selected);
    if (selected.GetCount() != 1)
        return false;
    const BrowserNode* node = CBrowserView::NodeOf(static_cast<QStandardItem*>(selected.GetHead()));
    return node && (node->kind == NODE_MAIN_IMAGE || node->kind == NODE_STORAGE_IMAGE);
}

void PostWholeImage(const CBrowserView& view, int itemsMessage, CPcMultiDocTemplate* other)
{
    SelectionGroups groups;
    const SelectionGroup* image = WholeImageOf(view, groups, itemsMessage);
    // Only the entry travels, not its data, so the receiver has to check that it still exists.
    if (image && other)
        other->PostToAllViews(WM_TRANSFER_ALL, TransferAllParameter(image->lastNode->entry), 0);
}

void SendImageToCalculator(CBrowserView& pcView)
{
    CPcLinkApp* app = GetPcLinkApp();
    PostWholeImage(pcView, IDS_SELECT_IMAGE_ICON, app ? app->m_pCalculatorBrowserTemplate : nullptr);
}

void ReceiveCalculatorMemory(CBrowserView& pcView, std::uintptr_t parameter)
{
    CPcLinkApp* app = GetPcLinkApp();
    // The message is handled after it was posted, and the entry may have been removed from the
    // registry in between.
    const ImageEntry* entry = TransferAllEntry(app ? app->m_pCalculatorRegistry : nullptr, parameter);
    if (!entry || !entry->data)
        return;
    SelectionGroups groups;
    const SelectionGroup* image = WholeImageOf(pcView, groups, IDS_SELECT_IMAGE_ICON);
    if (!image)
        return;
    // The list pointer and the heading text are taken now because `image` must not be used once
    // the groups are freed.
    CObList* target = image->list;
    const CString failed =
        FailedHeading("transfer the calculator's memory into", ImageNameInMessages(image->lastNode->entry).GetString());
    groups.Free();
    CBrowserDoc* document = pcView.GetBrowserDoc();
    // Clears an earlier error, so that the memory-full test below sees only what this add reports.
    InitPcLinkError();
    bool added = false;
    if (document && document->GetGeneration() == GetObListGeneration(entry->data)) {
        added = AskAddKesObjListEx(target, entry->data, app->GetMemoryKind(), 0) != nullptr;
        if (added)
            pcView.ImageRebuildKeepingState(target);
        else if (GetPcLinkError() == PCLINK_MEMORY_FULL)
            pcView.FullRebuildKeepingState();
    }
    if (!added)
        DispPcLinkError(failed);
}
