// The whole program, one table: every command of the menus 127 (no window), 129 (catalog), 130
// (text and grid), 131 (image) and 132 (memory browsers), in each model type and window where the
// menu shows, as the real menu bar offers it after the update pass: either greyed by its rule, or
// enabled and then run through the frame's routing, where some window, document, the frame or the
// application must handle it. Questions are cancelled; no calculator is there.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/browser/BrowserRules.h"
#include "app/browser/ItemCommandRules.h"
#include "app/catalog/CatalogCommands.h"
#include "app/text/TextDoc.h"
#include "calcsys/memory/McsAccHw517.h"
#include "common/codes/ObcdCode.h"
#include "tests/app/BrowserTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/app/WholeProgramTestUi.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/SimUsbCalculator.h"

namespace {
enum class Window { None, Catalog, Text, Grid, Image, PcBrowser, CalculatorBrowser };

const char* WindowName(Window window)
{
    switch (window) {
    case Window::None: return "no window";
    case Window::Catalog: return "catalog";
    case Window::Text: return "text";
    case Window::Grid: return "grid";
    case Window::Image: return "image";
    case Window::PcBrowser: return "PC browser";
    case Window::CalculatorBrowser: return "calculator browser";
    }
    return "?";
}

// One row: the menu that shows in that model type while that window is active, and the commands
// of it that the window's state greys (every other command of the menu must run). The states:
// catalogs hold one program, its line selected, nothing on the clipboard, saved; a text window holds
// a program, unchanged; a grid window a list; an image window a bitmap opened from a file; the PC
// browser has its image "Default" selected, the calculator browser is not connected; no recent
// files; one window of the kind open.
struct Row {
    int menu;
    int modelType;
    Window window;
    std::set<unsigned> greyed;
};

// The recent-file entry stands greyed for the empty list in every File menu that has one.
constexpr unsigned kNoRecentFile = ID_FILE_MRU_FIRST;

const std::vector<Row>& Table()
{
    static const std::vector<Row> rows = {
        // No window: the window commands are not in the menu; nothing on the clipboard for CSV.
        {127, 2, Window::None, {ID_CSV_SAVE, kNoRecentFile}},
        {127, 3, Window::None, {ID_CSV_SAVE, kNoRecentFile}},
        // Catalogs: empty clipboard: Paste; a generation-4 catalog converts only by 51053, a
        // generation-5 one only by 51054.
        {129, 2, Window::Catalog, {ID_EDIT_PASTE, ID_CATALOG_CONVERT_GEN5, kNoRecentFile}},
        {129, 3, Window::Catalog, {ID_EDIT_PASTE, ID_CATALOG_CONVERT_GEN4, kNoRecentFile}},
        // Text windows: nothing changed to save or undo, nothing selected to cut or copy; in model
        // type 4 the toolbar and status bar commands are off.
        {130, 2, Window::Text, {ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY}},
        {130, 4, Window::Text,
         {ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}},
        // Grid windows only show their data.
        {130, 3, Window::Grid, {ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}},
        {130, 4, Window::Grid,
         {ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}},
        // An image opened from its file is saved.
        {131, 2, Window::Image, {ID_FILE_SAVE}},
        {131, 4, Window::Image, {ID_FILE_SAVE}},
        // Browsers: they never close, and Close All has no catalog, image, text or grid window to
        // close; in the PC browser a whole image is not cut and the clipboard is empty; the
        // calculator browser is not connected.
        {132, 4, Window::PcBrowser, {ID_FILE_CLOSE, ID_WINDOW_CLOSE_ALL, ID_EDIT_CUT, ID_EDIT_PASTE, kNoRecentFile}},
        {132, 4, Window::CalculatorBrowser, {ID_FILE_CLOSE, ID_WINDOW_CLOSE_ALL, ID_EDIT_CUT, ID_EDIT_COPY,
                                             ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL, ID_ITEM_NEW,
                                             ID_ITEM_OPEN, ID_CSV_SAVE, ID_BROWSER_CONVERT_GEN4,
                                             ID_BROWSER_CONVERT_GEN5, kNoRecentFile}},
    };
    return rows;
}

// Commands whose state the table leaves to a rule of its own: the insert commands (by the item's
// generation), and a text window's clipboard Paste (by the system clipboard); the grid window has
// no font. Enabled, they must still run.
bool StateByOwnRule(unsigned id, Window window)
{
    if (id >= 0x8000 && id <= 0x85FF)
        return true;
    if (window == Window::Text && id == ID_EDIT_PASTE)
        return true;
    return window == Window::Grid && id >= ID_FONT_SIZE_7 && id <= ID_FONT_SIZE_27;
}

// Commands after which the window of the row is gone, another menu shows or the model type
// changed: each runs in a program of its own.
bool EndsTheRow(unsigned id, int modelType, Window window)
{
    switch (id) {
    case ID_FILE_NEW_GEN4:
    case ID_FILE_NEW_GEN5:
        return window == Window::None;
    case ID_APP_EXIT:
    case ID_FILE_CLOSE:
    case ID_WINDOW_CLOSE_ALL:
    case ID_FILE_DELETE:
        return true;
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
    case ID_MODEL_GEN7:
        return ModelTypeOfCommand(id) != modelType;
    default:
        return false;
    }
}

// A generation-7 matrix MAT_A of 2 x 2 in `list`, made in the shared main-memory image.
CKesmoObject* Gen7Matrix(CObListEx* list)
{
    CMcsAccHw517& image = *CKesmoObject7::McsImageAccess();
    image.Initialize();
    EXPECT_EQ(image.CreateMatrix("MAT_A", 2, 2), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(image.McsPointer(kMcsAccByName, "main", "MAT_A", &size, &data), 0);
    const Bytes taken(data, data + size);
    image.Initialize();
    return Gen7ObjectOf(list, 6, "main", "MAT_A", "MAT A", taken);
}

// The program started in the row's model type with the row's window open and active; the seams
// answer every question with Cancel and no calculator is there.
class RowProgram {
public:
    explicit RowProgram(const Row& row) : m_row(row)
    {
        const std::string type = std::to_string(row.modelType) + ",0,-1,-1";
        w = std::make_unique<BrowserWindows>([&](BrowserWindows& b) {
            b.store.values[{"View", "Calculator"}] = type.c_str();
            if (row.modelType == 4)
                MakeMainImage(b.Data("Default.g1r"), {"PROG"});
        });
        SetUserInterface(&ui);
        dialogs = std::make_unique<ModalDialogCanceller>();
        usb.Unplug();
        ui.OnPump([this] { usb.Poll(); });
        OpenWindow();
        Activate();
    }
    ~RowProgram()
    {
        MarkSaved();
        w.reset();
        dialogs.reset();
        DestroyKesObjList(m_gen7List);
    }

    void MarkSaved()
    {
        for (CPcMultiDocTemplate* docTemplate :
             {w->pcLink.m_pCatalogTemplate, w->pcLink.m_pTextTemplate, w->pcLink.m_pImageTemplate,
              w->pcLink.m_pGridTemplate, w->pcLink.m_pPcBrowserTemplate, w->pcLink.m_pCalculatorBrowserTemplate})
            for (CDocument* document : docTemplate ? docTemplate->Documents() : std::vector<CDocument*>{})
                document->SetModifiedFlag(false);
    }

    CMainFrame& Frame() const { return *w->MainFrame(); }

    // Makes the row's window the active one again (false when it has gone).
    bool Activate()
    {
        if (m_row.window != Window::None) {
            const auto& documents = m_document && m_document->GetDocTemplate()
                                        ? m_document->GetDocTemplate()->Documents()
                                        : std::vector<CDocument*>{};
            if (std::find(documents.begin(), documents.end(), m_document) == documents.end() ||
                m_document->Views().empty())
                return false;
            m_document->Views().front()->ActivateFrame();
        }
        BrowserWindows::Flush();
        Frame().UpdateCommands();
        return true;
    }

    // Every command the shown menu bar offers, by its id, with its place in the menus; each menu is
    // opened (aboutToShow) as the user would, which runs the update pass.
    std::map<unsigned, std::string> MenuCommands()
    {
        std::map<QAction*, unsigned> ids;
        for (unsigned id = 1; id < 0x10000; ++id)
            if (QAction* action = Frame().Action(id))
                ids[action] = id;
        std::map<unsigned, std::string> commands;
        std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* menu, const std::string& path) {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const std::string place = path + "/" + action->text().toStdString();
                if (action->menu()) {
                    walk(action->menu(), place);
                    continue;
                }
                auto found = ids.find(action);
                EXPECT_NE(found, ids.end()) << place << " has no command id";
                if (found != ids.end())
                    commands[found->second] = place;
            }
        };
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu())
                walk(top->menu(), top->text().toStdString());
        return commands;
    }

    // Runs the command as its menu entry does and says whether someone handled it.
    bool Run(unsigned id)
    {
        w->dialogs.answers = {CString(), CString(), CString()};
        const bool handled = Frame().ExecuteCommand(id);
        BrowserWindows::Flush();
        w->dialogs.answers.clear();
        return handled;
    }

    CancellingUi ui;
    ScopedComPorts noSerialPorts;
    SimUsbCalculator usb;
    std::unique_ptr<BrowserWindows> w;
    std::unique_ptr<ModalDialogCanceller> dialogs;  // once the application is there

