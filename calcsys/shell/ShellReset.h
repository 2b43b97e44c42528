// Puts every state block of the shell back to its load-time value: the
// screen and its save slots, the text cursor, the function-key menu blocks,
// the key-menu mask and sets, the key queue and break state, the manager
// state, the resource selection, the error box record, the character
// select's current set, the host hook handlers, the key source, and the graph
// style counter and list-element index. Every shell part that keeps state
// adds it here.
#pragma once

void ShellResetAll();
