// The PC-side browser view: it shows the memory image files open on the PC (one node per file, in
// the PC registry) and opens, creates, inserts and removes image files and takes drops
// (DataComputerView.cpp); its item commands work on the items inside the images
// (DataComputerItems.cpp).
#pragma once
#include "app/browser/BrowserView.h"
#include "app/browser/DataHw517View.h"
#include "app/browser/ItemCommandRules.h"

// The two kinds of image file the PC side opens, saves and inserts.
enum : int { FILE_TYPE_MCS = 3, FILE_TYPE_FLASH = 4 };

class CDataComputerView : public CBrowserView {
    Q_OBJECT
public:
    CDataComputerView();

    // Opens the listed and default images at the first update of the run, then rebuilds.
    void OnInitialUpdate() override;
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;
    void OnViewMessage(const ViewMessage& message) override;

    // File Open (57601), Insert Existing Image (51032), Add New Image (51031), Remove Image (51035).
    void OnFileOpen();
    void OnInsertImage();
    void OnAddNewImage();
    void OnRemoveImage();
    // An image file opened from outside (WM_OPEN_IMAGE_FILE).
    void OpenFromOutside(const CString& path);

    // Item commands: an item's window (text or grid), Open and Enter (branches toggle, items open),
    // Paste (57637), Delete (57632), New program (51018), New Folder (51042), Optimization
    // (51055), Import (51034), Export (51033), Save as CSV (51016), Load from CSV (51017), and the
    // conversion of a main-memory image into a catalog file of generation 4 (51049) or 5 (51051).
    void OpenItemWindow(QStandardItem* item);
    void OnOpenSelected() override;
    void OnPaste();
    void OnDelete();
    void OnNewItem();
    void OnNewFolder();
    void OnOptimize();
    void OnImport();
    void OnExport();
    void OnSaveAsCsv();
    void OnLoadFromCsv();
    void OnConvert(int generation);
    // What the enabled rules of the commands see now.
    PcCommandState CommandRuleState() const;

protected:
    void DescribeRoot(QString& text, int& kind, bool& hasChildren) const override;
    int ImageNodeKind() const override;
    bool DropOnto(QStandardItem* target) override;
    void AddToolBarButtons() override;

private:
    void OpenListedImages();
    // Opens one image at start-up into the registry (head or tail of its kind).
    void OpenAtStart(const CString& path, bool atHead);
    // The image steps of File Open and Insert Existing Image: true when the image opened.
    bool OpenChosenImage(const CString& path);
    // Adds the loaded list to the registry and the tree (the list is destroyed when it cannot be).
    bool AddOpenedImage(int kind, CObList* list, const CString& path);

    void OnDoubleClick(QStandardItem* item);
    bool IsDeleteAllowed(const SelectionGroups& groups, bool groupsMade) const;
    void ImportMainMemory(CObList* list);
    void ImportStorage(const SelectionGroup& group);
    void ExportMainMemory(const SelectionGroup& group);
    void ExportStorage(const SelectionGroup& group);
    // The image rebuilt (keeping state) with its node opened.
    void ShowImageChanged(CObList* list);
    // Closes the item windows of the image without saving (its items are going).
    void DropItemWindowsOf(CObList* list);
};


// Loads one image file into a new list: null (after the message) when its type is not an image's or
// it cannot be read.
CObList* LoadImageFile(const char* path);
// The memory kind of an image file (1 main memory, 2 storage memory), 0 for other files.
int ImageKindOfFile(const char* path);
