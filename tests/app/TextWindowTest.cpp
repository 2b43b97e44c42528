#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <QTest>

#include "app/catalog/CatalogCommands.h"
#include "app/shell/SaveConfirmDlg.h"
#include "app/text/TextDoc.h"
#include "app/text/TextRules.h"
#include "app/text/TextView.h"
#include "data/CatalogFiles.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/app/CatalogTestWindows.h"
#include "tests/app/ItemTestObjects.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"

namespace text_window_test {

namespace {
// One key press of a sequence the tests type: the key and the modifiers held with it.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

older::Item ProgramItem(int generation, const Bytes& codes)
{
    return generation == 4 ? gen4data::Program(B("PROG1"), codes) : gen5data::Program(B("PROG1"), codes);
}

// The program 1->A <line end> A+2->B <line end> B.
const Bytes kCodes = {'1', 0x0E, 'A', 0x0D, 'A', 0x89, '2', 0x0E, 'B', 0x0D, 'B'};

// A catalog window of `generation` holding PROG1, with its outline expanded.
CCatalogDoc* CatalogWithProgram(CatalogWindows& w, int generation, const Bytes& codes = kCodes)
{
    CCatalogDoc* catalog =
        w.NewCatalog(short(generation), ListOf({OlderObjectOf(generation, ProgramItem(generation, codes))}));
    CatalogWindows::Select(catalog, {0});
    CatalogWindows::ViewOf(catalog)->OpenSelected();
    return catalog;
}

// Opens the catalog's item line 1 (the program) as the user does: select it and press Enter.
CTextDoc* OpenProgram(CatalogWindows& w, CCatalogDoc* catalog)
{
    CatalogWindows::Select(catalog, {1});
    QTest::keyClick(CatalogWindows::ViewOf(catalog)->ListBox(), Qt::Key_Return);
    CatalogWindows::Flush();
    const auto& documents = w.pcLink.m_pTextTemplate->Documents();
    return documents.empty() ? nullptr : dynamic_cast<CTextDoc*>(documents.back());
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    char cell[4];
    for (char b : bytes) {
        std::snprintf(cell, sizeof cell, "%02X ", (unsigned char)b);
        text += cell;
    }
    return text;
}

// The bytes of the first record of the item.
std::string RecordOf(CKesmoObject* object, int item = 0)
{
    int length = 0;
    int mustFree = 0;
    BYTE* record = object->GetRecord(object->GetRecordIndex(item, 0), length, &mustFree);
    std::string bytes(reinterpret_cast<const char*>(record), record ? std::size_t(length) : 0);
    if (record && mustFree)
        CKesmoObject::FreeBuffer(record);
    return bytes;
}

CKesmoObject* FirstObject(CObList* list)
{
    return static_cast<CKesmoObject*>(list->GetHead());
}

CTextView* ViewOf(CTextDoc* document)
{
    return document ? document->GetTextView() : nullptr;
}

// Closes the program's window and opens the program again from its catalog: the bytes the new
// window holds, or "(not opened)".
std::string BytesReopened(CatalogWindows& w, CCatalogDoc* catalog, CTextView* view)
{
    view->FrameWidget()->close();
    CatalogWindows::Flush();
    CTextView* again = ViewOf(OpenProgram(w, catalog));
    return again ? again->EditorBytes() : std::string("(not opened)");
}
} // namespace

TEST(TextWindow, OpensProgramsOfBothOlderGenerationsFromTheirCatalogs)
{
    struct Case {
        int generation;
        const char* modelPane;
        unsigned char lineEnd;
    };
    for (const Case& c : {Case{4, "qz-2210/WQZ-3370", 0xB7}, Case{5, "LAMBDA QZ", 0xD9}}) {
        SCOPED_TRACE(c.generation);
        CatalogWindows w;
        CCatalogDoc* catalog = CatalogWithProgram(w, c.generation);
        CTextDoc* document = OpenProgram(w, catalog);
        ASSERT_TRUE(document);
        CTextView* view = ViewOf(document);
        ASSERT_TRUE(view);
        EXPECT_EQ(catalog->ItemDocs().size(), 1u);
        EXPECT_EQ(document->GetOwner(), static_cast<IItemOwner*>(catalog));
        EXPECT_EQ(document->GetTitle().str(), catalog->GetTitle().str() + "(PROG1)");
        EXPECT_EQ(view->FrameWidget()->windowTitle().toStdString(), document->GetTitle().str());
        EXPECT_FALSE(document->IsModified());
        EXPECT_FALSE(view->IsReadOnlyItem());
        // Three program lines, each but the last ending in the line-end mark; the caret on the second.
        const std::string text = view->EditorBytes();
        EXPECT_NE(text.find(std::string{char(c.lineEnd), '\n'}), std::string::npos) << Hex(text);
        EXPECT_EQ(view->textCursor().blockNumber(), 1);
        EXPECT_EQ(view->textCursor().positionInBlock(), 0);
        EXPECT_TRUE(view->hasFocus());
        EXPECT_EQ(w.ModelPane().toStdString(), c.modelPane);
        EXPECT_EQ(w.MainFrame()->ShownMenuId(), 130);
        // The default height -16 is "1&0".
        EXPECT_TRUE(w.MainFrame()->CommandState(51003).checked);
        EXPECT_FALSE(w.MainFrame()->CommandState(51006).checked);
        EXPECT_EQ(w.MainFrame()->CommandState(ID_FILE_SAVE).enabled, false);
        // E5 and E6 tokens are for generation 7 only.
        EXPECT_FALSE(w.MainFrame()->CommandState(0x8401).enabled);
        EXPECT_TRUE(w.MainFrame()->CommandState(32897).enabled);

        // Opening it again activates the open window.
        EXPECT_EQ(OpenProgram(w, catalog), document);
        EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);
    }
}

TEST(TextWindow, TypingAndTokensEditAndSaveWritesBackThroughTheCatalog)
{
    CatalogWindows w;
    CCatalogDoc* catalog = CatalogWithProgram(w, 4);
    CTextDoc* document = OpenProgram(w, catalog);
    CTextView* view = ViewOf(document);
    ASSERT_TRUE(view);
    const std::string before = view->EditorBytes();
    // At the start of the second line: A * B / D, then sin from the menu.
    QTest::keyClicks(view, "A*B/D");
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(32897));
    const std::string line = before.substr(0, before.find('\n') + 1) + "A\xA3" "B\xA4" "D";
    EXPECT_EQ(view->EditorBytes().substr(0, line.size()), line) << Hex(view->EditorBytes());
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(w.MainFrame()->CommandState(ID_FILE_SAVE).enabled);

    // Save: the item holds the edit, the catalog is modified, its save writes a file that reopens
    // with it.
    const std::string old = RecordOf(FirstObject(catalog->GetObList()));
    catalog->SetModifiedFlag(false);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(catalog->IsModified());
    const std::string edited = RecordOf(FirstObject(catalog->GetObList()));
    EXPECT_NE(edited, old);
    EXPECT_NE(edited.find("A\xA9" "B\xB9" "D\x81"), std::string::npos) << Hex(edited);
    const CString path = w.folder.File("EDITED.cat");
    ASSERT_TRUE(catalog->DoSave(path, true));
    OwnedCatalog reread(LoadKesmoTextFile(path));
    ASSERT_TRUE(reread.list);
    EXPECT_EQ(RecordOf(FirstObject(reread.list)), edited);
}

