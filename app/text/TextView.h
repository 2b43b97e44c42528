// The program text window's view: a plain-text editor holding the item's text in the display font
// of its generation (one or two characters a display byte, see DisplayTextOf), with the typing rules of the
// calculators' program lines, the token insert commands, the Font Size commands and printing.
#pragma once
#include <QPlainTextEdit>

#include <string>

#include "app/Commands.h"
#include "app/shell/QtView.h"
#include "data/DataSinks.h"

class CTextDoc;
class QPrinter;

class CTextView : public QPlainTextEdit, public CQtView, public CCommandTarget {
public:
    CTextView();

    CTextDoc* GetDocument() const;
    int GetGeneration() const;

    // Fills the editor from the item; an item too long to show whole opens read-only after
    // message 1007; the caret goes to the second line.
    void OnInitialUpdate() override;
    // WM_SET_VIEW_FOCUS takes the focus; WM_MODEL_CHANGED is accepted and ignored.
    void OnViewMessage(const ViewMessage& message) override;
    // The model pane shows the series of the item's generation.
    void OnActivateView(bool activate) override;

    // Tokens, Font Size, Edit Undo, Cut, Copy and Paste, and the item views' File Close, File Print
    // (the print dialog, then PrintOn) and window arrangement.
    bool OnUpdateCommand(CCmdUI& state) override;
    bool OnCommand(unsigned id) override;

    // The font of the item's generation at `height` (negative: pixels); the text stays as it is.
    void SetEditorFont(int height);
    int GetFontHeight() const { return m_nFontHeight; }
    bool IsReadOnlyItem() const { return m_bReadOnly; }

    // The editor's text as display bytes, '\n' between lines.
    std::string EditorBytes() const;
    // Editor characters as display bytes ('\n' stays).
    std::string BytesOf(const QString& text) const;
    // The text's length as the data objects count it (a line break is two).
    int SinkLengthNow() const;
    // Replaces the selection with display bytes ('\n' between lines). Past the length limit the
    // replacement is refused with a beep (false), or with `takeWhatFits` cut to what fits. An
    // edit of the header row (text put into it or at its end) is refused with a beep: it is not saved.
    bool ReplaceSelection(const std::string& bytes, bool takeWhatFits);
    // A token insert command: false (not handled) when read-only.
    bool InsertToken(unsigned id);

    // Prints the text on `printer`; text, selection and modified flags stay as they are.
    void PrintOn(QPrinter& printer);

protected:
    // Every key that changes the text goes through the rules of this view (line ends whole, the
    // header's break kept); the base editor has only the keys that move, select, copy, paste
    // (through insertFromMimeData) or undo.
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    // Text committed by an input method is typed as keys type it.
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The context menu's Cut and Delete remove what the keys remove.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A drop is inserted as a paste is; text dragged within the window moves whole, by the rules.
    void dropEvent(QDropEvent* event) override;
    // A press on the selection may start a drag: the selection becomes what a cut takes first,
    // so a drag out that moves it removes whole line ends, never the header's break.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString ToEditorText(const std::string& bytes) const;
    // The editor's cursor with no end inside a glyph shown as two characters: a caret there moves
    // to the glyph's start, a selection widens over the whole glyph.
    QTextCursor WholeGlyphCursor() const;
    // WholeGlyphCursor with a selection that takes a line-end mark or its line break taking both:
    // what an edit of the selection replaces.
    QTextCursor WholeEditCursor() const;
    // Backspace (`back`) or Delete next to a glyph shown as two characters removes the whole glyph;
    // false when the key is left to the editor.
    bool RemoveWholeGlyph(bool back);
    // The keys that remove up to a word's or a line's end or start: what they reach is removed as
    // a selection is (WholeEditCursor). False for any other key.
    bool RemoveByWordOrLine(QKeyEvent* event);
    // Enter, Backspace, Delete, '*' or '/' (TypeCharacter's keys) at the selection by the typing
    // rules: false when the rules leave the key to the editor.
    bool TypeKey(char key);
    // The shown place where the line-end mark before `position` starts, when `position` stands
    // between a row's line-end mark and its line break (typing there lands on the next row); -1
    // elsewhere.
    int MarkStartBefore(int position) const;
    // Runs the base editor's key or click, then keeps the caret off the spot between a row's
    // line-end mark and its break: a caret there goes back before the mark (End, a click right of
    // the row, Up and Down), or on to the next row's start when it came over the mark moving right.
    // A selection ended there by Shift+End, or by a mouse drag out to the right of the row, ends
    // before the mark: the row's text, not its end.
    void KeepCaretOffLineEnds(int from, bool byEnd);
    // Removes the selection as Delete removes it, by WholeEditCursor.
    void RemoveSelectionWhole();
    // Cut of the selection as WholeEditCursor widens it.
    void CutWhole();
    // Whether replacing `span` (with text when `inserts`) would change the header row: its text
    // and its break, up to the caret at its end. Saving reads the program from the row after it, so
    // an edit there would show what is never saved.
    bool EditsTheHeaderRow(const QTextCursor& span, bool inserts) const;
    // Backspace (`back`) or Delete at a caret in the header row, or at a selection inside it, is
    // refused with a beep (true); false when the key is left to the other rules.
    bool RefusesRemovalInHeader(bool back);
    // Display bytes of typed or pasted text; characters the font lacks are left out.
    std::string FromTypedText(const QString& text) const;

    int m_nFontHeight;
    bool m_bReadOnly = false;
    bool m_bFilling = false;
};

// The editor as the data objects fill and read it: CR LF lines of display bytes.
class CTextEditorSink : public IKesTextSink {
public:
    explicit CTextEditorSink(CTextView& view) : m_view(view) {}
    // Fills take what fits under the limit.
    void ReplaceSel(const CString& text) override;
    CString GetText() const override;
    int GetLineCount() const override;
    CString GetLine(int index, int maxLength) const override;

private:
    CTextView& m_view;
};
