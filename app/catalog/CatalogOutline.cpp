/*
 * Keeps the outline as one flat vector in display order, where nesting exists only as nLevel: the
 * descendants of a line are the deeper lines directly after it. Rebuild makes the top-level lines
 * and calls ExpandLine for objects that were open before; ExpandLine calls itself for their open
 * children. CollapseLine cuts out the run of deeper lines, and SelectionRecords climbs with
 * ParentLine. Expanding and collapsing shift the indices of later lines, so an index kept from
 * before such a call may name another line.
 */
#include "app/catalog/CatalogOutline.h"

#include <algorithm>

#include "data/KesObjList.h"
#include "data/KesmoObject.h"

namespace {
bool HasSubLines(CKesmoObject* object)
{
    return object->GetChildCount() != 0 || object->GetNameCount() != 0;
}

bool Contains(const std::vector<CKesmoObject*>* objects, CKesmoObject* object)
{
    return objects && std::find(objects->begin(), objects->end(), object) != objects->end();
}
} // namespace

CString CatalogLine::Text() const
{
    // At level 1 with mark '+' and name "List" this gives three spaces, '+', a space and "List".
    CString text(' ', 1 + 2 * nLevel);
    text += cMark;
    text += ' ';
    text += strName;
    return text;
}

char TopLevelMark(CKesmoObject* object)
{
    const CString name = object->GetGroupName();
    if (name.Find("DynaMem") >= 0 || name.Find("Backup") >= 0 || name.Find("Algebra") >= 0)
        return ' ';
    return HasSubLines(object) ? '+' : ' ';
}

char ChildMark(CKesmoObject* object)
{
    return HasSubLines(object) ? '+' : ' ';
}

int CCatalogOutline::Rebuild(CObList* list, int firstSelected)
{
    // Open objects are remembered by address and only compared, never dereferenced, so objects
    // deleted since the last build do no harm here.
    std::vector<CKesmoObject*> expanded;
    for (const CatalogLine& line : m_lines)
        if (line.cMark == '-')
            expanded.push_back(line.pObject);
    m_lines.clear();
    if (!list || list->IsEmpty())
        return -1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        CatalogLine line;
        line.pObject = object;
        line.strName = object->GetGroupName();
        line.cMark = TopLevelMark(object);
        m_lines.push_back(line);
        // The new line is the last one at this point, so its index is GetCount() - 1; its
        // sub-lines are in place before the next object is added.
        if (line.cMark == '+' && Contains(&expanded, object))
            ExpandLine(GetCount() - 1, &expanded);
    }
    // The list was not empty, so there is at least one line and the upper bound is not below 0.
    // With 5 lines, 9 becomes 4 and -1 becomes 0.
    return std::clamp(firstSelected < 0 ? 0 : firstSelected, 0, GetCount() - 1);
}

// The line should be a collapsed one: expanding an open line would insert its sub-lines a second
// time.
int CCatalogOutline::ExpandLine(int line, const std::vector<CKesmoObject*>* reexpand)
{
    if (line < 0 || line >= GetCount())
        return line;
    m_lines[std::size_t(line)].cMark = '-';
    // A copy, not a reference, because the inserts below can move the vector's storage.
    const CatalogLine parent = m_lines[std::size_t(line)];
    int last = line;
    auto insert = [&](CatalogLine added) {
        m_lines.insert(m_lines.begin() + ++last, std::move(added));
    };
    CKesmoObject* object = parent.pObject;
    // Child objects take precedence: an object that has both children and item names shows only
    // its children.
    if (object->GetChildCount() != 0) {
        CObList* children = object->GetChildList();
        for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;) {
            auto* child = static_cast<CKesmoObject*>(children->GetNext(pos));
            CatalogLine added;
            added.pObject = child;
            added.strName = child->GetGroupName();
            if (added.strName.Find("Special") >= 0)
                continue;
            added.nLevel = parent.nLevel + 1;
            added.cMark = ChildMark(child);
            insert(added);
            if (added.cMark == '+' && Contains(reexpand, child))
                last = ExpandLine(last, reexpand);
        }
    } else {
        const int names = object->GetNameCount();
        for (int i = 0; i < names; ++i) {
            CatalogLine added;
            // An item line carries the object that holds it; only nItem tells it apart from the
            // object's own line.
            added.pObject = object;
            added.nItem = i;
            added.nLevel = parent.nLevel + 1;
            added.strName = object->GetItemName(i);
            insert(added);
        }
    }
    return last;
}

void CCatalogOutline::CollapseLine(int line)
{
    if (line < 0 || line >= GetCount())
        return;
    m_lines[std::size_t(line)].cMark = '+';
    const int level = m_lines[std::size_t(line)].nLevel;
    auto end = m_lines.begin() + line + 1;
    // With levels 0, 1, 2, 1, 0, collapsing the first line removes the next three and stops at the
    // second 0.
    while (end != m_lines.end() && end->nLevel > level)
        ++end;
    m_lines.erase(m_lines.begin() + line + 1, end);
}

int CCatalogOutline::ParentLine(int line) const
{
    if (line < 0 || line >= GetCount())
        return -1;
    const int level = m_lines[std::size_t(line)].nLevel;
    for (int i = line - 1; i >= 0; --i)
        if (m_lines[std::size_t(i)].nLevel < level)
            return i;
    return -1;
}

CPtrArray* CCatalogOutline::SelectionRecords(const std::vector<int>& selected) const
{
    // Flags per line make duplicates and out-of-range indices harmless and give the records in
    // line order.
    std::vector<bool> isSelected(m_lines.size(), false);
    for (int line : selected)
        if (line >= 0 && line < GetCount())
            isSelected[std::size_t(line)] = true;
    CPtrArray* records = nullptr;
    for (int line = 0; line < GetCount(); ++line) {
        if (!isSelected[std::size_t(line)])
            continue;
        bool ancestorSelected = false;
        // The climb checks ancestors at every level, not just the direct parent: an item is
        // skipped when its grandparent is selected, since that record already covers it.
        for (int up = ParentLine(line); up >= 0 && !ancestorSelected; up = ParentLine(up))
            ancestorSelected = isSelected[std::size_t(up)];
        if (ancestorSelected)
            continue;
        if (!records)
            records = new CPtrArray;
        const CatalogLine& l = m_lines[std::size_t(line)];
        // A whole object is recorded with no item indices; an item line is recorded as an array of
        // one index.
        if (l.nItem < 0)
            records->Add(new ItemSelection(l.pObject, nullptr, 0));
        else
            records->Add(new ItemSelection(l.pObject, &l.nItem, 1));
    }
    return records;
}
