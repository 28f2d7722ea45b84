#pragma once
#include <string>

#include "core/base/Real.h"

// The three number forms of the summary report. The decimal point is always '.', there are no
// thousands separators, and none of them depends on the process locale.
namespace kv {

// Decimal digits, '-' in front when negative.
std::string ReportInt(long long value);

// The shortest text of at most `digits` significant digits: no trailing zeros, no point for whole
// values; exponent form ("5E-5", "1.5E20") below 0.0001 in magnitude or with more than `digits`
// digits before the point.
std::string ReportGeneral(Real value, int digits = 15);

// The value rounded to at most `precision` significant digits and written with exactly
// `decimals` decimals; a value with more than `precision` digits before the point is written in
// the general form with `precision` digits instead.
std::string ReportFixed(Real value, int precision, int decimals);

// A clock hour of a schedule line in two digits at least ("07 - 18").
inline std::string ReportHour(Real shown) { return (shown < 10 ? "0" : "") + ReportGeneral(shown); }

// The rule across the page between the report's parts.
inline const std::string ReportRule(100, '_');

// The standard films of a reference U-value, h se = 25 and h si = 7.7 W/m2K, as the report's
// labels round them [m2K/W].
inline constexpr Real StandardFilms = 0.04L + 0.13L;

} // namespace kv
