// Decimal value cells (12-byte oneside_bcd) as text, and text back into cells.
//
// Text form A is escaped ASCII with the tokens "\EE" (exponent), "\ab/c" (fraction mark) and
// "\{i}" (imaginary unit); form D is display-font text with the glyphs 0xBC (exponent), 0xBB
// (fraction mark) and 0xBD (imaginary unit).
#pragma once
#include <vector>

#include "common/codes/KesmoCode.h"
#include "common/codes/ValueCellLayout.h"

// 1 when "\ab/c" occurs at or after `pos` of `text` before any "\EE", else 0.
int KesFractionMarkFirst(const CString& text, int pos);
// Splits the form-A text of a complex value into its real-part and imaginary-part texts, left to
// right: a sign after digits starts the imaginary part (a sign right after "\EE" belongs to the
// exponent), and "\{i}" with no digit before it counts as 1. So 2-3\{i} gives "2" and "-3", and
// -\{i} an empty real part and "-1".
void KesSplitComplexText(const CString& text, CString& realText, CString& imagText);

class CKesObcdCode : public CKesTextCode {
public:
    CKesObcdCode() = default;
    // Keeps the text for AsciiToObcd.
    CKesObcdCode(const char* text) : CKesTextCode(text) {}
    // Copies `count` values of `cellSize` bytes each (9 or 12) from a source of `sourceSize` bytes,
    // for ObcdToAscii and ObcdToCg. When any of the first `count` cells is marked complex (bit 7
    // of its first byte) the source holds 2 x `count` cells: all real parts, then all imaginary
    // parts. Each cell goes into a 12-byte slot, zero beyond `cellSize`. Error values carry bit 7
    // as well: when only error values carry it and the source holds just `count` cells, the
    // imaginary slots are left zero. A source too short for what the cells say, or a cell size
    // outside 1 to 12, is refused: the object holds no cells.
    CKesObcdCode(const unsigned char* cells, int count, int cellSize, int sourceSize);
    ~CKesObcdCode() = default;

    CKesObcdCode(const CKesObcdCode&) = default;
    CKesObcdCode& operator=(const CKesObcdCode&) = default;
    CKesObcdCode& operator=(const char* text)
    {
        m_text = text;
        return *this;
    }
    // Value `index` as form-A text; empty for an index out of range or an error value.
    virtual void ObcdToAscii(int index);
    // Value `index` as form-D text; empty for an index out of range or an error value.
    virtual void ObcdToCg(int index);
    // Parses the held form-A text: one cell, or for a complex text two cells (the real part with
    // bit 7 of byte 0 set, then the imaginary part) and a value count of 2.
    virtual void AsciiToObcd();
    virtual CString GetString() const { return m_text; }
    // The cell array (null when there is none) and the value count.
    virtual oneside_bcd* GetObcdPtr(int& count);

protected:
    // 1 when "\ab/c" occurs at or after `pos` before any "\EE", else 0.
    static int GetValueType(const CString& text, int pos);
    // One cell as text of form A (`display` 0) or form D (`display` 1).
    static void SingleObcdToString(const oneside_bcd& cell, CString& out, int display);
    static oneside_bcd* AsciiToObcdReal(const CString& text, oneside_bcd* cell);
    static oneside_bcd* AsciiToObcdFraction(const CString& text, oneside_bcd* cell);
    static oneside_bcd* AsciiToObcdValue(const CString& text, oneside_bcd* cell);
    static oneside_bcd* AsciiToObcdImaginary(const CString& text, oneside_bcd* cell);
    // Splits the held text of a complex value into the real-part and imaginary-part texts.
    void GetComplexString();

private:
    // The texts of value `index` (form A or D): false for an index out of range or an error value.
    // `imag` is the imaginary part's text of a complex value, empty for a real one.
    bool ValueTexts(int index, int display, CString& real, CString& imag, bool& complex) const;

    std::vector<oneside_bcd> m_cells;
    int m_count = 0;
    CString m_realText;
    CString m_imagText;
};
