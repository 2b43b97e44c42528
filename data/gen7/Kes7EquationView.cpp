// Equation items: the solver's equation and limits, and the coefficient and result matrices of
// simultaneous and polynomial equations, shown as a titled block with the general form in display
// characters and one labelled line per value.
#include <cstdint>

#include "calcsys/memory/McsAccHw517.h"
#include "common/codes/CgCode.h"
#include "data/DataSinks.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7ViewText.h"

using kes7view::Line;

namespace {
// The display-font byte after a coefficient letter in the form of a system of equations.
constexpr char kCoefficientMark = char(0xD4);
// The GetMcsType value by which Write tells coefficient matrices from the solver's items.
constexpr int kMatrixType = 6;

// The solver keeps its equation and its limits as two items; either name, found anywhere in the
// text, counts.
bool IsSolverName(const CString& name)
{
    return name.Find("EQU_SOLV") >= 0 || name.Find("EQSLVLMT") >= 0;
}

// Offset 0 is "a", 2 is "c". There is no range check, so callers switch to numbered coefficients
// before the letters grow long.
CString Letter(int offset)
{
    return CString(char('a' + offset), 1);
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}
} // namespace

CString CKes7Equation::GetGroupName()
{
    unsigned char* packet = Packet(0);
    if (!packet)
        return CString();
    const CString name = GetMcsFileName(packet);
    // Both solver items give the same group name, while a matrix item is grouped under its own
    // file name.
    return IsSolverName(name) ? CString("SOLV") : name;
}

int CKes7Equation::GetViewType(int, int item)
{
    return IsResultMatrix(item) ? 0 : 1;
}

CString CKes7Equation::GetItemName(int item)
{
    unsigned char* packet = Packet(item);
    return packet ? GetMcsFileName(packet) : CString();
}

// The class test comes first because the cast below depends on it. Then equal first names match,
// and so do EQU_SOLV and EQSLVLMT although they differ, which lets the equation and its limits
// merge.
int CKes7Equation::IsTypeOf(CKesmoObject* other)
{
    if (!CKesmoObject::IsTypeOf(other))
        return 0;
    const CString mine = GetItemName(0);
    const CString theirs = static_cast<CKes7Equation*>(other)->GetItemName(0);
    if (mine == theirs)
        return 1;
    return IsSolverName(mine) && IsSolverName(theirs) ? 1 : 0;
}

// The item argument is ignored: the name of item 0 decides for the whole object.
int CKes7Equation::IsResultMatrix(int)
{
    const CString name = CKes7Mcs::GetItemName(0);
    return name.Find("POLYRSLT") >= 0 || name.Find("SIMLRSLT") >= 0 || name.Find("POLYMULT") >= 0 ? 1 : 0;
}

// Up to six unknowns use separate letters, the last one being the constant: for n = 2 the text is
// aX+bY=c, with the mark after each coefficient letter. From seven on, the variable table is too
// short and numbered coefficients a1 to an with X1 to Xn are used, with b as the constant.
CString CKes7Equation::MakeSimulTemplate(int n)
{
    static const char* const variables[] = {"X", "Y", "Z", "T", "U", "V"};
    CString text;
    if (n <= 6) {
        for (int i = 0; i < n; ++i)
            text += Letter(i) + kCoefficientMark + variables[i] + (i + 1 < n ? "+" : "=");
        return text + Letter(n) + kCoefficientMark;
    }
    for (int j = 1; j <= n; ++j)
        text += CString("a") + kCoefficientMark + DisplaySubscript(j) + "X" + DisplaySubscript(j) + (j < n ? "+" : "=");
    return text + "b" + kCoefficientMark;
}

// The loops write the powers from d down to 2; the linear and constant terms follow separately
// because they carry no exponent. Degree 2 gives aX^2+bX+c=0, and degree 4 gives
// a0X^4+a1X^3+a2X^2+a3X+a4=0.
CString CKes7Equation::MakePolyTemplate(int d)
{
    CString text;
    if (d <= 3) {
        for (int i = 0; i + 2 <= d; ++i)
            text += Letter(i) + "X^" + Number(d - i) + "+";
        // Degree 0 has no linear term and leaves just "a=0".
        if (d > 0)
            text += Letter(d - 1) + "X+";
        return text + Letter(d) + "=0";
    }
    for (int i = 0; i + 2 <= d; ++i)
        text += "a" + DisplaySubscript(i) + "X^" + Number(d - i) + "+";
    return text + "a" + DisplaySubscript(d - 1) + "X+" + "a" + DisplaySubscript(d) + "=0";
}

