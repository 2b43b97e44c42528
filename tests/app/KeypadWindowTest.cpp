#include <gtest/gtest.h>

#include <QTest>

#include "app/keypad/KeypadDlg.h"
#include "app/text/TextDoc.h"
#include "app/text/TextView.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"

namespace keypad_window_test {

namespace {
// The centre of a key of the keypad's keyboard.
QPoint KeyCentre(const CKeypadDlg& keypad, int area, int column, int row)
{
    const KeyRect key = KeyboardOf(keypad.ModelType()).areas[std::size_t(area)].Key(column, row);
    return QPoint((key.left + key.right) / 2, (key.top + key.bottom) / 2);
}

// A click on a key as the user's arrives, through the keypad's window: the keypad hands the focus
// back to its target window, which the window system activates before the click is over.
void Click(CKeypadDlg& keypad, int area, int column, int row, Qt::KeyboardModifiers keys = {})
{
    WindowMouse(QTest::MouseClick, &keypad, Qt::LeftButton, keys, KeyCentre(keypad, area, column, row));
}

constexpr int kDigits = 0, kFunctions = 1, kShifts = 2;

CKeypadDlg* ShowKeypad(CatalogWindows& w)
{
    w.MainFrame()->ExecuteCommand(ID_VIEW_KEYPAD);
    CatalogWindows::Flush();
    return w.MainFrame()->Keypad();
}

// A generation-4 catalog with PROG1, its program open in a text window with the focus.
CTextView* OpenProgram(CatalogWindows& w)
{
    CCatalogDoc* catalog = w.NewCatalog(4, ListOf({OlderObjectOf(4, gen4data::ReferenceProgram())}));
    CatalogWindows::Select(catalog, {0});
    CatalogWindows::ViewOf(catalog)->OpenSelected();
    CatalogWindows::Select(catalog, {1});
    CatalogWindows::ViewOf(catalog)->OpenSelected();
    CatalogWindows::Flush();
    const auto& documents = w.pcLink.m_pTextTemplate->Documents();
    return documents.empty() ? nullptr : static_cast<CTextDoc*>(documents.back())->GetTextView();
}

// The keypad shown over a program's text window that has the focus.
CKeypadDlg* KeypadOverProgram(CatalogWindows& w, CTextView*& view)
{
    view = OpenProgram(w);
    if (!view)
        return nullptr;
    view->setFocus();
    return ShowKeypad(w);
}
} // namespace

TEST(KeypadWindow, ViewCalculatorShowsItCheckedAndItsPlaceIsKept)
{
    CatalogWindows w;
    CKeypadDlg* keypad = ShowKeypad(w);
    ASSERT_TRUE(keypad);
    EXPECT_TRUE(w.MainFrame()->CommandState(ID_VIEW_KEYPAD).checked);
    EXPECT_EQ(keypad->windowTitle(), "WQZ-3370");
    EXPECT_EQ(keypad->size(), keypad->Picture().size());
    int width = 0, height = 0;
    KeyboardPictureSize(KeyboardOf(2), width, height);
    EXPECT_EQ(keypad->Picture().size(), QSize(width, height));
    keypad->move(33, 44);
    // Closing the program keeps it shown, at its place, for the next start.
    w.MainFrame()->close();
    EXPECT_FALSE(w.MainFrame()->KeypadExists());
    w.pcLink.ExitInstance();
    const std::pair<std::string, std::string> key{"View", "Calculator"};
    EXPECT_EQ(w.store.values[key], "2,1,33,44");
}

TEST(KeypadWindow, ClickingSinOverATextWindowInsertsTheSinToken)
{
    CatalogWindows w;
    CTextView* view = nullptr;
    CKeypadDlg* keypad = KeypadOverProgram(w, view);
    ASSERT_TRUE(keypad);
    ASSERT_EQ(keypad->Target(), view);
    const std::string before = view->EditorBytes();
    Click(*keypad, kFunctions, 3, 0);  // sin
    Click(*keypad, kDigits, 0, 0);     // 7
    const std::string after = view->EditorBytes();
    EXPECT_NE(after.find("sin 7"), std::string::npos) << after;
    EXPECT_EQ(after.size(), before.size() + 5);
    EXPECT_TRUE(view->hasFocus());
}

// EXE at a row's end opens a new row below it with the caret on it: the sin clicked next stands on
// the new row, not at the start of the row after it.
TEST(KeypadWindow, ExeAtARowsEndOpensARowThatTheNextKeyFills)
{
    CatalogWindows w;
    CTextView* view = nullptr;
    CKeypadDlg* keypad = KeypadOverProgram(w, view);
    ASSERT_TRUE(keypad);
    const std::string before = view->EditorBytes();
    const std::size_t rowEnd = before.find('\n', before.find('\n') + 1);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    Click(*keypad, kDigits, 4, 3);     // EXE
    Click(*keypad, kFunctions, 3, 0);  // sin
    const std::string mark(1, char(0xB7));
    EXPECT_EQ(view->EditorBytes(), before.substr(0, rowEnd + 1) + "sin " + mark + "\n" + before.substr(rowEnd + 1));
}

TEST(KeypadWindow, ShiftSinShowsTheInverseMarkNotALetter)
{
    CatalogWindows w;
    CTextView* view = nullptr;
    CKeypadDlg* keypad = KeypadOverProgram(w, view);
    ASSERT_TRUE(keypad);
    const std::string before = view->EditorBytes();
    Click(*keypad, kShifts, 0, 0);     // SHIFT
    Click(*keypad, kFunctions, 3, 0);  // sin: asin
    const std::string after = view->EditorBytes();
    EXPECT_NE(after.find("sin\xFC "), std::string::npos) << after;
    EXPECT_NE(view->toPlainText().indexOf(QString::fromUtf16(u"sin\u207B\u00B9 ")), -1)
        << view->toPlainText().toStdString();
}

TEST(KeypadWindow, EveryKeyShowsReadableLabelsOrIsGreyedWithoutAUse)
{
    CatalogWindows w;
    for (int modelType = 1; modelType <= 4; ++modelType) {
        SCOPED_TRACE(modelType);
        const Keyboard& keyboard = KeyboardOf(modelType);
        const QImage picture = DrawKeyboard(modelType);
        QFont font;
        font.setPixelSize(9);
        for (std::size_t a = 0; a < keyboard.areas.size(); ++a) {
            const KeyArea& area = keyboard.areas[a];
            for (int row = 0; row < area.rows; ++row)
                for (int column = 0; column < area.columns; ++column) {
                    const KeyRect key = area.Key(column, row);
                    const QRgb face = picture.pixel(key.left + 2, key.top + 2);
                    if (a != 3 && KeyHasNoUse(area, column, row)) {
                        EXPECT_NE(face, QColor(Qt::white).rgb()) << "a greyed key, area " << a;
                        continue;
                    }
                    // A white face always carries its own label: a key that sends nothing
                    // without SHIFT or ALPHA has a greyed face under its other labels.
                    const KeyLabels labels = KeypadLabelsOf(area, column, row, a == 3, column + area.columns * row);
                    EXPECT_EQ(face == QColor(Qt::white).rgb(), !labels.face.isEmpty())
                        << "area " << a << " column " << column << " row " << row;
                    for (int plane = 0; plane < 3; ++plane) {
                        const unsigned code = area.Code(column, row, plane);
                        if (code != 0) {
                            EXPECT_FALSE(KeypadLabelOf(code).isEmpty()) << "code " << code;
                        }
                    }
                    // The SHIFT and ALPHA labels above the key fit side by side without touching.
                    EXPECT_FALSE(labels.face.isEmpty() && labels.shifted.isEmpty() && labels.alpha.isEmpty());
                    const QString& shifted = labels.shifted;
                    const QString& alpha = labels.alpha;
                    QFont sized = font;
                    const int width = key.right - key.left;
                    sized.setPixelSize(KeypadLabelPixelSize(font, shifted, alpha, width));
                    const QFontMetrics metrics(sized);
                    EXPECT_LE(metrics.horizontalAdvance(shifted) + metrics.horizontalAdvance(alpha), width)
                        << shifted.toStdString() << " / " << alpha.toStdString();
                    EXPECT_GE(sized.pixelSize(), 7);
                }
        }
    }
    // The key left of "(" types H only with ALPHA (LAMBDA QZ: the key right of ALPHA, r).
    EXPECT_TRUE(KeyFaceHasNoUse(KeyboardOf(4).areas[1], 1, 1));
    EXPECT_EQ(KeypadLabelsOf(KeyboardOf(4).areas[1], 1, 1, false, 7).alpha, "H");
    EXPECT_TRUE(KeyFaceHasNoUse(KeyboardOf(3).areas[2], 1, 1));
    EXPECT_EQ(KeypadLabelsOf(KeyboardOf(3).areas[2], 1, 1, false, 5).alpha, "r");
    // The calculator's own marks, not spelled-out names.
    EXPECT_EQ(KeypadLabelOf(32952), QString::fromUtf16(u"\u02E3\u221A"));  // x-th root
    EXPECT_EQ(KeypadLabelOf(32974), QString::fromUtf16(u"\u03B8"));        // theta
    EXPECT_EQ(KeypadLabelOf(32913), QString::fromUtf16(u"sin\u207B\u00B9"));
}

TEST(KeypadWindow, ShiftAlphaAndTheLockThroughClicks)
{
    CatalogWindows w;
    CTextView* view = nullptr;
    CKeypadDlg* keypad = KeypadOverProgram(w, view);
    ASSERT_TRUE(keypad);
    const std::string before = view->EditorBytes();
    Click(*keypad, kShifts, 0, 0);  // SHIFT
    EXPECT_EQ(keypad->Shift().state, 1);
    EXPECT_FALSE(keypad->Shift().lit.IsEmpty());
    Click(*keypad, kShifts, 0, 1);  // ALPHA on the SHIFT plane: the lock
    EXPECT_EQ(keypad->Shift().state, 2);
    EXPECT_TRUE(keypad->Shift().lock);
    Click(*keypad, kDigits, 0, 0);  // M
    Click(*keypad, kDigits, 1, 0);  // N
    EXPECT_EQ(keypad->Shift().state, 2);
    Click(*keypad, kShifts, 0, 1);  // ALPHA ends it
    EXPECT_EQ(keypad->Shift().state, 0);
    EXPECT_FALSE(keypad->Shift().lock);
    EXPECT_TRUE(keypad->Shift().lit.IsEmpty());
    Click(*keypad, kDigits, 0, 0, Qt::ControlModifier);  // Ctrl: the ALPHA plane once
    Click(*keypad, kDigits, 0, 0);
    EXPECT_EQ(keypad->Shift().state, 0);
    EXPECT_NE(view->EditorBytes().find("MNM7"), std::string::npos);
    EXPECT_EQ(view->EditorBytes().size(), before.size() + 4);
    EXPECT_TRUE(keypad->PressedKey().IsEmpty());
}

TEST(KeypadWindow, AModelTypeChangeRebuildsItWithTheNewCaption)
{
    CatalogWindows w;
    ASSERT_TRUE(ShowKeypad(w));
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_MODEL_GEN5));
    CatalogWindows::Flush();
    CKeypadDlg* keypad = w.MainFrame()->Keypad();
    ASSERT_TRUE(keypad);
    EXPECT_EQ(keypad->windowTitle(), "LAMBDA QZ");
    EXPECT_EQ(keypad->ModelType(), 3);
}

