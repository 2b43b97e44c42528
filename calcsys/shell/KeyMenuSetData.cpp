// The records of the key menu sets, written with the menu_item builders of
// FunctionKeyMenus.h.
// Menus group the commands by topic; a topic with more than six entries
// runs over pages that F6 turns round.
#include "calcsys/shell/KeyMenuSetData.h"

#include "calcsys/shell/KeyCodes.h"

namespace {

using menu_item::Chr;
using menu_item::Ctl;
using menu_item::None;
using menu_item::Page;
using menu_item::Sub;

// The items many graph, table and editor menus share.
constexpr MenuItem kTraceItem = Ctl(558, KEY_CTRL_TRACE);
constexpr MenuItem kVWindowItem = Ctl(560, KEY_CTRL_VWINDOW);
constexpr MenuItem kGraphTextItem = Ctl(563, KEY_CTRL_GRAPH_TEXT);
constexpr MenuItem kPictStoreItem = Ctl(69, KEY_CTRL_PICT_STORE);
constexpr MenuItem kPictRecallItem = Ctl(70, KEY_CTRL_PICT_RECALL);
constexpr MenuItem kTwoLinesItem = Ctl(291, KEY_CTRL_TWO_LINES);
constexpr MenuItem kExpShiftDownItem = Ctl(292, KEY_CTRL_EXP_SHIFT_DOWN);
constexpr MenuItem kExpShiftUpItem = Ctl(293, KEY_CTRL_EXP_SHIFT_UP);
constexpr MenuItem kStoreListItem = Ctl(635, KEY_CTRL_STORE_LIST);

} // namespace

// ---------------------------------------------------------------- option

const MenuRecord kOptionTemplate[kOptionTemplateRecords] = {
    // 100-102: the three top pages.
    {{Sub(178, 103), Sub(179, 106), Sub(180, 108), Sub(2, 109), Sub(181, 111), Page(101)}},
    {{Sub(71, 113), Sub(142, 115), Sub(143, 117), Sub(659, 119), Sub(145, 121), Page(102)}},
    {{Sub(183, 123), Sub(147, 125), Sub(310, 126), Sub(405, 127), Sub(512, 129), Page(100)}},
    // 103-105: lists.
    {{Chr(162, 0x7F51), Chr(167, 0x7F4A), Chr(164, 0x7F46), Chr(206, 0x7F47), Chr(166, 0x7F2C), Page(104)}},
    {{Chr(170, 0x7F20), Chr(169, 0x7F2D), Chr(171, 0x7F2E), Chr(424, 0x7F2F), Chr(190, 0x7F4C), Page(105)}},
    {{Chr(174, 0x7F4D), Chr(160, 0x7F4E), Chr(161, 0x7F4F), Chr(163, 0x7F52), Chr(460, 0xF7B0), Page(103)}},
    // 106-107: matrices.
    {{Chr(200, 0x7F40), Chr(176, 0x7F21), Chr(177, 0x7F41), Chr(184, 0x7F49), Chr(188, 0x7F48), Page(107)}},
    {{Chr(311, 0x7F4B), Chr(456, 0x7F45), Chr(459, 0x7F44), Chr(458, 0x7F43), Chr(457, 0x7F42), Page(106)}},
    // 108: complex numbers.
    {{Chr(332, 0x7F50), Chr(850, 0x97), Chr(851, 0x7F22), Chr(852, 0x7F23), Chr(853, 0x7F24), Chr(854, 0x7F25)}},
    // 109-110: numeric functions.
    {{Chr(850, 0x97), Chr(855, 0xA6), Chr(856, 0xB6), Chr(857, 0xD3), Chr(187, 0xDE), Page(110)}},
    {{Chr(859, 0x7F86), Chr(860, 0x7F85), Chr(505, 0xB7), Chr(862, 0xEA), None, Page(109)}},
    // 111-112: calculus.
    {{Chr(328, 0x7F28), Chr(185, 0x7F26), Chr(865, 0x7F27), Chr(866, 0x7F29), Chr(867, 0x7F2A), Page(112)}},
    {{Chr(868, 0x7F2B), Chr(166, 0x7F2C), Chr(170, 0x7F20), Chr(169, 0x7F2D), Chr(171, 0x7F2E), Page(111)}},
    // 113-114: statistics.
    {{Chr(869, 0xC4), Chr(870, 0xC6), Chr(871, 0xC8), Chr(503, 0xC9), Chr(873, 0xCA), Page(114)}},
    {{Chr(874, 0x7F1D), Chr(500, 0x7F1E), Chr(273, 0x7F1F), Chr(424, 0x9E), Chr(409, 0x9F), Page(113)}},
    // 115-116: hyperbolic functions and their inverses.
    {{Chr(416, 0xA1), Chr(417, 0xA2), Chr(189, 0xA3), None, None, Page(116)}},
    {{Chr(883, 0xB1), Chr(884, 0xB2), Chr(885, 0xB3), None, None, Page(115)}},
    // 117-118: probability.
    {{Chr(886, 0xAB), Chr(25, 0x88), Chr(888, 0x98), Chr(889, 0xC1), Chr(897, 0xFB), Page(118)}},
    {{Chr(891, 0xFC), Chr(892, 0xFD), Chr(820, 0xFE), None, None, Page(117)}},
    // 119-120: angles and coordinates.
    {{Chr(894, 0x9C), Chr(895, 0x80), Chr(896, 0xA0), Chr(419, 0xF905), None, Page(120)}},
    {{Chr(359, 0xDA), Chr(360, 0xDB), Chr(361, 0xDC), None, None, Page(119)}},
    // 121-122: engineering symbols.
    {{Chr(191, 0x05), Chr(902, 0x04), Chr(903, 0x03), Chr(904, 0x02), Chr(905, 0x01), Page(122)}},
    {{Chr(906, 0x06), Chr(26, 0x07), Chr(908, 0x08), Chr(27, 0x09), Chr(193, 0x0A), Page(121)}},
    // 123-124: pictures and graph memories.
    {{Chr(911, 0xF793), Chr(912, 0xF794), Sub(646, 124), None, None, None}},
    {{Chr(480, 0xF795), Chr(485, 0xF796), Chr(238, 0xF797), Chr(239, 0xF798), None, None}},
    // 125: function memories.
    {{Ctl(242, KEY_CTRL_FMEM_STORE), Ctl(243, KEY_CTRL_FMEM_ITEM_2), Ctl(244, KEY_CTRL_FMEM_ITEM_3),
      Ctl(245, KEY_CTRL_FMEM_ITEM_4), Ctl(246, KEY_CTRL_FMEM_ITEM_5), Ctl(247, KEY_CTRL_FMEM_ITEM_6)}},
    // 126: logic.
    {{Chr(918, 0x7FB0), Chr(919, 0x7FB1), Chr(676, 0x7FB3), None, None, None}},
    // 127-128: number bases and bitwise operators.
    {{Chr(353, 0xD4), Chr(354, 0xD5), Chr(355, 0xD6), Chr(356, 0xD7), None, Page(128)}},
    {{Chr(678, 0xBA), Chr(679, 0xAA), Chr(689, 0x9A), Chr(709, 0x8A), Chr(676, 0xA7), Page(127)}},
    // 129-130: display formats and angle units.
    {{Chr(372, 0xE3), Chr(373, 0xE4), Chr(374, 0xD9), Chr(375, 0xDD), None, Page(130)}},
    {{Chr(934, 0xF90B), Chr(935, 0xF90C), Chr(359, 0xDA), Chr(360, 0xDB), Chr(361, 0xDC), Page(129)}},
};

