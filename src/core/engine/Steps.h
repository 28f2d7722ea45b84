#pragma once
// Per-kind element steps of the driver. Each element kind that takes part in a zone's heat
// balance provides one ZoneKindStep; the driver calls the kinds of a zone in the fixed order of
// KindSlot within every iteration, solves the zone air balance, then lets every kind take the
// solved zone temperatures back. A kind not built yet has an empty slot.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/base/RealBits.h"
#include "core/engine/DriverModel.h"
#include "core/engine/SolarIrradiance.h"

namespace kv {

enum class StepStatus { Ok, Failed, SolarError };

// Everything constant within one sub-step.
struct StepFrame {
    int Hour = 0;    // hour of the year, 0..8759 (the simulated hour J is Hour + 1)
    int SubStep = 0; // 0..StepsPerHour-1
    int StepsPerHour = 1;
    Real StepSeconds = 3600;
    Real EndFraction = 1; // the step's end within the hour, (SubStep + 1) / StepsPerHour
    // Outdoor conditions of the hour.
    Real Te = 0;
    Real RelativeHumidity = 0;
    Real SkyTemperature = 0;
    Real EnvTemperature = 0; // ground and surroundings
    bool FirstStepOfRun = false;
};

// The sun and sky of one hour, computed once for every surface of the variant. `Sun` holds what
// the irradiance on a plane reads (IrradianceHourSun).
struct SolarHour {
    SunHour Sun;
    SkyHour Sky;
};

// The surfaces' planes of one part of AllocateRunIrradiance: a plane that an earlier surface of
// the part had (a facade's wall and its windows) is copied from that surface's year. The years
// handed in must neither move nor be resized while this lives.
class PlaneSharing {
public:
    // The part's hours (`hours`[k] is hour settings.StartHour + k) of a surface's year of beam
    // and diffuse irradiance on `plane`.
    void Allocate(const PlaneShares &plane, const RunSettings &settings,
                  std::span<const SolarHour> hours, std::vector<Real> &beam,
                  std::vector<Real> &diffuse);

private:
    // A plane as IrradianceOnPlane reads it: the shares follow from the orientation and the
    // reflected share.
    using PlaneKey = std::array<RealBits, 3>;
    struct Source {
        PlaneKey key;
        const std::vector<Real> *beam;
        const std::vector<Real> *diffuse;
    };
    std::vector<Source> sources_;
};

// The order in which the kinds of a zone are stepped in every iteration.
enum class KindSlot : int {
    InternalGains = 0,
    Windows,
    AirExchange,
    Opaque,
    Ground,
    Inner,
    Adjacent,
    Count
};

class ZoneKindStep {
public:
    virtual ~ZoneKindStep() = default;
    virtual std::string_view Kind() const = 0;
    // Before the hour loop: clears the kind's result series of the zone.
    virtual void ClearResults(ZoneRun &zone) = 0;
    // Before the hour loop: builds the kernels, sets the start state and reserves the series
    // for `steps` time steps (the hour loop allocates nothing).
    virtual StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) = 0;
    // Before the hour loop, run only: irradiance of every surface for the hours of the period
    // (`hours`[k] is hour StartHour + k), where the surface's flag or `recalcAll` asks for it.
    virtual void AllocateIrradiance(ZoneRun &, const RunSettings &, std::span<const SolarHour>,
                                    bool /*recalcAll*/, PlaneSharing &) {}
    // Once per hour before its sub-steps: values constant within the hour (films, irradiance).
    virtual StepStatus BeginHour(ZoneRun &, const RunSettings &, const StepFrame &) {
        return StepStatus::Ok;
    }
    // Every iteration: adds the kind's surfaces, conductances and gains to zone.Step.
    virtual StepStatus Begin(ZoneRun &zone, const RunSettings &settings,
                             const StepFrame &frame) = 0;
    // Every iteration, after the air balance: takes the zone temperatures back.
    virtual StepStatus Finish(ZoneRun &zone, const StepFrame &frame) = 0;
    // Last iteration of a sub-step: accepts the step and appends the series.
    virtual void Commit(ZoneRun &zone, const StepFrame &frame) = 0;
    // After the hour loop, however it ended: what only the last steps decide.
    virtual void EndRun(ZoneRun &) {}
    // Whether the zone holds anything the kind steps. Begin, Finish and Commit of a kind
    // without (no element of it in the zone) would change nothing, and the driver leaves them
    // out; the hourly and run hooks are called all the same.
    virtual bool StepsIn(const ZoneRun &) const { return true; }

