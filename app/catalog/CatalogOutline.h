// The outline a catalog window shows, without any toolkit: one line per data object of the catalog's
// list, expandable into one line per item or per child object of a collection. The view mirrors the
// lines into its list widget and hands the selection back as line indices.
#pragma once
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"

class CKesmoObject;

// One line: the object it stands for, the item inside it (-1: the whole object), its depth and its
// expansion mark ('+' can be expanded, '-' expanded, ' ' neither).
struct CatalogLine {
    CKesmoObject* pObject = nullptr;
    int nItem = -1;
    int nLevel = 0;
    char cMark = ' ';
    CString strName;

    // The shown text: a space, two spaces per level, the mark, a space, the name.
    CString Text() const;
};

// The mark of a top-level object: objects whose group name holds "DynaMem", "Backup" or "Algebra"
// never expand; others expand when they have child objects or items.
char TopLevelMark(CKesmoObject* object);
// The mark of a child object of a collection (children or items, whatever their name).
char ChildMark(CKesmoObject* object);

class CCatalogOutline {
public:
    const std::vector<CatalogLine>& Lines() const { return m_lines; }
    int GetCount() const { return int(m_lines.size()); }
    const CatalogLine& Line(int index) const { return m_lines.at(std::size_t(index)); }

    void Clear() { m_lines.clear(); }

    // Rebuilds the lines from `list` (null or empty: no lines). Objects whose line was expanded and
    // that are still in the list come back expanded. Returns the line to select: `firstSelected`
    // (0 when it was -1), at most the last line; -1 when there are no lines.
    int Rebuild(CObList* list, int firstSelected);

    // Expands the line: its child objects (except those named "Special") or its items follow it one
    // level deeper; children that stand in `reexpand` are expanded too. The index of the last line
    // inserted (the line itself when nothing was).
    int ExpandLine(int line, const std::vector<CKesmoObject*>* reexpand = nullptr);
    // Collapses the line: the deeper lines after it go.
    void CollapseLine(int line);

    // The nearest earlier line of a smaller level; -1 for a top-level line.
    int ParentLine(int line) const;

    // Item-selection records of the selected lines (ascending indices) that have no selected
    // ancestor line; null when none. The caller frees them with DestroyKesItemList.
    CPtrArray* SelectionRecords(const std::vector<int>& selected) const;

private:
    std::vector<CatalogLine> m_lines;
};
