#include "app/text/TextView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QTextBlock>

#include <cstdlib>
#include <utility>

#include "app/MainFrame.h"
#include "app/catalog/CatalogDoc.h"
#include "app/shell/ItemFrame.h"
#include "app/shell/ItemWindowHost.h"
#include "app/text/TextDoc.h"
#include "app/text/TextRules.h"
#include "app/text/TextStrings.h"
#include "common/Messages.h"
#include "common/codes/CgCode.h"
#include "data/KesmoObject.h"

namespace {
// The first record of the item: its length decides whether the item can be shown whole.
int ItemRecordLength(CKesmoObject* object, int item)
{
    const int index = object->GetRecordIndex(item, 0);
    if (index < 0)
        return 0;
    int length = 0;
    int mustFree = 0;
    BYTE* record = object->GetRecord(index, length, &mustFree);
    if (record && mustFree)
        CKesmoObject::FreeBuffer(record);
    return record ? length : 0;
}

// The byte offset of an editor position: the bytes that end at or before it (a position inside a
// two-character glyph lies before that glyph).
int ByteIndexAt(const std::vector<ShownSpan>& spans, int position)
{
    int index = 0;
    while (index < int(spans.size()) && spans[std::size_t(index)].to <= position)
        ++index;
    return index;
}

// The editor position at which byte `index` starts (the text's end past the last byte).
int ShownIndexOf(const std::vector<ShownSpan>& spans, int index, int textLength)
{
    return index < int(spans.size()) ? spans[std::size_t(index)].from : textLength;
}
} // namespace

CTextView::CTextView() : CQtView(this), m_nFontHeight(ItemWindowHost().GetFontHeight())
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The display fonts have no tab character: Tab moves the focus on.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (CTextDoc* document = GetDocument(); document && !m_bFilling)
            document->SetModifiedFlag(true);
    });
}

CTextDoc* CTextView::GetDocument() const
{
    return dynamic_cast<CTextDoc*>(CQtView::GetDocument());
}

int CTextView::GetGeneration() const
{
    const CTextDoc* document = GetDocument();
    return document ? document->GetGeneration() : 0;
}

void CTextView::OnInitialUpdate()
{
    CTextDoc* document = GetDocument();
    m_bFilling = true;
    setUndoRedoEnabled(false);
    clear();
    SetEditorFont(m_nFontHeight);
    bool cut = false;
    if (CKesmoObject* object = document ? document->GetItemObject() : nullptr) {
        CTextEditorSink sink(*this);
        object->Write(&sink, document->GetItemPosition());
        cut = ItemRecordLength(object, document->GetItemPosition()) > kTextShownLimit ||
              SinkLengthNow() > kTextShownLimit;
        m_bReadOnly = cut || !object->CanEdit();
    }
    setUndoRedoEnabled(true);
    m_bFilling = false;
    if (cut)
        ErrorMessage(IDS_TEXT_TOO_MUCH_DATA);
    QTextCursor caret(this->document());
    caret.movePosition(QTextCursor::Start);
    caret.movePosition(QTextCursor::NextBlock);
    setTextCursor(caret);
    setReadOnly(m_bReadOnly);
    if (QWidget* frame = FrameWidget(); frame && document)
        frame->setWindowTitle(QString::fromLocal8Bit(document->GetTitle().GetString()));
    if (document)
        document->SetModifiedFlag(false);
    PostViewMessage({WM_SET_VIEW_FOCUS, 0, 0});
}

void CTextView::OnViewMessage(const ViewMessage& message)
{
    if (message.message == WM_SET_VIEW_FOCUS)
        setFocus();
}

void CTextView::OnActivateView(bool activate)
{
    if (activate)
        ItemWindowHost().SetModelPane(ModelPaneText(GetGeneration()));
}

void CTextView::SetEditorFont(int height)
{
    m_nFontHeight = height;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::abs(height));
    const bool filling = std::exchange(m_bFilling, true);
    setFont(font);
    m_bFilling = filling;
}

std::string CTextView::EditorBytes() const
{
    return BytesOf(toPlainText());
}

std::string CTextView::BytesOf(const QString& text) const
{
    return DisplayBytesOf(text.toStdU16String(), GetGeneration());
}

int CTextView::SinkLengthNow() const
{
    return SinkLength(EditorBytes());
}

