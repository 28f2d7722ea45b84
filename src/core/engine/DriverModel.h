#pragma once
// What the driver steps: the run settings of a variant and, per zone, the zone's inputs and the
// engine-side form of its elements, one vector per element kind. The element rooms fill these
// from their simulation records before the hour loop (and read the result series back after
// it); the driver itself knows no tree and no record. Equations: DRIVER_DESIGN.md.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/HugePageHeap.h"
#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/engine/AirExchangeRun.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/Comfort.h"
#include "core/engine/Conduction.h"
#include "core/engine/LayeredRun.h"
#include "core/engine/SeriesRoom.h"
#include "core/engine/Solar.h"
#include "core/engine/TemperedLayers.h"
#include "core/engine/WindowRun.h"
#include "core/engine/ZoneAir.h"
#include "core/engine/ZoneAirHumidity.h"

namespace kv {

// Irradiance on a surface above this is taken as a fault of the climate or of the geometry.
inline constexpr Real SolarIrradianceLimit = 1360;
// The PMV series holds this where comfort is not computed.
inline constexpr Real PmvNotComputed = 99.9L;

// The shaded fraction of a step from the hourly projection shading. Entry m belongs to the hour
// index m (the clock hour m mod 24 to the next), formed with that hour's sun; the entries stand
// for the middles of their hours and are joined linearly, read at the middle of the step
// (`middle`, a fraction of the hour). One step per hour takes its hour's own entry.
inline Real StepShading(Real before, Real hour, Real after, Real middle) {
    return middle >= 0.5L ? hour + (after - hour) * (middle - 0.5L)
                          : hour - (hour - before) * (0.5L - middle);
}

// Whether StepShading gives `hour` itself, to the bit, at every middle: its neighbours equal it
// and it is finite and not a zero of negative sign (which the interpolation turns positive).
inline bool StepShadingIsSteady(Real before, Real hour, Real after) {
    return before == hour && after == hour && std::isfinite(hour) &&
           !(hour == 0 && std::signbit(hour));
}

// Iteration codes: 1..6, 11 and 21 are fixed counts; 25, 31, 36 and 41 iterate to a tolerance
// with the code as the most iterations.
bool IsAutomaticIteration(int iterationCode);
// Tolerance in per cent of an automatic code (1, 0.5, 0.1, 0.01); 0 for a fixed count.
Real IterationTolerancePct(int iterationCode);

struct RunSettings {
    int StartHour = 0;
    int EndHour = HoursPerYear;
    int StepsPerHour = 1;
    int IterationCode = 1;
    int ToleranceRepeats = 1;
    // Inside surfaces: with the long-wave exchange on, each surface exchanges with the zone's
    // radiant node through Hri; without it Hri joins the convective film to the air.
    bool LongWaveInside = true;
    Real Hri = 5.5L;
    // Outside surfaces: with the long-wave exchange on, each surface exchanges with sky, ground and
    // surroundings by its view factors and emissivity; without it Hre joins the convective film to
    // the outdoor air.
    bool LongWaveOutside = true;
    Real Hre = 5.5L;
    int SkyTempSource = 0; // 0 from the air temperature, 1 equal to it, 2 the hourly column
    int EnvTempSource = 0; // 0 equal to the air temperature, 1 the hourly column
    std::span<const Real> SkyTempHourly;
    std::span<const Real> EnvTempHourly;
    Real GroundReflectance = 0.2L;
    SolarSite Site;
    // Days at the start of the period stepped once before it, their results discarded, so the
    // period starts from a settled state instead of the zones' start temperatures
    // (ENGINE_DESIGN.md, warm-up). 0: the period starts cold.
    int WarmupDays = 0;

    int StepSeconds() const { return 3600 / (StepsPerHour > 0 ? StepsPerHour : 1); }
};

// The weights of the sky and of the environment (ground and surroundings) in the radiant
// temperature an outside surface sees (OutsideRadiantWeights).
struct OutsideRadiantWeights {
    Real Sky = 0, Environment = 0;
};

// One wall section of an external opaque element as the engine steps it: an element of several
// sections gives one run per section, each with its own layers over its own area. Side A of the
// kernel is the inside surface, side B the outside surface.
struct OpaqueRun {
    std::string Name;
    int Element = 0;                    // the element's place among the zone's (sections share it)
    std::vector<LayerSpec> Layers;      // from inside to outside
    std::vector<TemperedNode> Tempered; // sublayers of tempered layers, with their gains
    Real Area = 0;                      // m2
    Real Hci = 2.5L;                    // inside convective film
    Real HceFixed = 20;                 // outside film where no hourly value is given
    Real AlphaE = 0.6L;                 // outside solar absorptance
    Real EpsI = 0.9L, EpsE = 0.9L;
    Real VfSky = 0.5L, VfGround = 0.5L; // the rest of the outside view is the surroundings
    Real FSkyHorizon = 1;               // diffuse share the horizon leaves
    Real SolarWeight = 0;               // weight of the inside solar distribution (zone totals)
    Real Azimuth = 180, Tilt = 90;
    bool SaveLayerTemps = false;