TEST(KeypadWindow, WithoutATargetKeysOnlyChangeTheShiftState)
{
    CatalogWindows w;
    CTextView* view = OpenProgram(w);
    ASSERT_TRUE(view);
    const std::string before = view->EditorBytes();
    // Nothing has the focus when the keypad comes up, and a window that closes is no target.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    CKeypadDlg* keypad = ShowKeypad(w);
    ASSERT_TRUE(keypad);
    EXPECT_EQ(keypad->Target(), nullptr);
    Click(*keypad, kDigits, 0, 0);
    Click(*keypad, kShifts, 0, 0);
    EXPECT_EQ(keypad->Shift().state, 1);
    EXPECT_EQ(view->EditorBytes(), before);
    view->FrameWidget()->close();
    CatalogWindows::Flush();
    Click(*keypad, kDigits, 0, 0);
    EXPECT_EQ(keypad->Shift().state, 0);
}

TEST(KeypadWindow, ATargetWindowThatClosesIsNeverSentTo)
{
    CatalogWindows w;
    CTextView* view = nullptr;
    CKeypadDlg* keypad = KeypadOverProgram(w, view);
    ASSERT_TRUE(keypad);
    ASSERT_EQ(keypad->Target(), view);
    const QPointer<CTextView> watched(view);
    view->FrameWidget()->close();
    CatalogWindows::Flush();
    ASSERT_TRUE(watched.isNull());
    // Whatever has the focus now, the gone editor is not the target; keys and tokens reach nothing
    // that is gone.
    EXPECT_NE(keypad->Target(), static_cast<QWidget*>(view));
    Click(*keypad, kDigits, 0, 0);     // 7
    Click(*keypad, kFunctions, 3, 0);  // sin
    EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 0u);
}