private:
    void OpenWindow()
    {
        CPcLinkApp& app = w->pcLink;
        switch (m_row.window) {
        case Window::None:
            return;
        case Window::Catalog:
            m_document = OpenCatalog(ListOf({Programs(m_row.modelType == 2 ? 4 : 5, {"A"})}));
            CatalogWindows::Select(static_cast<CCatalogDoc*>(m_document), {0});
            return;
        case Window::Text:
            if (m_row.modelType == 4) {
                CDataComputerView* pc = w->Pc();
                QStandardItem* image = BrowserWindows::Item(pc, {"Default"});
                pc->ExpandItem(image);
                QStandardItem* program = BrowserWindows::FindBelow(pc, image, "PROG");
                ASSERT_NE(program, nullptr);
                QTest::mouseDClick(pc->viewport(), Qt::LeftButton, Qt::NoModifier, BrowserWindows::On(pc, program));
            } else {
                OpenCatalogItem(ListOf({Programs(4, {"A"})}));
            }
            m_document = Newest(app.m_pTextTemplate);
            return;
        case Window::Grid:
            if (m_row.modelType == 4) {
                m_gen7List = new CObListEx;
                CKesmoObject* matrix = Gen7Matrix(m_gen7List);
                ASSERT_NE(matrix, nullptr);
                m_document = OpenBrowserItem(app.m_pGridTemplate, matrix, m_gen7List, w->Data("Default.g1r"), "MAT_A");
                return;
            }
            OpenCatalogItem(ListOf({OlderObjectOf(5, gen5data::List(B("LIST 1"), {gen5data::Cell("1")}))}));
            m_document = Newest(app.m_pGridTemplate);
            return;
        case Window::Image: {
            const CString bitmap = w->folder.File("screen.bmp");
            const std::vector<std::uint8_t> bmp =
                MakeTestBmp(FourBitDibLayout(8, 8, [](int) { return TestColor{0, 0, 0}; }));
            ASSERT_TRUE(WriteWholeFile(bitmap, bmp.data(), bmp.size()));
            m_document = app.OpenDocumentFile(bitmap);
            return;
        }
        case Window::PcBrowser:
            m_document = w->PcDoc();
            BrowserWindows::Click(w->Pc(), BrowserWindows::Item(w->Pc(), {"Default"}));
            return;
        case Window::CalculatorBrowser:
            m_document = w->Calc()->GetDocument();
            BrowserWindows::Click(w->Calc(), w->Calc()->Root());
            return;
        }
    }

    CDocument* OpenCatalog(CObList* list)
    {
        CPcMultiDocTemplate* catalogs = w->pcLink.m_pCatalogTemplate;
        PendingHandOver handOver;
        handOver.nGeneration = short(GetObListGeneration(list));
        handOver.data = list;
        catalogs->SetPending(std::move(handOver));
        return catalogs->OpenDocumentFile(nullptr);
    }
    // Opens the first item of the catalog's only object in its item window, as Enter does.
    void OpenCatalogItem(CObList* list)
    {
        auto* catalog = static_cast<CCatalogDoc*>(OpenCatalog(list));
        ASSERT_NE(catalog, nullptr);
        CatalogWindows::Select(catalog, {0});
        CatalogWindows::ViewOf(catalog)->OpenSelected();
        CatalogWindows::Select(catalog, {1});
        QTest::keyClick(CatalogWindows::ViewOf(catalog)->ListBox(), Qt::Key_Return);
        BrowserWindows::Flush();
    }
    static CDocument* Newest(CPcMultiDocTemplate* docTemplate)
    {
        return docTemplate->Documents().empty() ? nullptr : docTemplate->Documents().back();
    }

    const Row& m_row;
    CDocument* m_document = nullptr;
    CObListEx* m_gen7List = nullptr;
};

