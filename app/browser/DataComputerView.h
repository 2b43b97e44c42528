// The PC-side browser view: it shows the memory image files open on the PC (one node per file, in
// the PC registry) and opens, creates, inserts and removes image files and takes drops.
#pragma once
#include "app/browser/BrowserView.h"
#include "app/browser/DataHw517View.h"

class CDataComputerView : public CBrowserView {
    Q_OBJECT
public:
    CDataComputerView() : CBrowserView(true) {}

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
};

// Loads one image file into a new list: null (after the message) when its type is not an image's or
// it cannot be read.
CObList* LoadImageFile(const char* path);
// The memory kind of an image file (1 main memory, 2 storage memory), 0 for other files.
int ImageKindOfFile(const char* path);
