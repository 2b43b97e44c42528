// The constant table of the special functions and its cells.
#include "calcsys/stat/SpecialFunctionTable.h"

#include "calcsys/numbers/NumberText.h"

// Holds the coefficients as decimal text and turns them into value cells that the special
// functions look up by enum value. The first lookup converts the whole table in one pass, and
// later lookups only index the finished cells. Rows are matched to SpecialConstant by position
// alone, so a row and its enumerator must be added, moved or removed together. Order inside a
// group matters too: LeadingPolynomial starts from the group's last row, so for erf a it begins
// with a4 and then takes a0 to a3.
const SpecialConstantRow kSpecialConstantTable[kSpecialConstantCount] = {
    {"erf a0", "3.16112374387057"}, {"erf a1", "113.86415415105"}, {"erf a2", "377.485237685302"},
    {"erf a3", "3209.37758913847"}, {"erf a4", "0.185777706184603"},
    {"erf b0", "23.6012909523441"}, {"erf b1", "244.024637934444"}, {"erf b2", "1282.61652607737"},
    {"erf b3", "2844.23683343917"},
    {"erfc c0", "0.56418849698867"}, {"erfc c1", "8.88314979438838"}, {"erfc c2", "66.1191906371416"},
    {"erfc c3", "298.6351381974"}, {"erfc c4", "881.952221241769"}, {"erfc c5", "1712.04761263407"},
    {"erfc c6", "2051.07837782607"}, {"erfc c7", "1230.339354798"}, {"erfc c8", "2.15311535474404E-8"},
    {"erfc d0", "15.7449261107098"}, {"erfc d1", "117.693950891312"}, {"erfc d2", "537.18110186201"},
    {"erfc d3", "1621.38957456669"}, {"erfc d4", "3290.79923573346"}, {"erfc d5", "4362.61909014325"},
    {"erfc d6", "3439.36767414372"}, {"erfc d7", "1230.33935480375"},
    {"erfc p0", "0.305326634961232"}, {"erfc p1", "0.360344899949804"}, {"erfc p2", "0.125781726111229"},
    {"erfc p3", "0.0160837851487423"}, {"erfc p4", "6.58749161529838E-4"}, {"erfc p5", "0.0163153871373021"},
    {"erfc q0", "2.56852019228982"}, {"erfc q1", "1.87295284992346"}, {"erfc q2", "0.527905102951428"},
    {"erfc q3", "0.0605183413124413"}, {"erfc q4", "0.00233520497626869"},
    {"inverf a0", "0.886226899"}, {"inverf a1", "-1.645349621"}, {"inverf a2", "0.914624893"},
    {"inverf a3", "-0.140543331"},
    {"inverf b0", "-2.118377725"}, {"inverf b1", "1.442710462"}, {"inverf b2", "-0.329097515"},
    {"inverf b3", "0.012229801"},
    {"inverf c0", "-1.970840454"}, {"inverf c1", "-1.624906493"}, {"inverf c2", "3.429567803"},
    {"inverf c3", "1.641345311"},
    {"inverf d0", "3.5438892"}, {"inverf d1", "1.6370678"},
    {"lngamma c1", "5716.40018827434"}, {"lngamma c2", "-14815.3042676841"}, {"lngamma c3", "14291.4927765748"},
    {"lngamma c4", "-6348.16021764148"}, {"lngamma c5", "1301.6082860584"}, {"lngamma c6", "-108.176705351664"},
    {"lngamma c7", "2.60569650598251"}, {"lngamma c8", "-0.00742345286729904"}, {"lngamma c9", "5.402844018E-8"},
    {"lngamma c10", "-4.064632E-9"},
    {"1/sqrt(pi)", "0.564189583547756"},
    {"2/sqrt(pi)", "1.12837916709551"},
    {"ln sqrt(pi)", "0.5723649429247"},
    {"1/sqrt(2pi)", "0.398942280401432"},
};

namespace special_function_table {

namespace {

// Cell i is built from table row i, so an enum value indexes both arrays alike.
struct Cells {
    oneside_bcd c[kSpecialConstantCount];
    Cells()
    {
        for (int i = 0; i < kSpecialConstantCount; ++i) {
            // Gives the cell a defined value before TextToValue receives it.
            RealZero(&c[i]);
            TextToValue(kSpecialConstantTable[i].text, &c[i]);
        }
    }
};

} // namespace

} // namespace special_function_table

const oneside_bcd& SpecialConstantCell(SpecialConstant id)
{
    // A function-local static is built on the first call, once even if threads race, and lives
    // until the program ends, so the returned reference stays valid.
    static const special_function_table::Cells cells;
    // The id is used directly as the index, so computed ids must stay within their group:
    // LogGamma's kGammaC1 + i - 1 ends at kGammaC10 for i = 10.
    return cells.c[id];
}

// Parses the text anew on each call, which is why the special functions keep the results in static
// locals.
oneside_bcd NumberCell(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    // Returned by value, so the result does not depend on the local cell's lifetime.
    return *TextToValue(text, &c);
}