std::string Trace(const Row& row)
{
    return "menu " + std::to_string(row.menu) + ", model type " + std::to_string(row.modelType) + ", " +
           WindowName(row.window);
}
} // namespace

TEST(WholeProgram, EveryMenuCommandIsGreyedByItsRuleOrRunsItsHandler)
{
    for (const Row& row : Table()) {
        SCOPED_TRACE(Trace(row));
        std::map<unsigned, std::string> commands;
        std::vector<unsigned> ending;
        {
            RowProgram program(row);
            ASSERT_EQ(program.Frame().ShownMenuId(), row.menu);
            commands = program.MenuCommands();
            ASSERT_FALSE(commands.empty());
            for (unsigned id : row.greyed)
                EXPECT_TRUE(commands.count(id)) << id << " is not in the menu";
            // The states as the menus show them, before any command runs.
            std::map<unsigned, bool> enabled;
            for (const auto& [id, place] : commands) {
                enabled[id] = program.Frame().Action(id)->isEnabled();
                if (!StateByOwnRule(id, row.window)) {
                    EXPECT_EQ(enabled[id], !row.greyed.count(id)) << place << " (" << id << ")";
                }
            }
            for (const auto& [id, place] : commands) {
                if (!enabled[id])
                    continue;
                if (id >= 0x8000 && id <= 0x85FF) {
                    // The insert commands change only the text: routed as the menu routes them,
                    // without an update pass of every action after each one.
                    EXPECT_TRUE(RouteCommand(id, program.Frame().CommandTargets())) << place << " (" << id << ")";
                    continue;
                }
                if (EndsTheRow(id, row.modelType, row.window)) {
                    ending.push_back(id);
                    continue;
                }
                if (!program.Activate() || !program.Frame().Action(id)->isEnabled())
                    continue;  // an earlier command changed what this one works on
                EXPECT_TRUE(program.Run(id)) << place << " (" << id << ") is enabled but nobody handles it";
                ASSERT_TRUE(program.Activate()) << place << " (" << id << ") closed the window";
                ASSERT_EQ(program.Frame().ShownMenuId(), row.menu) << "after " << place;
            }
        }
        for (unsigned id : ending) {
            RowProgram program(row);
            // Nothing to save: a question answered Cancel would stop the command on purpose.
            program.MarkSaved();
            EXPECT_TRUE(program.Run(id)) << commands[id] << " (" << id << ") is enabled but nobody handles it";
        }
    }
}