QString CTextView::ToEditorText(const std::string& bytes) const
{
    const int generation = GetGeneration();
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (char b : bytes)
        text += b == '\n' ? QString(QChar('\n'))
                          : QString::fromStdU16String(DisplayTextOf((unsigned char)b, generation));
    return text;
}

std::string CTextView::FromTypedText(const QString& text) const
{
    return DisplayBytesOf(text.toStdU16String(), GetGeneration());
}

QTextCursor CTextView::WholeGlyphCursor() const
{
    QTextCursor cursor = textCursor();
    std::vector<ShownSpan> spans;
    DisplayBytesOf(toPlainText().toStdU16String(), GetGeneration(), &spans);
    const bool caret = !cursor.hasSelection();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    for (const ShownSpan& span : spans) {
        if (start > span.from && start < span.to)
            start = span.from;
        if (end > span.from && end < span.to)
            end = caret ? span.from : span.to;
    }
    if (start != cursor.selectionStart() || end != cursor.selectionEnd()) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    return cursor;
}

QTextCursor CTextView::WholeEditCursor() const
{
    QTextCursor cursor = WholeGlyphCursor();
    if (!cursor.hasSelection())
        return cursor;
    const QString shown = toPlainText();
    std::vector<ShownSpan> spans;
    const std::string bytes = DisplayBytesOf(shown.toStdU16String(), GetGeneration(), &spans);
    const int start = ByteIndexAt(spans, cursor.selectionStart());
    const int end = ByteIndexAt(spans, cursor.selectionEnd());
    const TextSpan whole = WholeLineEnds(bytes, start, end, GetGeneration());
    if (whole.from != start || whole.to != end) {
        cursor.setPosition(ShownIndexOf(spans, whole.from, int(shown.size())));
        cursor.setPosition(ShownIndexOf(spans, whole.to, int(shown.size())), QTextCursor::KeepAnchor);
    }
    return cursor;
}

bool CTextView::RemoveWholeGlyph(bool back)
{
    QTextCursor cursor = WholeGlyphCursor();
    if (cursor.hasSelection())
        return false;
    std::vector<ShownSpan> spans;
    DisplayBytesOf(toPlainText().toStdU16String(), GetGeneration(), &spans);
    const int caret = cursor.position();
    for (const ShownSpan& span : spans) {
        if (span.to - span.from == 2 && (back ? span.to == caret : span.from == caret)) {
            cursor.setPosition(span.from);
            cursor.setPosition(span.to, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            setTextCursor(cursor);
            return true;
        }
    }
    return false;
}

bool CTextView::ReplaceSelection(const std::string& bytes, bool takeWhatFits)
{
    QTextCursor cursor = WholeEditCursor();
    const std::string whole = m_bFilling ? bytes : WithWholeLineEnds(bytes, GetGeneration());
    bool newLineBelow = false;
    if (!cursor.hasSelection() && !m_bFilling) {
        // A caret between a line-end mark and its line break types on the next line.
        const QString shown = toPlainText();
        std::vector<ShownSpan> spans;
        const std::string held = DisplayBytesOf(shown.toStdU16String(), GetGeneration(), &spans);
        const int index = ByteIndexAt(spans, cursor.position());
        const int insertAt = InsertionIndex(held, index, GetGeneration());
        if (insertAt != index) {
            cursor.setPosition(ShownIndexOf(spans, insertAt, int(shown.size())));
            // A new line opened at a line's end (the keypad's EXE) keeps the caret on it.
            newLineBelow = IsOneEmptyLine(whole, GetGeneration());
        }
    }
    if (!m_bFilling && EditsTheHeaderRow(cursor, !whole.empty())) {
        QApplication::beep();
        return false;
    }
    const int room = kTextLimit - (SinkLengthNow() - SinkLength(FromTypedText(cursor.selectedText())));
    std::string insert = whole;
    if (SinkLength(insert) > room) {
        if (!takeWhatFits) {
            QApplication::beep();
            return false;
        }
        int length = 0;
        std::size_t keep = 0;
        while (keep < insert.size() && length + (insert[keep] == '\n' ? 2 : 1) <= room)
            length += insert[keep++] == '\n' ? 2 : 1;
        insert.resize(keep);
    }
    const int insertStart = cursor.selectionStart();
    cursor.insertText(ToEditorText(insert));
    if (newLineBelow)
        cursor.setPosition(insertStart);
    setTextCursor(cursor);
    return true;
}

bool CTextView::EditsTheHeaderRow(const QTextCursor& span, bool inserts) const
{
    // The header row is the first block; its break stands at the block's end.
    const QTextBlock header = document()->firstBlock();
    if (!header.next().isValid())
        return false;
    const int headerBreak = header.position() + header.length() - 1;
    return span.selectionStart() <= headerBreak && (inserts || span.hasSelection());
}

bool CTextView::RefusesRemovalInHeader(bool back)
{
    QTextCursor reach = WholeGlyphCursor();
    if (!reach.hasSelection())
        reach.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
                           QTextCursor::KeepAnchor);
    if (!EditsTheHeaderRow(reach, false))
        return false;
    QApplication::beep();
    return true;
}

