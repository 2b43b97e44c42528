// The number type the references (Boost.Math, Eigen, plain loops) compute in:
// Boost's decimal float asked for 16 significant digits, the nearest it has to
// the fifteen digits of our results. It keeps guard limbs beyond them: its
// arithmetic carries about 40 digits, not 16, and the ratios printed say so
// (kReferenceDecimalNote). On a 50-digit type the references' series,
// continued fractions and Newton steps ran to fifty digits, several times the
// work a 15-digit result needs, and the ratios flattered our side.
#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>

// Templates: with expression templates (the default) or without them, for
// code that needs plain values (Boost.Math's bivariate statistics).
template <boost::multiprecision::expression_template_option Templates = boost::multiprecision::et_on>
using ReferenceDecimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<16>, Templates>;

// Printed under the ratios against it.
inline constexpr const char* kReferenceDecimalNote =
    "(the reference's cpp_dec_float<16> computes with about 40 significant digits, not 16: more digits than ours)";
