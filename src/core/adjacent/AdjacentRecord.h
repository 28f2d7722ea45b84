#pragma once
// The simulation record of an opaque element between two zones: its layered sections from the
// zone-1 face to the zone-2 face, the two zones it joins and the air it carries between them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/opaque/OpaqueRecord.h"

using S_ADJ_WandBereich = S_Var_WandBereich;
using S_TTcoup_NumData = TScheduleNumLine;

// Coupling modes (CHOICE).
enum : std::int32_t {
    CouplingOff = 0,
    CouplingConstant = 1,
    CouplingSchedule = 2,
    CouplingFile = 3
};

struct S_ADJ_BT_opak {
    std::vector<S_ADJ_WandBereich> Sections;
    std::string Name;
    // The findings of the element's check when its last recalculation was refused; the numbers
    // are then those of the last accepted inputs, and the plausibility check refuses the run.
    std::vector<std::string> InvalidInput;
    // The windows in the element whose last recalculation was refused, with their check's
    // findings; gathered for the run's check only.
    struct RefusedWindow {
        std::string Name;
        std::vector<std::string> Findings;
    };
    std::vector<RefusedWindow> RefusedWindows;
    // The zones the element named that the variant does not hold (the element then stands on
    // the first zone twice); empty when it found both.
    std::string MissingZones;
    Real RUpper = 0, RLower = 0;
    Real R = 0; // without the two films
    Real U = 0;
    Real A = 0;
    Real Hsi1 = 0, Hsi2 = 0;
    Real Fs1 = 0, Fs2 = 0;
    Real Eps1 = 0, Eps2 = 0;
    std::int32_t Position = 0;
    std::int32_t Orient = 0;
    std::int32_t Slope = 0;
    // Positions in the variant's list of active zones when the record was prepared or collected;
    // -1 for a zone that is locked (the element is then not stepped).
    std::int32_t Zone1 = 0, Zone2 = 0;
    std::int32_t CurrentSection = 0;
    std::int32_t CouplingMode = CouplingOff;
    Real M12 = 0, M21 = 0; // [kg/h]
    std::int32_t C12 = 0, C21 = 0;
    // The coupling air flows of every hour, from the preparation on (empty before) [kg/h].
    std::vector<Real> Flow12;
    std::vector<Real> Flow21;
    std::vector<S_TTcoup_NumData> Lines;
    std::int32_t SectionCount = 0;
    std::uint8_t KeepLayerTemps = 0;
    std::uint8_t ValuesValid = 1; // 0: a flow of the external file was not a number
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    // One value per time step of the last run.
    std::vector<Real> Qabs1, Qabs2, Ts1, Ts2, Qc12, Qc21, QLayer;
    // The zones' sun on both faces, and the heat handed to zone 2 at its face (W); only the
    // glazing and frame of a window keep them.
    std::vector<Real> Qsol, Qto2;
    bool KeepWindowSeries = false;
    Real Cwirk1 = 0, Cwirk2 = 0; // [Wh/K]
    Real d1 = 0, d2 = 0;         // [m]
};
