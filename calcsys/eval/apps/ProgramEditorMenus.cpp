// The program editor's 69 function-key menus, registered as screen menus 20
// to 88. Items are written as
//   Sub(icon, id)      opens menu id (action 0)
//   Chr(icon, code)    types a character or token code (action 1)
//   Ctl(icon, code)    delivers an editor command code (action 2)
//   Page(id)           the F6 page key: replaces the top menu with id (action 3)
//   None               an empty item
// The editor's command codes: 1 search, 3 top, 4 bottom, 25 search again,
// 30 capital or small letters, 34 the character select.
#include "calcsys/eval/apps/ProgramEditor.h"

#include "calcsys/shell/FunctionKeyMenus.h"

namespace {

using menu_item::Chr;
using menu_item::Ctl;
using menu_item::None;
using menu_item::Page;
using menu_item::Sub;

constexpr int kEditorMenuCount = kEditorLastMenu - kEditorFirstMenu + 1;

const MenuRecord kEditorMenus[kEditorMenuCount] = {
    // 20: the base menu of a normal program
    {{Ctl(632, 3), Ctl(633, 4), Ctl(391, 1), Sub(637, 22), Ctl(634, 30), Ctl(656, 34)}},
    // 21: symbols
    {{Chr(398, 0x27), Chr(399, 0x22), Chr(400, 0x7E), Chr(401, 0x2A), Chr(402, 0x2F), Chr(403, 0x23)}},
    // 22: commands, page 1
    {{Sub(71, 24), Sub(638, 25), Sub(178, 26), Sub(1, 27), Sub(415, 28), Page(23)}},
    // 23: commands, page 2
    {{Sub(639, 29), Sub(640, 30), None, None, None, Page(22)}},
    // 24: statistics
    {{Sub(641, 31), Sub(642, 32), Chr(162, 0x7F51), Sub(643, 38), None, Sub(181, 40)}},
    // 25: matrix rows
    {{Chr(456, 0x7F45), Chr(457, 0x7F42), Chr(458, 0x7F43), Chr(459, 0x7F44), None, None}},
    // 26: list sorting
    {{Chr(460, 0xF7B0), Chr(461, 0xF7B1), None, None, None, None}},
    // 27: graphs
    {{Sub(55, 43), None, Sub(644, 44), Sub(645, 46), Sub(646, 47), None}},
    // 28: dynamic graphs
    {{Chr(476, 0xF7CA), Chr(477, 0xF7DA), Chr(486, 0xF780), Sub(647, 48), None, None}},
    // 29: tables
    {{Chr(474, 0xF7C9), Chr(475, 0xF7D9), Sub(647, 48), Sub(645, 46), None, None}},
    // 30: recursion
    {{Sub(648, 49), None, Sub(652, 50), Sub(653, 51), Sub(654, 82), None}},
    // 31: statistics drawing
    {{Chr(281, 0xF7CC), Chr(283, 0xF7DC), None, None, None, None}},
    // 32: statistics graphs, page 1
    {{Chr(286, 0xF74A), Chr(288, 0xF74B), Chr(289, 0xF74C), Chr(248, 0xF750), Chr(249, 0xF751), Page(33)}},
    // 33: page 2
    {{Chr(250, 0xF752), Chr(251, 0xF753), Chr(252, 0xF755), Chr(422, 0xF756), None, Page(34)}},
    // 34: page 3
    {{Chr(423, 0xF757), Chr(424, 0xF758), Chr(425, 0xF759), Chr(426, 0xF75A), Chr(427, 0xF75B), Page(35)}},
    // 35: page 4
    {{Chr(428, 0xF75C), Chr(429, 0xF75D), Chr(431, 0xF75E), Chr(432, 0xF733), Chr(433, 0xF732), Page(36)}},
    // 36: page 5
    {{Chr(253, 0xF735), None, None, None, None, Page(32)}},
    // 37: base-n display
    {{Chr(334, 0xF901), Chr(335, 0xF902), Chr(336, 0xF903), Chr(337, 0xF904), None, None}},
    // 38: marks
    {{Chr(435, 0xF74D), Chr(436, 0xF74E), Chr(437, 0xF74F), None, None, None}},
    // 39: fraction display
    {{Chr(671, 0xF7CE), Chr(672, 0xF7CD), None, None, None, None}},
    // 40: statistics calculations, page 1
    {{Chr(438, 0xF740), Chr(439, 0xF741), None, None, None, Page(41)}},
    // 41: page 2
    {{Chr(440, 0xF742), Chr(441, 0xF743), Chr(442, 0xF744), Chr(449, 0xF745), Chr(450, 0xF746), Page(42)}},
    // 42: page 3
    {{Chr(451, 0xF747), Chr(452, 0xF748), Chr(453, 0xF749), Chr(454, 0xF734), Chr(455, 0xF736), Page(40)}},
    // 43: graph selection
    {{Chr(472, 0xF7C8), Chr(473, 0xF7D8), None, None, None, None}},
    // 44: graph types, page 1
    {{Chr(61, 0xF763), Chr(62, 0xF764), Chr(63, 0xF765), Chr(64, 0xF767), None, Page(45)}},
    // 45: page 2
    {{Chr(65, 0xF76A), Chr(66, 0xF76B), Chr(67, 0xF76C), Chr(68, 0xF76D), None, Page(44)}},
    // 46: line styles
    {{Chr(977, 0xF72B), Chr(978, 0xF72C), Chr(979, 0xF72D), Chr(982, 0xF73F), None, None}},
    // 47: graph memories
    {{Chr(480, 0xF795), Chr(485, 0xF796), None, None, None, None}},
    // 48: dynamic graph and table types
    {{Chr(61, 0xF763), Chr(62, 0xF764), Chr(63, 0xF765), None, None, None}},
    // 49: recursion selection and styles
    {{Chr(478, 0xF7CB), Chr(479, 0xF7DB), Chr(977, 0xF72B), Chr(978, 0xF72C), Chr(979, 0xF72D), Chr(982, 0xF73F)}},
    // 50: recursion types
    {{Chr(487, 0xF790), Chr(488, 0xF791), Chr(489, 0xF792), None, None, None}},
    // 51: recursion terms, page 1
    {{Chr(796, 0x7FA3), Chr(490, 0x7FA0), Chr(491, 0x7FA1), Chr(492, 0x7FA7), Chr(493, 0x7FA8), Page(83)}},
    // 52: the base menu of a base-n program
    {{Ctl(632, 3), Ctl(633, 4), Ctl(391, 1), Sub(655, 53), Ctl(634, 30), Sub(308, 21)}},
    // 53: base-n commands
    {{Sub(330, 54), Sub(331, 55), Sub(512, 37), None, None, None}},
    // 54: number suffixes
    {{Chr(500, 0x94), Chr(502, 0x84), Chr(503, 0xB4), Chr(504, 0xA4), None, None}},
    // 55: logical operators
    {{Chr(505, 0xB7), Chr(676, 0xA7), Chr(678, 0xBA), Chr(679, 0xAA), Chr(689, 0x9A), Chr(709, 0x8A)}},
    // 56: view window
    {{Chr(237, 0xEB), Chr(238, 0xF797), Chr(239, 0xF798), None, None, None}},
    // 57: settings commands, page 1
    {{Sub(659, 61), Sub(660, 62), Sub(661, 63), Sub(662, 64), Sub(698, 65), Page(58)}},
    // 58: page 2
    {{Sub(699, 66), Sub(700, 67), Sub(701, 68), Sub(702, 69), Sub(703, 70), Page(59)}},
    // 59: page 3
    {{Sub(704, 71), Sub(259, 72), Sub(264, 73), Sub(265, 74), Sub(266, 75), Page(60)}},
    // 60: page 4
    {{Sub(267, 76), Sub(240, 78), Sub(275, 79), Sub(276, 84), Sub(277, 39), Page(85)}},
    // 61: angle
    {{Chr(359, 0xDA), Chr(360, 0xDB), Chr(361, 0xDC), None, None, None}},
    // 62: coordinates
    {{Chr(338, 0xF7C3), Chr(339, 0xF7D3), None, None, None, None}},
    // 63: grid
    {{Chr(340, 0xF77D), Chr(49, 0xF77A), None, None, None, None}},
    // 64: axes
    {{Chr(76, 0xF7C2), Chr(77, 0xF7D2), None, None, None, None}},
    // 65: labels
    {{Chr(82, 0xF7C4), Chr(107, 0xF7D4), None, None, None, None}},
    // 66: display format
    {{Chr(372, 0xE3), Chr(373, 0xE4), Chr(374, 0xD9), Sub(279, 77), None, None}},
    // 67: sketch lines
    {{Chr(220, 0xF71C), Chr(221, 0xF71D), Chr(222, 0xF71E), Chr(223, 0xF71F), None, None}},
    // 68: draw type
    {{Chr(357, 0xF770), Chr(358, 0xF771), None, None, None, None}},
    // 69: derivatives
    {{Chr(255, 0xF7C5), Chr(256, 0xF7D5), None, None, None, None}},
    // 70: background
    {{Chr(224, 0xF778), Chr(225, 0xF779), None, None, None, None}},
    // 71: function display
    {{Chr(351, 0xF7C0), Chr(211, 0xF7D0), None, None, None, None}},
    // 72: simultaneous graphs
    {{Chr(212, 0xF7C1), Chr(213, 0xF7D1), None, None, None, None}},
    // 73: statistics window
    {{Chr(53, 0xF760), Chr(54, 0xF761), None, None, None, None}},
    // 74: list file
    {{Chr(947, 0xF91C), None, None, None, None, None}},
    // 75: locus
    {{Chr(214, 0xF7C6), Chr(215, 0xF7D6), None, None, None, None}},
    // 76: variable range
    {{Chr(226, 0xF788), Chr(227, 0xF91D), None, None, None, None}},
    // 77: engineering
    {{Chr(218, 0xF90B), Chr(219, 0xF90C), Chr(375, 0xDD), None, None, None}},
    // 78: sigma display
    {{Chr(216, 0xF7C7), Chr(217, 0xF7D7), None, None, None, None}},
    // 79: residuals
    {{Chr(228, 0xF776), Chr(234, 0xF777), None, None, None, None}},
    // 80: base-n settings
    {{Chr(353, 0xD4), Chr(354, 0xD5), Chr(355, 0xD6), Chr(356, 0xD7), None, None}},
    // 81: the search field of a normal program
    {{None, None, None, None, Ctl(634, 30), Ctl(656, 34)}},
    // 82: recursion start term
    {{Chr(496, 0xF910), Chr(497, 0xF911), None, None, None, None}},
    // 83: recursion terms, page 2
    {{Chr(494, 0xF912), Chr(495, 0xF913), None, None, None, Page(51)}},
    // 84: complex format
    {{Chr(942, 0xF908), Chr(125, 0xF909), Chr(126, 0xF90A), None, None, None}},
    // 85: settings commands, page 5
    {{Sub(278, 86), None, None, None, None, Page(57)}},
    // 86: draw speed
    {{Chr(235, 0xF7BE), Chr(236, 0xF7BF), None, None, None, None}},
    // 87: after a search
    {{Ctl(636, 25), None, None, None, None, None}},
    // 88: the search field of a base-n program
    {{None, None, None, None, Ctl(634, 30), Sub(308, 21)}},
};

} // namespace

void RegisterEditorMenus()
{
    for (int k = 0; k < kEditorMenuCount; ++k)
        RegisterMenu(kEditorFirstMenu + k, &kEditorMenus[k]);
}
