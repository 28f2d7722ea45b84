#pragma once
#include <array>
#include <cstdint>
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
// Fixed number of decimals ("%.*f"), locale-free; a value that shows only zeros has no sign.
std::string FormatFixed(Real value, int decimals);

// Rounds to `digits` significant digits (the evaluator hands back values rounded to 15).
Real RoundSignificant(Real value, int digits = 15);

// The exact powers of ten of a long double: 10^k = 5^k 2^k and 5^27 < 2^64.
inline constexpr int ExactPowersOfTen = 28;
inline constexpr std::array<Real, ExactPowersOfTen> PowersOfTen = [] {
    std::array<Real, ExactPowersOfTen> p{};
    Real v = 1;
    for (Real &e : p) {
        e = v;
        v *= 10;
    }
    return p;
}();

// A plain decimal of at most 19 significant digits and 27 decimals: its digits as an integer,
// exact in the 64-bit mantissa, divided by an exact power of ten. One correctly rounded
// division, so the very value strtold gives.
inline Real PlainDecimalValue(std::uint64_t digits, long decimals, bool negative) {
    Real v = static_cast<Real>(digits);
    if (decimals > 0)
        v /= PowersOfTen[static_cast<std::size_t>(decimals)];
    return negative ? -v : v;
}

// A field of a data line read as ParseReal reads the field alone, for the common case only, in
// the same pass that finds the field's end: from `p` (not a blank) an optional sign, at most 19
// digits with at most one point among them, then line-end characters (ParseReal trims them) up
// to a blank, a tab or `end`. Returns where the field ends, or nullptr for any other field:
// that one is for ParseReal (which may still read it, or give the message for it).
inline const char *ReadDecimalField(const char *p, const char *const end, Real &value) {
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char *const first = p;
    std::uint64_t digits = 0;
    unsigned d = 0;
    // Past 19 digits the integer may wrap, but the field is refused before the value is used.
    while (p != end && (d = static_cast<unsigned char>(*p) - unsigned('0')) <= 9) {
        digits = digits * 10 + d;
        ++p;
    }
    long decimals = 0;
    bool point = false;
    if (p != end && *p == '.') {
        point = true;
        const char *const fraction = ++p;
        while (p != end && (d = static_cast<unsigned char>(*p) - unsigned('0')) <= 9) {
            digits = digits * 10 + d;
            ++p;
        }
        decimals = p - fraction;
    }
    const long count = (p - first) - (point ? 1 : 0);
    if (count < 1 || count > 19)
        return nullptr;
    if (p != end && *p != '\t' && *p != ' ') {
        while (p != end && (*p == '\r' || *p == '\n'))
            ++p;
        if (p != end && *p != ' ' && *p != '\t')
            return nullptr;
    }
    value = PlainDecimalValue(digits, decimals, negative);
    return p;
}

} // namespace kv
