// The menu records of the document screens.
#include "calcsys/eval/apps/DocMenus.h"

namespace doc_menus {
namespace {

// Holds the function key bars of the three document kinds as constant tables, six slots to a
// record. A slot carries a command code, a token to type, or the id of another record to open or
// page to, and None leaves it empty. Since records refer to each other by number, moving or
// inserting one means correcting the Sub and Page entries that name it.
constexpr int kFileMenu = 3;
// These ids are not array indexes. Ids 0-2 serve for the current line's own pages, so id 3 is the
// record at index 6 and id 9 the one at index 12.
constexpr int kStripFileMenu = 4;
constexpr int kJumpMenu = 5;
constexpr int kInsertMenu = 6;
constexpr int kTemplatePage1 = 7;
constexpr int kTemplatePage2 = 8;
constexpr int kMatrixTemplates = 9;

} // namespace
} // namespace doc_menus

using menu_item::Chr;
using menu_item::Ctl;
using menu_item::None;
using menu_item::Page;
using menu_item::Sub;

// Ids equal array indexes here: record 0 opens 4 for jumps, 1, and 2 for templates. Template pages
// 2 and 3 name each other, and page 2 opens the matrix sizes in 5.
const MenuRecord kDocRunMenus[6] = {
    {{Sub(508, 4), Sub(56, 1), Ctl(768, 17), Sub(407, 2), None, None}},
    {{Ctl(684, 1), Ctl(260, 9), None, None, None, None}},
    {{Sub(179, 5), Chr(410, 0x7F85), Chr(157, 151), Chr(185, 0x7F26), Chr(186, 0x7F27), Page(3)}},
    {{Chr(187, 141), Chr(190, 0x7F29), None, None, None, Page(2)}},
    {{Ctl(393, 7), Ctl(394, 8), None, None, None, None}},
    {{Ctl(411, 10), Ctl(412, 11), Ctl(413, 12), None, None, None}},
};

// Ids equal indexes here as well, but the last two records stand the other way round from the
// calculation document: 3 holds the matrix sizes and 4 the jumps.
const MenuRecord kDocNotesMenus[5] = {
    {{Sub(508, 4), Ctl(684, 1), Ctl(11, 2), Sub(407, 1), Ctl(673, 19), Ctl(775, 16)}},
    {{Sub(179, 3), Chr(410, 0x7F85), Chr(157, 151), Chr(185, 0x7F26), Chr(186, 0x7F27), Page(2)}},
    {{Chr(187, 141), Chr(190, 0x7F29), None, None, None, Page(1)}},
    {{Ctl(411, 10), Ctl(412, 11), Ctl(413, 12), None, None, None}},
    {{Ctl(393, 7), Ctl(394, 8), None, None, None, None}},
};

// The notebook document's records; ids 0-2 are re-registered for the kind
// of the current line, the others name ids 3-9 as the notebook registers them.
const MenuRecord kDocNotebookMenus[13] = {
    // text lines, pages 1-3
    {{Sub(947, doc_menus::kFileMenu), Ctl(683, 5), Ctl(772, 6), Ctl(673, 19), Ctl(775, 16), Page(1)}},
    {{Sub(508, doc_menus::kJumpMenu), Ctl(684, 1), Sub(948, doc_menus::kInsertMenu),
      Sub(407, doc_menus::kTemplatePage1), None, Page(2)}},
    {{Ctl(768, 17), Ctl(769, 18), None, None, None, Page(0)}},
    // calculation lines, pages 1-2
    {{Sub(947, doc_menus::kFileMenu), Ctl(683, 5), Ctl(881, 6), Sub(407, doc_menus::kTemplatePage1),
      Sub(948, doc_menus::kInsertMenu), Page(1)}},
    {{Sub(508, doc_menus::kJumpMenu), Ctl(684, 1), Ctl(768, 17), Ctl(769, 18), None, Page(0)}},
    // strip headers, page 1
    {{Sub(947, doc_menus::kStripFileMenu), Ctl(683, 5), Sub(948, doc_menus::kInsertMenu), Ctl(673, 19),
      Ctl(775, 16), Page(1)}},
    // file, strip file, jump, insert
    {{Ctl(770, 13), Ctl(946, 14), Ctl(788, 21), Ctl(46, 20), None, None}},
    {{Ctl(770, 13), Ctl(946, 14), Ctl(788, 21), Ctl(46, 20), Ctl(790, 22), None}},
    {{Ctl(393, 7), Ctl(394, 8), None, None, None, None}},
    {{Ctl(772, 2), Ctl(881, 3), Ctl(773, 4), None, None, None}},
    // template pages 1-2, matrix templates
    {{Sub(179, doc_menus::kMatrixTemplates), Chr(410, 0x7F85), Chr(157, 151), Chr(185, 0x7F26),
      Chr(186, 0x7F27), Page(doc_menus::kTemplatePage2)}},
    {{Chr(187, 141), Chr(190, 0x7F29), None, None, None, Page(doc_menus::kTemplatePage1)}},
    {{Ctl(411, 10), Ctl(412, 11), Ctl(413, 12), None, None, None}},
};
