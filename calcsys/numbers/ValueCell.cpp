// Value cells: constructors, predicates and the built-in constants.
#include "calcsys/numbers/ValueCell.h"

#include <cstring>

oneside_bcd* RealZero(oneside_bcd* cell)
{
    std::memset(cell->b, 0, sizeof cell->b);
    return cell;
}
