// Density functions that graphs draw through their callback entries.
#pragma once

#include "calcsys/graph/GraphContext.h"

// The standard normal density e^(-x·x/2) / √(2π) at *value into *out; reads no
// parameters. 0, or the error number of the value.
int StdNormalDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);
