// The number type the references (Boost.Math, Eigen, plain loops) compute in:
// Boost's decimal float of 16 significant digits, the nearest it has to the
// fifteen digits of our results. On a 50-digit type the references' series,
// continued fractions and Newton steps ran to fifty digits, several times the
// work a 15-digit result needs, and the ratios flattered our side.
#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>

// Templates: with expression templates (the default) or without them, for
// code that needs plain values (Boost.Math's bivariate statistics).
template <boost::multiprecision::expression_template_option Templates = boost::multiprecision::et_on>
using ReferenceDecimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<16>, Templates>;
