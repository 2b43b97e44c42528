// The catalog list's font: the system's fixed font when its letters really are all one width,
// else the family the font configuration gives for "monospace", else the first installed family
// with Latin letters that is. The outline lines up its columns by character count,
// so the font must be monospaced by measurement; a font's pitch flag is not enough (some
// monospaced families report themselves as proportional).
#pragma once
#include <QFont>

// True when 'i', 'W' and 'm' have the same advance in `font`.
bool IsMonospacedByMeasure(const QFont& font);

// The font of every catalog list, chosen once per run.
const QFont& CatalogListFont();