TEST(TextWindow, TheInverseSineShowsItsMarkWholeAndKeysKeepTheirPlaceAroundIt)
{
    for (int generation : {4, 5}) {
        CatalogWindows w;
        CCatalogDoc* catalog = CatalogWithProgram(w, generation);
        CTextView* view = ViewOf(OpenProgram(w, catalog));
        ASSERT_TRUE(view);
        const std::string inverse = generation == 4 ? "\xFC" : "\xCE";
        const std::string lineEnd = generation == 4 ? "\xB7" : "\xD9";
        const std::string times = generation == 4 ? "\xA3" : "\xC0";
        QTest::keyClicks(view, "A");
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(32913)); // asin
        QTextCursor cursor = view->textCursor();
        const QString shown = view->toPlainText();
        const qsizetype at = shown.indexOf(QString::fromUtf16(u"Asin\u207B\u00B9 "));
        ASSERT_NE(at, -1) << shown.toStdString();
        ASSERT_EQ(cursor.position(), at + 7);
        std::string bytes = view->EditorBytes();
        const std::size_t where = bytes.find("Asin" + inverse + " ");
        ASSERT_NE(where, std::string::npos);

        // '*' after the glyph goes after it; Enter with the caret inside the glyph's two characters
        // puts the line end before the whole glyph, which stays whole.
        QTest::keyClicks(view, "*");
        EXPECT_EQ(view->EditorBytes().substr(where, 7), "Asin" + inverse + " " + times);
        cursor.setPosition(int(at + 5));
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(view->EditorBytes().substr(where, 9), "Asin" + lineEnd + "\n" + inverse + " " + times);
        EXPECT_NE(view->toPlainText().indexOf(QString::fromUtf16(u"\n\u207B\u00B9 ")), -1);
        // Backspace takes the line end away again.
        QTest::keyClick(view, Qt::Key_Backspace);
        EXPECT_EQ(view->EditorBytes().substr(where, 7), "Asin" + inverse + " " + times);
        EXPECT_EQ(view->EditorBytes().size(), bytes.size() + 1);

        // Typing with the caret inside the glyph puts the character before the whole glyph.
        cursor = view->textCursor();
        cursor.setPosition(int(at + 5));
        view->setTextCursor(cursor);
        QTest::keyClicks(view, "B");
        EXPECT_EQ(view->EditorBytes().substr(where, 8), "AsinB" + inverse + " " + times);
        // Backspace after the glyph and Delete before it take it away whole: nothing half-shown stays.
        cursor = view->textCursor();
        cursor.setPosition(int(at + 7));
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_Backspace);
        EXPECT_EQ(view->EditorBytes().substr(where, 7), "AsinB " + times);
        EXPECT_EQ(view->toPlainText().indexOf(QChar(0x207B)), -1);
        QTest::keyClicks(view, "X");
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(32913)); // asin again, before the space
        cursor = view->textCursor();
        cursor.setPosition(int(at + 9));
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(view->EditorBytes().substr(where, 12), "AsinBXsin  " + times);
        EXPECT_EQ(view->toPlainText().indexOf(QChar(0x00B9)), -1);
    }
}

TEST(TextWindow, StatisticsLettersShowAsTheCalculatorsAndSaveBackToTheirCodes)
{
    // x-bar, p-hat (0x7F 0xC7), the correlation r and an exponent: X-bar->A <line end> p-hat r 1E3.
    const Bytes codes = {0xC2, 0x0E, 'A', 0x0D, 0x7F, 0xC7, 0xCD, '1', 0x0F, '3'};
    for (int generation : {4, 5}) {
        SCOPED_TRACE(generation);
        CatalogWindows w;
        CCatalogDoc* catalog = CatalogWithProgram(w, generation, codes);
        CTextDoc* document = OpenProgram(w, catalog);
        CTextView* view = ViewOf(document);
        ASSERT_TRUE(view);
        const QString lineEnd = QString(QChar(0x21B5));
        // Below the window's name line.
        const QString program =
            QString::fromUtf16(u"x\u0304\u2192A") + lineEnd + QString::fromUtf16(u"\np\u0302r\u034F1\u1D073");
        EXPECT_TRUE(view->toPlainText().endsWith("\n" + program)) << view->toPlainText().toStdString();
        // Typing after them and saving writes the same codes back, the typed one added.
        QTextCursor cursor = view->textCursor();
        cursor.movePosition(QTextCursor::End);
        view->setTextCursor(cursor);
        QTest::keyClicks(view, "r");
        EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
        std::string expected(codes.begin(), codes.end());
        expected += 'r';
        EXPECT_NE(RecordOf(FirstObject(catalog->GetObList())).find(expected), std::string::npos)
            << Hex(RecordOf(FirstObject(catalog->GetObList())));
    }
}

TEST(TextWindow, FontSizeChecksItsEntryAndLaterWindowsTakeIt)
{
    CatalogWindows w;
    CCatalogDoc* catalog = CatalogWithProgram(w, 5);
    CTextView* first = ViewOf(OpenProgram(w, catalog));
    ASSERT_TRUE(first);
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(51006));
    EXPECT_TRUE(w.MainFrame()->CommandState(51006).checked);
    EXPECT_FALSE(w.MainFrame()->CommandState(51003).checked);
    EXPECT_EQ(first->font().pixelSize(), 28);
    EXPECT_EQ(w.pcLink.m_settings.nFontHeight, -28);
    first->FrameWidget()->close();
    CatalogWindows::Flush();
    CTextView* second = ViewOf(OpenProgram(w, catalog));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetFontHeight(), -28);
}

TEST(TextWindow, EnterAndBackspaceKeepMarksWithTheirLineBreaks)
{
    CatalogWindows w;
    CTextView* view = ViewOf(OpenProgram(w, CatalogWithProgram(w, 5)));
    ASSERT_TRUE(view);
    const std::string before = view->EditorBytes();
    // At the start of the program's second line (the text's third), Backspace joins the lines:
    // the mark before the break goes too.
    QTextCursor caret = view->textCursor();
    caret.movePosition(QTextCursor::NextBlock);
    view->setTextCursor(caret);
    const std::size_t secondBreak = before.find('\n', before.find('\n') + 1);
    ASSERT_EQ(std::size_t(caret.position()), secondBreak + 1);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->EditorBytes(), before.substr(0, secondBreak - 1) + before.substr(secondBreak + 1));
    // Enter puts them back.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->EditorBytes(), before);
}

// A received program that ends in a line break, typed on in the empty row after its last line's
// end mark: what is typed shows as the editor holds it, one program line a row, and reads
// back the same once saved, closed and opened again.
TEST(TextWindow, LinesTypedAfterAFinalLineBreakShowAsTheyAreHeld)
{
    for (int generation : {4, 5}) {
        SCOPED_TRACE(generation);
        CatalogWindows w;
        CCatalogDoc* catalog = CatalogWithProgram(w, generation, {'1', 0x0E, 'A', 0x0D, 'A', 0x0D});
        CTextDoc* document = OpenProgram(w, catalog);
        CTextView* view = ViewOf(document);
        ASSERT_TRUE(view);
        // The caret on the empty row after the last program line's mark, as Ctrl+End puts it there.
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(view, "A+1");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "Xy=2");
        CatalogWindows::Flush();

        // Each line the editor holds is one row of the window, in order, showing that line's text.
        const std::string held = view->EditorBytes();
        std::vector<std::string> lines;
        for (std::size_t from = 0;;) {
            const std::size_t end = held.find('\n', from);
            lines.push_back(held.substr(from, end - from));
            if (end == std::string::npos)
                break;
            from = end + 1;
        }
        // A program line's end mark ends its row.
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        for (const std::string& line : lines)
            EXPECT_TRUE(line.find(mark) == std::string::npos || line.find(mark) == line.size() - 1) << Hex(held);
        ASSERT_EQ(lines.size(), 5u) << Hex(held);
        EXPECT_EQ(lines[2], std::string("A") + char(generation == 4 ? 0xB7 : 0xD9)) << Hex(held);
        EXPECT_EQ(lines[3], "A+1" + std::string(1, char(generation == 4 ? 0xB7 : 0xD9))) << Hex(held);
        EXPECT_EQ(lines[4], "Xy=2") << Hex(held);
        QTextDocument* text = view->document();
        ASSERT_EQ(text->blockCount(), int(lines.size()));
        // Each row painted where the one above it ends, one line high.
        for (int i = 0; i < text->blockCount(); ++i) {
            SCOPED_TRACE(i);
            const QTextBlock block = text->findBlockByNumber(i);
            EXPECT_EQ(view->BytesOf(block.text()), lines[std::size_t(i)]);
            ASSERT_TRUE(block.isVisible());
            ASSERT_TRUE(block.layout());
            EXPECT_EQ(block.layout()->lineCount(), 1);
            EXPECT_EQ(block.layout()->lineAt(0).textLength(), block.length() - 1);
            EXPECT_GT(text->documentLayout()->blockBoundingRect(block).height(), 0);
        }

        // Saved, closed and opened again: the same lines.
        ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
        EXPECT_EQ(Hex(BytesReopened(w, catalog, view)), Hex(held));
    }
}

