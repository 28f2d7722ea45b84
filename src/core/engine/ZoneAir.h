#pragma once
// Implicit heat balance of one zone's air (with its furniture) and of the zone's radiant star
// node, coupled exactly to the inside surfaces of the zone's elements, with ideal heating and
// cooling to set points within power limits. Equations: ENGINE_DESIGN.md, section 2.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/Conduction.h"

namespace kv {

// One inside surface seen from the zone: area, film coefficients and its temperature at the end
// of the step as an affine function of the zone's air and radiant temperatures (from
// ConductionElement::BeginCoupledStep; a surface of known temperature has both betas 0).
struct ZoneSurface {
    Real area = 0;       // m2
    Real convective = 0; // W/(m2 K), film to the zone air
    Real radiative = 0;  // W/(m2 K), film to the radiant star node
    SurfaceCoupling coupling;
};

// A conductance between the zone air and a given temperature: thermal bridges and transmission
// to outdoors, air flows (mass flow x cp), interzonal flows at the other zone's temperature.
struct ZoneConductance {
    Real conductance = 0; // W/K
    Real temperature = 0; // degC
};

// A face of an element between two zones (a partition, a window between zones) as the zone it
// lies in sees it: its temperature at the end of the step is affine in the air and radiant
// temperatures of both zones, T_s = face.coupling (this zone) + otherAir T_a,o + otherRadiant
// T_r,o. Zones joined by such faces are solved together (JoinedZones.h).
struct JoinedSurface {
    ZoneSurface face;
    int other = -1; // position of the other zone in the run
    Real otherAir = 0, otherRadiant = 0;
};

// Air entering the zone from another zone at that zone's air temperature (end of the step).
struct JoinedFlow {
    Real conductance = 0; // W/K
    int other = -1;       // position of the other zone in the run
};

// Conductance of an air flow given in kg/h: flow x c_p / 3600 with c_p = 1005 J/(kg K).
inline constexpr Real AirFlowConductance(Real kilogramsPerHour) {
    return kilogramsPerHour * 1005 / 3600;
}

inline constexpr Real Unlimited = std::numeric_limits<Real>::infinity();

struct ZoneAirInputs {
    Real stepSeconds = 3600;
    Real heatCapacity = 0; // J/K of air and furniture (one temperature)
    std::span<const ZoneSurface> surfaces;
    std::span<const ZoneConductance> conductances;
    Real convectiveGains = 0; // W into the air
    Real radiativeGains = 0;  // W into the radiant star node (spread over the surfaces)
    // Ideal heating and cooling of the air temperature. Without heating use a limit of 0; a
    // cooling set point below the heating set point is raised to it.
    Real heatingSetPoint = -Unlimited;
    Real coolingSetPoint = Unlimited;
    Real maxHeating = Unlimited;       // W >= 0
    Real maxCooling = Unlimited;       // W >= 0
    Real heatingRadiativeFraction = 0; // 0..1, the part of the heating that goes to the star node
    // Equal in two solves when no surface's area, films or betas changed between them (their
    // alphas may): the solve then keeps its sums of them. 0 promises nothing.
    std::uint64_t surfaceVersion = 0;
    // Equal in two solves when the step, the capacity, the limits and the radiative fraction are
    // the same (the driver sets them once an hour): the solve then keeps its check of them and
    // the capacity's term. 0 promises nothing.
    std::uint64_t hourVersion = 0;
};

enum class ZoneAirStatus { Ok, InvalidInput, NonFinite };

struct ZoneAirResult {
    Real airTemperature = 0;
    Real radiantTemperature = 0;   // star node: the h_r A weighted mean of the surfaces
    Real heating = 0;              // W >= 0
    Real cooling = 0;              // W >= 0 (heat removed)
    Real toSurfacesConvective = 0; // W from the air to the surfaces
    Real toSurfacesRadiative = 0;  // W from the star node to the surfaces
    Real toConductances = 0;       // W from the air through the conductances
    Real storedChange = 0;         // J change of the heat in air and furniture over the step
    Real HeatingCooling() const { return heating - cooling; } // heating positive
};

// Like the elements, the zone solves from its committed state; Commit() accepts the step.
class ZoneAir {
public:
    explicit ZoneAir(Real startTemperature = 20)
        : airT(startTemperature), airTNew(startTemperature) {}
    ZoneAirStatus Solve(const ZoneAirInputs &in, ZoneAirResult &out);
    // A copy by the bytes: an assignment passes the value through the x87 unit.
    void Commit() { CopyReal(airT, airTNew); }
    void Reset(Real temperature) {
        airT = airTNew = temperature;
        kept.version = 0;
        hour.version = 0;
        matrix.kept = false;
    }
    // The air temperature of a step solved together with other zones (JoinedZones.h).
    void SetSolvedAirTemperature(Real temperature) { airTNew = temperature; }
    Real AirTemperature() const { return airTNew; }
    Real CommittedAirTemperature() const { return airT; }

private:
    // The rows of the two balances beyond the air row's diagonal, and what follows from them
    // alone.
    struct Rows {
        Real m12 = 0, m21 = 0, m22 = 0;
        Real invDet = 0;
        Real perHeating = 0, perCooling = 0; // air temperature rise per watt of the plant
        Real radFraction = 0;                // of the heating, 0 without a star node
        bool noStar = false;                 // no surface sees the star node
    };
    // A step whose surfaces' films or betas changed forms every sum and row.
    ZoneAirStatus SolveFormed(const ZoneAirInputs &in, ZoneAirResult &out);
    // What a step of held surfaces keeps beyond their sums is formed out of line, on the first
    // such step: the step keeps its x87 registers for its own values.
    bool AcceptHour(const ZoneAirInputs &in);
    [[gnu::noinline]] void FormFilmAreas(const ZoneAirInputs &in);
    [[gnu::noinline]] bool FormMatrix(const ZoneAirInputs &in, Real m11);

    Real airT;
    Real airTNew;
    // The sums of the surfaces' films and betas, formed at a surface version (0: none).
    struct SurfaceSums {
        Real convectiveAir = 0, convectiveRadiant = 0; // sum h_c A (1 - beta_a), h_c A beta_r
        Real radiativeAir = 0, radiativeRadiant = 0;   // sum h_r A beta_a, h_r A (1 - beta_r)
        Real radiative = 0;                            // sum h_r A
        std::uint64_t version = 0;
        std::size_t count = 0;
    } kept;
    // The inputs of an hour version that passed their checks.
    struct HourInputs {
        Real capacityPerSecond = 0; // heatCapacity / stepSeconds
        std::uint64_t version = 0;
    } hour;
    // The rows of steps with held surfaces: they stand while the surfaces and the hour's inputs
    // hold and the air row's diagonal (with the conductances' sum) is the same. With them each
    // surface's h_c A and h_r A, so that such a step reads three values of a surface, not four.
    struct Matrix {
        Rows rows;
        Real m11 = 0;
        bool kept = false;
        bool filmAreas = false; // formed for the kept sums
    } matrix;
    struct FilmAreas {
        Real convective = 0, radiative = 0;
    };
    std::vector<FilmAreas> filmAreas;
};

} // namespace kv