const MenuRecordReplacement kOptionReplacements[] = {
    // Set 1 (calculation): calculus and statistics on the first page.
    {1, 100, {{Sub(178, 103), Sub(179, 106), Sub(180, 108), Sub(181, 111), Sub(71, 113), Page(101)}}},
    {1, 101, {{Sub(2, 109), Sub(143, 117), Sub(659, 119), Sub(142, 115), Sub(145, 121), Page(102)}}},
    {1, 102, {{Sub(310, 126), Sub(405, 127), Sub(512, 129), Sub(147, 125), Sub(183, 123), Page(100)}}},
    {1, 108, {{Chr(332, 0x7F50), Chr(851, 0x7F22), Chr(852, 0x7F23), Chr(853, 0x7F24), Chr(854, 0x7F25), None}}},
    {1, 109, {{Chr(850, 0x97), Chr(855, 0xA6), Chr(856, 0xB6), Chr(857, 0xD3), Chr(187, 0xDE), Chr(859, 0x7F86)}}},
    {1, 117, {{Chr(886, 0xAB), Chr(25, 0x88), Chr(888, 0x98), Chr(889, 0xC1), None, Page(118)}}},
    // The sheet screen's function memory list (31000) and the forms of the
    // cursor cell's value on line 7 (31050-31052), in place of fn1-fn6 and
    // the angle units that page 120 also offers.
    {1, 125, {{Ctl(147, KEY_CTRL_FMEM_LIST), None, None, None, None, None}}},
    {1, 130, {{Chr(934, 0xF90B), Chr(935, 0xF90C), kTwoLinesItem, kExpShiftDownItem, kExpShiftUpItem, Page(129)}}},
    // Set 2 (lists and statistics): lists and statistics first.
    {2, 100, {{Sub(178, 103), Sub(71, 113), Sub(179, 106), Sub(181, 111), Sub(143, 117), Page(101)}}},
    {2, 101, {{Sub(2, 109), Sub(180, 108), Sub(659, 119), Sub(142, 115), Sub(145, 121), Page(102)}}},
    {2, 102, {{Sub(183, 123), Sub(512, 129), Sub(310, 126), Sub(405, 127), Sub(147, 125), Page(100)}}},
    {2, 116, {{Chr(883, 0xB1), Chr(884, 0xB2), Chr(885, 0xB3), Chr(416, 0xA1), Chr(417, 0xA2), Page(115)}}},
    // Set 3 (run-matrix).
    {3, 102, {{Sub(183, 123), Sub(147, 125), Sub(310, 126), Sub(512, 129), None, Page(100)}}},
    {3, 112, {{Chr(868, 0x7F2B), Chr(166, 0x7F2C), None, None, None, Page(111)}}},
    // Set 9 (the document screen): the angle units, which page 120 also
    // offers, give way to the forms of the result under the cursor.
    {9, 130, {{Chr(934, 0xF90B), Chr(935, 0xF90C), kTwoLinesItem, kExpShiftDownItem, kExpShiftUpItem, Page(129)}}},
};
const int kOptionReplacementCount = sizeof kOptionReplacements / sizeof kOptionReplacements[0];

// Set 5: the picture memories behind one key; set 7: the graph memories.
const MenuRecord kOptionSet5[2] = {
    {{Sub(183, 101), None, None, None, None, None}},
    {{kPictStoreItem, kPictRecallItem, None, None, None, None}},
};
// Set 7 (Graph+Graph screen): F1 the picture memories (101), F2 copies the
// left graph's selection to the right one (31060), F3 swaps the two graphs
// (31061).
const MenuRecord kOptionSet7[2] = {
    {{Sub(183, 101), Ctl(909, KEY_CTRL_COPY_LEFT), Ctl(456, KEY_CTRL_SWAP), None, None, None}},
    {{kPictStoreItem, kPictRecallItem, None, None, None, None}},
};

const SingleMenuSet kOptionSingles[] = {
    // Set 6 (answers shown in full): the forms of the shown value that have no key of their own.
    {6, {{kTwoLinesItem, kExpShiftDownItem, kExpShiftUpItem, None, None, None}}},
    // 8, 11 and 13 (the table screens): store the cursor's column in a list
    // (31063), then the forms of the cursor's value.
    {8, {{kStoreListItem, kTwoLinesItem, kExpShiftDownItem, kExpShiftUpItem, None, None}}},
    // 10 (Graph to Table screen): store and recall a picture.
    {10, {{kPictStoreItem, kPictRecallItem, None, None, None, None}}},
    {11, {{kStoreListItem, kTwoLinesItem, kExpShiftDownItem, kExpShiftUpItem, None, None}}},
    // 12 (Table+Graph screen): store and recall a picture, the table trace
    // (31064), the connected and the plotted table graph (350, 351).
    {12, {{kPictStoreItem, kPictRecallItem, Ctl(639, KEY_CTRL_TABLE_TRACE), None,
          Ctl(138, KEY_CTRL_TABLE_GRAPH_CONNECTED), Ctl(139, KEY_CTRL_TABLE_GRAPH_PLOTTED)}}},
    {13, {{kStoreListItem, kTwoLinesItem, kExpShiftDownItem, kExpShiftUpItem, None, None}}},
};
const int kOptionSingleCount = sizeof kOptionSingles / sizeof kOptionSingles[0];