    // Hourly inputs of the preparation (8760 values or empty): outside film and shaded fraction.
    std::span<const Real> HceHourly;
    std::span<const Real> ShadingFactor;
    // Hourly irradiance on the outside surface, filled by the allocation before the hour loop.
    std::vector<Real> IrrBeam, IrrDiffuse;
    bool RecalcIrradiance = true;

    // Result series, one value per simulated hour: the hour's mean of each step's value (the
    // sublayer temperatures at the hour's end).
    std::vector<Real> FproSeries, QAbsSiSeries, TSurfaceSiSeries, TSurfaceSeSeries, QLayerSeries;
    std::vector<std::vector<Real>> TempSeries; // per sublayer, when SaveLayerTemps
    SeriesRoom Room;                           // of the series above
    Real SumFpro = 0, SumQAbsSi = 0, SumTsi = 0, SumTse = 0, SumQLayer = 0;

    // Engine state (the kernel last: the fields the steps read stay together).
    Film OutFilm;                     // of the current hour
    Real OutRadiant = 0;              // radiant temperature the outside surface sees this hour
    Real BeamNow = 0, DiffuseNow = 0; // irradiance of the current hour
    Real FproNow = 0;                 // shaded fraction of the current step
    // Constant within the hour or the run, formed outside the steps.
    Real ShadeBefore = 0, ShadeHour = 0, ShadeAfter = 0; // entries h - 1, h, h + 1
    bool OutsideFluxSteady = false;    // FproNow and the absorbed outside flux hold for the hour
    Real SolarWeightPerArea = 0;       // SolarWeight / Area
    OutsideRadiantWeights RadiantView; // of VfSky and VfGround
    Real InsideFactor = 0, OutsideFactor = 0; // 4 eps sigma of the films
    SurfaceDrive OutsideDrive; // air and radiant temperature of the hour; flux per step
    ZoneSurface InsideSurface; // area and inside films; coupling per step
    bool Active = false;       // has area and a valid kernel
    bool AreaFinite = false;   // Area x 0 is 0: no layer heat adds nothing
    Real TFaceIa = 0, TFaceIb = 0, TFaceEa = 0, TFaceEb = 0;
    Real StartStoredHeat = 0; // J/m2 at the run's start (for the balance)
    ConductionElement Kernel;
};

// The run results of a zone.
struct ZoneRunSummary {
    Real HeatingEnergyWh = 0, CoolingEnergyWh = 0;
    Real PeakHeatingW = 0, PeakCoolingW = 0;
    Real MinTemperature = 0, MaxTemperature = 0, MeanTemperature = 0;
    Real OverTempDegreeHours = 0;
    int ConvergenceProblems = 0;
    // Energies of the zone's balance over the run [J]; what flows in is positive.
    Real GainsJ = 0;           // internal gains and transmitted solar
    Real OutsideSurfacesJ = 0; // conducted in at the outside surfaces of external elements
    Real ConductancesJ = 0;    // to thermal bridges and air flows (positive out of the zone)
    Real LayerJ = 0;           // put into the elements' layers (tempering, sources)
    Real HeatingJ = 0, CoolingJ = 0;
    int Steps = 0;
};

// Lets the system back a reserved block of many megabytes with huge pages: a year of short
// steps fills some hundred megabytes of series, and faulting them in page by page costs more
// than stepping. Blocks smaller than a huge page, and systems without the advice, are left as
// they are; the values are the same either way.
void AdviseLargeBlock(const void *data, std::size_t bytes);

// While one is held, the blocks advised meanwhile only wait: their pages are populated once the
// last hold is released. A run reserves every series before it steps, because populating holds
// the memory map that each further reservation must change; the run then writes its series side
// by side, and their pages are populated in the same order.
class HeldPopulating {
public:
    HeldPopulating();
    ~HeldPopulating() {
        try {
            Release();
        } catch (const std::system_error &) {
            // Not started: the pages are made ready as the run writes them.
        }
    }
    HeldPopulating(const HeldPopulating &) = delete;
    HeldPopulating &operator=(const HeldPopulating &) = delete;
    // Lets the thread that makes the reserved pages ready go on with them, starting it the first
    // time: std::system_error where the system cannot start it.
    void Release();
    // The blocks advised meanwhile are left as they are: a run that will not write them lets
    // them go untouched.
    void Discard();

private:
    bool held_ = true;
};

// The bytes to reserve for a block of `bytes` that AdviseLargeBlock is to back with huge pages:
// a block the allocator maps by itself then spans whole huge pages, which the system aligns it
// to, so that only its last part keeps ordinary pages. Smaller blocks stay as they are.
std::size_t LargeBlockReservation(std::size_t bytes);

// True while a preparation is only counted (RunBytesNeeded): the `bytes` a series would
// reserve are added to the count instead, as much of them as will become resident, unless the
// series holds the room already (`held`: a series the last run left to the next).
bool CountedInsteadOfReserved(std::size_t bytes, bool held);

// Reserves room for `count` values of a result series (the hour loop then allocates nothing).
// Only the `count` values are advised: room beyond them is never touched.
template <class T> void ReserveSeries(std::vector<T> &series, std::size_t count) {
    const std::size_t room = LargeBlockReservation(count * sizeof(T)) / sizeof(T);
    if (CountedInsteadOfReserved(count * sizeof(T), series.capacity() >= room))
        return;
    series.reserve(room);
    AdviseLargeBlock(series.data(), count * sizeof(T));
    HugePageRoom::AdviseGrowth();
}

// Gives `year` a year of values, zeros until the run writes them; a year it holds keeps its
// values. A counted preparation counts the year instead.
void HoldYear(std::vector<Real> &year);

// Whether a surface (opaque or window) holds a whole year of irradiance, which a run whose
// irradiance is unchanged reads again. A surface without one (none computed yet, or the hours of
// a shorter period only) has it computed, whatever its flag.
template <class Surface> bool HoldsIrradianceYear(const Surface &s) {
    return s.IrrBeam.size() == std::size_t{HoursPerYear} &&
           s.IrrDiffuse.size() == std::size_t{HoursPerYear};
}

// ReserveSeries for each of the series, in their order.
template <class... Series> void ReserveAll(std::size_t count, Series &...series) {
    (ReserveSeries(series, count), ...);
}

// One value per time step; resTz and resTr start with the start value. A run writes a step's
// values in place, into room it sizes the series for a block of steps at a time (OpenRoom), and
// cuts what it did not use when it ends (CloseRoom): between runs the series hold the steps
// written, no more.
struct ZoneSeries {
    std::vector<Real> resTz, resTr, resQsi, resQinf, resQvent, resQcoup, resItrans, resQabs, resQic,
        resQir, resQhc, resPMV, resQwb, resTop, resRH;
    std::vector<std::int32_t> resWT;
    std::size_t Written = 0; // steps written
    std::size_t Room = 0;    // steps the series are sized for
    void Clear();
    void Reserve(std::size_t steps);
    void OpenRoom();
    void CloseRoom();
};

// What one zone's kinds add up within an iteration before the air balance.
struct ZoneStepInputs {
    std::vector<ZoneSurface> Surfaces;         // one per inside surface, in kind order
    std::vector<ZoneConductance> Conductances; // bridges, air flows to given temperatures
    // Faces of elements between zones and air from other zones: they join this zone's solve
    // to the other zones' (filled by the kinds' BeginJoined).
    std::vector<JoinedSurface> JoinedSurfaces;
    std::vector<JoinedFlow> JoinedFlows;
    Real ConvectiveGains = 0;  // W into the air
    Real RadiativeGains = 0;   // W spread over the surfaces by area x emissivity
    Real TransmittedSolar = 0; // W spread over the surfaces by the solar weights
    Real SolarToAir = 0;       // W of transmitted solar that goes to the air
    Real InfiltrationW = 0, VentilationW = 0, CouplingW = 0; // for the series, filled after
    Real MoistureGainKgPerS = 0;
    std::vector<MoistureFlow> MoistureFlows;
    // Set in Begin by a kind whose coupling to the zone rests on the iteration's guess of the
    // zone temperatures (phase change linearised about them, a model solved explicitly). A
    // single zone whose kinds all couple exactly has its step solved by the first iteration.
    bool NeedsIteration = false;
    // The surfaces whose kind knows that their area, films and betas are, to the bit, those it
    // gave in the zone's previous iteration (a kind that does not know counts none).
    std::size_t HeldSurfaces = 0;
    // Advanced by the driver in an iteration where not every surface was held (never reset,
    // never 0): while it stands still, the zone's solve keeps the sums it formed from them.
    std::uint64_t SurfaceVersion = 1;
    void Reset() {
        Surfaces.clear();
        Conductances.clear();
        JoinedSurfaces.clear();
        JoinedFlows.clear();
        ZeroReal(ConvectiveGains);
        ZeroReal(RadiativeGains);
        ZeroReal(TransmittedSolar);
        ZeroReal(SolarToAir);
        ZeroReal(InfiltrationW);
        ZeroReal(VentilationW);
        ZeroReal(CouplingW);
        ZeroReal(MoistureGainKgPerS);
        MoistureFlows.clear();
        NeedsIteration = false;
        HeldSurfaces = 0;
    }
};

struct ZoneRun {
    std::string Name;
    Real Volume = 0;            // m3
    Real FloorArea = 0;         // m2 (AN)
    Real HeatCapacity = 0;      // J/K of air and furniture
    Real StartTemperature = 20; // degC
    Real StartRelativeHumidity = 50;

