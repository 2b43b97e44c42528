// Math layout: the empty hook that the calculator system calls where the
// calculator would refresh its display or report progress.
#pragma once

// Does nothing.
void EmptyHook();