// Delete, Backspace, a cut and typing over a selection, with real keys next to the first program
// line's end: the line-end mark and its line break go together, as the calculator removes a line
// end, so each row still ends at its mark and the saved program reopens showing the same rows.
// Next to the header row (the item's name, above the program) the header's line break stays: a
// selection reaching into the program takes only its program part, and no program line is lost.
TEST(TextWindow, RemovingALineEndTakesItsMarkAndItsBreakTogether)
{
    // What becomes of the first program line.
    enum Result {
        kJoined,       // its end removed: joined to the next line
        kReplaced,     // replaced whole, end and all, by the typed text
        kKept,         // left as it was
        kFirstTwoCut,  // its first two bytes replaced by the typed text
        kNextStartCut,  // joined, the next line's first three bytes replaced by the typed text
        kTextReplaced, // its text replaced by the typed text, its end kept
        kLastRemoved,  // its last character removed, its end kept
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* typed;  // typed after the keys
        Result result;
    };
    // From inside the header row to after the first program line's first two characters.
    const std::vector<Key> headerIntoProgram = {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End},
                                                {Qt::Key_Left},
                                                {Qt::Key_Down, Qt::ShiftModifier},
                                                {Qt::Key_Home, Qt::ShiftModifier},
                                                {Qt::Key_Right, Qt::ShiftModifier},
                                                {Qt::Key_Right, Qt::ShiftModifier}};
    const auto then = [](std::vector<Key> keys, Key key) {
        keys.push_back(key);
        return keys;
    };
    const Case cases[] = {
        // End stops before the mark, where typing goes: Delete there joins the next row, Backspace
        // removes the row's last character.
        {"Delete at the row's end", {{Qt::Key_End}, {Qt::Key_Delete}}, "", kJoined},
        {"Delete at the row's end, reached by Left from the next row", {{Qt::Key_Down}, {Qt::Key_Left}, {Qt::Key_Delete}},
         "", kJoined},
        {"Delete at the row's end, reached by Right and Left",
         {{Qt::Key_End}, {Qt::Key_Right}, {Qt::Key_Left}, {Qt::Key_Delete}}, "", kJoined},
        {"Backspace at the row's end", {{Qt::Key_End}, {Qt::Key_Backspace}}, "", kLastRemoved},
        {"Backspace at the next row's start", {{Qt::Key_Down}, {Qt::Key_Backspace}}, "", kJoined},
        {"Delete on the break selected", {{Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Delete}}, "",
         kJoined},
        {"Backspace on the mark selected", {{Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Backspace}},
         "", kJoined},
        {"Delete on the break selected from the left",
         {{Qt::Key_Down}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Delete}}, "", kJoined},
        {"Cut of the break", {{Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_X, Qt::ControlModifier}},
         "", kJoined},
        {"Typing over the row up to its mark", {{Qt::Key_End, Qt::ShiftModifier}}, "Z", kTextReplaced},
        {"Typing over the row and its end", {{Qt::Key_Down, Qt::ShiftModifier}}, "Z", kReplaced},
        {"Delete at the header's end", {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End}, {Qt::Key_Delete}}, "",
         kKept},
        {"Backspace at the first program line's start",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down}, {Qt::Key_Home}, {Qt::Key_Backspace}}, "", kKept},
        {"Delete on the header's break selected",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Delete}},
         "", kKept},
        {"Delete from the header into the program", then(headerIntoProgram, {Qt::Key_Delete}), "", kFirstTwoCut},
        {"Cut from the header into the program", then(headerIntoProgram, {Qt::Key_X, Qt::ControlModifier}), "",
         kFirstTwoCut},
        {"Typing over the header into the program", headerIntoProgram, "Z", kFirstTwoCut},
        // From the row's end down a row: the selection takes the row's end and the start of the
        // next row up to below the mark.
        {"Cut from the row's end down a row",
         {{Qt::Key_End}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_X, Qt::ControlModifier}}, "", kNextStartCut},
        {"Delete from the row's end down a row", {{Qt::Key_End}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Delete}},
         "", kNextStartCut},
        {"Typing from the row's end down a row", {{Qt::Key_End}, {Qt::Key_Down, Qt::ShiftModifier}}, "Z",
         kNextStartCut},
        // Keys the base editor would take: they keep the same rules, or do nothing.
        {"Alt with a letter at the row's end", {{Qt::Key_End}, {Qt::Key_Q, Qt::AltModifier}}, "", kKept},
        {"Alt with a letter inside the line", {{Qt::Key_Right}, {Qt::Key_Q, Qt::AltModifier}}, "", kKept},
        {"Ctrl+Delete at the header's end",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End}, {Qt::Key_Delete, Qt::ControlModifier}}, "", kKept},
        {"Ctrl+Backspace at the first program line's start",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down}, {Qt::Key_Home}, {Qt::Key_Backspace, Qt::ControlModifier}},
         "", kKept},
        {"Ctrl+Delete at the row's end", {{Qt::Key_End}, {Qt::Key_Delete, Qt::ControlModifier}}, "", kJoined},
        {"Ctrl+Delete on the break selected",
         {{Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::ControlModifier}}, "", kJoined},
        {"Ctrl+Backspace on the mark selected",
         {{Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::ControlModifier}}, "", kJoined},
        {"Shift+Delete (cut) of the break", {{Qt::Key_End}, {Qt::Key_Right, Qt::ShiftModifier},
         {Qt::Key_Delete, Qt::ShiftModifier}}, "", kJoined},
        {"Insert, then typing over the row up to its mark", {{Qt::Key_Insert}, {Qt::Key_End, Qt::ShiftModifier}}, "Z",
         kTextReplaced},
    };
    for (int generation : {4, 5}) {
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(generation) + ": " + c.name);
            CatalogWindows w;
            CCatalogDoc* catalog = CatalogWithProgram(w, generation);
            CTextView* view = ViewOf(OpenProgram(w, catalog));
            ASSERT_TRUE(view);
            // The caret starts on the first program line: "1->A<mark>", "A+2->B<mark>", "B".
            const std::string before = view->EditorBytes();
            const std::size_t lineStart = before.find('\n') + 1;
            const std::size_t markAt = before.find('\n', lineStart) - 1;
            ASSERT_EQ(before[markAt], mark) << Hex(before);
            std::string expected;
            switch (c.result) {
            case kJoined:
                expected = before.substr(0, markAt) + before.substr(markAt + 2);
                break;
            case kReplaced:
                expected = before.substr(0, lineStart) + c.typed + before.substr(markAt + 2);
                break;
            case kKept:
                expected = before;
                break;
            case kFirstTwoCut:
                expected = before.substr(0, lineStart) + c.typed + before.substr(lineStart + 2);
                break;
            case kNextStartCut:
                expected = before.substr(0, markAt) + c.typed + before.substr(markAt + 5);
                break;
            case kTextReplaced:
                expected = before.substr(0, lineStart) + c.typed + before.substr(markAt);
                break;
            case kLastRemoved:
                expected = before.substr(0, markAt - 1) + before.substr(markAt);
                break;
            }
            for (const Key& key : c.keys)
                QTest::keyClick(view, key.key, key.modifiers);
            QTest::keyClicks(view, c.typed);
            CatalogWindows::Flush();

            const std::string held = view->EditorBytes();
            EXPECT_EQ(Hex(held), Hex(expected));
            // Every row but the last ends in its mark and holds no other.
            QTextDocument* text = view->document();
            for (int i = 1; i < text->blockCount(); ++i) {
                const std::string row = view->BytesOf(text->findBlockByNumber(i).text());
                const bool last = i + 1 == text->blockCount();
                EXPECT_EQ(row.find(mark), last ? std::string::npos : row.size() - 1) << i << ": " << Hex(held);
            }
            // Saved, closed and opened again: the same rows. A key that changed nothing leaves the
            // window unmodified, with nothing to save.
            EXPECT_EQ(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE), c.result != kKept);
            EXPECT_EQ(Hex(BytesReopened(w, catalog, view)), Hex(held));
        }
    }
}