    // Ideal heating and cooling to the hourly set points (8760 values or empty: no plant).
    bool Heating = false, Cooling = false;
    std::span<const Real> HeatSetPoint, CoolSetPoint;
    Real MaxHeatingW = Unlimited, MaxCoolingW = Unlimited;
    Real HeatingRadiativeFraction = 0;
    // Additional heating power of each hour [W] (8760 values or empty): delivered to the air
    // whatever the set point, and counted as heating.
    std::span<const Real> ExtraHeatingW;
    // Thermal bridges between the zone air and the outdoor air [W/K].
    Real BridgeConductance = 0;
    // Hourly internal gains [W] and moisture gain [kg/h] (8760 values or empty).
    std::span<const Real> GainsConvective, GainsRadiative, MoistureGainKgPerH;

    // Comfort and over-temperature degree hours.
    bool ComfortOn = false;
    ComfortInputs Comfort;
    std::span<const std::uint8_t> OperatingHours; // 1 in operating hours (8760 or empty)
    bool OperatingHoursDefined = false;
    int ZoneType = 0;
    Real ComfortLimit = 26; // degC of operative temperature

    // Totals the steps use to distribute gains: sums over every inside surface of the zone.
    Real FsiWeightTotal = 0;
    Real AreaEpsTotal = 0;