    // Elements between two zones (partitions, windows between zones) are stepped once per
    // variant, not per zone. The driver calls these after the per-zone hook of the same name
    // has run for every zone (ENGINE_DESIGN.md, 9.5):
    // - BeginJoined, every iteration: each face goes as a JoinedSurface into the Step of the
    //   zone it lies in (its temperature affine in both zones' air and radiant temperatures),
    //   each air flow between zones as a JoinedFlow into the Step of the zone it enters; the
    //   zones' own inputs (transmitted solar, radiative gains) are complete by then;
    // - the zones joined by these entries are then solved as one linear system;
    // - FinishJoined: every zone's AirResult holds its solved temperatures;
    // - CommitJoined, last iteration: accept the step and append the series.
    virtual void ClearJoinedResults(VariantRun &) {}
    virtual StepStatus PrepareJoined(VariantRun &, std::size_t /*steps*/) { return StepStatus::Ok; }
    virtual StepStatus BeginHourJoined(VariantRun &, const StepFrame &) { return StepStatus::Ok; }
    virtual StepStatus BeginJoined(VariantRun &, const StepFrame &) { return StepStatus::Ok; }
    virtual StepStatus FinishJoined(VariantRun &, const StepFrame &) { return StepStatus::Ok; }
    virtual void CommitJoined(VariantRun &, const StepFrame &) {}
    virtual void EndRunJoined(VariantRun &) {}
    // As StepsIn, for BeginJoined, FinishJoined and CommitJoined.
    virtual bool StepsJoined(const VariantRun &) const { return true; }
};

using KindSteps = std::array<ZoneKindStep *, static_cast<std::size_t>(KindSlot::Count)>;

// The kinds the engine steps now, in slot order (empty slots for kinds not yet built).
const KindSteps &DefaultKindSteps();

// External opaque elements.
class OpaqueKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "external opaque"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    void AllocateIrradiance(ZoneRun &zone, const RunSettings &settings,
                            std::span<const SolarHour> hours, bool recalcAll,
                            PlaneSharing &planes) override;
    StepStatus BeginHour(ZoneRun &zone, const RunSettings &settings,
                         const StepFrame &frame) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
    void EndRun(ZoneRun &zone) override;
    bool StepsIn(const ZoneRun &zone) const override { return !zone.Opaque.empty(); }
    bool StepsJoined(const VariantRun &) const override { return false; }
};

// The film functions below are inline: every surface takes them once an hour, and a call passes
// each 80-bit argument through memory.

// The inside films of a surface under the variant's settings, with the variant's fixed
// radiative coefficient in either case, for a surface whose kind has no inside emissivity yet.
// Without the long-wave exchange the fixed radiative coefficient still carries heat, to the air
// temperature (design note, section D2).
inline Film InsideFilm(const RunSettings &settings, Real hci) {
    if (settings.LongWaveInside)
        return {hci, settings.Hri};
    return {hci + settings.Hri, 0};
}
// The same with the long-wave exchange on: h_r = 4 eps sigma Tm^3 of the surface's own emissivity
// about the mean temperature Tm of the surface and the zone's radiant node; the variant's fixed
// coefficient stands only for the exchange switched off. The OfFactor form takes the surface's
// InsideRadiativeFactor, formed once for the run.
inline Real InsideRadiativeFactor(Real epsI) {
    return RadiativeFactor(std::clamp<Real>(epsI, 0, 1));
}
inline Film InsideFilmOfFactor(const RunSettings &settings, Real hci, const Real &factor,
                               Real meanTemperatureC) {
    if (settings.LongWaveInside)
        return {hci, LinearisedRadiativeCoefficientOf(factor, meanTemperatureC)};
    return {hci + settings.Hri, 0};
}
inline Film InsideFilm(const RunSettings &settings, Real hci, Real epsI, Real meanTemperatureC) {
    return InsideFilmOfFactor(settings, hci, InsideRadiativeFactor(epsI), meanTemperatureC);
}
// The outside film of a surface in an hour (hc from the hourly film coefficient), of the
// surface's RadiativeFactor of its outside emissivity.
inline Film OutsideFilmOfFactor(const RunSettings &settings, Real hce, const Real &factor, Real te,
                                Real radiantTemp) {
    if (settings.LongWaveOutside)
        return {hce, LinearisedRadiativeCoefficientOf(factor, (te + radiantTemp) / 2)};
    return {hce + settings.Hre, 0};
}
inline Film OutsideFilm(const RunSettings &settings, Real hce, Real epsE, Real te,
                        Real radiantTemp) {
    return OutsideFilmOfFactor(settings, hce, RadiativeFactor(epsE), te, radiantTemp);
}
// The radiant temperature the outside surface sees: sky, ground and surroundings by view factors
// (the weights hold for the run). Ground and surroundings both radiate at the environment
// temperature.
inline OutsideRadiantWeights RadiantWeightsOf(Real vfSky, Real vfGround) {
    const Real sky = std::clamp<Real>(vfSky, 0, 1);
    const Real ground = std::clamp<Real>(vfGround, 0, 1 - sky);
    const Real rest = 1 - sky - ground;
    return {sky, ground + rest};
}
inline Real OutsideRadiantTemperature(const OutsideRadiantWeights &view, Real skyTemp,
                                      Real envTemp) {
    return view.Sky * skyTemp + view.Environment * envTemp;
}

} // namespace kv
