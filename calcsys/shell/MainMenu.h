// The main menu of the application manager, its overlay over a running
// application, and the debug display of the stack use.
#pragma once

// Shows the main menu until a row is chosen (the switch to it does not
// return) or MENU leaves it, or the running row is chosen again. Returns 0.
int MainMenu();
// The main menu over the running application: the text cursor, graph
// pointer, input mode, key-menu mask, link flags and screen are kept and
// put back afterwards.
void MainMenuOverlay();
// While DebugDisplayFlag is set: the bytes each stack has used, until MENU.
void DebugDisplay();
