// Every command of the program's menus, in the model type and window where each menu shows, in
// one started program: a command is either greyed by its rule or, run as the menu runs it, reaches
// a handler. Model type 4 brings the browser, text (in text and grid windows) and image menus; model type 2 the main and
// catalog menus. Every question is answered by cancelling it.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/browser/DataHw517View.h"
#include "app/catalog/CatalogCommands.h"
#include "app/image/ImageDoc.h"
#include "app/text/TextDoc.h"
#include "app/text/TextMenu.h"
#include "app/text/TextView.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/Gen7TestPackets.h"
#include "tests/app/WholeProgramTestUi.h"
#include "tests/support/Gen7Calculator.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/SimUsbCalculator.h"

namespace whole_program_menu_test {

namespace {
// Commands that end the window or the program, or change the model type: they run after every
// other command of their menu has been tried.
const std::set<unsigned> kEndingCommands = {ID_FILE_CLOSE, ID_WINDOW_CLOSE_ALL, ID_APP_EXIT,
                                            ID_MODEL_GEN4, ID_MODEL_GEN5, ID_MODEL_GEN7};

void CollectCommands(const std::vector<MenuNode>& nodes, std::vector<unsigned>& ids)
{
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Popup)
            CollectCommands(node.children, ids);
        else if (node.kind == MenuNode::Command)
            ids.push_back(node.id);
    }
}

// What a menu's check found: the commands that ran and those greyed.
struct MenuTally {
    std::vector<unsigned> ran;
    std::vector<unsigned> greyed;
};

// The access key of a menu entry's text ("&File" gives 'f'); 0 when it has none.
QChar AccessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toLower();
        ++i; // "&&" is a plain ampersand
    }
    return QChar();
}

// Alt and a letter reach one entry only: within the menu bar and within every menu shown from it,
// no two visible entries share an access key.
void ExpectDistinctAccessKeys(CMainFrame* frame, const char* window)
{
    std::vector<std::pair<QString, QList<QAction*>>> menus = {{"menu bar", frame->menuBar()->actions()}};
    while (!menus.empty()) {
        const auto [name, actions] = menus.back();
        menus.pop_back();
        std::map<QChar, QString> seen;
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QChar key = AccessKey(action->text());
            if (!key.isNull()) {
                const auto [at, fresh] = seen.emplace(key, action->text());
                EXPECT_TRUE(fresh) << window << ", " << name.toStdString() << ": \"" << at->second.toStdString()
                                   << "\" and \"" << action->text().toStdString() << "\" share an access key";
            }
            if (action->menu())
                menus.push_back({action->text(), action->menu()->actions()});
        }
    }
}

// Tries every command of `menu` but the ending ones, each with `activate` run first (a command may
// open a window of its own). The menu shown must be `menuId`.
MenuTally TryMenu(BrowserWindows& w, const char* window, int menuId, const std::vector<MenuNode>& menu,
                  const std::function<void()>& activate)
{
    std::vector<unsigned> ids;
    CollectCommands(menu, ids);
    MenuTally tally;
    CMainFrame* frame = w.MainFrame();
    activate();
    frame->UpdateCommands();
    ExpectDistinctAccessKeys(frame, window);
    for (unsigned id : ids) {
        if (kEndingCommands.count(id) != 0)
            continue;
        activate();
        frame->UpdateCommands();
        EXPECT_EQ(frame->ShownMenuId(), menuId) << window << " before " << id;
        if (!frame->CommandState(id).enabled) {
            tally.greyed.push_back(id);
            continue;
        }
        EXPECT_TRUE(RouteCommand(id, frame->CommandTargets())) << window << ": " << id << " has no handler";
        BrowserWindows::Flush();
        tally.ran.push_back(id);
    }
    return tally;
}

// Runs an ending command as the menu does: it must be enabled and handled. What the commands tried
// before changed is dropped first, so that no save question stops it.
void RunEnding(BrowserWindows& w, unsigned id)
{
    for (CPcMultiDocTemplate* kind : {w.pcLink.m_pTextTemplate, w.pcLink.m_pImageTemplate, w.pcLink.m_pCatalogTemplate})
        for (CDocument* document : kind->Documents())
            document->SetModifiedFlag(false);
    CMainFrame* frame = w.MainFrame();
    frame->UpdateCommands();
    ASSERT_TRUE(frame->CommandState(id).enabled) << id;
    EXPECT_TRUE(RouteCommand(id, frame->CommandTargets())) << id;
    BrowserWindows::Flush();
}

void Activate(BrowserWindows& w, QWidget* view)
{
    for (QMdiSubWindow* window : w.MainFrame()->MdiArea()->subWindowList())
        if (window->widget() == view) {
            w.MainFrame()->MdiArea()->setActiveSubWindow(window);
            BrowserWindows::Flush();
            return;
        }
    ADD_FAILURE() << "no such window";
}

