// The notebook application: the list of notebook files, and each opened
// file's document edited on the document screen.
#pragma once

#include <cstdint>

// The application's entry (row "@MIRT" of the application table); the
// arguments are not used. Never returns: the application manager leaves it.
int NotebookMain(int first, std::uint16_t subMode);

// Marks the notebook idle and goes back to the file list of the running
// NotebookMain, giving up the frames in between. Where no NotebookMain loop
// runs in the calling context it only marks the notebook idle and returns.
void NotebookAbort();

// Runs the document screen on the open notebook document MIRT1 with the
// notebook's menus; returns the key that left it. The caller's key-menu
// mask, menu sets and screen menus come back.
int NotebookDocRun();