// ---------------------------------------------------------------- variable

const MenuRecord kVariableTemplate[kVariableTemplateRecords] = {
    // 141-142: top pages.
    {{Sub(560, 143), Sub(565, 150), Sub(181, 151), Sub(1, 159), Sub(415, 160), Page(142)}},
    {{Sub(639, 161), Sub(640, 163), Sub(197, 170), Sub(953, 175), Sub(963, 180), Page(141)}},
    // 143-149: view window.
    {{Sub(202, 144), Sub(956, 145), Sub(957, 146), Sub(958, 147), Sub(959, 148), Sub(28, 149)}},
    {{Chr(30, 0x7F00), Chr(43, 0x7F01), Chr(48, 0x7F02), Chr(50, 0xF921), None, None}},
    {{Chr(51, 0x7F04), Chr(58, 0x7F05), Chr(78, 0x7F06), None, None, None}},
    {{Chr(198, 0x7F08), Chr(970, 0x7F09), Chr(199, 0x7F0A), None, None, None}},
    {{Chr(677, 0x7F10), Chr(973, 0x7F11), Chr(975, 0x7F12), Chr(976, 0xF922), None, None}},
    {{Chr(980, 0x7F14), Chr(981, 0x7F15), Chr(983, 0x7F16), None, None, None}},
    {{Chr(984, 0x7F18), Chr(985, 0x7F19), Chr(986, 0x7F1A), None, None, None}},
    // 150: zoom factors.
    {{Chr(987, 0x7F0B), Chr(201, 0x7F0C), None, None, None, None}},
    // 151-158: statistics results.
    {{Sub(202, 152), Sub(956, 153), Sub(1, 154), Sub(110, 155), Sub(3, 156), Sub(112, 157)}},
    {{Chr(796, 0xAF), Chr(409, 0x9F), Chr(113, 0x8F), Chr(869, 0xC4), Chr(144, 0xC5), Page(158)}},
    {{Chr(146, 0xCF), Chr(205, 0xBF), Chr(870, 0xC6), Chr(1001, 0xC7), Chr(207, 0xDF), None}},
    {{Chr(871, 0xC8), Chr(503, 0xC9), Chr(874, 0x7F1D), Chr(500, 0x7F1E), Chr(273, 0x7F1F), Chr(873, 0xCA)}},
    {{Chr(209, 0x7F78), Chr(1004, 0x7F79), Chr(1005, 0x7F7A), Chr(1006, 0x7F7B), Chr(1007, 0x7F7C), Chr(148, 0x7F7D)}},
    {{Chr(149, 0x7FC0), Chr(1010, 0x7FC1), Chr(822, 0x7FD0), Chr(625, 0x7FD1), Chr(904, 0x7FD2), Chr(820, 0x7FD3)}},
    {{Chr(210, 0x7FCA), Chr(114, 0x7FCB), Chr(115, 0x7FD9), Chr(116, 0x7FDA), Chr(117, 0x7FDB), Page(158)}},
    {{Chr(118, 0x7FDC), Chr(119, 0x7FDD), Chr(121, 0x7FD7), Chr(122, 0x7FD8), Chr(424, 0x9E), Page(157)}},
    // 159: graph expressions.
    {{Chr(123, 0x7FF0), Chr(150, 0x7FF1), Chr(151, 0x7FF2), Chr(152, 0x7FF3), Chr(153, 0x7FF4), None}},
    // 160: dynamic graph.
    {{Chr(134, 0x7F0D), Chr(816, 0x7F0E), Chr(137, 0x7F0F), None, None, None}},
    // 161-162: table range.
    {{Chr(134, 0x7F91), Chr(738, 0x7F92), Chr(137, 0x7F93), Chr(740, 0x7F90), None, Page(162)}},
    {{Chr(741, 0x7F97), Chr(742, 0x7F98), None, None, None, Page(161)}},
    // 163-169: recursion.
    {{Sub(665, 164), Sub(108, 166), Sub(745, 168), Chr(740, 0x7F94), Sub(654, 169), Page(165)}},
    {{Chr(665, 0x7FA0), Chr(749, 0x7FA1), Chr(750, 0x7FA2), Chr(751, 0x7FA3), None, None}},
    {{Chr(134, 0x7F95), Chr(816, 0x7F96), Chr(740, 0x7F94), None, None, Page(163)}},
    {{Chr(108, 0x7FA7), Chr(755, 0x7FA8), Chr(756, 0x7FA9), None, None, Page(167)}},
    {{Chr(757, 0x7FAA), Chr(758, 0x7FAB), Chr(759, 0x7FAC), None, None, Page(166)}},
    {{Chr(745, 0x7FA4), Chr(761, 0x7FA5), Chr(762, 0x7FA6), None, None, None}},
    {{Chr(763, 0x7FAD), Chr(764, 0x7FAE), Chr(765, 0xF918), None, None, None}},
    // 170-174: equations.
    {{Sub(766, 171), Sub(767, 172), Sub(154, 173), Sub(155, 174), None, None}},
    {{Chr(766, 0x7F60), None, None, None, None, None}},
    {{Chr(767, 0x7F61), None, None, None, None, None}},
    {{Chr(154, 0x7F62), None, None, None, None, None}},
    {{Chr(155, 0x7F63), None, None, None, None, None}},
    // 175-179: financial values.
    {{Chr(796, 0x7F64), Chr(797, 0x7F65), Chr(798, 0x7F66), Chr(799, 0x7F67), Chr(800, 0x7F68), Page(176)}},
    {{Chr(156, 0x7FCC), Chr(158, 0x7FCD), Sub(159, 177), Sub(98, 178), Sub(165, 179), Page(175)}},
    {{Chr(175, 0x7F6A), Chr(194, 0x7F6B), Chr(195, 0x7F6C), None, None, None}},
    {{Chr(294, 0x7F6D), Chr(103, 0x7F6E), Chr(196, 0x7F6F), None, None, None}},
    {{Chr(109, 0x7F76), Chr(203, 0x7F77), None, None, None, None}},
    // 180-184: spreadsheet cells.
    {{Sub(173, 181), Sub(605, 182), Sub(171, 183), Sub(111, 184), None, None}},
    {{Chr(190, 0x7FE9), Chr(174, 0x7FEA), None, None, None, None}},
    {{Chr(169, 0x7FEB), Chr(170, 0x7FEC), None, None, None, None}},
    {{Chr(171, 0x7FED), Chr(424, 0x7FEE), None, None, None, None}},
    {{Chr(516, 0x7FEF), None, None, None, None, None}},
};