bool CTextView::InsertToken(unsigned id)
{
    if (m_bReadOnly)
        return false;
    const std::string token = TokenBytesOfCommand(id, GetGeneration());
    CKesCgCode text(token.data(), int(token.size()));
    text.BinToCg(short(GetGeneration()));
    const std::string bytes = EditorTextOf(text.GetStrData().str());
    // The keypad's EXE makes a new line: it edits as the Enter key does (a new row below a row's
    // end or the header's, a selection replaced).
    if (IsOneEmptyLine(WithWholeLineEnds(bytes, GetGeneration()), GetGeneration()) && TypeKey('\r'))
        return true;
    ReplaceSelection(bytes, false);
    return true;
}

bool CTextView::RemoveByWordOrLine(QKeyEvent* event)
{
    QTextCursor reach = textCursor();
    const bool caret = !reach.hasSelection();
    if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (caret)
            reach.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (caret)
            reach.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // At a row's end the key reaches over its break, joining the next row.
        if (caret && !reach.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor))
            reach.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        reach.movePosition(QTextCursor::StartOfBlock);
        reach.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else {
        return false;
    }
    // A reach over nothing but the header's break removes nothing: the caret stays where it was.
    const QTextCursor before = textCursor();
    setTextCursor(reach);
    if (reach.hasSelection() && !WholeEditCursor().hasSelection()) {
        setTextCursor(before);
        QApplication::beep();
        return true;
    }
    RemoveSelectionWhole();
    return true;
}

void CTextView::RemoveSelectionWhole()
{
    QTextCursor whole = WholeEditCursor();
    if (EditsTheHeaderRow(whole, false)) {
        QApplication::beep();
        return;
    }
    if (whole.hasSelection())
        whole.removeSelectedText();
    setTextCursor(whole);
}

void CTextView::CutWhole()
{
    if (!m_bReadOnly) {
        const QTextCursor whole = WholeEditCursor();
        if (EditsTheHeaderRow(whole, false)) {
            QApplication::beep();
            return;
        }
        setTextCursor(whole);
    }
    cut();
}

namespace {
// The shortcuts with Ctrl that the base editor keeps and that change no text by themselves, or
// change it through insertFromMimeData (paste) or back to an earlier text (undo, redo).
bool IsEditorShortcut(const QKeyEvent* event)
{
    for (const QKeySequence::StandardKey key : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Copy,
                                                QKeySequence::Paste, QKeySequence::SelectAll})
        if (event->matches(key))
            return true;
    return false;
}

// Text the base editor would type for a key held with Alt or Ctrl (Alt with a letter, say).
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text[0];
    return c.isPrint() || c.isSurrogate() || c.category() == QChar::Other_Format ||
           c.category() == QChar::Other_PrivateUse;
}
} // namespace

bool CTextView::TypeKey(char key)
{
    const QTextCursor cursor = WholeGlyphCursor();
    const QString shown = toPlainText();
    std::vector<ShownSpan> spans;
    const std::string bytes = DisplayBytesOf(shown.toStdU16String(), GetGeneration(), &spans);
    const TypingEdit edit = TypeCharacter(bytes, ByteIndexAt(spans, cursor.selectionStart()),
                                          ByteIndexAt(spans, cursor.selectionEnd()), key, GetGeneration(),
                                          m_bReadOnly);
    if (!edit.handled)
        return false;
    QTextCursor replace = textCursor();
    replace.setPosition(ShownIndexOf(spans, edit.from, int(shown.size())));
    replace.setPosition(ShownIndexOf(spans, edit.to, int(shown.size())), QTextCursor::KeepAnchor);
    setTextCursor(replace);
    ReplaceSelection(edit.insert, false);
    if (edit.caretAtFrom) {
        // Everything before `from` is unchanged, so its shown place is as it was.
        QTextCursor caret = textCursor();
        caret.setPosition(ShownIndexOf(spans, edit.from, int(shown.size())));
        setTextCursor(caret);
    }
    return true;
}

