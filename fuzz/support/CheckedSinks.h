// Sink doubles for the fuzz targets' checks of data-object views: an edit control that only counts
// what it is given, and a grid that checks every write against the rows and columns set before it.
#pragma once
#include "data/DataSinks.h"
#include "fuzz/support/FuzzCheck.h"

class KesFuzzCountingEdit : public IKesTextSink {
public:
    void ReplaceSel(const CString& text) override { m_length += text.GetLength(); }
    CString GetText() const override { return CString(); }
    int GetLineCount() const override { return 1; }
    CString GetLine(int, int) const override { return CString(); }

private:
    long long m_length = 0;
};

class KesFuzzCheckedGrid : public IKesGridSink {
public:
    long GetRows() const override { return m_rows; }
    void SetRows(long rows) override { m_rows = rows; }
    long GetCols() const override { return m_cols; }
    void SetCols(long cols) override { m_cols = cols; }
    void SetColWidth(long col, long) override { KES_FUZZ_CHECK(col >= 0 && col < m_cols); }
    void SetTextMatrix(long row, long col, const CString&) override
    {
        KES_FUZZ_CHECK(row >= 0 && row < m_rows && col >= 0 && col < m_cols);
    }

private:
    long m_rows = 0;
    long m_cols = 0;
};
