// Thin list and matrix accessors of the tests, intervals and distributions.
//
// Test list numbers: 1-26 are the user's lists of the current list file, 0
// its answer list, 101 and above the work list "STAT" (number - 100); 27-100
// are refused with 23 (System ERROR). Results are 0 or a calculator error
// number: 4 for a failed read, write or creation (the item codes of the list
// and matrix store become 4), 25 a complex list element, 26 a complex matrix
// element.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Element count; 0 when the list is missing or the number refused.
int StatListSize(int number);
int StatListGet(int number, int index, oneside_bcd* out);
// Writes the element; one past the end appends.
int StatListSet(int number, int index, const oneside_bcd* value);
// The list with count zeros, replacing it.
int StatListCreate(int number, int count);
// Deletes the list; a refused number does nothing.
void StatListDelete(int number);

int StatMatSize(int matrix, int* rows, int* columns);
// The element as a real, 0 added to it.
int StatMatGet(int matrix, int row, int column, oneside_bcd* out);
int StatMatSet(int matrix, int row, int column, const oneside_bcd* value);
// The matrix of zeros, replacing it.
int StatMatCreate(int matrix, int rows, int columns);
void StatMatDelete(int matrix);
