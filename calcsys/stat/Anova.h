// The one-factor analysis of variance (the classic between- and
// within-groups table) and one table row's F and p. Its work lists are test
// list numbers 101-103 ("STAT1"-"STAT3"), deleted on every way out.
#pragma once

#include "calcsys/stat/TestRecords.h"

#include <cstdint>

int OneWayAnova(OneWayAnovaRecord* r);
// F = MS / MSe and its upper-tail p (p may become an error value; F is not
// written when MS and MSe are both 0).
void AnovaFAndP(const oneside_bcd& ms, const oneside_bcd& df, const oneside_bcd& mse, const oneside_bcd& dfe,
                oneside_bcd* f, oneside_bcd* p);