const MenuRecordReplacement kVariableReplacements[] = {
    // Set 2 (statistics): the second page leads with the statistics results.
    {2, 142, {{Sub(181, 151), Sub(639, 161), Sub(640, 163), Sub(197, 170), Sub(953, 175), Page(141)}}},
    {2, 161, {{Chr(134, 0x7F91), Chr(738, 0x7F92), Chr(137, 0x7F93), None, None, Page(162)}}},
    {2, 162, {{Chr(740, 0x7F90), Chr(741, 0x7F97), Chr(742, 0x7F98), None, None, Page(161)}}},
};
const int kVariableReplacementCount = sizeof kVariableReplacements / sizeof kVariableReplacements[0];

// ---------------------------------------------------------------- program

const MenuRecord kProgramTemplate[kProgramTemplateRecords] = {
    // 213-214: top pages.
    {{Sub(506, 215), Sub(507, 218), Sub(508, 219), Chr(509, 0x3F), Chr(510, 0x0C), Page(214)}},
    {{Sub(329, 220), Sub(512, 221), Sub(513, 222), Sub(514, 224), Chr(515, 0x3A), Page(213)}},
    // 215-217: conditional and loop commands.
    {{Chr(516, 0xF700), Chr(517, 0xF701), Chr(518, 0xF702), Chr(519, 0xF703), None, Page(216)}},
    {{Chr(79, 0xF704), Chr(521, 0xF705), Chr(522, 0xF706), Chr(523, 0xF707), None, Page(217)}},
    {{Chr(524, 0xF708), Chr(525, 0xF709), Chr(526, 0xF70A), Chr(527, 0xF70B), None, Page(215)}},
    // 218: program control.
    {{Chr(528, 0xED), Chr(529, 0xF70C), Chr(422, 0xF70D), Chr(387, 0xF70E), None, None}},
    // 219: jumps.
    {{Chr(532, 0xE2), Chr(533, 0xEC), Chr(534, 0x13), Chr(535, 0xE9), Chr(536, 0xE8), None}},
    // 220: clearing.
    {{Chr(537, 0xF718), Chr(540, 0xF719), Chr(541, 0xF71A), Chr(542, 0xF91E), None, None}},
    // 221: display.
    {{Chr(543, 0xF720), Chr(544, 0xF722), Chr(545, 0xF723), Chr(546, 0xF72E), Chr(547, 0xF72F), None}},
    // 222-223: input and output.
    {{Chr(80, 0xF710), Chr(204, 0x7F8F), Chr(305, 0xF711), Chr(312, 0xF712), None, Page(223)}},
    {{Chr(314, 0xF713), Chr(81, 0xF714), Chr(554, 0xF715), Chr(555, 0xF716), None, Page(222)}},
    // 224-226: relational operators and modes.
    {{Chr(548, 0x3D), Chr(878, 0x11), Chr(880, 0x3E), Chr(879, 0x3C), Chr(552, 0x12), Sub(569, 225)}},
    {{Chr(553, 0x10), Sub(571, 226), None, None, None, None}},
    {{Chr(351, 0xF7C0), Chr(211, 0xF7D0), Chr(76, 0xF7C2), Chr(77, 0xF7D2), None, None}},
};

const MenuRecordReplacement kProgramReplacements[] = {
    // Set 2 (text programs): clearing of lists and matrices only.
    {2, 220, {{Chr(537, 0xF718), Chr(541, 0xF71A), Chr(542, 0xF91E), None, None, None}}},
};
const int kProgramReplacementCount = sizeof kProgramReplacements / sizeof kProgramReplacements[0];

const MenuRecord kProgramSet3[3] = {
    {{Chr(528, 0xED), Sub(508, 214), Chr(509, 0x3F), Chr(510, 0x0C), Sub(513, 215), Chr(515, 0x3A)}},
    {{Chr(532, 0xE2), Chr(533, 0xEC), Chr(535, 0xE9), Chr(536, 0xE8), None, None}},
    {{Chr(80, 0xF710), Chr(204, 0x7F8F), None, None, None, None}},
};

// ---------------------------------------------------------------- shift

