// The two narrow surfaces through which data objects show themselves: a text sink (an edit control's
// selection and lines, for the text views) and a grid sink (a grid's rows, columns, column widths and
// cell texts, for lists, matrices and sheets). The program adapts its widgets to them; a screen image
// travels as an owned byte block (HGLOBALBLOCK, platform/ByteBlock.h).
#pragma once
#include "platform/CString.h"

// An edit control as the data objects use it.
class IKesTextSink {
public:
    virtual ~IKesTextSink() = default;
    // Replaces the selection (at the caret when nothing is selected) with `text`; not undoable.
    virtual void ReplaceSel(const CString& text) = 0;
    // The whole text, lines separated by CR LF.
    virtual CString GetText() const = 0;
    // The number of lines (an empty text has one line).
    virtual int GetLineCount() const = 0;
    // Line `index` without its line end, cut to `maxLength` bytes; empty outside the lines.
    virtual CString GetLine(int index, int maxLength) const = 0;
};

// A grid as the data objects fill it. Row 0 and column 0 hold the headings.
class IKesGridSink {
public:
    virtual ~IKesGridSink() = default;
    virtual long GetRows() const = 0;
    virtual void SetRows(long rows) = 0;
    virtual long GetCols() const = 0;
    virtual void SetCols(long cols) = 0;
    virtual void SetColWidth(long col, long width) = 0;
    // The text of cell (row, col); a cell outside the grid is ignored.
    virtual void SetTextMatrix(long row, long col, const CString& text) = 0;
    // A per-column display setting (sheets set 4 on their data columns); how it shows is the
    // grid's matter, and a grid without such a setting ignores it.
    virtual void SetColSetting(long /*col*/, long /*value*/) {}
};
