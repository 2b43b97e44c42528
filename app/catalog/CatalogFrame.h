// The catalog window's frame: an MDI child 32 average characters of the system's fixed font wide,
// holding one catalog view. Closing it asks the catalog about unsaved changes first.
#pragma once
#include <QMdiSubWindow>

class CCatalogView;
class CDocument;
class CView;
class QMdiArea;

class CCatalogFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CCatalogFrame(QWidget* parent = nullptr);

    CCatalogView* View() const { return m_view; }
    // The width the frame starts with.
    static int InitialWidth();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CCatalogView* m_view;
};

// The catalog template's view factory: a frame with its view in `area` (or a window of its own
// when there is no area).
CView* CreateCatalogWindow(CDocument& document, QMdiArea* area);
