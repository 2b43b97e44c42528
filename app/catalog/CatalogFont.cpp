/*
 * Measures candidate fonts in order of preference and keeps the first that passes for the whole
 * run.
 */
#include "app/catalog/CatalogFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

bool IsMonospacedByMeasure(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QLatin1Char('i'));
    // Advances of 7, 7 and 7 pass; 3, 11 and 10 fail. Zero is refused, since three zeros would
    // look equal.
    return advance > 0 && advance == metrics.horizontalAdvance(QLatin1Char('W')) &&
           advance == metrics.horizontalAdvance(QLatin1Char('m'));
}

namespace {
QFont ChooseCatalogListFont()
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (IsMonospacedByMeasure(system))
        return system;
    // What the font configuration offers for a monospace hint, then every installed family.
    QFont hinted(system);
    hinted.setStyleHint(QFont::Monospace);
    hinted.setFamily(QStringLiteral("monospace"));
    if (IsMonospacedByMeasure(hinted))
        return hinted;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        // Starting from the system font keeps its size.
        QFont candidate(system);
        candidate.setFamily(family);
        if (IsMonospacedByMeasure(candidate))
            return candidate;
    }
    // Nothing passed, so columns may not line up.
    return system;
}
} // namespace

const QFont& CatalogListFont()
{
    static const QFont font = ChooseCatalogListFont();
    return font;
}