// EXE at the header row's end opens a new first program row, as Enter there does: the sin clicked
// next stands on it.
TEST(KeypadWindow, ExeAtTheHeadersEndOpensAFirstProgramRow)
{
    CatalogWindows w;
    CTextView* view = nullptr;
    CKeypadDlg* keypad = KeypadOverProgram(w, view);
    ASSERT_TRUE(keypad);
    const std::string before = view->EditorBytes();
    const std::size_t headerBreak = before.find('\n');
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_End);
    Click(*keypad, kDigits, 4, 3);     // EXE
    Click(*keypad, kFunctions, 3, 0);  // sin
    const std::string mark(1, char(0xB7));
    EXPECT_EQ(view->EditorBytes(),
              before.substr(0, headerBreak + 1) + "sin " + mark + "\n" + before.substr(headerBreak + 1));
}


// EXE in a generation-5 program, at the header's end and at a row's end, opens a new row below with
// the caret on it, as in generation 4: the sin clicked next stands on the new row.
TEST(KeypadWindow, ExeInAGeneration5ProgramOpensARowThatTheNextKeyFills)
{
    for (int rowsDown : {0, 1}) {
        SCOPED_TRACE(rowsDown == 0 ? "at the header's end" : "at the first row's end");
        CatalogWindows w;
        CCatalogDoc* catalog =
            w.NewCatalog(5, ListOf({OlderObjectOf(5, gen5data::Program(B("PROG1"), Bytes{'1', 0x0E, 'A', 0x0D, 'B'}))}));
        CatalogWindows::Select(catalog, {0});
        CatalogWindows::ViewOf(catalog)->OpenSelected();
        CatalogWindows::Select(catalog, {1});
        CatalogWindows::ViewOf(catalog)->OpenSelected();
        CatalogWindows::Flush();
        const auto& documents = w.pcLink.m_pTextTemplate->Documents();
        ASSERT_FALSE(documents.empty());
        CTextView* view = static_cast<CTextDoc*>(documents.back())->GetTextView();
        view->setFocus();
        CKeypadDlg* keypad = ShowKeypad(w);
        ASSERT_TRUE(keypad);
        const std::string before = view->EditorBytes();
        std::size_t rowBreak = before.find('\n');
        if (rowsDown == 1)
            rowBreak = before.find('\n', rowBreak + 1);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        if (rowsDown == 1)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_End);
        Click(*keypad, kDigits, 4, 3);     // EXE
        Click(*keypad, kFunctions, 3, 0);  // sin
        const std::string mark(1, char(0xD9));
        EXPECT_EQ(view->EditorBytes(), before.substr(0, rowBreak + 1) + "sin " + mark + "\n" + before.substr(rowBreak + 1));
    }
}

}  // namespace keypad_window_test
