// The catalog window's frame: the main window's document window around a catalog view, 32 average
// characters of the catalog list's font wide. Closing it asks the catalog about unsaved changes
// first; activating it shows the catalog's generation in the status bar.
#pragma once
#include <QObject>

class CCatalogView;
class CDocument;
class CView;
class QWidget;

class CCatalogFrame : public QObject {
    Q_OBJECT
public:
    // Watches `window`, the frame around `view` (it becomes the window's child).
    CCatalogFrame(QWidget* window, CCatalogView* view);

    // The width the frame starts with.
    static int InitialWidth();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCatalogView* m_view;
};

// The catalog template's view factory: a catalog view in a window of the main frame's area (or in a
// window of its own while there is no main frame).
CView* CreateCatalogWindow(CDocument& document);
