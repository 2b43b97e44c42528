// The small popups of the document screens.
#pragma once

// Asks for the size of the next matrix template: "Dimension m×n" with the
// fields m (rows) and n (columns), one digit each, 1 to 6 (others give
// Argument ERROR and are asked again); 0 in a field shows as 1. 1 with the
// chosen size in *rows and *columns after EXE, 0 (nothing changed) after
// EXIT or QUIT.
int DocMatrixSizePopup(int* rows, int* columns);