// The first page of every set. Items that lead to a page beyond the set's
// count are left out when the set is built.
const MenuRecord kShiftFirstPages[kShiftSetCount] = {
    {{None, Sub(559, 193), kVWindowItem, Sub(561, 195), None, kGraphTextItem}},                   // 1
    {{None, None, kVWindowItem, None, None, None}},                                               // 2
    {{Sub(559, 193), Sub(559, 203), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}}, // 3
    {{kTraceItem, Sub(559, 203), kVWindowItem, Sub(561, 194), Sub(562, 205), kGraphTextItem}},    // 4
    {{None, None, kVWindowItem, None, None, kGraphTextItem}},                                     // 5
    {{kTraceItem, None, kVWindowItem, None, None, kGraphTextItem}},                               // 6
    {{Sub(559, 193), Sub(559, 203), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}}, // 7
    {{Sub(559, 193), Sub(315, 194), kVWindowItem, None, None, kGraphTextItem}},                   // 8
    {{None, None, kVWindowItem, None, None, kGraphTextItem}},                                     // 9
    {{None, Sub(559, 193), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}},          // 10
    {{kTraceItem, Sub(559, 203), kVWindowItem, Sub(561, 194), Sub(562, 205), kGraphTextItem}},    // 11
    {{Sub(559, 193), Sub(559, 203), kVWindowItem, Sub(561, 195), Sub(562, 205), kGraphTextItem}}, // 12
    {{kTraceItem, Sub(559, 203), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}},    // 13
    {{None, Sub(559, 193), kVWindowItem, None, None, kGraphTextItem}},                            // 14
    {{Sub(559, 193), Sub(315, 194), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}}, // 15
    {{kTraceItem, Sub(559, 203), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}},    // 16
    {{None, Sub(559, 193), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}},          // 17
    {{Sub(559, 193), Sub(559, 203), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}}, // 18
    {{kTraceItem, None, kVWindowItem, None, None, kGraphTextItem}},                               // 19
    {{Ctl(608, KEY_CTRL_GSOLVE_Y_CAL), None, kVWindowItem, None, None, kGraphTextItem}},          // 20
    {{None, Sub(559, 193), kVWindowItem, Sub(561, 195), Sub(645, 200), kGraphTextItem}},          // 21
};

// The pages behind the first ones, ids 193 to 206.
const MenuRecord kShiftPages[kShiftSharedPages] = {
    // 193: zoom.
    {{Ctl(577, KEY_CTRL_ZOOM_BOX), Ctl(578, KEY_CTRL_ZOOM_FACTOR), Ctl(579, KEY_CTRL_ZOOM_IN),
      Ctl(580, KEY_CTRL_ZOOM_OUT), Chr(53, 0xF920), None}},
    // 194: view window memories.
    {{Chr(238, 0xF797), Chr(239, 0xF798), None, None, None, None}},
    // 195-199: sketch.
    {{Chr(587, 0xD1), Chr(588, 0xF7A0), Sub(592, 196), Sub(31, 197), Sub(316, 198), Page(199)}},
    {{Chr(358, 0xE0), Chr(333, 0xF7A8), Chr(408, 0xF7A9), Chr(511, 0xF7AA), None, None}},
    {{Chr(666, 0xE1), Chr(520, 0xF7A7), None, None, None, None}},
    {{Chr(599, 0xF7AB), Chr(600, 0xF7AC), Chr(601, 0xF7AD), Chr(530, 0xF7AF), None, None}},
    {{Chr(349, 0xF7A1), Chr(591, 0xF7A2), Chr(595, 0xF7A3), Chr(596, 0xF7A4), Chr(772, 0xF7A5), Page(195)}},
    // 200-202: drawing styles.
    {{Chr(977, 0xF78C), Chr(978, 0xF78D), Chr(979, 0xF78E), Chr(982, 0xF78F), None, Page(201)}},
    {{Chr(594, 0xF7A6), Chr(531, 0xF71C), Chr(556, 0xF71D), Chr(557, 0xF71E), Chr(566, 0xF71F), Page(202)}},
    {{Chr(76, 0xF7C2), Chr(77, 0xF7D2), Chr(567, 0xF7C3), Chr(568, 0xF7D3), None, Page(200)}},
    // 203-204: graph memories and pictures.
    {{Chr(911, 0xF793), Chr(912, 0xF794), Chr(480, 0xF795), Chr(485, 0xF796), None, Page(204)}},
    {{Chr(570, 0xF79F), Chr(82, 0xF7C4), Chr(107, 0xF7D4), None, None, Page(203)}},
    // 205-206: trace read-outs and graph switches.
    {{Chr(624, 0xF7C7), Chr(83, 0xF7D7), Chr(255, 0xF7C5), Chr(256, 0xF7D5), None, Page(206)}},
    {{Chr(214, 0xF7C6), Chr(215, 0xF7D6), Chr(351, 0xF7C0), Chr(211, 0xF7D0), None, Page(205)}},
};

// The sets of the graph screens have pages of their own: every item sends a
// command code that the graph screen's key loop handles or opens a page of
// the set, never a character. Icons: 558 trace, 559 zoom, 560 V-Window,
// 561 sketch, 562 G-Solve, 563 graph/text; the zoom codes 30200-30209 take
// icons 577-586 in order, the sketch codes 30220-30234 icons 587, 588 and
// 590-602, the G-Solve codes 30240-30247 icons 603-609 and 611. Pages that
// no item opens are empty: the sets keep their page counts.
namespace key_menu_set_data {

constexpr int kSketchIcons[15] = {587, 588, 590, 591, 592, 593, 594, 595, 596, 597, 598, 599, 600, 601, 602};
constexpr int kGSolveIcons[8] = {603, 604, 605, 606, 607, 608, 609, 611};

constexpr MenuItem Zoom(int code) { return Ctl(577 + code - KEY_CTRL_ZOOM_BOX, static_cast<unsigned>(code)); }
constexpr MenuItem Sketch(int code)
{
    return Ctl(kSketchIcons[code - KEY_CTRL_SKETCH_CLEAR], static_cast<unsigned>(code));
}
constexpr MenuItem GSolve(int code)
{
    return Ctl(kGSolveIcons[code - KEY_CTRL_GSOLVE_ROOT], static_cast<unsigned>(code));
}
constexpr MenuRecord kEmptyPage = {{None, None, None, None, None, None}};

// Set 3 (Table+Graph and the plotted table graphs), ids 192-204:
//   192  F1 trace, F2 zoom (193), F3 V-Window, F4 sketch (195), F5 table graphs (198), F6 graph/text
//   193-194  zoom 30200-30204 / 30205-30209, F6 turns the page
//   195-197  sketch 30220-30224 / 30225-30229 / 30230-30234, F6 turns the page
//   198  F1 the connected table graph (350), F2 the plotted one (351)
//   199-204  empty
const MenuRecord kShiftSet3[13] = {
    {{kTraceItem, Sub(559, 193), kVWindowItem, Sub(561, 195), Sub(639, 198), kGraphTextItem}},
    {{Zoom(KEY_CTRL_ZOOM_BOX), Zoom(KEY_CTRL_ZOOM_FACTOR), Zoom(KEY_CTRL_ZOOM_IN),
      Zoom(KEY_CTRL_ZOOM_OUT), Zoom(KEY_CTRL_ZOOM_AUTO), Page(194)}},
    {{Zoom(KEY_CTRL_ZOOM_ORIGINAL), Zoom(KEY_CTRL_ZOOM_SQUARE), Zoom(KEY_CTRL_ZOOM_ROUND),
      Zoom(KEY_CTRL_ZOOM_INTEGER), Zoom(KEY_CTRL_ZOOM_PREVIOUS), Page(193)}},
    {{Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_TANGENT), Sketch(KEY_CTRL_SKETCH_NORMAL),
      Sketch(KEY_CTRL_SKETCH_INVERSE), Sketch(KEY_CTRL_SKETCH_PLOT), Page(196)}},
    {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),
      Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_PEN), Page(197)}},
    {{Sketch(KEY_CTRL_SKETCH_TEXT), Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF),
      Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE), Sketch(KEY_CTRL_SKETCH_LINE), Page(195)}},
    {{Ctl(138, KEY_CTRL_TABLE_GRAPH_CONNECTED), Ctl(139, KEY_CTRL_TABLE_GRAPH_PLOTTED), None, None, None, None}},
    kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage,
};

