// Start-up of KesComn. It runs when the library is loaded (a static initialiser) and may be called
// again safely; it registers the string table, prepares main memory and sets the link error word
// to unset. What a lower folder of the calculator system takes from a higher one needs no start-up:
// the link resolves it (calcsys/numbers/UpwardCalls.h).
#pragma once

void KesComnStartup();