int CTextView::MarkStartBefore(int position) const
{
    const QString shown = toPlainText();
    std::vector<ShownSpan> spans;
    const std::string bytes = DisplayBytesOf(shown.toStdU16String(), GetGeneration(), &spans);
    const int index = ByteIndexAt(spans, position);
    if (index == 0 || ShownIndexOf(spans, index, int(shown.size())) != position ||
        InsertionIndex(bytes, index, GetGeneration()) == index)
        return -1;
    return spans[std::size_t(index - 1)].from;
}

void CTextView::KeepCaretOffLineEnds(int from, bool byEnd)
{
    QTextCursor cursor = textCursor();
    const int markStart = MarkStartBefore(cursor.position());
    if (markStart < 0)
        return;
    if (cursor.hasSelection()) {
        if (!byEnd)
            return;
        cursor.setPosition(markStart, QTextCursor::KeepAnchor);
    } else {
        // Past the mark from before it is the next row's start, across the line break.
        cursor.setPosition(from == markStart ? cursor.position() + 1 : markStart);
    }
    setTextCursor(cursor);
}

void CTextView::keyPressEvent(QKeyEvent* event)
{
    const int from = textCursor().position();
    const bool byEnd = event->key() == Qt::Key_End && !(event->modifiers() & Qt::ControlModifier);
    if (m_bReadOnly) {
        QPlainTextEdit::keyPressEvent(event);
        KeepCaretOffLineEnds(from, byEnd);
        return;
    }
    if (RemoveByWordOrLine(event)) {
        event->accept();
        return;
    }
    // A cut takes a line-end mark and its line break together.
    if (event->matches(QKeySequence::Cut)) {
        CutWhole();
        event->accept();
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // A character with Alt (or Ctrl) is no character of the program: nothing is typed, as
        // desktop editors do. The base editor keeps the keys that move, select, copy, paste and
        // undo (undo and redo go back to texts these rules made), whatever text their event
        // carries.
        if (TypesText(event) && !IsEditorShortcut(event)) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
        KeepCaretOffLineEnds(from, byEnd);
        return;
    }
    char key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = '\r';
    else if (event->key() == Qt::Key_Backspace)
        key = '\b';
    else if (event->key() == Qt::Key_Delete)
        key = '\x7F';
    else if (event->text() == "*" || event->text() == "/")
        key = event->text()[0].toLatin1();
    if (key && TypeKey(key)) {
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
        (RefusesRemovalInHeader(event->key() == Qt::Key_Backspace) ||
         RemoveWholeGlyph(event->key() == Qt::Key_Backspace))) {
        event->accept();
        return;
    }
    const QString text = event->text();
    if (key == 0 && !text.isEmpty() && text[0] >= QChar(0x20) && text[0] != QChar(0x7F)) {
        // A character the display font lacks is not typed: the selection stays as it is.
        if (const std::string bytes = FromTypedText(text); !bytes.empty())
            ReplaceSelection(bytes, false);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    KeepCaretOffLineEnds(from, byEnd);
}

void CTextView::insertFromMimeData(const QMimeData* source)
{
    if (m_bReadOnly || !source || !source->hasText())
        return;
    ReplaceSelection(FromTypedText(source->text()), false);
}

void CTextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_bReadOnly) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The text being composed shows as the base editor shows it (not in the document); what is
    // committed is typed through the rules.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    if (const std::string bytes = FromTypedText(event->commitString()); !bytes.empty())
        ReplaceSelection(bytes, false);
    event->accept();
}

void CTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    const auto reroute = [&](const char* name, auto run) {
        if (QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name))) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, run);
        }
    };
    reroute("edit-cut", [this] { CutWhole(); });
    reroute("edit-delete", [this] {
        if (!m_bReadOnly)
            RemoveSelectionWhole();
    });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CTextView::dropEvent(QDropEvent* event)
{
    // The base editor paints its caret at the drop spot while a drag hovers and clears it only when
    // the drag leaves or drops through it; this drop is done here, so the drag is ended as a leave.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    const QMimeData* data = event->mimeData();
    if (m_bReadOnly || !data || !data->hasText()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    QTextCursor dropAt = cursorForPosition(event->position().toPoint());
    QTextCursor dragged = WholeEditCursor();
    const bool move = event->source() == viewport() && event->dropAction() == Qt::MoveAction &&
                      dragged.hasSelection();
    if (move && dropAt.position() >= dragged.selectionStart() && dropAt.position() <= dragged.selectionEnd()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    // What leaves its place on a move is the selection widened as a cut widens it, so a line
    // moves with its end. Nothing is dropped into the header row, nor moved out of it.
    const std::string bytes = move ? BytesOf(dragged.selectedText()) : FromTypedText(data->text());
    if (EditsTheHeaderRow(dropAt, true) || (move && EditsTheHeaderRow(dragged, false))) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    dropAt.beginEditBlock();
    if (move)
        dragged.removeSelectedText();
    setTextCursor(dropAt);
    ReplaceSelection(bytes, false);
    dropAt.endEditBlock();
    // The base editor's drag removes its selection again on a move: the move is done here.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CTextView::mousePressEvent(QMouseEvent* event)
{
    // The base editor starts a drag from a press on the selection; a drag that ends as a move
    // into another program removes the selection as it stands then.
    const QTextCursor selection = textCursor();
    if (!m_bReadOnly && event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        selection.hasSelection()) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= selection.selectionStart() && at <= selection.selectionEnd())
            setTextCursor(WholeEditCursor());
    }
    QPlainTextEdit::mousePressEvent(event);
    if (!(event->modifiers() & Qt::ShiftModifier))
        KeepCaretOffLineEnds(-1, false);
}

void CTextView::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    // A selection dragged out to the right of a row ends before the row's mark, as Shift+End ends.
    if (event->buttons() & Qt::LeftButton)
        KeepCaretOffLineEnds(-1, true);
}

void CTextView::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        KeepCaretOffLineEnds(-1, true);
}

bool CTextView::OnUpdateCommand(CCmdUI& state)
{
    const unsigned id = state.id;
    if (IsTokenCommand(id)) {
        state.enabled = IsTokenEnabled(id, GetGeneration());
        return true;
    }
    if (const FontSizeRow* row = FindFontSize(id)) {
        state.checked = row->height == m_nFontHeight;
        return true;
    }
    switch (id) {
    case ID_EDIT_UNDO:
        state.enabled = !m_bReadOnly && document()->isUndoAvailable();
        return true;
    case ID_EDIT_CUT:
        state.enabled = !m_bReadOnly && textCursor().hasSelection();
        return true;
    case ID_EDIT_COPY:
        state.enabled = textCursor().hasSelection();
        return true;
    case ID_EDIT_PASTE:
        state.enabled = !m_bReadOnly && canPaste();
        return true;
    default:
        return UpdateItemViewCommand(state);
    }
}

bool CTextView::OnCommand(unsigned id)
{
    if (IsTokenCommand(id))
        return InsertToken(id);
    if (const FontSizeRow* row = FindFontSize(id)) {
        SetEditorFont(row->height);
        ItemWindowHost().SetFontHeight(row->height);
        return true;
    }
    switch (id) {
    case ID_EDIT_UNDO:
        undo();
        return true;
    case ID_EDIT_CUT:
        CutWhole();
        return true;
    case ID_EDIT_COPY:
        copy();
        return true;
    case ID_EDIT_PASTE:
        paste();
        return true;
    default:
        return RunItemViewCommand(id, FrameWidget(), [this](QPrinter& printer) { PrintOn(printer); });
    }
}

void CTextView::PrintOn(QPrinter& printer)
{
    document()->print(&printer);
}

void CTextEditorSink::ReplaceSel(const CString& text)
{
    m_view.ReplaceSelection(EditorTextOf(text.str()), true);
}

CString CTextEditorSink::GetText() const
{
    return CString(SinkTextOf(m_view.EditorBytes()));
}

int CTextEditorSink::GetLineCount() const
{
    return m_view.document()->blockCount();
}

CString CTextEditorSink::GetLine(int index, int maxLength) const
{
    const QTextBlock block = m_view.document()->findBlockByNumber(index);
    if (!block.isValid())
        return CString();
    std::string line = m_view.BytesOf(block.text());
    if (maxLength >= 0 && int(line.size()) > maxLength)
        line.resize(std::size_t(maxLength));
    return CString(std::move(line));
}
