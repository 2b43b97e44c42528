// The memory browsers inside the program: their templates' documents and views, each view in a
// document window of the main frame (menu 132 while one is active) that the user cannot close:
// no close button, and a close asked of it is refused. The program closes a browser by closing its
// document (a switch to another model type, the end of the program).
#pragma once
#include <QObject>

#include <vector>

#include "app/Commands.h"

class CDocument;
class CPcLinkApp;
class CView;

// Menu 132 of the browser windows.
const std::vector<MenuNode>& BrowserWindowMenu();

// Refuses every close event of the window it watches.
class CBrowserFrame : public QObject {
public:
    explicit CBrowserFrame(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
using CDataComputerFrm = CBrowserFrame;
using CDataHw517Frm = CBrowserFrame;

CView* CreatePcBrowserWindow(CDocument& document);
CView* CreateCalculatorBrowserWindow(CDocument& document);

// Gives the application's two browser templates their documents and views.
void InstallBrowserWindows(CPcLinkApp& app);