namespace {
// What is wrong with the rows of a program window: a mark in its header row (a program line
// joined to it), a row above the last not ending in its mark, a mark anywhere else; "" when each
// row holds one program line.
std::string RowFault(CTextView* view, char mark)
{
    QTextDocument* text = view->document();
    if (text->blockCount() < 2 || view->BytesOf(text->findBlockByNumber(0).text()).find(mark) != std::string::npos)
        return "a program line joined the header row";
    for (int i = 1; i < text->blockCount(); ++i) {
        const std::string row = view->BytesOf(text->findBlockByNumber(i).text());
        const bool last = i + 1 == text->blockCount();
        if (row.find(mark) != (last ? std::string::npos : row.size() - 1))
            return "row " + std::to_string(i) + " is " + Hex(row);
    }
    return {};
}
} // namespace

// Every key of the base editor that could change the text, pressed with the caret at every place
// of the program in turn and with every row selected from there: no program line joins the header
// row, each row still ends at its mark, and the program the window holds is what the saved
// program reopens with.
TEST(TextWindow, EveryEditingKeyKeepsTheHeaderAndEachRowEndingAtItsMark)
{
    struct NamedKey {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const NamedKey keys[] = {
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier},
        {"Alt+Shift+Q", Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
        {"Ctrl+Alt+Q", Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
        {"Shift+Backspace", Qt::Key_Backspace, Qt::ShiftModifier},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier},
        {"Ctrl+Shift+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+Shift+Backspace", Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+K", Qt::Key_K, Qt::ControlModifier},
        {"Ctrl+U", Qt::Key_U, Qt::ControlModifier},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {"Insert", Qt::Key_Insert, Qt::NoModifier},
    };
    for (int generation : {4, 5}) {
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        for (const NamedKey& key : keys) {
            SCOPED_TRACE(std::to_string(generation) + ": " + key.name);
            CatalogWindows w;
            CCatalogDoc* catalog = CatalogWithProgram(w, generation);
            CTextView* view = ViewOf(OpenProgram(w, catalog));
            ASSERT_TRUE(view);
            QApplication::clipboard()->setText("C");
            // Every place of the program as opened (a key that adds lines adds no places to visit).
            const int places = view->document()->characterCount();
            for (int place = 0; place < places; ++place) {
                for (bool selectRow : {false, true}) {
                    QTextCursor caret = view->textCursor();
                    caret.setPosition(std::min(place, view->document()->characterCount() - 1));
                    view->setTextCursor(caret);
                    if (selectRow)
                        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
                    QTest::keyClick(view, key.key, key.modifiers);
                    const std::string fault = RowFault(view, mark);
                    ASSERT_EQ(fault, "") << "at " << place << (selectRow ? " with a row selected: " : ": ")
                                         << Hex(view->EditorBytes());
                }
            }
            // The program reopens as held (the header row shows the item's name again).
            const auto program = [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); };
            const std::string held = view->EditorBytes();
            if (view->GetDocument()->IsModified()) {
                ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
            }
            EXPECT_EQ(Hex(program(BytesReopened(w, catalog, view))), Hex(program(held)));
        }
    }
}

// End, and a click to the right of a row, put the caret where typing goes: before the row's
// line-end mark, as every editor stops before a line's end. What is typed there, and Delete,
// Backspace, Shift+End and Enter from there, act on that row; Right from there goes on to the next
// row's start and Left from that start comes back before the mark.
TEST(TextWindow, TheCaretAtARowsEndStandsBeforeItsMarkWhereTypingGoes)
{
    // The program B12 <line end> C34 <line end>.
    const Bytes codes = {'B', '1', '2', 0x0D, 'C', '3', '4', 0x0D};
    const auto clickRightOfTheRow = [](CTextView* view) {
        const QRect row = view->cursorRect();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(view->viewport()->width() - 4, row.center().y()));
    };
    // A mouse drag from the row's first character out to the right of the row.
    const auto dragRightOfTheRow = [](CTextView* view) {
        const QRect row = view->cursorRect();
        const QPoint start(1, row.center().y());
        const QPoint beyond(view->viewport()->width() - 4, row.center().y());
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(view->viewport(), (start + beyond) / 2);
        QTest::mouseMove(view->viewport(), beyond);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, beyond);
    };
    const auto press = [](std::initializer_list<Key> keys) {
        return [keys = std::vector<Key>(keys)](CTextView* view) {
            for (const Key& key : keys)
                QTest::keyClick(view, key.key, key.modifiers);
        };
    };
    struct Case {
        const char* name;
        std::function<void(CTextView*)> reach;
        const char* typed;
        const char* program;  // the program afterwards, '|' for the mark
    };
    const Case cases[] = {
        {"End, then typing", press({{Qt::Key_End}}), "7", "B127|\nC34|\n"},
        {"a click right of the row, then typing", clickRightOfTheRow, "7", "B127|\nC34|\n"},
        {"End, Delete", press({{Qt::Key_End}, {Qt::Key_Delete}}), "", "B12C34|\n"},
        {"End, Backspace", press({{Qt::Key_End}, {Qt::Key_Backspace}}), "", "B1|\nC34|\n"},
        {"Shift+End, Delete", press({{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Delete}}), "", "|\nC34|\n"},
        {"a drag out right of the row, Delete", [&](CTextView* view) {
             dragRightOfTheRow(view);
             QTest::keyClick(view, Qt::Key_Delete);
         }, "", "|\nC34|\n"},
        {"a drag out right of the row, then typing", dragRightOfTheRow, "7", "7|\nC34|\n"},
        {"End, Enter, then typing", press({{Qt::Key_End}, {Qt::Key_Return}}), "7", "B12|\n7|\nC34|\n"},
        {"End, Right, then typing", press({{Qt::Key_End}, {Qt::Key_Right}}), "7", "B12|\n7C34|\n"},
        {"Down, Left, then typing", press({{Qt::Key_Down}, {Qt::Key_Left}}), "7", "B127|\nC34|\n"},
        {"Down, End, Up, then typing", press({{Qt::Key_Down}, {Qt::Key_End}, {Qt::Key_Up}}), "7", "B127|\nC34|\n"},
    };
    for (int generation : {4, 5}) {
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(generation) + ": " + c.name);
            CatalogWindows w;
            CTextView* view = ViewOf(OpenProgram(w, CatalogWithProgram(w, generation, codes)));
            ASSERT_TRUE(view);
            const std::string before = view->EditorBytes();
            c.reach(view);
            if (std::string(c.typed).empty()) {
                CatalogWindows::Flush();
            } else {
                // The caret stands before the mark of the row typing goes to, never after it.
                const QTextCursor caret = view->textCursor();
                const std::string row = view->BytesOf(caret.block().text());
                EXPECT_FALSE(!row.empty() && row.back() == mark &&
                             caret.positionInBlock() == caret.block().length() - 1)
                    << "the caret is drawn after the mark";
                QTest::keyClicks(view, c.typed);
                CatalogWindows::Flush();
            }
            std::string expected = c.program;
            std::replace(expected.begin(), expected.end(), '|', mark);
            const std::string held = view->EditorBytes();
            EXPECT_EQ(Hex(held.substr(held.find('\n') + 1)), Hex(expected));
            EXPECT_EQ(RowFault(view, mark), "");
        }
    }
}

// The context menu's Cut and Delete, an input method's committed text and a drop take the rules of
// the keys: the break after the first program line's mark selected is removed with its mark, and
// text committed or dropped at the row's end goes before its mark, where typing goes.
TEST(TextWindow, ContextMenuInputMethodAndDropEditAsTheKeysDo)
{
    enum Way { kMenuDelete, kMenuCut, kInputMethod, kDrop };
    for (Way way : {kMenuDelete, kMenuCut, kInputMethod, kDrop}) {
        SCOPED_TRACE(int(way));
        CatalogWindows w;
        CTextView* view = ViewOf(OpenProgram(w, CatalogWithProgram(w, 5)));
        ASSERT_TRUE(view);
        const std::string before = view->EditorBytes();
        const std::size_t markAt = before.find('\n', before.find('\n') + 1) - 1;
        QTest::keyClick(view, Qt::Key_End);
        std::string expected;
        if (way == kMenuDelete || way == kMenuCut) {
            QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
            const QRect caret = view->cursorRect();
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, caret.center(),
                                        view->viewport()->mapToGlobal(caret.center()));
            QApplication::sendEvent(view->viewport(), &menuEvent);
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            QAction* action = menu->findChild<QAction*>(way == kMenuDelete ? "edit-delete" : "edit-cut");
            ASSERT_TRUE(action);
            action->trigger();
            menu->close();
            expected = before.substr(0, markAt) + before.substr(markAt + 2);
        } else if (way == kInputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString("Z");
            QApplication::sendEvent(view, &commit);
            expected = before.substr(0, markAt) + "Z" + before.substr(markAt);
        } else {
            auto* data = new QMimeData;
            data->setText("Z");
            const QPointF at = view->cursorRect().center();
            // As a drag from another program arrives: entered, moved over the place, dropped.
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &drop);
            delete data;
            expected = before.substr(0, markAt) + "Z" + before.substr(markAt);
        }
        CatalogWindows::Flush();
        EXPECT_EQ(Hex(view->EditorBytes()), Hex(expected));
    }
}

