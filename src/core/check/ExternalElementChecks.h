#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/check/CheckReport.h"
#include "core/check/LayerChecks.h"

// What the check reads of an external opaque element's simulation record.
struct OpaqueCheckView {
    std::string Name;
    Real AreaTotal = 0;
    Real UValue = 0;
    Real RValue = 0;
    Real Hci = 0; // face of layer 1
    Real Hce = 0; // face of the last layer
    Real Fsi = 0;
    Real AlphaE = 0;
    std::uint8_t ExtValuesOk = 1;
    std::string ExtRangeFinding;
    CheckSection Section0;
    std::vector<std::string> InvalidInput; // the findings of a refused recalculation
};

// The lines of the external opaque elements of a zone, element by element.
void CheckExternalElements(const std::vector<OpaqueCheckView> &elements, bool extFileLoaded,
                           Real minutesPerStep, CheckReport &report);
