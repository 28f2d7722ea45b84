#include "core/report/ReportNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv {

namespace {

// The decimal exponent of the value once rounded to `digits` significant digits (9.99 rounded
// to two digits carries into the next decade).
int RoundedExponent(Real value, int digits) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, value);
    const char *e = std::strchr(buf, 'e');
    return e ? std::atoi(e + 1) : 0;
}

void TrimZeros(std::string &s) {
    if (s.find('.') == std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
}

// A rounded value that shows only zeros carries no sign.
void DropNegativeZero(std::string &s) {
    if (s.empty() || s[0] != '-')
        return;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] >= '1' && s[i] <= '9')
            return;
    s.erase(0, 1);
}

} // namespace

std::string ReportInt(long long value) { return std::to_string(value); }

std::string ReportGeneral(Real value, int digits) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (digits < 1)
        digits = 1;
    if (value == 0)
        return "0";
    const int exp10 = RoundedExponent(value, digits);
    char buf[96];
    if (exp10 < -4 || exp10 >= digits) {
        std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, value);
        std::string s(buf);
        const std::size_t epos = s.find('e');
        std::string mantissa = s.substr(0, epos);
        TrimZeros(mantissa);
        return mantissa + "E" + std::to_string(std::atoi(s.c_str() + epos + 1));
    }
    const int decimals = digits - 1 - exp10 < 0 ? 0 : digits - 1 - exp10;
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
    std::string s(buf);
    TrimZeros(s);
    DropNegativeZero(s);
    return s;
}

std::string ReportFixed(Real value, int precision, int decimals) {
    if (!std::isfinite(value))
        return ReportGeneral(value, precision);
    if (precision < 1)
        precision = 1;
    if (decimals < 0)
        decimals = 0;
    char buf[128];
    if (value == 0) {
        std::snprintf(buf, sizeof buf, "%.*Lf", decimals, static_cast<Real>(0));
        return buf;
    }
    const int exp10 = RoundedExponent(value, precision);
    if (exp10 + 1 > precision)
        return ReportGeneral(value, precision);
    // Significant digits left after the point; fewer than the decimals asked for means the value
    // is rounded there first and the rest are zeros.
    const int significantDecimals = precision - 1 - exp10;
    std::string s;
    if (significantDecimals >= decimals) {
        std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
        s = buf;
    } else {
        std::snprintf(buf, sizeof buf, "%.*Lf", significantDecimals, value);
        s = buf;
        if (decimals > 0 && s.find('.') == std::string::npos)
            s += '.';
        s.append(static_cast<std::size_t>(decimals - significantDecimals), '0');
    }
    DropNegativeZero(s);
    return s;
}

} // namespace kv
