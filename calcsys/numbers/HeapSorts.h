// In-place heap sorts of arrays of 12-byte real cells: a key array sorted and
// up to two companion arrays permuted the same way, so that rows of parallel
// lists stay together. Arrays are given by handle (the 32-bit handle tokens of
// the handle heap or main memory) and hold n cells; only real parts are
// compared, cells move whole. Each returns 0 when sorted and 1 when Break
// stopped it (the arrays are then in an intermediate order).
#pragma once

#include "calcsys/memory/HandleHeap.h"

int HeapSortLists(int n, McsHandle keys, McsHandle companion1, McsHandle companion2);
int HeapSort2Lists(int n, McsHandle keys, McsHandle companion);
int HeapSortList(int n, McsHandle keys);
int HeapSort2ListsDescending(int n, McsHandle keys, McsHandle companion);