void CKes7Equation::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    // The values below are read from the shared image, not from the packets, so this object's
    // items have to be put there first.
    UpLordMcs(1);
    const CString name = GetItemName(item);
    unsigned char* first = Packet(0);
    if (!first)
        return;
    CMcsAccHw517* access = McsImageAccess();
    CString line;
    if (GetMcsType(first) == kMatrixType) {
        unsigned rows = 0;
        unsigned columns = 0;
        // Stops before the title is written when the image has no such matrix. Past this point
        // there is at least one column, so the degree below is never negative.
        if (GetMatrixSize(0, &rows, &columns) == 0)
            return;
        complex_bcd value{};
        // An initial "S" marks a simultaneous system; other matrix names are treated as
        // polynomials.
        if (name.Find("S") == 0) {
            const int n = int(rows);
            line.Format("Simultaneous Equation:%d unknown", n);
            Line(edit, line);
            line.Format("%d rows, %d Columns", int(rows), int(columns));
            Line(edit, line);
            Line(edit, MakeSimulTemplate(n));
            for (int r = 0; r < int(rows); ++r)
                for (int c = 0; c < int(columns); ++c) {
                    // GetMatrix counts rows and columns from 1, the loops from 0. A nonzero result
                    // is a failure and ends the output, with the lines already written left in
                    // place.
                    if (access->GetMatrix(name.GetString(), r + 1, c + 1, &value) != 0)
                        return;
                    // The limit has to agree with MakeSimulTemplate so that labels match the form
                    // above them. Row 0, column 1 is labelled b1 with up to six unknowns and a1,2
                    // with more.
                    const CString label = n < 7 ? Letter(c) + DisplaySubscript(r + 1) + " = "
                                                : "a" + DisplaySubscript(r + 1) + "," + DisplaySubscript(c + 1) + " = ";
                    Line(edit, label + kes7view::ValueText(value));
                }
            return;
        }
        // A polynomial of degree d has d + 1 coefficients, one per column: 3 columns make a
        // quadratic.
        const int d = int(columns) - 1;
        if (columns == 3)
            line = "Polynomial Equation:Square";
        else if (columns == 4)
            line = "Polynomial Equation:Cubic";
        else if (columns >= 5)
            line.Format("Polynomial Equation:Degree %d", d);
        else
            line = "";
        Line(edit, line);
        Line(edit, MakePolyTemplate(d));
        for (int k = 0; k < int(columns); ++k) {
            if (access->GetMatrix(name.GetString(), 1, k + 1, &value) != 0)
                return;
            // Four columns mean degree 3, the last that MakePolyTemplate writes with letters; five
            // columns give a0 to a4.
            const CString label = columns <= 4 ? Letter(k) + "=" : "a" + DisplaySubscript(k) + "=";
            Line(edit, label + kes7view::ValueText(value));
        }
        return;
    }
    // The solver: the equation as the image holds it, and its limits.
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    oneside_bcd lower{};
    oneside_bcd upper{};
    // The order matters: data is tested only after McsPointer has succeeded. Equation and limits
    // must both be available before the first line goes out, so the solver block appears whole or
    // not at all.
    if (access->McsPointer(GetMcsImageKind(first), GetMcsFolderName(first).GetString(),
                           GetMcsFileName(first).GetString(), &size, &data) != 0 ||
        !data || access->GetEqslvlmt(&lower, &upper) != 0)
        return;
    Line(edit, "Solv Setting");
    Line(edit, "Eq:" + kes7view::TokenText(reinterpret_cast<const char*>(data), int(size)));
    Line(edit, "Lower:" + kes7view::ValueText(lower));
    Line(edit, "Upper:" + kes7view::ValueText(upper));
}
