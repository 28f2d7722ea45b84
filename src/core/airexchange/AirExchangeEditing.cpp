/*
 * Pure decisions on typed values: a table lookup for the pressure coefficient difference, and two
 * on/off rules whose results LuftwInfoName joins into one text.
 */
#include "core/airexchange/AirExchangeEditing.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace kv {

std::optional<std::string> LuftwDcpValue(Real rh, Real rl, bool openingsAB, bool windOnA) {
    // Both tests are negated so that a ratio that is not a number is refused as well.
    if (!(rl > 1.0L && rl < 4.0L) || !(rh < 6.0L))
        return std::nullopt;
    // Rows by r_h (below 0.5, below 1.0, below 6.0); columns: A-B wind A, A-B wind C, C-D wind
    // A, C-D wind C.
    static const char *const table[3][4] = {
        {"0.9", "0.0", "0.0", "0.8"}, {"1.0", "0.0", "0.0", "0.8"}, {"1.1", "0.0", "0.0", "0.9"}};
    // The limits are exclusive: H = 10, W = 10, L = 15 give r_h = 1.0 and r_l = 1.5, hence row 2,
    // and with openings A-B and wind on A column 0, so "1.1".
    const int row = rh < 0.5L ? 0 : rh < 1.0L ? 1 : 2;
    const int col = (openingsAB ? 0 : 2) + (windOnA ? 0 : 1);
    return std::string(table[row][col]);
}

namespace {
Real NumberOrZero(const std::string &t) { return ParseReal(Trim(t)).value_or(0); }
} // namespace

bool InfiltrationOn(int choice, const std::string &n, const std::string &nTeMax, bool hasExtFile) {
    switch (choice) {
    case 0:
        return !Trim(n).empty() && NumberOrZero(n) != 0;
    case 1:
        // Both texts must be typed, but one rate other than 0 is enough: "0" with "2.0" is on.
        return !Trim(n).empty() && !Trim(nTeMax).empty() &&
               (NumberOrZero(n) != 0 || NumberOrZero(nTeMax) != 0);
    case 2:
    case 4:
    case 5:
        return true;
    case 3:
        return hasExtFile;
    default:
        return false;
    }
}

bool VentilationOn(int choice, const std::string &rate, bool hasExtFile) {
    switch (choice) {
    case 1:
        return !Trim(rate).empty();
    case 2:
        return true;
    case 3:
        return hasExtFile;
    default:
        return false;
    }
}

std::string LuftwInfoName(bool infiltrationOn, bool ventilationOn) {
    return std::string(infiltrationOn ? "Infiltration = ON" : "Infiltration = OFF") + " / " +
           (ventilationOn ? "Ventilation = ON" : "Ventilation = OFF");
}

} // namespace kv