// A selection dragged out of the window by the mouse into another program as a move is removed by
// the base editor as the selection stands when the drag starts: a press on the selection makes it
// what a cut takes, so the move takes each line end whole and keeps the header's break. Selections
// made by keys from each spot around the first program line's end and from the header row.
TEST(TextWindow, ADragOutAsAMoveRemovesWholeLineEnds)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    };
    const Case cases[] = {
        {"from after the mark down a row", {{Qt::Key_End, {}}, {Qt::Key_Down, Qt::ShiftModifier}}},
        {"the break alone", {{Qt::Key_End, {}}, {Qt::Key_Right, Qt::ShiftModifier}}},
        {"the mark alone", {{Qt::Key_End, {}}, {Qt::Key_Left, Qt::ShiftModifier}}},
        {"the row up to its mark", {{Qt::Key_Home, {}}, {Qt::Key_End, Qt::ShiftModifier}}},
        {"from the header into the program",
         {{Qt::Key_Up, {}}, {Qt::Key_End, {}}, {Qt::Key_Left, {}}, {Qt::Key_Down, Qt::ShiftModifier}}},
        {"from the header's end to the next row's start", {{Qt::Key_Up, {}}, {Qt::Key_End, {}},
         {Qt::Key_Right, Qt::ShiftModifier}}},
    };
    for (int generation : {4, 5}) {
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(generation) + ": " + c.name);
            CatalogWindows w;
            CCatalogDoc* catalog = CatalogWithProgram(w, generation);
            CTextView* view = ViewOf(OpenProgram(w, catalog));
            ASSERT_TRUE(view);
            view->resize(500, 300);
            view->show();
            for (const auto& [key, modifiers] : c.keys)
                QTest::keyClick(view, key, modifiers);
            ASSERT_TRUE(view->textCursor().hasSelection());
            // The press inside the selection, and the move that starts the drag.
            QTextCursor middle = view->textCursor();
            middle.setPosition((middle.selectionStart() + middle.selectionEnd() + 1) / 2);
            const QPoint at = view->cursorRect(middle).center();
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseMove(view->viewport(), at + QPoint(QApplication::startDragDistance() + 8, 0));
            // The other program took the text as a move: the base editor removes the selection.
            QTextCursor dragged = view->textCursor();
            dragged.removeSelectedText();
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(RowFault(view, mark), "") << Hex(view->EditorBytes());
            const auto program = [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); };
            const std::string held = view->EditorBytes();
            ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
            EXPECT_EQ(Hex(program(BytesReopened(w, catalog, view))), Hex(program(held)));
        }
    }
}

// Text holding a line break, committed by an input method or pasted inside the header row or at
// its end, is refused: the header's remainder would be saved as a program line. The program
// reopens as it was.
TEST(TextWindow, TextWithALineBreakIsNotPutIntoTheHeaderRow)
{
    for (int generation : {4, 5}) {
        for (int place : {2, 14}) {
            for (bool paste : {false, true}) {
                SCOPED_TRACE(std::to_string(generation) + " at " + std::to_string(place) +
                             (paste ? " pasted" : " committed"));
                CatalogWindows w;
                CCatalogDoc* catalog = CatalogWithProgram(w, generation);
                CTextView* view = ViewOf(OpenProgram(w, catalog));
                ASSERT_TRUE(view);
                const std::string before = view->EditorBytes();
                ASSERT_EQ(before.find('\n'), 14u);
                const QString row = view->document()->findBlockByNumber(1).text() + "\n";
                QTextCursor caret = view->textCursor();
                caret.setPosition(place);
                view->setTextCursor(caret);
                if (paste) {
                    QApplication::clipboard()->setText(row);
                    view->paste();
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(row);
                    QApplication::sendEvent(view, &commit);
                }
                EXPECT_EQ(Hex(view->EditorBytes()), Hex(before));
                if (view->GetDocument()->IsModified()) {
                    ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
                }
                EXPECT_EQ(Hex(BytesReopened(w, catalog, view)), Hex(before));
            }
        }
    }
}

// Undo and redo with their keys after edits the line rules made (a line end removed whole, new
// lines, a paste between a mark and its break): each step goes back to a text those rules made, and
// the keys of the base editor (undo, redo, paste) still reach it.
TEST(TextWindow, UndoAndRedoKeysStepThroughRuleKeptEdits)
{
    const Key undo{Qt::Key_Z, Qt::ControlModifier};
    for (int generation : {4, 5}) {
        SCOPED_TRACE(generation);
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        CatalogWindows w;
        CCatalogDoc* catalog = CatalogWithProgram(w, generation);
        CTextView* view = ViewOf(OpenProgram(w, catalog));
        ASSERT_TRUE(view);
        const std::string before = view->EditorBytes();
        const std::size_t markAt = before.find('\n', before.find('\n') + 1) - 1;
        const std::string joined = before.substr(0, markAt) + before.substr(markAt + 2);
        const auto press = [&](std::initializer_list<Key> keys) {
            for (const Key& key : keys)
                QTest::keyClick(view, key.key, key.modifiers);
        };
        press({{Qt::Key_End}, {Qt::Key_Delete}});
        ASSERT_EQ(Hex(view->EditorBytes()), Hex(joined));
        press({undo});
        EXPECT_EQ(Hex(view->EditorBytes()), Hex(before));
        press({{Qt::Key_Y, Qt::ControlModifier}});
        EXPECT_EQ(Hex(view->EditorBytes()), Hex(joined));
        press({undo, {Qt::Key_End}, {Qt::Key_Return}, {Qt::Key_Return}});
        EXPECT_EQ(RowFault(view, mark), "");
        press({undo});
        EXPECT_EQ(RowFault(view, mark), "") << Hex(view->EditorBytes());
        press({undo});
        EXPECT_EQ(Hex(view->EditorBytes()), Hex(before));
        // Pasted at the first line's end (End): it goes before the line's mark.
        QApplication::clipboard()->setText("C");
        press({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down}, {Qt::Key_End}, {Qt::Key_V, Qt::ControlModifier}});
        EXPECT_EQ(Hex(view->EditorBytes()), Hex(before.substr(0, markAt) + "C" + before.substr(markAt)));
        press({undo});
        EXPECT_EQ(Hex(view->EditorBytes()), Hex(before));
    }
}

// Text pasted with Ctrl+V into a program line that breaks lines without marks (as text from
// another program does) or holds a mark with no break after it: each row still ends at its mark,
// and the saved program reopens showing the rows the window held, none joined or split.
TEST(TextWindow, PastedLinesKeepEachRowEndingAtItsMark)
{
    enum Pasted { kBreakWithoutMark, kMarkInside, kMarkAtTheEnd, kMarkAndBreak };
    for (int generation : {4, 5}) {
        const char mark = char(generation == 4 ? 0xB7 : 0xD9);
        for (Pasted pasted : {kBreakWithoutMark, kMarkInside, kMarkAtTheEnd, kMarkAndBreak}) {
            SCOPED_TRACE(std::to_string(generation) + ": " + std::to_string(int(pasted)));
            CatalogWindows w;
            CCatalogDoc* catalog = CatalogWithProgram(w, generation);
            CTextView* view = ViewOf(OpenProgram(w, catalog));
            ASSERT_TRUE(view);
            const QString markText = view->document()->findBlockByNumber(1).text().right(1);
            const QString text[] = {"X\nY", "X" + markText + "Y", "X" + markText, "X" + markText + "\nY"};
            QApplication::clipboard()->setText(text[pasted]);
            QTest::keyClick(view, Qt::Key_Right);
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            const std::string held = view->EditorBytes();
            const std::size_t programAt = held.find('\n') + 1;
            EXPECT_EQ(held.substr(programAt, 4), std::string("1X") + mark + '\n');
            EXPECT_EQ(RowFault(view, mark), "") << Hex(held);
            ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
            const std::string reopened = BytesReopened(w, catalog, view);
            EXPECT_EQ(Hex(reopened.substr(reopened.find('\n') + 1)), Hex(held.substr(programAt)));
        }
    }
}

