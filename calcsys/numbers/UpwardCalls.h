// How a lower folder of the calculator system reaches a function of a higher one. The folders stand
// numbers, memory, shell, documents, eval, graph, stat, apps, lowest first; the places where a file
// still includes a higher folder's header are listed in the README.
//
// The lower folder declares the function it needs in its own header, saying which folder defines it,
// and that folder defines it under that name: the link resolves the call. Every linked form has the
// function, the shared library as much as a static archive (where the lower object's reference pulls
// the defining object in), and a form without it does not link, so no call can find it missing.
//
// Where a test puts in behaviour of its own (the statistics result readers, the storage interface),
// the lower folder keeps the call in a variable that starts as the higher folder's function or table
// of functions, declared and defined the same way, and an install function answers what it
// replaces. A test that installs none makes the call stop with a message (StopWithoutInstalled)
// instead of calling nothing. No other way upward is kept: no hook set at run time stands in for a
// call of this kind.
#pragma once

// Writes "no <what> installed" to the standard error and aborts.
[[noreturn]] void StopWithoutInstalled(const char* what);
