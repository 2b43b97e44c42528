// The catalog window's view: the outline of its catalog in a list, the commands of the window
// (clipboard, delete, new program item, open, transmit, CSV, conversion into a main-memory image
// file) and the services the list's drag and drop calls.
#pragma once
#include <QWidget>

#include <vector>

#include "app/Commands.h"
#include "app/catalog/CatalogOutline.h"
#include "app/shell/QtView.h"

class CCatalogDoc;
class CCatalogListBox;
class CObList;

class CCatalogView : public QWidget, public CQtView, public CCommandTarget {
    Q_OBJECT
public:
    explicit CCatalogView(QWidget* parent = nullptr);
    ~CCatalogView() override;

    CCatalogDoc* GetCatalogDoc() const;
    CCatalogListBox* ListBox() const { return m_list; }
    // Room for some twenty lines of the outline (the frame sets the width).
    QSize sizeHint() const override;
    const CCatalogOutline& Outline() const { return m_outline; }
    // The selected lines, ascending.
    std::vector<int> SelectedLines() const;

    void OnUpdate(CView* sender, std::intptr_t hint) override;
    void OnViewMessage(const ViewMessage& message) override;
    // The window became the active one (or stopped being it).
    void OnActivateView(bool activate) override;
    // The rebuild of the lines from the catalog list, keeping expansion, selection and the top line.
    void RefreshList(CObList* list);

    // The window's commands: false for commands that are not the view's.
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;
    // Whether a command of the window is enabled now (false for other commands).
    bool IsCommandEnabled(unsigned id) const;

    // Services for the list.
    void OpenSelected();
    bool CanStartDrag() const;
    void BeginDrag();
    bool CanAcceptDrop() const;
    // Adds the drop list to the catalog: true when every item travelling was taken (only then may a
    // move delete its source).
    bool OnDropItems();
    void DeleteSelected();

    // The commands.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnSelectAll();
    void OnFileDelete();
    void OnItemNew();
    void OnLinkTransmit();
    void OnSaveAsCsv();
    void OnConvertToMainMemory();
    // Saves main memory's converted image as the file `path`: true once written; false after the
    // message that says why not.
    bool SaveConvertedImage(const CString& path);

private:
    bool CanEditSelection() const;
    // The line's item window (program text or grid).
    void OpenItemWindow(int line);
    void ExpandLine(int line);
    void CollapseLine(int line);
    // Puts the lines into the list from `first` on (the list's lines before it stay).
    void ShowLinesFrom(int first);
    // How much of a clipboard or drop list the catalog took.
    enum class Taken { Nothing, Some, All };
    // Adds `source` (clipboard or drop list) to the catalog, converting it first when it holds the
    // other generation. An object whose same-name replacement was declined counts as not taken.
    Taken AddFromList(CObList* source);
    // Before the window goes: the untitled counter and the model pane when it was the last catalog.
    void OnDestroyView();

    CCatalogOutline m_outline;
    CCatalogListBox* m_list;
    bool m_destroyed = false;
};