TEST(TextWindow, CloseAllWithAModifiedTextWindowAsksWithTheSavePrompt)
{
    struct Case {
        int answer;
        bool saved;
        std::size_t windowsLeft;
    };
    const Case cases[] = {
        {SAVECONFIRM_ALL_SAVE, true, 0},
        {SAVECONFIRM_ALL_CLOSE, false, 0},
        {SAVECONFIRM_CANCEL, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CatalogWindows w;
        CCatalogDoc* catalog = CatalogWithProgram(w, 4);
        const CString path = w.folder.File("PROGS.cat");
        ASSERT_TRUE(catalog->DoSave(path, true));
        const std::string old = RecordOf(FirstObject(catalog->GetObList()));
        CTextView* view = ViewOf(OpenProgram(w, catalog));
        ASSERT_TRUE(view);
        QTest::keyClicks(view, "Z");
        {
            CatalogWindows::DialogScript<CSaveConfirmDlg> prompt(
                {[&c](CSaveConfirmDlg& dialog) { dialog.Button(c.answer)->click(); }});
            w.MainFrame()->ExecuteCommand(ID_WINDOW_CLOSE_ALL);
        }
        CatalogWindows::Flush();
        EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), c.windowsLeft);
        EXPECT_EQ(w.catalogs->Documents().size(), c.windowsLeft);
        EXPECT_EQ(w.pcLink.m_nSaveMode, SAVEMODE_ASK);
        OwnedCatalog reread(LoadKesmoTextFile(path));
        ASSERT_TRUE(reread.list);
        EXPECT_EQ(RecordOf(FirstObject(reread.list)) != old, c.saved);
    }
}

TEST(TextWindow, AnItemTooLongToShowOpensReadOnlyAfterTheMessage)
{
    CatalogWindows w;
    // 30,000 characters of program text: more than the editor holds.
    CCatalogDoc* catalog = CatalogWithProgram(w, 5, Bytes(30000, 'A'));
    w.ui.ExpectMessage(IDOK);
    CTextDoc* document = OpenProgram(w, catalog);
    CTextView* view = ViewOf(document);
    ASSERT_TRUE(view);
    ASSERT_EQ(w.ui.MessageTexts().size(), 1u);
    EXPECT_STREQ(w.ui.MessageTexts()[0].GetString(), "Too much data to display");
    EXPECT_TRUE(view->IsReadOnlyItem());
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_LE(view->SinkLengthNow(), kTextLimit);
    // Nothing typed or inserted changes it, so Save stays disabled.
    const std::string before = view->EditorBytes();
    QTest::keyClicks(view, "B*");
    EXPECT_FALSE(w.MainFrame()->ExecuteCommand(32897));
    EXPECT_EQ(view->EditorBytes(), before);
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(w.MainFrame()->CommandState(ID_FILE_SAVE).enabled);
}

namespace {
// A program object whose Read refuses the text, as a store that fails does.
class CRefusingProgram : public CKesmoObject {
public:
    short GetObjectVersion() override { return 5; }
    CString GetItemName(int) override { return "PROG1"; }
    int GetItemCount() override { return 1; }
    void Write(IKesTextSink* edit, int) override { edit->ReplaceSel("A\xD9\r\nB"); }
    int Read(IKesTextSink*, int) override { return 0; }
    int CanEdit() override { return 1; }
};

// Opens `program` in a text window of `catalog`, handed over as the catalog's list does.
CTextDoc* OpenHandedOver(CatalogWindows& w, CCatalogDoc* catalog, CKesmoObject* program)
{
    PendingHandOver handOver;
    handOver.data = program;
    handOver.pOwnerDoc = catalog;
    w.pcLink.m_pTextTemplate->SetPending(std::move(handOver));
    auto* document = dynamic_cast<CTextDoc*>(w.pcLink.m_pTextTemplate->OpenDocumentFile("/data/A.cat\nPROG1"));
    if (document)
        catalog->AddItemDoc(document);
    return document;
}
} // namespace

TEST(TextWindow, AFailedStoreKeepsTheWindowModifiedAndOpen)
{
    CatalogWindows w;
    CCatalogDoc* catalog = w.NewCatalog(5);
    CRefusingProgram program;
    CTextDoc* document = OpenHandedOver(w, catalog, &program);
    ASSERT_TRUE(document);
    catalog->SetModifiedFlag(false);
    CTextView* view = ViewOf(document);
    QTest::keyClicks(view, "C");
    EXPECT_FALSE(document->OnSaveDocument(nullptr));
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(catalog->IsModified());
    // Closing asks; Yes tries to save, fails, and the window stays.
    w.ui.ExpectMessage(IDYES);
    view->FrameWidget()->close();
    CatalogWindows::Flush();
    EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);
    EXPECT_TRUE(document->IsModified());
    document->SetModifiedFlag(false);
    document->OnCloseDocument();
    EXPECT_TRUE(catalog->ItemDocs().empty());
}

// A conversion closes the catalog's item windows after writing them back; one whose write-back
// fails stops the paste and the save there, and keeps its window and edits.
TEST(TextWindow, AFailedStoreStopsAConversionThatWouldCloseItsWindow)
{
    CatalogWindows w;
    CCatalogDoc* source = w.NewCatalog(4, ListOf({Programs(4, {"ALPHA"})}));
    CCatalogDoc* catalog = w.NewCatalog(5, ListOf({Programs(5, {"KEPT"})}));
    CRefusingProgram program;
    CTextDoc* document = OpenHandedOver(w, catalog, &program);
    ASSERT_TRUE(document);
    QTest::keyClicks(ViewOf(document), "C");
    ASSERT_TRUE(document->IsModified());

    CatalogWindows::Select(source, {0});
    CatalogWindows::ViewOf(source)->OnCommand(ID_CATALOG_EDIT_COPY);
    w.ui.ExpectMessage(IDOK); // convert?
    CatalogWindows::ViewOf(catalog)->OnCommand(ID_CATALOG_EDIT_PASTE);
    EXPECT_EQ(ItemNames(catalog->GetObList()), std::vector<std::string>{"Program:KEPT"});

    const CString path = w.folder.File("OLDER.cat");
    w.ui.ExpectSaveType(path, 4);
    w.ui.ExpectMessage(IDOK); // convert?
    EXPECT_FALSE(catalog->DoSave(nullptr, true));
    EXPECT_FALSE(std::filesystem::exists(path.GetString()));
    EXPECT_EQ(catalog->GetGeneration(), 5);

    EXPECT_EQ(catalog->ItemDocs().size(), 1u);
    EXPECT_EQ(w.pcLink.m_pTextTemplate->Documents().size(), 1u);
    EXPECT_TRUE(document->IsModified());
    document->SetModifiedFlag(false);
    document->OnCloseDocument();
}

TEST(TextWindow, PrintingLeavesTextSelectionAndFlagsAsTheyWere)
{
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        CatalogWindows w;
        CTextDoc* document = OpenProgram(w, CatalogWithProgram(w, 4));
        CTextView* view = ViewOf(document);
        ASSERT_TRUE(view);
        if (modified)
            QTest::keyClicks(view, "Q");
        QTextCursor selection = view->textCursor();
        selection.setPosition(1);
        selection.setPosition(3, QTextCursor::KeepAnchor);
        view->setTextCursor(selection);
        const std::string before = view->EditorBytes();
        const bool editorModified = view->document()->isModified();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(w.folder.File("text.pdf").GetString()));
        view->PrintOn(printer);
        EXPECT_EQ(view->EditorBytes(), before);
        EXPECT_EQ(view->textCursor().selectionStart(), 1);
        EXPECT_EQ(view->textCursor().selectionEnd(), 3);
        EXPECT_EQ(document->IsModified(), modified);
        EXPECT_EQ(view->document()->isModified(), editorModified);
        EXPECT_GT(std::filesystem::file_size(w.folder.File("text.pdf").GetString()), 0u);
    }
}

