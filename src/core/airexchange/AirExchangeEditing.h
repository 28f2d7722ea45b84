#pragma once
// What the air-exchange editor decides from its inputs, apart from any window: the
// pressure-coefficient difference of the building's proportions and the information texts that
// become the element's name.
#include <optional>
#include <string>

#include "core/base/Real.h"

namespace kv {

// dcp for r_h = H / W and r_l = L / W, openings in facades A - B (else C - D) and wind on facade A
// (else C); none outside 1.0 < r_l < 4.0 or for r_h >= 6.0.
std::optional<std::string> LuftwDcpValue(Real heightToWidth, Real lengthToWidth, bool openingsAB,
                                         bool windOnA);

// The box shown when no dcp is defined for the proportions.
inline constexpr const char *LuftwDcpError =
    "ERROR: No valid dcp-value found! \r\n\r\ncheck relation height/width of building: H/W < "
    "6.0       \r\ncheck relation length/width of building:1.0 < L/W < 4.0  \r\n\r\nor set "
    "cp-values manually.";

// "Infiltration = ON" for the infiltration choice and its typed rates: constant (0) when n is a
// number other than 0; controlled (1) when n and n* are both typed and one is not 0; schedule,
// window airing and DIN 4108-2 always; the external file (3) when the variant has one. A text
// that is no number counts as 0.
bool InfiltrationOn(int choice, const std::string &n, const std::string &nTeMax, bool hasExtFile);
// "Ventilation = ON": constant with a typed rate (0 counts), schedule, the external file when
// the variant has one.
bool VentilationOn(int choice, const std::string &rate, bool hasExtFile);
// The element's name: "Infiltration = ON / Ventilation = OFF" and so on.
std::string LuftwInfoName(bool infiltrationOn, bool ventilationOn);

} // namespace kv
