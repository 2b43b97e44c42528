// Density functions that graphs draw through their callback entries.
#pragma once

#include "calcsys/graph/GraphContext.h"

// The standard normal density e^(-x·x/2) / √(2π) at *value into *out; reads no
// parameters. 0, or the error number of the value.
int StdNormalDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);

// The densities below read their cells from ctx->table[index].parameters.
// Student t: ν, then c = LogBetaHalf (ν/2).
int StudentTDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);
// χ²: ν, then c = -(ν/2)·ln 2 - LogGamma (ν/2); 0 for x <= 0.
int ChiSquareDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);
// F: ν1, ν2, then c = (ν1/2)·ln ν1 + (ν2/2)·ln ν2 - LogBeta (ν1/2, ν2/2); 0 for x <= 0.
int FDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);
// The normal density with σ and μ.
int NormalPdDensity(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);

// The constants, computed once per drawing into the cell after the degrees of
// freedom.
void PrepareStudentTDensity(oneside_bcd* parameters);
void PrepareChiSquareDensity(oneside_bcd* parameters);
void PrepareFDensity(oneside_bcd* parameters);