// Set 4 (single graph, Graph+Graph, Graph to Table), ids 192-206:
//   192  F1 trace, F2 zoom (203), F3 V-Window, F4 sketch (194), F5 G-Solve (205), F6 graph/text
//   193  empty
//   194-196  sketch 30220-30224 / 30225-30229 / 30230-30234, F6 turns the page
//   197-202  empty
//   203-204  zoom 30200-30204 / 30205-30209, F6 turns the page
//   205-206  G-Solve 30240-30244 / 30245-30247, F6 turns the page
const MenuRecord kShiftSet4[15] = {
    {{kTraceItem, Sub(559, 203), kVWindowItem, Sub(561, 194), Sub(562, 205), kGraphTextItem}},
    kEmptyPage,
    {{Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_TANGENT), Sketch(KEY_CTRL_SKETCH_NORMAL),
      Sketch(KEY_CTRL_SKETCH_INVERSE), Sketch(KEY_CTRL_SKETCH_PLOT), Page(195)}},
    {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),
      Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_PEN), Page(196)}},
    {{Sketch(KEY_CTRL_SKETCH_TEXT), Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF),
      Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE), Sketch(KEY_CTRL_SKETCH_LINE), Page(194)}},
    kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage,
    {{Zoom(KEY_CTRL_ZOOM_BOX), Zoom(KEY_CTRL_ZOOM_FACTOR), Zoom(KEY_CTRL_ZOOM_IN),
      Zoom(KEY_CTRL_ZOOM_OUT), Zoom(KEY_CTRL_ZOOM_AUTO), Page(204)}},
    {{Zoom(KEY_CTRL_ZOOM_ORIGINAL), Zoom(KEY_CTRL_ZOOM_SQUARE), Zoom(KEY_CTRL_ZOOM_ROUND),
      Zoom(KEY_CTRL_ZOOM_INTEGER), Zoom(KEY_CTRL_ZOOM_PREVIOUS), Page(203)}},
    {{GSolve(KEY_CTRL_GSOLVE_ROOT), GSolve(KEY_CTRL_GSOLVE_MAX), GSolve(KEY_CTRL_GSOLVE_MIN),
      GSolve(KEY_CTRL_GSOLVE_Y_ICPT), GSolve(KEY_CTRL_GSOLVE_ISECT), Page(206)}},
    {{GSolve(KEY_CTRL_GSOLVE_Y_CAL), GSolve(KEY_CTRL_GSOLVE_X_CAL), GSolve(KEY_CTRL_GSOLVE_INTEGRAL),
      None, None, Page(205)}},
};

// Sets 17 (the recursion graphs of terms and sums) and 21 (the web graph),
// ids 192-204: set 3's layout without the table graphs on F5; EXE on a web
// graph steps its walk, so neither needs an item for it.
//   192  F1 trace, F2 zoom (193), F3 V-Window, F4 sketch (195), F6 graph/text
//   193-194  zoom 30200-30204 / 30205-30209, F6 turns the page
//   195-197  sketch 30220-30224 / 30225-30229 / 30230-30234, F6 turns the page
//   198-204  empty
const MenuRecord kShiftSetRecursion[13] = {
    {{kTraceItem, Sub(559, 193), kVWindowItem, Sub(561, 195), None, kGraphTextItem}},
    {{Zoom(KEY_CTRL_ZOOM_BOX), Zoom(KEY_CTRL_ZOOM_FACTOR), Zoom(KEY_CTRL_ZOOM_IN),
      Zoom(KEY_CTRL_ZOOM_OUT), Zoom(KEY_CTRL_ZOOM_AUTO), Page(194)}},
    {{Zoom(KEY_CTRL_ZOOM_ORIGINAL), Zoom(KEY_CTRL_ZOOM_SQUARE), Zoom(KEY_CTRL_ZOOM_ROUND),
      Zoom(KEY_CTRL_ZOOM_INTEGER), Zoom(KEY_CTRL_ZOOM_PREVIOUS), Page(193)}},
    {{Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_TANGENT), Sketch(KEY_CTRL_SKETCH_NORMAL),
      Sketch(KEY_CTRL_SKETCH_INVERSE), Sketch(KEY_CTRL_SKETCH_PLOT), Page(196)}},
    {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),
      Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_PEN), Page(197)}},
    {{Sketch(KEY_CTRL_SKETCH_TEXT), Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF),
      Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE), Sketch(KEY_CTRL_SKETCH_LINE), Page(195)}},
    kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage,
};