    // Share of the solar radiation transmitted by the windows that heats the air directly.
    Real SolarToAirFraction = 0;

    // Elements, one vector per kind.
    std::vector<OpaqueRun> Opaque;
    AirExchangeRun AirExchange;
    std::vector<WindowRun> Windows;
    std::vector<GroundRun> Ground;
    std::vector<InnerRun> Inner;
    std::vector<AdjacentFace> AdjacentFaces; // faces of the variant's elements between zones

    // Results.
    ZoneSeries Series;
    ZoneRunSummary Summary;

    // Engine state.
    ZoneAir Air;
    ZoneHumidity Humidity;
    ZoneStepInputs Step;
    ZoneAirInputs AirInputs; // the hour's set points and limits stay; spans and gains per step
    ZoneHumidityInputs HumidityInputs;
    ZoneHumidityResult HumidityResult;
    Real HourConvectiveGains = 0, HourRadiativeGains = 0, HourMoistureGainKgPerS = 0;
    Real HourExtraHeatingW = 0;
    ZoneAirResult AirResult;
    Real PreviousAirTemperature = 0; // of the iteration before (convergence)
    Real PreviousHeatCool = 0;
    Real StartAirStored = 0;
};

// Fills FsiWeightTotal and AreaEpsTotal from the zone's elements (for callers without the
// preparation's zone totals).
void SumTotalsFromElements(ZoneRun &zone);

// The hourly outdoor climate and the zones of one variant's run.
struct VariantRun {
    RunSettings Settings;
    std::span<const ClimateHour> Climate; // 8760 hours
    std::vector<ZoneRun> Zones;
    // Elements between zones; their faces are listed in the zones they face.
    std::vector<AdjacentRun> Adjacent;
};

} // namespace kv
