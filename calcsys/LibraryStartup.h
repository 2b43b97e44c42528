// Start-up of KesComn. It runs when the library is loaded (a static initialiser) and may be called
// again safely; it registers the string table, prepares main memory and sets the link error word
// to unset. It reaches every layer of the library, so it lives in the topmost one.
#pragma once

void KesComnStartup();