TEST(TextWindow, AGenerationSevenProgramHandedOverReadsBackIntoItsImage)
{
    CatalogWindows w;
    const CString image = w.folder.File("Default.g1r");
    auto* list = new CObListEx;
    ASSERT_EQ(list->SetMcsFileName(image), 1);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'A', 0x0D, 'B', 0, 0, 0};
    CKesmoObject* program = Gen7ObjectOf(list, 1, "system", "PROG1", "PROGRAM", data);
    ASSERT_TRUE(program);
    auto* document =
        dynamic_cast<CTextDoc*>(OpenBrowserItem(w.pcLink.m_pTextTemplate, program, list, image, "PROG1"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetTitle().str(), "Default.g1r(PROG1)");
    EXPECT_EQ(document->GetSourceList(), list);
    EXPECT_EQ(document->GetOwner(), nullptr);
    EXPECT_TRUE(document->IsDocumentOf(program, 0));
    CTextView* view = ViewOf(document);
    ASSERT_TRUE(view);
    CatalogWindows::Flush();
    EXPECT_EQ(w.ModelPane(), "QZ-5120B");
    EXPECT_TRUE(w.MainFrame()->CommandState(0x8401).enabled);
    // The caret starts on the program's first line (the second of the text, after the name).
    QTest::keyClicks(view, "Z*");
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(document->IsModified());
    const std::string edit = "Z\xA9" "A";
    EXPECT_NE(RecordOf(program).find(edit), std::string::npos) << Hex(RecordOf(program));
    OwnedCatalog reread(LoadKesmoMcsFile(image, nullptr));
    ASSERT_TRUE(reread.list);
    bool found = false;
    for (POSITION pos = reread.list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(reread.list->GetNext(pos));
        for (int i = 0; i < object->GetItemCount(); ++i)
            if (object->GetItemName(i).str() == "PROG1")
                found = RecordOf(object, i).find(edit) != std::string::npos || found;
    }
    EXPECT_TRUE(found);
    document->OnCloseDocument();
    DestroyKesObjList(list);
}

TEST(TextWindow, PasteMapsCharactersAndTheLimitRefusesWhatPassesIt)
{
    CatalogWindows w;
    // The name line with its break (16 as the data objects count) and 28,970 characters of program:
    // 14 short of the limit.
    CTextView* view = ViewOf(OpenProgram(w, CatalogWithProgram(w, 5, Bytes(28970, 'A'))));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->IsReadOnlyItem());
    EXPECT_EQ(view->SinkLengthNow(), 28986);
    QApplication::clipboard()->setText(QString("X") + QChar(0x00D7) + QChar(0x4E00) + "Y");
    view->paste();
    EXPECT_EQ(view->SinkLengthNow(), 28989);
    EXPECT_EQ(view->EditorBytes().substr(15, 3), "X\xC0Y");
    QTest::keyClicks(view, std::string(20, 'B').c_str());
    EXPECT_EQ(view->SinkLengthNow(), kTextLimit);
    EXPECT_EQ(view->EditorBytes().substr(15, 14), "X\xC0YBBBBBBBBBBB");
    // A token that would pass the limit is refused too.
    EXPECT_TRUE(w.MainFrame()->ExecuteCommand(32897));
    EXPECT_EQ(view->SinkLengthNow(), kTextLimit);
}

TEST(TextWindow, ACharacterTheFontLacksIsNotTypedAndKeepsTheSelection)
{
    CatalogWindows w;
    CTextDoc* document = OpenProgram(w, CatalogWithProgram(w, 5));
    CTextView* view = ViewOf(document);
    ASSERT_TRUE(view);
    QTextCursor selection = view->textCursor();
    // Two characters of the first program line (the header row takes no edit).
    selection.setPosition(16);
    selection.setPosition(18, QTextCursor::KeepAnchor);
    view->setTextCursor(selection);
    const std::string before = view->EditorBytes();
    ASSERT_EQ(before.find('\n'), 14u);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x4E00)));
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(view->EditorBytes(), before);
    EXPECT_EQ(view->textCursor().selectionStart(), 16);
    EXPECT_EQ(view->textCursor().selectionEnd(), 18);
    EXPECT_FALSE(document->IsModified());
    // A character it has replaces the selection.
    QKeyEvent times(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00D7)));
    QApplication::sendEvent(view, &times);
    EXPECT_EQ(view->EditorBytes(), before.substr(0, 16) + "\xC0" + before.substr(18));
}

namespace {
// The ways a user edits at a spot of the header row (or from it into the first program line).
enum class HeaderEdit { kType, kTypeStar, kPaste, kInputMethod, kDrop, kToken, kDelete, kBackspace, kCut, kDeleteLine };

void EditAtCaret(CTextView* view, CMainFrame* frame, HeaderEdit edit)
{
    switch (edit) {
    case HeaderEdit::kType:
        QTest::keyClicks(view, "Q");
        break;
    case HeaderEdit::kTypeStar:
        QTest::keyClicks(view, "*");
        break;
    case HeaderEdit::kPaste:
        QApplication::clipboard()->setText("Q");
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        break;
    case HeaderEdit::kInputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString("Q");
        QApplication::sendEvent(view, &commit);
        break;
    }
    case HeaderEdit::kDrop: {
        auto* data = new QMimeData;
        data->setText("Q");
        const QPointF at = view->cursorRect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        delete data;
        break;
    }
    case HeaderEdit::kToken:
        frame->ExecuteCommand(32897);
        break;
    case HeaderEdit::kDelete:
        QTest::keyClick(view, Qt::Key_Delete);
        break;
    case HeaderEdit::kBackspace:
        QTest::keyClick(view, Qt::Key_Backspace);
        break;
    case HeaderEdit::kCut:
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        break;
    case HeaderEdit::kDeleteLine:
        QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier);
        break;
    }
}
} // namespace

// The header row names the item and is not saved: every edit inside it (typing, a paste, an input
// method's text, a drop, a token, Delete, Backspace, a cut, at its start, middle and end, or of a
// selection in it) leaves it as it is, and moving and selecting there still work. A selection from
// the header into the first program line edits only its program part. Whatever the window shows
// after the edit is what the program reopens with.
TEST(TextWindow, EditsInsideTheHeaderRowLeaveItAsItIsAndWhatIsShownIsSaved)
{
    struct Case {
        const char* name;
        int caret;          // header position the caret is moved to by Right keys
        int selectRight;    // then this many Shift+Right
        bool selectDown;    // or Shift+Down into the first program line
        HeaderEdit edit;
        bool headerOnly;    // the whole text stays as it was
    };
    const Case cases[] = {
        {"typed at the start", 0, 0, false, HeaderEdit::kType, true},
        {"typed in the middle", 5, 0, false, HeaderEdit::kType, true},
        {"typed at the end", 14, 0, false, HeaderEdit::kType, true},
        {"times typed", 5, 0, false, HeaderEdit::kTypeStar, true},
        {"pasted", 5, 0, false, HeaderEdit::kPaste, true},
        {"pasted at the end", 14, 0, false, HeaderEdit::kPaste, true},
        {"committed by an input method", 5, 0, false, HeaderEdit::kInputMethod, true},
        {"dropped", 5, 0, false, HeaderEdit::kDrop, true},
        {"token inserted", 5, 0, false, HeaderEdit::kToken, true},
        {"Delete at the start", 0, 0, false, HeaderEdit::kDelete, true},
        {"Delete in the middle", 5, 0, false, HeaderEdit::kDelete, true},
        {"Backspace in the middle", 5, 0, false, HeaderEdit::kBackspace, true},
        {"Backspace at the end", 14, 0, false, HeaderEdit::kBackspace, true},
        {"selection typed over", 2, 3, false, HeaderEdit::kType, true},
        {"selection deleted", 2, 3, false, HeaderEdit::kDelete, true},
        {"selection cut", 2, 3, false, HeaderEdit::kCut, true},
        {"to the row's end deleted", 5, 0, false, HeaderEdit::kDeleteLine, true},
        {"into the program typed over", 5, 0, true, HeaderEdit::kType, false},
        {"into the program cut", 5, 0, true, HeaderEdit::kCut, false},
        {"into the program deleted", 5, 0, true, HeaderEdit::kBackspace, false},
    };
    for (int generation : {4, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(generation) + ": " + c.name);
            CatalogWindows w;
            CCatalogDoc* catalog = CatalogWithProgram(w, generation);
            CTextView* view = ViewOf(OpenProgram(w, catalog));
            ASSERT_TRUE(view);
            const std::string before = view->EditorBytes();
            const std::string header = before.substr(0, before.find('\n'));
            ASSERT_EQ(header.size(), 14u);
            QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < c.caret; ++i)
                QTest::keyClick(view, Qt::Key_Right);
            // Moving and selecting reach the header row, and copying there works.
            ASSERT_EQ(view->textCursor().position(), c.caret);
            for (int i = 0; i < c.selectRight; ++i)
                QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
            if (c.selectDown)
                QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
            if (c.selectRight) {
                QApplication::clipboard()->clear();
                QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                          header.substr(std::size_t(c.caret), std::size_t(c.selectRight)));
            }
            EditAtCaret(view, w.MainFrame(), c.edit);
            CatalogWindows::Flush();
            const std::string held = view->EditorBytes();
            EXPECT_EQ(Hex(held.substr(0, held.find('\n'))), Hex(header));
            if (c.headerOnly) {
                EXPECT_EQ(Hex(held), Hex(before));
            } else {
                EXPECT_NE(Hex(held), Hex(before));
            }
            if (view->GetDocument()->IsModified()) {
                ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
            }
            EXPECT_EQ(Hex(BytesReopened(w, catalog, view)), Hex(held));
        }
    }
}

