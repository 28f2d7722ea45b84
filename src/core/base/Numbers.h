#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Real.h"

// Number <-> text, independent of the process locale: '.' is always the decimal point.
namespace kv {

// The whole text (surrounding blanks allowed) must be one number; nothing else may follow.
std::optional<Real> ParseReal(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);
bool IsReal(std::string_view text);
bool IsInt(std::string_view text);

// The general number format: up to `digits` significant digits, no trailing zeros,
// scientific form ("1.5E-7", "2E20") only where the plain form would need it.
std::string FormatGeneral(Real value, int digits = 15);
// Fixed number of decimals ("%.*f"), locale-free.
std::string FormatFixed(Real value, int decimals);

// Rounds to `digits` significant digits (the evaluator hands back values rounded to 15).
Real RoundSignificant(Real value, int digits = 15);

} // namespace kv