// Set 8 (a graph drawn by a command, brought back), ids 192-197: its screen
// takes every zoom and sketch command, more than three pages hold, so the
// set runs over six pages laid out as set 3's without the table graphs; F5
// of the first page is the previous window.
//   192  F1 trace, F2 zoom (193), F3 V-Window, F4 sketch (195), F5 previous window, F6 graph/text
//   193-194  zoom 30200-30204 / 30205-30209, F6 turns the page
//   195-197  sketch 30220-30224 / 30225-30229 / 30230-30234, F6 turns the page
const MenuRecord kShiftSet8[6] = {
    {{kTraceItem, Sub(559, 193), kVWindowItem, Sub(561, 195), Zoom(KEY_CTRL_ZOOM_PREVIOUS), kGraphTextItem}},
    {{Zoom(KEY_CTRL_ZOOM_BOX), Zoom(KEY_CTRL_ZOOM_FACTOR), Zoom(KEY_CTRL_ZOOM_IN),
      Zoom(KEY_CTRL_ZOOM_OUT), Zoom(KEY_CTRL_ZOOM_AUTO), Page(194)}},
    {{Zoom(KEY_CTRL_ZOOM_ORIGINAL), Zoom(KEY_CTRL_ZOOM_SQUARE), Zoom(KEY_CTRL_ZOOM_ROUND),
      Zoom(KEY_CTRL_ZOOM_INTEGER), Zoom(KEY_CTRL_ZOOM_PREVIOUS), Page(193)}},
    {{Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_TANGENT), Sketch(KEY_CTRL_SKETCH_NORMAL),
      Sketch(KEY_CTRL_SKETCH_INVERSE), Sketch(KEY_CTRL_SKETCH_PLOT), Page(196)}},
    {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),
      Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_PEN), Page(197)}},
    {{Sketch(KEY_CTRL_SKETCH_TEXT), Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF),
      Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE), Sketch(KEY_CTRL_SKETCH_LINE), Page(195)}},
};

// Set 14 (a plain picture, plotted points or a drawn tangent: the window
// cannot move), ids 192-194: no zoom and no trace; the sketches that need no
// graph function, the last ones on a third page.
//   192  F1 plot, F2 more sketches (193), F3 V-Window, F4 clear, F5 pen, F6 graph/text
//   193  line, circle, vertical, horizontal, text, F6 turns the page
//   194  pixel on, off, change, test, F6 turns the page
const MenuRecord kShiftSet14[3] = {
    {{Sketch(KEY_CTRL_SKETCH_PLOT), Sub(561, 193), kVWindowItem,
      Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_PEN), kGraphTextItem}},
    {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),
      Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_TEXT), Page(194)}},
    {{Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF), Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE),
      Sketch(KEY_CTRL_SKETCH_LINE), None, Page(193)}},
};

// Sets 7 (circles), 11 (parabolas), 12 (ellipse) and 13 (hyperbolas) of the
// conics graph, ids 192-205 (set 7) or 192-206: set 4's layout with the conic
// analysis in place of G-Solve on F5 (205, its second page 206). Analysis
// icons: 85 focus, 86 symmetry, 87 directrix, 88 vertex, 89 length, 90
// centre, 91 radius, 92 x-intercept, 93 y-intercept, 94 asymptotes, 273
// eccentricity.
constexpr MenuItem kConicFocus = Ctl(85, KEY_CTRL_CONIC_FOCUS);
constexpr MenuItem kConicSymmetry = Ctl(86, KEY_CTRL_CONIC_SYMMETRY);
constexpr MenuItem kConicDirectrix = Ctl(87, KEY_CTRL_CONIC_DIRECTRIX);
constexpr MenuItem kConicVertex = Ctl(88, KEY_CTRL_CONIC_VERTEX);
constexpr MenuItem kConicLength = Ctl(89, KEY_CTRL_CONIC_LENGTH);
constexpr MenuItem kConicEccentricity = Ctl(273, KEY_CTRL_CONIC_ECCENTRICITY);
constexpr MenuItem kConicXIntercept = Ctl(92, KEY_CTRL_CONIC_X_ICPT);
constexpr MenuItem kConicYIntercept = Ctl(93, KEY_CTRL_CONIC_Y_ICPT);
constexpr MenuItem kConicCenter = Ctl(90, KEY_CTRL_CONIC_CENTER);
constexpr MenuItem kConicRadius = Ctl(91, KEY_CTRL_CONIC_RADIUS);
constexpr MenuItem kConicAsymptotes = Ctl(94, KEY_CTRL_CONIC_ASYMPTOTES);

#define KES_CONIC_GRAPH_PAGES                                                                                      \
    {{kTraceItem, Sub(559, 203), kVWindowItem, Sub(561, 194), Sub(562, 205), kGraphTextItem}}, kEmptyPage,          \
        {{Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_TANGENT), Sketch(KEY_CTRL_SKETCH_NORMAL),           \
          Sketch(KEY_CTRL_SKETCH_INVERSE), Sketch(KEY_CTRL_SKETCH_PLOT), Page(195)}},                               \
        {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),      \
          Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_PEN), Page(196)}},                             \
        {{Sketch(KEY_CTRL_SKETCH_TEXT), Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF),        \
          Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE), Sketch(KEY_CTRL_SKETCH_LINE), Page(194)}}, kEmptyPage,              \
        kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage,                                                 \
        {{Zoom(KEY_CTRL_ZOOM_BOX), Zoom(KEY_CTRL_ZOOM_FACTOR), Zoom(KEY_CTRL_ZOOM_IN),                              \
          Zoom(KEY_CTRL_ZOOM_OUT), Zoom(KEY_CTRL_ZOOM_AUTO), Page(204)}},                                           \
        {{Zoom(KEY_CTRL_ZOOM_ORIGINAL), Zoom(KEY_CTRL_ZOOM_SQUARE), Zoom(KEY_CTRL_ZOOM_ROUND),                      \
          Zoom(KEY_CTRL_ZOOM_INTEGER), Zoom(KEY_CTRL_ZOOM_PREVIOUS), Page(203)}}

const MenuRecord kShiftSet7[14] = {
    KES_CONIC_GRAPH_PAGES,
    {{kConicCenter, kConicRadius, kConicXIntercept, kConicYIntercept, None, None}},
};