// A user adds a line by going to a row's end and pressing Enter: the new empty row opens below it
// with the caret on it, so what is typed next stands on the new row and no empty row is left.
TEST(TextWindow, EnterAtARowsEndOpensARowBelowThatTypingFills)
{
    for (int generation : {4, 5}) {
        for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::to_string(generation) + (enter == Qt::Key_Return ? " Return" : " Enter"));
            const char mark = char(generation == 4 ? 0xB7 : 0xD9);
            CatalogWindows w;
            CCatalogDoc* catalog = CatalogWithProgram(w, generation);
            CTextView* view = ViewOf(OpenProgram(w, catalog));
            ASSERT_TRUE(view);
            const std::string before = view->EditorBytes();
            const std::size_t rowEnd = before.find('\n', before.find('\n') + 1);
            for (const Key& key : {Key{Qt::Key_Home, Qt::ControlModifier}, Key{Qt::Key_Down}, Key{Qt::Key_End}, Key{enter}})
                QTest::keyClick(view, key.key, key.modifiers);
            QTest::keyClicks(view, "Z");
            const std::string expected =
                before.substr(0, rowEnd + 1) + "Z" + std::string(1, mark) + "\n" + before.substr(rowEnd + 1);
            EXPECT_EQ(Hex(view->EditorBytes()), Hex(expected));
            EXPECT_EQ(RowFault(view, mark), "");
            ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
            const auto program = [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); };
            EXPECT_EQ(Hex(program(BytesReopened(w, catalog, view))), Hex(program(expected)));
        }
    }
}

// Ctrl+Delete and Ctrl+K at the header row's end reach only the header's break, which stays: they
// remove nothing and leave the caret there, so a Delete after them removes nothing either.
TEST(TextWindow, DeleteWordOrLineAtTheHeadersEndLeavesTheCaretThere)
{
    for (int generation : {4, 5}) {
        for (const Key& key : {Key{Qt::Key_Delete, Qt::ControlModifier}, Key{Qt::Key_K, Qt::ControlModifier}}) {
            SCOPED_TRACE(std::to_string(generation) + (key.key == Qt::Key_K ? " Ctrl+K" : " Ctrl+Delete"));
            CatalogWindows w;
            CTextView* view = ViewOf(OpenProgram(w, CatalogWithProgram(w, generation)));
            ASSERT_TRUE(view);
            const std::string before = view->EditorBytes();
            QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_End);
            const int headerEnd = view->textCursor().position();
            QTest::keyClick(view, key.key, key.modifiers);
            EXPECT_EQ(view->textCursor().position(), headerEnd);
            EXPECT_FALSE(view->textCursor().hasSelection());
            QTest::keyClick(view, Qt::Key_Delete);
            EXPECT_EQ(Hex(view->EditorBytes()), Hex(before));
            EXPECT_FALSE(view->GetDocument()->IsModified());
        }
    }
}

// A drag over the window paints a caret at the spot it would drop at; once the drop is done, that
// caret is gone: the window is drawn as it is after a drag that left without dropping.
TEST(TextWindow, NoCaretStaysPaintedWhereTextWasDropped)
{
    for (bool intoHeader : {false, true}) {
        SCOPED_TRACE(intoHeader ? "refused in the header row" : "dropped on a program row");
        CatalogWindows w;
        CTextView* view = ViewOf(OpenProgram(w, CatalogWithProgram(w, 5)));
        ASSERT_TRUE(view);
        view->resize(500, 300);
        view->show();
        const std::string before = view->EditorBytes();
        QTextCursor spot = view->textCursor();
        spot.setPosition(view->document()->findBlockByNumber(intoHeader ? 0 : 2).position() + 2);
        const QPoint at = view->cursorRect(spot).center();
        auto* data = new QMimeData;
        data->setText("Z");
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent over(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &over);
        QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        delete data;
        CatalogWindows::Flush();
        EXPECT_EQ(view->EditorBytes() == before, intoHeader);
        // The real caret elsewhere and the window without focus: only a caret left by the drag shows.
        QTextCursor home = view->textCursor();
        home.setPosition(0);
        view->setTextCursor(home);
        view->clearFocus();
        const QImage dropped = view->viewport()->grab().toImage();
        // A drag that comes in and leaves again clears any caret a drag painted.
        auto* again = new QMimeData;
        again->setText("Z");
        QDragEnterEvent reenter(at, actions, again, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &reenter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(view->viewport(), &leave);
        delete again;
        EXPECT_EQ(view->viewport()->grab().toImage(), dropped);
    }
}

// Enter with a selection that starts at a row's end replaces what is selected, as it does with any
// other selection: the selected start of the next row (or of the first program row, from the
// header's end) gives way to a new empty row, and no selected text is left standing.
TEST(TextWindow, EnterReplacesASelectionThatStartsAtARowsEnd)
{
    for (int generation : {4, 5}) {
        for (bool fromHeader : {false, true}) {
            for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(std::to_string(generation) + (fromHeader ? " from the header's end" : " from row 1's end") +
                             (enter == Qt::Key_Return ? " Return" : " Enter"));
                const char mark = char(generation == 4 ? 0xB7 : 0xD9);
                CatalogWindows w;
                CCatalogDoc* catalog = CatalogWithProgram(w, generation);
                CTextView* view = ViewOf(OpenProgram(w, catalog));
                ASSERT_TRUE(view);
                const std::string before = view->EditorBytes();
                const std::size_t headerBreak = before.find('\n');
                const std::size_t rowBreak = fromHeader ? headerBreak : before.find('\n', headerBreak + 1);
                QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
                if (!fromHeader)
                    QTest::keyClick(view, Qt::Key_Down);
                // End stops before a program row's mark: the selection takes the mark too.
                QTest::keyClick(view, Qt::Key_End);
                if (!fromHeader)
                    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
                for (const Key& key : {Key{Qt::Key_Right, Qt::ShiftModifier}, Key{Qt::Key_Right, Qt::ShiftModifier},
                                       Key{enter}})
                    QTest::keyClick(view, key.key, key.modifiers);
                // The row's end and the first character of the next row were selected: the character
                // goes, and the row's end stays (after the header, a new row opens).
                const std::string expected =
                    fromHeader ? before.substr(0, rowBreak + 1) + std::string(1, mark) + "\n" + before.substr(rowBreak + 2)
                               : before.substr(0, rowBreak + 1) + before.substr(rowBreak + 2);
                EXPECT_EQ(Hex(view->EditorBytes()), Hex(expected));
                EXPECT_EQ(RowFault(view, mark), "");
                ASSERT_TRUE(w.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
                const auto program = [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); };
                EXPECT_EQ(Hex(program(BytesReopened(w, catalog, view))), Hex(program(expected)));
            }
        }
    }
}

}  // namespace text_window_test
