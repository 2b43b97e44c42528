// The five drag cursors of the catalog lists: no drop, move one or several, copy one or several.
#pragma once
#include <QCursor>

QCursor CatalogDragCursor(int kind);
