// Screen results: the negative codes a screen, its key loop or an
// application's flow answers when it ends, beside 0 (done) and the positive
// calculator error numbers and key codes that some of them hand on.
#pragma once

// What a screen's key loop answers, what the statistics screens pass
// between each other, and the graph screens' own results.
enum ScreenResult : int {
    kScreenQuit = -1,    // QUIT: the caller goes back to the main menu
    kScreenExit = -2,    // EXIT: back to the screen before
    kScreenNothing = -6, // nothing happened (an input refused, an error shown)
    kScreenToggle = -11, // left by the graph-text toggle
    kScreenExe = -12,    // left with EXE
    kScreenAc = -13,     // left with AC
    kScreenChanged = -14, // a setting or the view window changed: redraw

    // What the statistics list editor, its flows, the result screens and
    // the statistics graph screens pass between each other.
    kStatFlowBack = -21,      // back to the caller's screen, nothing held
    kStatFlowQuit = -22,      // QUIT: the caller resets itself
    kStatFlowGraphKept = -23, // a graph screen left by the graph-text key, its work lists kept
    kStatFlowUp = -24,        // a trace left its functions upward
    kStatFlowDown = -25,      // a trace left its functions downward
    kStatFlowDropMenus = -27, // back, the caller drops its sub-menus
    kStatFlowDraw = -28,      // the result screen asks for its regression to be drawn
    kStatFlowStay = -30,      // nothing to do: the graph screen waits for the next key

    // What the graph screens answer beside the key-loop results: done, or
    // the screen to show next.
    kGraphScreenDone = 0,
    kGraphScreenTable = 31,
    kGraphScreenTablePlot = 32,
    kGraphScreenTableY = 33,
    kGraphScreenTableGraphs = 34,
    kGraphScreenKept = 35,
    kGraphScreenGraphToTable = 36,
};