// The widget of the document's first view.
QWidget* FirstView(CDocument* document)
{
    return document && !document->Views().empty() ? dynamic_cast<QWidget*>(document->Views().front()) : nullptr;
}

// Default.g1r with the programs PROG1 and PROG2 and list 1, made through the calculator's memory.
void MakeProgramsAndListImage(const CString& path)
{
    CMcsAccHw517* memory = CKesmoObject7::McsImageAccess();
    memory->Initialize();
    ASSERT_EQ(memory->CreateList("1LIST1", 2), 0);
    const BYTE program[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0x0D, 'B', 0, 0, 0};
    ASSERT_EQ(memory->McsUpdate(1, "", "PROG1", sizeof program, program), 0);
    ASSERT_EQ(memory->McsUpdate(1, "", "PROG2", sizeof program, program), 0);
    SaveMemoryAsMainImage(path);
}

// Whether `action` is in one of the menu bar's menus (at any depth).
bool MenuBarHolds(CMainFrame* frame, QAction* action)
{
    std::vector<QMenu*> menus;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu())
            menus.push_back(top->menu());
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* entry : menu->actions()) {
            if (entry == action)
                return true;
            if (entry->menu())
                menus.push_back(entry->menu());
        }
    }
    return false;
}

bool Has(const std::vector<unsigned>& ids, unsigned id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

TEST(WholeProgram, EveryMenuCommandIsGreyedOrHandledInEveryWindow)
{
    ScopedComPorts noSerialPorts;  // a Receive reaches no real port
    CancellingUi ui;
    SimUsbCalculator usb;
    Gen7Calculator calc{usb.Script()};
    ui.OnPump([&usb] { usb.Poll(); });
    BrowserWindows w([](BrowserWindows& b) { MakeProgramsAndListImage(b.Data("Default.g1r")); });
    SetUserInterface(&ui);
    w.dialogs.cancelUnasked = true;
    ModalDialogCanceller dialogs;
    CDataComputerView* pc = w.Pc();
    ASSERT_TRUE(pc && w.Calc());

    // The PC browser with a program selected (the screen capture of its Link menu opens the image
    // window used below).
    Bytes screen(1024, 0);
    screen[0] = 0x80;
    calc.SendScreen(screen);
    QStandardItem* program = BrowserWindows::FindBelow(pc, BrowserWindows::Item(pc, {"Default"}), "PROG1");
    ASSERT_NE(program, nullptr);
    const MenuTally browser = TryMenu(w, "PC browser", DocTemplateResourceId(TEMPLATE_PC_BROWSER),
                                      BrowserWindowMenu(), [&] {
                                          Activate(w, pc);
                                          if (QStandardItem* item = BrowserWindows::FindBelow(
                                                  pc, BrowserWindows::Item(pc, {"Default"}), "PROG2"))
                                              BrowserWindows::Click(pc, item);
                                      });
    EXPECT_TRUE(Has(browser.ran, ID_ITEM_OPEN));
    EXPECT_TRUE(Has(browser.ran, ID_LINK_SCREEN_CAPTURE));
    EXPECT_TRUE(Has(browser.ran, ID_EDIT_COPY));

    // The calculator browser, not connected, with its root selected.
    CDataHw517View* calculator = w.Calc();
    const MenuTally calculatorMenu = TryMenu(w, "calculator browser", DocTemplateResourceId(TEMPLATE_PC_BROWSER),
                                             BrowserWindowMenu(), [&] {
                                                 Activate(w, calculator);
                                                 BrowserWindows::Click(calculator, calculator->Root());
                                             });
    EXPECT_TRUE(Has(calculatorMenu.greyed, ID_EDIT_PASTE));
    EXPECT_TRUE(Has(calculatorMenu.ran, ID_APP_ABOUT));
    // Both browsers' toolbar buttons carry drawn icons.
    for (CBrowserView* view : {static_cast<CBrowserView*>(pc), static_cast<CBrowserView*>(calculator)})
        for (QAction* action : view->ToolBar()->actions()) {
            if (!action->isSeparator()) {
                EXPECT_FALSE(action->icon().pixmap(16, 15).isNull()) << action->text().toStdString();
            }
        }

    // A program's text window (opened by the browser's Open above).
    ASSERT_FALSE(w.pcLink.m_pTextTemplate->Documents().empty());
    auto* text = dynamic_cast<CTextDoc*>(w.pcLink.m_pTextTemplate->Documents().front());
    ASSERT_TRUE(text && text->GetTextView());
    QWidget* textView = FirstView(text);
    const MenuTally textMenu = TryMenu(w, "text window", DocTemplateResourceId(TEMPLATE_TEXT), TextWindowMenu(),
                                       [&] { Activate(w, textView); });
    EXPECT_TRUE(Has(textMenu.ran, ID_FILE_PRINT));
    EXPECT_TRUE(Has(textMenu.ran, ID_FONT_SIZE_7));
    EXPECT_TRUE(Has(textMenu.greyed, ID_EDIT_COPY));  // nothing is selected

    // A list's grid window (the same menu), opened from the PC browser.
    Activate(w, pc);
    QStandardItem* list = BrowserWindows::FindBelow(pc, BrowserWindows::Item(pc, {"Default"}), "List 1");
    ASSERT_NE(list, nullptr);
    BrowserWindows::Click(pc, list);
    pc->OnCommand(ID_ITEM_OPEN);
    BrowserWindows::Flush();
    ASSERT_EQ(w.pcLink.m_pGridTemplate->Documents().size(), 1u);
    QWidget* gridView = FirstView(w.pcLink.m_pGridTemplate->Documents().front());
    ASSERT_NE(gridView, nullptr);
    const MenuTally gridMenu = TryMenu(w, "grid window", DocTemplateResourceId(TEMPLATE_GRID), TextWindowMenu(),
                                       [&] { Activate(w, gridView); });
    EXPECT_TRUE(Has(gridMenu.ran, ID_FILE_PRINT));

    // The captured screen's image window.
    ASSERT_EQ(w.pcLink.m_pImageTemplate->Documents().size(), 1u);
    auto* image = dynamic_cast<CImageDoc*>(w.pcLink.m_pImageTemplate->Documents().front());
    ASSERT_NE(image, nullptr);
    QWidget* imageView = FirstView(image);
    ASSERT_NE(imageView, nullptr);
    const MenuTally imageMenu = TryMenu(w, "image window", DocTemplateResourceId(TEMPLATE_IMAGE),
                                        ImageWindowMenu(), [&] { Activate(w, imageView); });
    EXPECT_TRUE(Has(imageMenu.ran, ID_IMAGE_SIZE_400));
    EXPECT_TRUE(Has(imageMenu.ran, ID_EDIT_COPY));
    // The image window's menu holds the frame's File commands, Exit among them.
    Activate(w, imageView);
    w.MainFrame()->UpdateCommands();
    EXPECT_TRUE(MenuBarHolds(w.MainFrame(), w.MainFrame()->Action(ID_APP_EXIT)));

    // The ending commands of those windows: Close on the image and text windows, the model types
    // from a browser.
    Activate(w, imageView);
    RunEnding(w, ID_FILE_CLOSE);
    EXPECT_TRUE(w.pcLink.m_pImageTemplate->Documents().empty());
    Activate(w, textView);
    RunEnding(w, ID_FILE_CLOSE);
    Activate(w, gridView);
    RunEnding(w, ID_FILE_CLOSE);
    EXPECT_TRUE(w.pcLink.m_pGridTemplate->Documents().empty());
    Activate(w, pc);
    RunEnding(w, ID_MODEL_GEN7);
    EXPECT_EQ(w.MainFrame()->GetModelType(), 4);
    RunEnding(w, ID_MODEL_GEN4);
    ASSERT_EQ(w.MainFrame()->GetModelType(), 2);
    EXPECT_TRUE(w.pcLink.m_pPcBrowserTemplate->Documents().empty());

    // Model type 2 without a window: the main menu.
    auto noWindow = [&] {
        w.MainFrame()->MdiArea()->setActiveSubWindow(nullptr);
        BrowserWindows::Flush();
    };
    const MenuTally mainMenu = TryMenu(w, "main frame", IDR_MAINFRAME, MainFrameMenu(), noWindow);
    EXPECT_TRUE(Has(mainMenu.ran, ID_FILE_NEW_GEN4));
    EXPECT_TRUE(Has(mainMenu.ran, ID_APP_ABOUT));
    EXPECT_TRUE(Has(mainMenu.greyed, ID_CSV_SAVE));

    // A catalog window (the main menu's New made them).
    ASSERT_FALSE(w.pcLink.m_pCatalogTemplate->Documents().empty());
    QWidget* catalogView = FirstView(w.pcLink.m_pCatalogTemplate->Documents().front());
    ASSERT_NE(catalogView, nullptr);
    const MenuTally catalog = TryMenu(w, "catalog window", IDR_CATALOG_MENU, CatalogWindowMenu(),
                                      [&] { Activate(w, catalogView); });
    EXPECT_TRUE(Has(catalog.ran, ID_EDIT_PASTE));
    EXPECT_TRUE(Has(catalog.ran, ID_APP_ABOUT));

    Activate(w, catalogView);
    RunEnding(w, ID_MODEL_GEN5);
    EXPECT_EQ(w.MainFrame()->GetModelType(), 3);
    RunEnding(w, ID_WINDOW_CLOSE_ALL);
    EXPECT_TRUE(w.pcLink.m_pCatalogTemplate->Documents().empty());
    noWindow();
    RunEnding(w, ID_APP_EXIT);
    w.Stop();
}

}  // namespace whole_program_menu_test