const MenuRecord kShiftSet11[15] = {
    KES_CONIC_GRAPH_PAGES,
    {{kConicFocus, kConicSymmetry, kConicDirectrix, kConicVertex, kConicLength, Page(206)}},
    {{kConicXIntercept, kConicYIntercept, kConicEccentricity, None, None, Page(205)}},
};

const MenuRecord kShiftSet12[15] = {
    KES_CONIC_GRAPH_PAGES,
    {{kConicFocus, kConicXIntercept, kConicYIntercept, kConicVertex, kConicCenter, Page(206)}},
    {{kConicEccentricity, None, None, None, None, Page(205)}},
};

const MenuRecord kShiftSet13[15] = {
    KES_CONIC_GRAPH_PAGES,
    {{kConicFocus, kConicXIntercept, kConicYIntercept, kConicVertex, kConicAsymptotes, Page(206)}},
    {{kConicCenter, kConicEccentricity, None, None, None, Page(205)}},
};

#undef KES_CONIC_GRAPH_PAGES

// Set 19 (the means plot of a two-factor analysis of variance), id 192: F1
// traces the means, F3 V-Window, F6 graph/text.
const MenuRecord kShiftSet19[1] = {
    {{kTraceItem, None, kVWindowItem, None, None, kGraphTextItem}},
};

// Set 20 (the density curves of the distributions), ids 192-193: F1 the
// density at a typed x (the G-Solve icon of 30245), F3 V-Window, F6
// graph/text; 193 is empty.
const MenuRecord kShiftSet20[2] = {
    {{GSolve(KEY_CTRL_GSOLVE_Y_CAL), None, kVWindowItem, None, None, kGraphTextItem}},
    kEmptyPage,
};

// Sets 16 (two variables) and 18 (one variable) of the statistical graph
// screen, ids 192-205 (set 16) or 192-204: the screen's commands only.
//   192  F1 trace, F2 zoom (193), F3 V-Window, F4 sketch (195), F5 the value
//        of a regression (set 16), F6 graph/text
//   193-194  zoom 30200-30203 / 30205-30209
//   195-197  sketch 30220 and 30224 / 30225-30229 / 30230-30234
//   198-205  empty
#define KES_STAT_GRAPH_PAGES(valueKey)                                                                               \
    {{kTraceItem, Sub(559, 193), kVWindowItem, Sub(561, 195), valueKey, kGraphTextItem}},                            \
        {{Zoom(KEY_CTRL_ZOOM_BOX), Zoom(KEY_CTRL_ZOOM_FACTOR), Zoom(KEY_CTRL_ZOOM_IN),                               \
          Zoom(KEY_CTRL_ZOOM_OUT), None, Page(194)}},                                                                \
        {{Zoom(KEY_CTRL_ZOOM_ORIGINAL), Zoom(KEY_CTRL_ZOOM_SQUARE), Zoom(KEY_CTRL_ZOOM_ROUND),                       \
          Zoom(KEY_CTRL_ZOOM_INTEGER), Zoom(KEY_CTRL_ZOOM_PREVIOUS), Page(193)}},                                    \
        {{Sketch(KEY_CTRL_SKETCH_CLEAR), Sketch(KEY_CTRL_SKETCH_PLOT), None, None, None, Page(196)}},                \
        {{Sketch(KEY_CTRL_SKETCH_PLOT_LINE), Sketch(KEY_CTRL_SKETCH_CIRCLE), Sketch(KEY_CTRL_SKETCH_VERTICAL),       \
          Sketch(KEY_CTRL_SKETCH_HORIZONTAL), Sketch(KEY_CTRL_SKETCH_PEN), Page(197)}},                              \
        {{Sketch(KEY_CTRL_SKETCH_TEXT), Sketch(KEY_CTRL_SKETCH_PIXEL_ON), Sketch(KEY_CTRL_SKETCH_PIXEL_OFF),        \
          Sketch(KEY_CTRL_SKETCH_PIXEL_CHANGE), Sketch(KEY_CTRL_SKETCH_LINE), Page(195)}}, kEmptyPage,              \
        kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage, kEmptyPage

const MenuRecord kShiftSet16[14] = {KES_STAT_GRAPH_PAGES(GSolve(KEY_CTRL_GSOLVE_Y_CAL)), kEmptyPage};
const MenuRecord kShiftSet18[13] = {KES_STAT_GRAPH_PAGES(None)};

#undef KES_STAT_GRAPH_PAGES

} // namespace key_menu_set_data

const ShiftOwnPages kShiftOwnPages[] = {
    {3, key_menu_set_data::kShiftSet3, 13},
    {4, key_menu_set_data::kShiftSet4, 15},
    {7, key_menu_set_data::kShiftSet7, 14},
    {11, key_menu_set_data::kShiftSet11, 15},
    {12, key_menu_set_data::kShiftSet12, 15},
    {13, key_menu_set_data::kShiftSet13, 15},
    {8, key_menu_set_data::kShiftSet8, 6},
    {14, key_menu_set_data::kShiftSet14, 3},
    {16, key_menu_set_data::kShiftSet16, 14},
    {18, key_menu_set_data::kShiftSet18, 13},
    {17, key_menu_set_data::kShiftSetRecursion, 13},
    {21, key_menu_set_data::kShiftSetRecursion, 13},
    {19, key_menu_set_data::kShiftSet19, 1},
    {20, key_menu_set_data::kShiftSet20, 2},
};
const int kShiftOwnPageCount = sizeof kShiftOwnPages / sizeof kShiftOwnPages[0];

const int kShiftPageCounts[kShiftSetCount] = {12, 1, 13, 15, 1, 1, 14, 6, 1, 12, 15, 15, 15, 3, 10, 14, 13, 13, 1, 2, 13};

// ---------------------------------------------------------------- alpha, clip

const MenuRecord kAlphaRecord = {{Chr(398, 0x27), Chr(399, 0x22), Chr(400, 0x7E), None, None, None}};

const MenuRecord kClipRecords[2] = {
    {{Ctl(52, KEY_CTRL_COPY), Ctl(105, KEY_CTRL_CUT), None, None, None, None}},
    {{Ctl(290, KEY_CTRL_COPY), None, None, None, None, None}},
};
