// The type word of a graph-function table entry, the pen styles, the label
// kinds and the default type words of the Func Type choices. Function items
// keep the low 16 bits of the type word; the drawing sets the high bits of
// the low word (list, range, substitution) from what the syntax check finds.
#pragma once

#include <cstdint>

// GraphTypeWord bits.
enum : std::uint32_t {
    kGraphParametric = 0x0001,     // with kGraphCurve; also in the X= default
    kGraphPolar = 0x0002,          // with kGraphCurve
    kGraphFromCommand = 0x0004,    // text re-read from drawn graph command n
    kGraphFromFunction = 0x0008,   // text re-read from graph function item n
    kGraphRelationAbove = 0x0010,  // > and >=; for an area the right-of form
    kGraphRelationMask = 0x0030,   // inequality relation, or area form
    kGraphArea = 0x0040,           // shade between the curve and the x axis
    kGraphInequality = 0x0080,
    kGraphYFamily = 0x0100,        // evaluated for X
    kGraphXFamily = 0x0200,        // evaluated for Y
    kGraphCurve = 0x0400,          // parametric or polar, evaluated for T or theta
    kGraphFromTable = 0x0800,      // points read from the table matrix
    kGraphCallback = 0x1000,       // the text field is a function to call
    kGraphListValued = 0x2000,     // set by the syntax check
    kGraphOwnRange = 0x4000,       // set by the syntax check
    kGraphSubstitution = 0x8000,   // set by the syntax check
};

// Whether a type word read from a stored function item may stand beside the
// item's text in a table entry: a callback is never stored, so a word with
// the callback bit makes the entry no text and is refused.
constexpr bool IsStoredTextType(std::uint32_t type) { return (type & kGraphCallback) == 0; }

// The kind of an entry: its type masked with kGraphKindMask.
constexpr std::uint32_t kGraphKindMask = 0x0703;
constexpr std::uint32_t kGraphKindY = 0x0100;
constexpr std::uint32_t kGraphKindX = 0x0200;
constexpr std::uint32_t kGraphKindXParam = 0x0201;
constexpr std::uint32_t kGraphKindParam = 0x0401;
constexpr std::uint32_t kGraphKindPolar = 0x0402;
// All of these bits: a parametric pair written in parentheses.
constexpr std::uint32_t kGraphBracketedPair = 0x040D;
// Mark of the table-drawn entries built from the table screens.
constexpr std::uint32_t kGraphTableMark = 0x0810;

// Area forms (kGraphRelationMask bits of an area entry), in screen order.
enum : std::uint32_t {
    kAreaLeftOf = 0x00,
    kAreaRightOf = 0x10,
    kAreaBetween = 0x20,
    kAreaOutside = 0x30,
};

// Inequality relations.
enum : std::uint32_t {
    kRelLess = 0x00,
    kRelGreater = 0x10,
    kRelLessEqual = 0x20,
    kRelGreaterEqual = 0x30,
};

// The type words that the Func Type choices give a new function.
enum : std::uint32_t {
    kFuncTypeY = 0x0108,
    kFuncTypeR = 0x040A,
    kFuncTypeParam = 0x0409,
    kFuncTypeX = 0x0209,
    kFuncTypeYGreater = 0x0198,
    kFuncTypeYLess = 0x0188,
    kFuncTypeYGreaterEqual = 0x01B8,
    kFuncTypeYLessEqual = 0x01A8,
};

// Pen styles (the style byte of an entry, the sketch pen, a function's line
// style). A style outside these draws a plain pixel with its bits 0x20, 0x40
// and 0x80 as the plane mode.
enum : std::uint8_t {
    kPenEnd = 0,        // ends a function table
    kPenNone = 1,       // no connecting line
    kPenNormal = 2,
    kPenThick = 3,      // 2 by 2 block
    kPenBlock = 4,      // 3 by 3 block
    kPenBroken = 5,     // 2 by 2 block on every third point
    kPenRing = 6,       // 3 by 3 ring on every odd count
    kPenChecker = 7,    // odd x + y of the 3 by 3 block
    kPenDot = 8,        // every even count
    kPenOddRows = 9,
    kPenOddColumns = 10,
    kPenDynamic = 11,   // plane 1, and plane 2 on even counts
    kPenShade = 64,     // plane 2 where x + y is odd
};

// Plane modes of PlotPixel.
enum : std::uint8_t {
    kPlaneFirst = 0x20,   // with kPlaneClear: clear in the first plane
    kPlaneSecond = 0x40,  // set (or clear) in the second plane
    kPlaneClear = 0x80,
};

// Label kinds of an entry.
enum : std::uint8_t {
    kLabelNone = 0,
    kLabelY = 1,
    kLabelX = 2,
    kLabelParam = 3,
    kLabelR = 4,
    kLabelSketchY = 5,
    kLabelSketchX = 6,
    kLabelSketchParam = 7,
    kLabelSketchR = 8,
    kLabelRecurN = 9,
    kLabelRecurN1 = 10,
    kLabelRecurN2 = 11,
    kLabelTitle = 12,
    kLabelText = 13,
};

// Bits of mode byte 2 (the screen arrangement).
enum : std::uint8_t {
    kArrXReversed = 0x01,
    kArrYReversed = 0x02,
    kArrExtents = 0x04,
    kArrRightStrip = 0x08,
    kArrStrip = 0x10,
    kArrNoScreen = 0x20,
    kArrRightHalf = 0x40,
    kArrHalf = 0x80,
};

// PixelStatus bits.
enum : std::uint16_t {
    kPixAbove = 256,
    kPixBelow = 512,
    kPixRight = 1024,
    kPixLeft = 2048,
    kPixYError = 4096,
    kPixXError = 8192,
};
