// The text cursor.
#include "calcsys/shell/TextGrid.h"

TextCursorState TextCursor;

void TextCursorReset()
{
    TextCursor = TextCursorState{};
}
