// A request to end the program (a termination signal). Once it is made, every modal wait of the
// user-interface seam answers as cancelled and no new one opens, so the code that asked for the
// wait runs to its end and the program can leave without waiting on a user who is not there.
#pragma once

void RequestQuit();
bool QuitRequested();
// For tests only: the program never takes a quit back.
void ClearQuitRequest();
