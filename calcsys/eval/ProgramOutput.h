// Program output: the seven text rows of a run, the display-mark pause, the
// result screens of the output modes, and the statements that print, ask,
// locate, clear, draw and (syntax only) communicate.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

#include <cstdint>

// ---- rows
void RedrawRunRows(ProgramRunState* state);
void ClearRunScreen(ProgramRunState* state, int resetCursor);
void OpenRunRow(ProgramRunState* state, int reprint);
// Mode 0 lays an input text out from row 1 keeping the token at cursor
// visible; other modes append.
void PrintRunText(ProgramRunState* state, const TokByte* text, int cursor, int mode);
// Prints a formatted value right-aligned; printState holds the lines the
// value took last time (0, 1 or 2).
void PrintValueRows(ProgramRunState* state, const char* text, int* printState);
// The fraction, decimal, two-line and exponent-shift keys print the shown
// value again in their form (not in a base-n Mode for the first two): true
// when the key was one of them and a value was shown.
bool ReprintRunValue(ProgramRunState* state, const complex_bcd* value, int* printState, int key, bool modeBaseN);
void ShowDispMark(ProgramRunState* state);
void ClearDispMark(ProgramRunState* state);

// ---- pause and result screens: 1, or 0 with the error value
int DisplayPause(ProgramRunState* state, complex_bcd* value, int* printState, ProgramLevel* level);
int ShowRunResultScreen(TokenCell* cell, complex_bcd* value, ProgramRunState* state);
// 0, or 4 when the capture is missing; the closing key through key.
int ShowCaptureScreen(int captureNumber, int* key);

// ---- statements: 1, or 0 with the error value
int StringStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                    std::uint32_t* answerNumber);
int InputCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                 std::uint32_t* answerNumber, const TokByte* prompt);
// The text typed at a '?' input, stored into the target after the arrow (the
// cell holds the arrow): 1 stored, 0 the statement stops (Memory ERROR or a
// failed string store), -1 an error was shown in the error box and the rows
// show the typed text from row 1, so the line is asked for again. On -1 the
// stop position (when given) points into the typed text where its reading
// stopped: behind the token it could not use, or at the text's end.
int InputCommandAccept(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                       std::uint32_t* answerNumber, const TokByte* input, const TokByte** stopPos = nullptr);
int LocateCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int ClearCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int GraphStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int SendCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int ReceiveCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int ComportCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);

// Reads a string literal (the cell holds the first token after the opening
// quote) into a 256-byte buffer; 1, or 0 with the error value.
int ReadStringLiteral(const TokByte** readPos, TokenCell* cell, complex_bcd* value, TokByte* buffer,
                      int stopAtNewline);
// Converts tokens to display text until a newline or display mark was added
// or more than 21 columns were reached; returns the column count. The text
// needs 2 * 22 + kTokenTextBytes bytes.
int MeasureTextLine(const TokByte* text, char* displayText);
