#include "core/base/Numbers.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace kv {
namespace {

std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// strtold follows LC_NUMERIC; a C locale object makes it independent of the process locale.
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// snprintf follows LC_NUMERIC too (and the GUI sets the user's locale): format in "C".
struct CLocaleScope {
    locale_t old;
    CLocaleScope() : old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(old); }
};

// Every blank is at most ' ': a character above it (every digit) is told with one test.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

} // namespace

std::optional<Real> ParseReal(std::string_view text) {
    const char *p = text.data();
    const char *e = p + text.size();
    while (p != e && IsBlank(*p))
        ++p;
    while (e != p && IsBlank(e[-1]))
        --e;
    if (p == e)
        return std::nullopt;
    // The common plain decimal without strtold's multi-precision path (climate and data files
    // hold hundreds of thousands of them); anything else, to the same value, from strtold.
    if (Real plain; ReadDecimalField(p, e, plain) == e)
        return plain;
    const std::string_view t(p, static_cast<std::size_t>(e - p));
    // Only plain decimal numbers: no hex, no "inf"/"nan", which strtold would accept.
    for (char c : t) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    std::string s(t);
    char *end = nullptr;
    errno = 0;
    Real v = strtold_l(s.c_str(), &end, CLocale());
    if (end != s.c_str() + s.size() || end == s.c_str()) return std::nullopt;
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    return v;
}

std::optional<long long> ParseInt(std::string_view text) {
    std::string_view t = TrimView(text);
    if (t.empty()) return std::nullopt;
    size_t i = 0;
    if (t[0] == '-' || t[0] == '+') i = 1;
    if (i >= t.size()) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    std::string s(t);
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return v;
}

bool IsReal(std::string_view text) { return ParseReal(text).has_value(); }
bool IsInt(std::string_view text) { return ParseInt(text).has_value(); }

std::string FormatGeneral(Real value, int digits) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    CLocaleScope scope;
    char buf[64];
    // Plain form for exponents from -5 to digits-1, scientific otherwise.
    int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Rounding can carry into the next decade (9.999... -> 10).
    std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, value);
    {
        const char *e = std::strchr(buf, 'e');
        if (e) exp10 = std::atoi(e + 1);
    }
    if (exp10 < -5 || exp10 >= digits) {
        std::string s(buf);
        size_t epos = s.find('e');
        std::string mant = s.substr(0, epos);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0') mant.pop_back();
            if (!mant.empty() && mant.back() == '.') mant.pop_back();
        }
        int e = std::atoi(s.c_str() + epos + 1);
        return mant + "E" + std::to_string(e);
    }
    int decimals = digits - 1 - exp10;
    if (decimals < 0) decimals = 0;
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
    std::string s(buf);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string FormatFixed(Real value, int decimals) {
    CLocaleScope scope;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals < 0 ? 0 : decimals, value);
    std::string s = buf;
    // A value that rounds to zero from below (or a negative zero) reads "0.0", not "-0.0".
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1);
    return s;
}

Real RoundSignificant(Real value, int digits) {
    if (value == 0 || !std::isfinite(value)) return value;
    CLocaleScope scope;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, value);
    return strtold_l(buf, nullptr, CLocale());
}

} // namespace kv
