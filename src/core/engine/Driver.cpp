#include "core/engine/Driver.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "core/engine/JoinedZones.h"
#include "core/engine/Psychro.h"
#include "core/engine/Solar.h"
#include "core/platform/RunState.h"

namespace kv {

bool IsAutomaticIteration(int iterationCode) {
    return iterationCode == 25 || iterationCode == 31 || iterationCode == 36 || iterationCode == 41;
}

Real IterationTolerancePct(int iterationCode) {
    switch (iterationCode) {
    case 25:
        return 1;
    case 31:
        return 0.5L;
    case 36:
        return 0.1L;
    case 41:
        return 0.01L;
    default:
        return 0;
    }
}

void ZoneSeries::Clear() {
    for (auto *v : {&resTz, &resTr, &resQsi, &resQinf, &resQvent, &resQcoup, &resItrans, &resQabs,
                    &resQic, &resQir, &resQhc, &resPMV, &resQwb, &resTop, &resRH})
        v->clear();
    resWT.clear();
    Written = Room = 0;
}

namespace {

// Sizes every series of the zone for `steps` steps after the start value.
void SizeSeries(ZoneSeries &s, std::size_t steps) {
    s.resTz.resize(steps + 1);
    s.resTr.resize(steps + 1);
    for (auto *v : {&s.resQsi, &s.resQinf, &s.resQvent, &s.resQcoup, &s.resItrans, &s.resQabs,
                    &s.resQic, &s.resQir, &s.resQhc, &s.resPMV, &s.resQwb, &s.resTop, &s.resRH})
        v->resize(steps);
    s.resWT.resize(steps);
    s.Room = steps;
}

} // namespace

void ZoneSeries::OpenRoom() {
    // A block of steps at a time: sizing writes the new values once (zeros), a kilobyte a series
    // that the steps overwrite while it is still cached (and small enough that the library
    // clears it with vector stores rather than a string store, which takes a cycle per byte on
    // some processors); at one step per hour the sizing of every hour would cost more than the
    // steps' writes save.
    constexpr std::size_t Block = 64;
    std::size_t room = Written + Block;
    // Within the reserved room while some is left: sizing beyond it would move the series.
    std::size_t reserved = std::min(resTz.capacity(), resTr.capacity());
    reserved = reserved > 0 ? reserved - 1 : 0;
    for (auto *v : {&resQsi, &resQinf, &resQvent, &resQcoup, &resItrans, &resQabs, &resQic, &resQir,
                    &resQhc, &resPMV, &resQwb, &resTop, &resRH})
        reserved = std::min(reserved, v->capacity());
    reserved = std::min(reserved, resWT.capacity());
    if (Written < reserved)
        room = std::min(room, reserved);
    SizeSeries(*this, room);
}

void ZoneSeries::CloseRoom() { SizeSeries(*this, Written); }

// The size of a huge page where the system has them (2 MB on x86-64 and most others).
constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

// Faults the pages of the large result blocks in on a thread of its own while the run goes on:
// the system clears every fresh page before its first write, and for a year of short steps that
// clearing took a sixth of the run's time. Populating prepares the pages only; it neither reads
// nor writes a value, so a block freed meanwhile is at worst populated for its next owner or the
// call fails, and the values are the same either way.

class PagePopulator {
public:
    // `head`, when not 0, is a huge page at the block's start to be formed before the rest.
    void Add(std::uintptr_t first, std::size_t length, std::uintptr_t head) {
        {
            std::lock_guard lock(mutex_);
            ranges_.push_back({first, length, head});
            if (holds_ > 0)
                return;
            // Outside a held reservation a thread that cannot start populates nothing: the
            // values are the same without it.
            try {
                StartLocked();
            } catch (const std::system_error &) {
                ranges_.clear();
                return;
            }
        }
        ready_.notify_one();
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        ++holds_;
    }
    void Discard() {
        std::lock_guard lock(mutex_);
        ranges_.clear();
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            if (--holds_ > 0 || ranges_.empty())
                return;
            StartLocked();
        }
        ready_.notify_one();
    }
    // Whether the thread runs: its stack is mapped then.
    bool Started() {
        std::lock_guard lock(mutex_);
        return worker_.joinable();
    }

private:
    struct Range {
        std::uintptr_t first;
        std::size_t length;
        std::uintptr_t head;
    };
    void StartLocked() {
        if (!worker_.joinable())
            worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
    }
    void Work(const std::stop_token &stop) {
        // Not in every system's headers; refused by systems before them.
        constexpr int Collapse = 25;      // MADV_COLLAPSE (Linux 6.1)
        constexpr int PopulateWrite = 23; // MADV_POPULATE_WRITE (Linux 5.14)
        // The thread allocates nothing: its first allocation would make the allocator an arena
        // of its own, 64 MB of address space more than the run counted. The ranges come in the
        // vector the window thread filled, and go back emptied with their room.
        std::vector<Range> batch;
        std::unique_lock lock(mutex_);
        while (ready_.wait(lock, stop, [this] { return holds_ == 0 && !ranges_.empty(); })) {
            batch.swap(ranges_);
            lock.unlock();
            for (const Range &r : batch)
                if (r.head)
                    madvise(reinterpret_cast<void *>(r.head), HugePageBytes, Collapse);
            // A run writes its series side by side, a value of each in turn: a huge page of each
            // block in turn keeps every one of them ahead of the run.
            for (bool more = !batch.empty(); more && !stop.stop_requested();) {
                more = false;
                for (Range &r : batch) {
                    if (r.length == 0)
                        continue;
                    const std::uintptr_t end = r.first + r.length;
                    const std::uintptr_t next = std::min(
                        end, (r.first & ~std::uintptr_t{HugePageBytes - 1}) + HugePageBytes);
                    madvise(reinterpret_cast<void *>(r.first), next - r.first, PopulateWrite);
                    r.length = end - next;
                    r.first = next;
                    more = more || r.length > 0;
                }
            }
            batch.clear();
            lock.lock();
            if (ranges_.empty())
                ranges_.swap(batch);
        }
    }
    std::mutex mutex_;
    std::condition_variable_any ready_;
    std::vector<Range> ranges_;
    int holds_ = 0;
    std::jthread worker_; // declared last: stopped and joined before the rest goes
};

PagePopulator &Populator() {
    static PagePopulator populator;
    return populator;
}

} // namespace
#endif

void AdviseLargeBlock(const void *data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!data || bytes < HugePageBytes)
        return;
    // Widened to whole pages: series reserved one after another then form one advised range,
    // and the huge pages may straddle them.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    // Only advice: where it is refused the block keeps its ordinary pages.
    madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    // A block the allocator mapped by itself starts a huge page (its size is whole huge pages,
    // LargeBlockReservation), but the allocator has written its header into the first page
    // already, and that huge page no longer forms on its own: the populator forms it first
    // rather than let it be faulted in page by page.
    const std::uintptr_t head =
        reinterpret_cast<std::uintptr_t>(data) & ~std::uintptr_t{HugePageBytes - 1};
    Populator().Add(first, end - first, head == first && head + HugePageBytes <= end ? head : 0);
#else
    (void)data;
    (void)bytes;
#endif
}

HeldPopulating::HeldPopulating() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    Populator().Hold();
#endif
}

void HeldPopulating::Discard() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (held_)
        Populator().Discard();
#endif
    Release();
}

void HeldPopulating::Release() {
    // Released once, also when the thread the release starts cannot start.
    const bool held = std::exchange(held_, false);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (held)
        Populator().Release();
#else
    (void)held;
#endif
}

namespace {
std::size_t *seriesCount = nullptr;
// Whether the last count met a series the populator makes ready (AdviseLargeBlock).
bool countedLargeSeries = false;
} // namespace

std::size_t RunMapsBeside() {
    std::size_t bytes = 0;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (countedLargeSeries && !Populator().Started()) {
        pthread_attr_t attr;
        std::size_t stack = 0, guard = 0;
        if (pthread_getattr_default_np(&attr) == 0) {
            pthread_attr_getstacksize(&attr, &stack);
            pthread_attr_getguardsize(&attr, &guard);
            pthread_attr_destroy(&attr);
        }
        bytes += stack + guard;
    }
#endif
    return bytes;
}

bool CountedInsteadOfReserved(std::size_t bytes, bool held) {
    if (!seriesCount)
        return false;
    countedLargeSeries = countedLargeSeries || bytes >= HugePageBytes;
    if (held)
        return true;
    // On ordinary pages only the values written become resident; on a heap advised whole for
    // huge pages the reservation's end is faulted in with them.
    *seriesCount += HugePageRoom::Held() ? LargeBlockReservation(bytes) : bytes;
    return true;
}

namespace {
// A year of hourly values.
constexpr std::size_t YearBytes = std::size_t{HoursPerYear} * sizeof(Real);
} // namespace

void HoldYear(std::vector<Real> &year) {
    if (year.size() == std::size_t{HoursPerYear} || CountedInsteadOfReserved(YearBytes, false))
        return;
    year.assign(HoursPerYear, 0);
}

std::size_t LargeBlockReservation(std::size_t bytes) {
    // What the allocator adds to a block it maps by itself.
    constexpr std::size_t Overhead = 4 * sizeof(std::size_t);
    if (bytes < HugePageBytes)
        return bytes;
    return (bytes + Overhead + HugePageBytes - 1) / HugePageBytes * HugePageBytes - Overhead;
}

void ZoneSeries::Reserve(std::size_t steps) {
    ReserveSeries(resTz, steps + 1);
    ReserveSeries(resTr, steps + 1);
    ReserveAll(steps, resQsi, resQinf, resQvent, resQcoup, resItrans, resQabs, resQic, resQir,
               resQhc, resPMV, resQwb, resTop, resRH, resWT);
}

void SumTotalsFromElements(ZoneRun &zone) {
    zone.FsiWeightTotal = 0;
    zone.AreaEpsTotal = 0;
    for (const OpaqueRun &e : zone.Opaque) {
        if (!(e.Area > 0))
            continue;
        zone.FsiWeightTotal += e.SolarWeight;
        zone.AreaEpsTotal += e.Area * e.EpsI;
    }
    for (const WindowRun &w : zone.Windows) {
        if (!(w.GlazingArea > 0))
            continue;
        zone.FsiWeightTotal += w.SolarWeight;
        const int inner = std::clamp(w.Panes.Panes, 1, 3) - 1;
        zone.AreaEpsTotal += w.GlazingArea * w.Panes.EmisIn[static_cast<std::size_t>(inner)];
    }
    for (const GroundRun &g : zone.Ground) {
        if (!(g.Area > 0))
            continue;
        zone.FsiWeightTotal += g.Fsi + (g.BoundKind == 4 ? g.Fsb : 0);
        zone.AreaEpsTotal += g.Area * g.EpsI * (g.BoundKind == 4 ? 2 : 1);
    }
    for (const InnerRun &e : zone.Inner) {
        if (!(e.Area > 0))
            continue;
        zone.FsiWeightTotal += e.Fs1 + e.Fs2;
        zone.AreaEpsTotal += e.Area * (e.Eps1 + e.Eps2);
    }
    for (const AdjacentFace &f : zone.AdjacentFaces) {
        const AdjacentRun &e = *f.Element;
        if (!(e.Area > 0))
            continue;
        zone.FsiWeightTotal += f.Side == 0 ? e.Fs1 : e.Fs2;
        zone.AreaEpsTotal += e.Area * (f.Side == 0 ? e.Eps1 : e.Eps2);
    }
}

Real RelativeDeviationPct(Real current, Real previous, Real floor) {
    const Real scale = std::max({std::fabs(current), std::fabs(previous), floor});
    return std::fabs(current - previous) / scale * 100;
}

Real SkyTemperatureOfHour(const RunSettings &settings, int hour, Real te) {
    switch (settings.SkyTempSource) {
    case 1:
        return te;
    case 2:
        return HourlyValue(settings.SkyTempHourly, hour, te);
    default:
        return SkyTemperature(te);
    }
}

Real EnvTemperatureOfHour(const RunSettings &settings, int hour, Real te) {
    return settings.EnvTempSource == 1 ? HourlyValue(settings.EnvTempHourly, hour, te) : te;
}

void ClearRunResults(VariantRun &run, const KindSteps &kinds) {
    for (ZoneRun &zone : run.Zones) {
        zone.Series.Clear();
        zone.Summary = {};
        for (ZoneKindStep *k : kinds)
            if (k)
                k->ClearResults(zone);
    }
    for (ZoneKindStep *k : kinds)
        if (k)
            k->ClearJoinedResults(run);
}

namespace {

// The period's hours, at least none; start and end kept within the year.
int PeriodHours(const RunSettings &s) {
    const int start = std::clamp(s.StartHour, 0, HoursPerYear);
    const int end = std::clamp(s.EndHour, start, HoursPerYear);
    return end - start;
}

// The hours of the year a surface's irradiance holds for the period: from the year's first to
// the period's last, so that the hour loop reads every hour of the period in place. The hours
// after them are zeros that no one writes: whoever reads past the series reads a zero. A year
// computed for an empty period holds its first hour, so that it is never taken for one not
// computed.
std::size_t IrradianceHours(const RunSettings &s) {
    const int start = std::clamp(s.StartHour, 0, HoursPerYear);
    return static_cast<std::size_t>(std::max(1, std::clamp(s.EndHour, start, HoursPerYear)));
}

} // namespace

StepStatus PrepareRun(VariantRun &run, const KindSteps &kinds, std::string *failedZone,
                      std::string *failedKind) {
    ClearRunResults(run, kinds);
    const int steps = PeriodHours(run.Settings) * std::max(1, run.Settings.StepsPerHour);
    const int zones = static_cast<int>(run.Zones.size());
    for (int z = 0; z < zones; ++z) {
        ZoneRun &zone = run.Zones[static_cast<std::size_t>(z)];
        const Real t0 = zone.StartTemperature;
        zone.Air.Reset(t0);
        zone.Humidity.Reset(HumidityRatio(t0, zone.StartRelativeHumidity));
        zone.AirResult = {};
        zone.AirResult.airTemperature = t0;
        zone.AirResult.radiantTemperature = t0;
        zone.PreviousAirTemperature = t0;
        zone.PreviousHeatCool = 0;
        zone.StartAirStored = zone.HeatCapacity * t0;
        zone.Series.Reserve(static_cast<std::size_t>(steps));
        zone.Series.resTz.push_back(t0);
        zone.Series.resTr.push_back(t0);
        zone.Summary.MinTemperature = zone.Summary.MaxTemperature = t0;
        std::size_t surfaces = zone.Opaque.size() + zone.Windows.size();
        zone.Step.Surfaces.reserve(surfaces + 16);
        zone.Step.Conductances.reserve(16);
        zone.Step.MoistureFlows.reserve(16);
        for (ZoneKindStep *k : kinds) {
            if (!k)
                continue;
            const StepStatus prepared =
                k->Prepare(zone, run.Settings, static_cast<std::size_t>(steps));
            HugePageRoom::AdviseGrowth();
            // The first touch of a kind's fresh series is the system's work, and slow on some
            // systems (milliseconds a huge page): a zone of many elements is several pieces.
            WorkGoesOn();
            if (prepared != StepStatus::Ok) {
                if (failedZone)
                    *failedZone = zone.Name;
                if (failedKind)
                    *failedKind = std::string(k->Kind());
                return StepStatus::Failed;
            }
        }
        // A run the user stopped reserves no more; the caller sees the stop and ends the run.
        if (WorkUnitDone(WorkPhase::Reserving, z + 1, zones))
            return StepStatus::Ok;
    }
    for (ZoneKindStep *k : kinds) {
        if (k && k->PrepareJoined(run, static_cast<std::size_t>(steps)) != StepStatus::Ok) {
            if (failedZone)
                *failedZone = run.Zones.empty() ? std::string() : run.Zones.front().Name;
            if (failedKind)
                *failedKind = std::string(k->Kind());
            return StepStatus::Failed;
        }
    }
    return StepStatus::Ok;
}

namespace {

// Every year of irradiance of the run's surfaces.
template <class F> void ForEachIrradianceYear(VariantRun &run, F &&f) {
    for (ZoneRun &zone : run.Zones) {
        for (OpaqueRun &e : zone.Opaque) {
            f(e.IrrBeam);
            f(e.IrrDiffuse);
        }
        for (WindowRun &w : zone.Windows) {
            f(w.IrrBeam);
            f(w.IrrDiffuse);
        }
    }
}

} // namespace

std::size_t RunBytesNeeded(VariantRun &run, const KindSteps &kinds) {
    std::size_t bytes = 0;
    {
        struct Counting {
            explicit Counting(std::size_t *count) {
                seriesCount = count;
                countedLargeSeries = false;
            }
            ~Counting() { seriesCount = nullptr; }
        } counting(&bytes);
        // A preparation that fails counts what it reached; the run's own preparation says why.
        PrepareRun(run, kinds);
    }
    // The irradiance of the period AllocateRunIrradiance gives each surface that holds no year.
    const std::size_t periodBytes = IrradianceHours(run.Settings) * sizeof(Real);
    ForEachIrradianceYear(run, [&bytes, periodBytes](std::vector<Real> &year) {
        if (year.size() != std::size_t{HoursPerYear})
            bytes += periodBytes;
    });
    return bytes;
}

void AllocateRunIrradiance(VariantRun &run, const KindSteps &kinds, bool recalcAll) {
    const RunSettings &s = run.Settings;
    const int hours = PeriodHours(s);
    // A week of suns at a time: the year's table would be the largest block of the run.
    constexpr int PartHours = 168;
    const int parts = std::max(1, (hours + PartHours - 1) / PartHours);
    // The part begins before the rooms of its years are made: in a run of many rooms they are
    // thousands of allocations, which let the user's events through as the parts do.
    if (WorkUnitDone(WorkPhase::Irradiance, 0, parts))
        return;
    // A year the allocation builds starts empty in room for the hours up to the period's end and
    // grows as the parts write them: a week's run touches a week of each surface's year, not the
    // year (at a few thousand surfaces the rest was a gigabyte of zeros written in one piece).
    const std::size_t held = IrradianceHours(s);
    ForEachIrradianceYear(run, [held](std::vector<Real> &year) {
        if (year.size() != std::size_t{HoursPerYear}) {
            year.clear();
            year.reserve(held);
        }
        WorkGoesOn();
    });
    // A year holds the period's hours or nothing for whoever reads it next. One the allocation
    // began and did not finish (STOP, or the memory refused a room) goes with its room, unfilled:
    // the run ends before its hours, and the next computes it anew. A year held before stays
    // whole.
    struct Closing {
        VariantRun &run;
        std::size_t held;
        bool done = false;
        ~Closing() {
            ForEachIrradianceYear(run, [this](std::vector<Real> &year) {
                if (year.size() == std::size_t{HoursPerYear})
                    return;
                if (!done)
                    std::vector<Real>().swap(year);
                else if (year.size() < held)
                    year.resize(held); // within its room: a period begun before the year
            });
        }
    } closing{run, held};
    std::vector<SolarHour> table(static_cast<std::size_t>(std::min(hours, PartHours)));
    // An empty period still gives each surface its irradiance (a zero).
    for (int first = 0; first < hours || first == 0; first += PartHours) {
        const int count = std::max(0, std::min(PartHours, hours - first));
        const HourSuns suns(s.Site);
        for (int k = 0; k < count; ++k) {
            const int h = ClampHourIndex(s.StartHour + first + k);
            const ClimateHour c =
                static_cast<std::size_t>(h) < run.Climate.size() ? run.Climate[h] : ClimateHour{};
            // An hour runs from its clock minute to the next; its sun is that of its sunlit
            // middle.
            suns.At(h, table[k].Sun);
            table[k].Sky = ComputeSkyHour(table[k].Sun, c.IdifH, c.IdirH);
        }
        // The kinds read entry k as hour StartHour + k: the part's settings start at its first.
        RunSettings partSettings = s;
        partSettings.StartHour = s.StartHour + first;
        const std::span<const SolarHour> part(table.data(), static_cast<std::size_t>(count));
        PlaneSharing planes;
        for (ZoneRun &zone : run.Zones) {
            for (ZoneKindStep *k : kinds)
                if (k)
                    k->AllocateIrradiance(zone, partSettings, part, recalcAll, planes);
            HugePageRoom::AdviseGrowth();
            WorkGoesOn();
        }
        // A run the user stopped computes no more; the caller sees the stop and ends the run.
        if (WorkUnitDone(WorkPhase::Irradiance, first / PartHours + 1, parts) &&
            first + PartHours < hours)
            return;
    }
    closing.done = true;
}

namespace {

// What stays constant within the hour: gains, step, capacity, set points and limits.
void PrepareZoneHour(ZoneRun &zone, const StepFrame &frame) {
    const int h = frame.Hour;
    zone.HourConvectiveGains = HourlyValue(zone.GainsConvective, h, 0);
    zone.HourRadiativeGains = HourlyValue(zone.GainsRadiative, h, 0);
    zone.HourMoistureGainKgPerS = HourlyValue(zone.MoistureGainKgPerH, h, 0) / 3600;
    zone.HourExtraHeatingW = std::max<Real>(0, HourlyValue(zone.ExtraHeatingW, h, 0));
    ZoneAirInputs &air = zone.AirInputs;
    // The step, capacity, limits and radiative fraction are set here only: a version of their own
    // for each hour lets the solve keep its check of them.
    const std::uint64_t hourVersion = air.hourVersion + 1;
    air = ZoneAirInputs{};
    air.hourVersion = hourVersion;
    air.stepSeconds = frame.StepSeconds;
    air.heatCapacity = zone.HeatCapacity;
    if (zone.Heating && !zone.HeatSetPoint.empty()) {
        air.heatingSetPoint = HourlyValue(zone.HeatSetPoint, h, 0);
        air.maxHeating = zone.MaxHeatingW;
        air.heatingRadiativeFraction = zone.HeatingRadiativeFraction;
    } else {
        air.maxHeating = 0;
    }
    if (zone.Cooling && !zone.CoolSetPoint.empty()) {
        air.coolingSetPoint = HourlyValue(zone.CoolSetPoint, h, 0);
        air.maxCooling = zone.MaxCoolingW;
    } else {
        air.maxCooling = 0;
    }
}

// The first half of one zone's iteration: its kinds in order add surfaces, conductances and gains.
StepStatus BeginZone(ZoneRun &zone, const RunSettings &settings,
                     std::span<ZoneKindStep *const> kinds, const StepFrame &frame,
                     const char **failedKind) {
    ZoneStepInputs &in = zone.Step;
    in.Reset();
    CopyReal(in.ConvectiveGains, zone.HourConvectiveGains);
    CopyReal(in.RadiativeGains, zone.HourRadiativeGains);
    CopyReal(in.MoistureGainKgPerS, zone.HourMoistureGainKgPerS);
    if (zone.BridgeConductance != 0)
        in.Conductances.push_back({zone.BridgeConductance, frame.Te});
    for (ZoneKindStep *k : kinds) {
        const StepStatus st = k->Begin(zone, settings, frame);
        if (st != StepStatus::Ok) {
            *failedKind = k->Kind().data();
            return st;
        }
    }
    return StepStatus::Ok;
}

// The inputs of the zone's air balance from what its kinds added.
void FillAirInputs(ZoneRun &zone) {
    const ZoneStepInputs &in = zone.Step;
    // Step, capacity, set points and limits were set for the hour (PrepareZoneHour).
    ZoneAirInputs &air = zone.AirInputs;
    air.surfaces = in.Surfaces;
    if (in.HeldSurfaces != in.Surfaces.size())
        ++zone.Step.SurfaceVersion;
    air.surfaceVersion = in.SurfaceVersion;
    air.conductances = in.Conductances;
    air.convectiveGains = in.ConvectiveGains + in.SolarToAir + zone.HourExtraHeatingW;
    air.radiativeGains = 0;
    // Gains that no surface can take (a zone without surfaces or weights) go to the air.
    if (!(zone.FsiWeightTotal > 0))
        air.convectiveGains += in.TransmittedSolar;
    if (!(zone.AreaEpsTotal > 0))
        air.convectiveGains += in.RadiativeGains;
}

// The second half: the kinds take the solved zone temperatures back.
StepStatus FinishZone(ZoneRun &zone, std::span<ZoneKindStep *const> kinds, const StepFrame &frame,
                      const char **failedKind) {
    for (ZoneKindStep *k : kinds) {
        if (k->Finish(zone, frame) != StepStatus::Ok) {
            *failedKind = k->Kind().data();
            return StepStatus::Failed;
        }
    }
    return StepStatus::Ok;
}

// The kinds each zone steps (StepsIn), and those that step elements between zones
// (StepsJoined), in slot order.
struct SteppingKinds {
    std::vector<std::vector<ZoneKindStep *>> Zone; // per zone
    std::vector<ZoneKindStep *> Joined;
};

SteppingKinds KindsThatStep(const VariantRun &run, const KindSteps &kinds) {
    SteppingKinds k;
    k.Zone.resize(run.Zones.size());
    for (ZoneKindStep *kind : kinds) {
        if (!kind)
            continue;
        for (std::size_t z = 0; z < run.Zones.size(); ++z)
            if (kind->StepsIn(run.Zones[z]))
                k.Zone[z].push_back(kind);
        if (kind->StepsJoined(run))
            k.Joined.push_back(kind);
    }
    return k;
}

// One iteration of every zone: the zones' kinds, then the elements between zones, then the air
// balances (each zone alone, or the zones joined by elements between zones as one system), then
// the kinds again.
StepStatus IterateZones(VariantRun &run, const SteppingKinds &stepping, const StepFrame &frame,
                        JoinedZonesSolver &solver, std::vector<int> &groups,
                        std::vector<int> &members, ZoneRun **failedZone, const char **failedKind) {
    const RunSettings &s = run.Settings;
    const std::vector<ZoneKindStep *> &joined = stepping.Joined;
    for (std::size_t z = 0; z < run.Zones.size(); ++z) {
        ZoneRun &zone = run.Zones[z];
        const StepStatus st = BeginZone(zone, s, stepping.Zone[z], frame, failedKind);
        if (st != StepStatus::Ok) {
            *failedZone = &zone;
            return st;
        }
    }
    for (ZoneKindStep *k : joined) {
        const StepStatus st = k->BeginJoined(run, frame);
        if (st != StepStatus::Ok) {
            *failedKind = k->Kind().data();
            return st;
        }
    }
    for (ZoneRun &zone : run.Zones)
        FillAirInputs(zone);
    if (joined.empty()) {
        // Only the kinds between zones join zones (their BeginJoined fills the joined entries,
        // which every iteration starts without): each zone is solved alone.
        for (ZoneRun &zone : run.Zones) {
            if (zone.Air.Solve(zone.AirInputs, zone.AirResult) != ZoneAirStatus::Ok) {
                *failedZone = &zone;
                *failedKind = "zone air";
                return StepStatus::Failed;
            }
        }
    } else {
        FindJoinedGroups(run.Zones, groups);
        const std::size_t n = run.Zones.size();
        // Each group's zones by position, the groups by their first zone, in one counting pass:
        // a building of many rooms has about as many groups as zones. members holds where each
        // group ends, then the zones in that order.
        members.assign(2 * n, 0);
        int *const groupEnd = members.data(), *const order = members.data() + n;
        for (std::size_t j = 0; j < n; ++j)
            ++groupEnd[static_cast<std::size_t>(groups[j])];
        for (std::size_t i = 0, sum = 0; i < n; ++i) {
            const int count = groupEnd[i];
            groupEnd[i] = static_cast<int>(sum);
            sum += static_cast<std::size_t>(count);
        }
        for (std::size_t j = 0; j < n; ++j)
            order[groupEnd[static_cast<std::size_t>(groups[j])]++] = static_cast<int>(j);
        for (std::size_t i = 0, first = 0; i < n; ++i) {
            if (groups[i] != static_cast<int>(i))
                continue;
            const std::size_t last = static_cast<std::size_t>(groupEnd[i]);
            const std::span<const int> group(order + first, last - first);
            first = last;
            ZoneRun &zone = run.Zones[static_cast<std::size_t>(group.front())];
            const bool alone = group.size() == 1 && zone.Step.JoinedSurfaces.empty() &&
                               zone.Step.JoinedFlows.empty();
            const ZoneAirStatus st = alone ? zone.Air.Solve(zone.AirInputs, zone.AirResult)
                                           : solver.Solve(run.Zones, group);
            if (st != ZoneAirStatus::Ok) {
                *failedZone = &zone;
                *failedKind = "zone air";
                return StepStatus::Failed;
            }
        }
    }
    for (std::size_t z = 0; z < run.Zones.size(); ++z) {
        if (FinishZone(run.Zones[z], stepping.Zone[z], frame, failedKind) != StepStatus::Ok) {
            *failedZone = &run.Zones[z];
            return StepStatus::Failed;
        }
    }
    for (ZoneKindStep *k : joined) {
        if (k->FinishJoined(run, frame) != StepStatus::Ok) {
            *failedKind = k->Kind().data();
            return StepStatus::Failed;
        }
    }
    return StepStatus::Ok;
}

// The last iteration's work: accept the step, humidity, comfort, series and sums.
void CommitZone(ZoneRun &zone, std::span<ZoneKindStep *const> kinds, const StepFrame &frame) {
    for (ZoneKindStep *k : kinds)
        k->Commit(zone, frame);
    zone.Air.Commit();
    // The values are read from the records where they are used: a value held across the series'
    // stores would be spilled.
    const ZoneAirResult &r = zone.AirResult;
    const ZoneStepInputs &in = zone.Step;

    const Real *rh = &zone.StartRelativeHumidity;
    if (zone.Volume > 0) {
        ZoneHumidityInputs &hin = zone.HumidityInputs;
        CopyReal(hin.stepSeconds, frame.StepSeconds);
        hin.airMass = DryAirDensity(r.airTemperature) * zone.Volume;
        hin.flows = in.MoistureFlows;
        CopyReal(hin.moistureGain, in.MoistureGainKgPerS);
        CopyReal(hin.airTemperature, r.airTemperature);
        ZoneHumidityResult &hout = zone.HumidityResult;
        if (zone.Humidity.Solve(hin, hout) == ZoneHumidityStatus::Ok) {
            zone.Humidity.Commit();
            rh = &hout.relativeHumidity;
        }
    }

    const Real *pmv = &PmvNotComputed;
    Real comfortPmv;
    if (zone.ComfortOn) {
        ComfortInputs c = zone.Comfort;
        c.Zt = r.airTemperature;
        comfortPmv = ComputePmv(SelectComfortClothing(c), c.Met, c.Wme, c.Vel, *rh,
                                r.airTemperature, r.radiantTemperature);
        pmv = &comfortPmv;
    }

    const int h = ClampHourIndex(frame.Hour);
    const bool operating = !zone.OperatingHours.empty() &&
                           static_cast<std::size_t>(h) < zone.OperatingHours.size() &&
                           zone.OperatingHours[h] == 1;

    // In place, values that a series takes as they are copied by their bytes.
    ZoneSeries &s = zone.Series;
    if (s.Written == s.Room)
        s.OpenRoom();
    const std::size_t n = s.Written;
    CopyReal(s.resTz[n + 1], r.airTemperature);
    CopyReal(s.resTr[n + 1], r.radiantTemperature);
    CopyReal(s.resQsi[n], r.toSurfacesConvective);
    CopyReal(s.resQinf[n], in.InfiltrationW);
    CopyReal(s.resQvent[n], in.VentilationW);
    CopyReal(s.resQcoup[n], in.CouplingW);
    s.resItrans[n] = in.TransmittedSolar + in.SolarToAir;
    s.resQabs[n] = in.TransmittedSolar + in.RadiativeGains;
    CopyReal(s.resQic[n], in.ConvectiveGains);
    CopyReal(s.resQir[n], in.RadiativeGains);
    s.resQhc[n] = r.HeatingCooling() + zone.HourExtraHeatingW;
    CopyReal(s.resPMV[n], *pmv);
    s.resQwb[n] = (r.airTemperature - frame.Te) * zone.BridgeConductance;
    const Real top = (r.airTemperature + r.radiantTemperature) / 2;
    s.resTop[n] = top;
    CopyReal(s.resRH[n], *rh);
    s.resWT[n] = operating ? 1 : 0;
    s.Written = n + 1;

    ZoneRunSummary &m = zone.Summary;
    const Real dt = frame.StepSeconds;
    if (operating && zone.ZoneType > 0 && zone.OperatingHoursDefined && top > zone.ComfortLimit)
        m.OverTempDegreeHours += (top - zone.ComfortLimit) * dt / 3600;
    m.GainsJ += (in.ConvectiveGains + in.RadiativeGains + in.TransmittedSolar + in.SolarToAir) * dt;
    m.ConductancesJ += r.toConductances * dt;
    const Real heatingW = r.heating + zone.HourExtraHeatingW;
    m.HeatingJ += heatingW * dt;
    m.CoolingJ += r.cooling * dt;
    // The extremes are stored only when they change (std::max and std::min would store the
    // same bits back in every step).
    if (m.PeakHeatingW < heatingW)
        m.PeakHeatingW = heatingW;
    if (m.PeakCoolingW < r.cooling)
        m.PeakCoolingW = r.cooling;
    const Real ta = r.airTemperature;
    if (ta < m.MinTemperature)
        m.MinTemperature = ta;
    if (m.MaxTemperature < ta)
        m.MaxTemperature = ta;
    m.MeanTemperature += ta; // divided by the step count at the end
    ++m.Steps;
}

} // namespace

namespace {

// `recorded`: the period whose results the run keeps (not a day of its warm-up), whose closing
// of the series is a part of the run's storing.
DriverResult RunPeriodHours(VariantRun &run, const KindSteps &kinds, const HourCallback &onHour,
                            bool recorded) {
    DriverResult result;
    const RunSettings &s = run.Settings;
    const int start = std::clamp(s.StartHour, 0, HoursPerYear);
    const int hours = PeriodHours(s);
    const int steps = std::max(1, s.StepsPerHour);
    const Real dt = static_cast<Real>(3600) / steps;
    const bool automatic = IsAutomaticIteration(s.IterationCode);
    const int maxIterations = std::max(1, s.IterationCode);
    const Real tolerance = IterationTolerancePct(s.IterationCode);
    const int repeats = std::max(1, s.ToleranceRepeats);
    result.HourReached = start;
    Real sumDevT = 0, sumDevQ = 0;
    long long devSteps = 0;
    bool first = true;
    JoinedZonesSolver solver;
    const SteppingKinds stepping = KindsThatStep(run, kinds);
    // Each step's end within the hour, (sub + 1) / steps: a division a step otherwise.
    std::vector<Real> endFractions(static_cast<std::size_t>(steps));
    for (int sub = 0; sub < steps; ++sub)
        endFractions[static_cast<std::size_t>(sub)] = static_cast<Real>(sub + 1) / steps;
    std::vector<int> groups, members;
    groups.reserve(run.Zones.size());
    const auto finish = [&run, &kinds, &result, recorded]() -> DriverResult & {
        for (ZoneKindStep *k : kinds)
            if (k)
                k->EndRunJoined(run);
        const int zones = static_cast<int>(run.Zones.size());
        for (int z = 0; z < zones; ++z) {
            ZoneRun &zone = run.Zones[static_cast<std::size_t>(z)];
            zone.Series.CloseRoom();
            for (ZoneKindStep *k : kinds)
                if (k)
                    k->EndRun(zone);
            ZoneRunSummary &m = zone.Summary;
            if (m.Steps > 0)
                m.MeanTemperature /= m.Steps;
            else
                m.MeanTemperature = zone.StartTemperature;
            m.HeatingEnergyWh = m.HeatingJ / 3600;
            m.CoolingEnergyWh = m.CoolingJ / 3600;
            // The hours are done: the series are closed whatever the user asks meanwhile.
            if (recorded)
                WorkUnitDone(WorkPhase::Storing, z + 1, zones);
        }
        return result;
    };

    for (int k = 0; k < hours; ++k) {
        const int h = start + k;
        StepFrame frame;
        frame.Hour = h;
        frame.StepsPerHour = steps;
        frame.StepSeconds = dt;
        const ClimateHour c =
            static_cast<std::size_t>(h) < run.Climate.size() ? run.Climate[h] : ClimateHour{};
        frame.Te = c.Te;
        frame.RelativeHumidity = c.RH;
        frame.SkyTemperature = SkyTemperatureOfHour(s, h, c.Te);
        frame.EnvTemperature = EnvTemperatureOfHour(s, h, c.Te);
        for (ZoneRun &zone : run.Zones)
            PrepareZoneHour(zone, frame);
        // The hour of many zones is long: the events go through within it as well.
        for (ZoneRun &zone : run.Zones) {
            for (ZoneKindStep *kind : kinds)
                if (kind) {
                    const StepStatus st = kind->BeginHour(zone, s, frame);
                    if (st != StepStatus::Ok) {
                        result.Outcome = st == StepStatus::SolarError ? DriverOutcome::SolarError
                                                                      : DriverOutcome::Failed;
                        result.FailedZone = zone.Name;
                        result.FailedKind = std::string(kind->Kind());
                        return finish();
                    }
                }
            WorkGoesOn();
        }
        for (ZoneKindStep *kind : kinds)
            if (kind && kind->BeginHourJoined(run, frame) != StepStatus::Ok) {
                result.Outcome = DriverOutcome::Failed;
                result.FailedZone = run.Zones.empty() ? std::string() : run.Zones.front().Name;
                result.FailedKind = std::string(kind->Kind());
                return finish();
            }
        for (int sub = 0; sub < steps; ++sub) {
            frame.SubStep = sub;
            CopyReal(frame.EndFraction, endFractions[static_cast<std::size_t>(sub)]);
            frame.FirstStepOfRun = first;
            first = false;
            int iterations = 0;
            int inTolerance = 0;
            Real devT = 0, devQ = 0;
            bool converged = !automatic;
            while (iterations < maxIterations) {
                ++iterations;
                WorkGoesOn();
                devT = devQ = 0;
                {
                    const char *failedKind = "";
                    ZoneRun *failedZone = nullptr;
                    const StepStatus st = IterateZones(run, stepping, frame, solver, groups,
                                                       members, &failedZone, &failedKind);
                    if (st != StepStatus::Ok) {
                        if (!failedZone && !run.Zones.empty())
                            failedZone = &run.Zones.front();
                        if (failedZone) {
                            ++failedZone->Summary.ConvergenceProblems;
                            result.FailedZone = failedZone->Name;
                        }
                        result.Outcome = st == StepStatus::SolarError ? DriverOutcome::SolarError
                                                                      : DriverOutcome::Failed;
                        result.FailedKind = failedKind;
                        return finish();
                    }
                }
                // Zones whose kinds all couple exactly, joined zones solved together: the first
                // iteration solved the step, and further ones would only repeat it.
                if (automatic && iterations == 1) {
                    bool exact = true;
                    for (const ZoneRun &zone : run.Zones)
                        exact = exact && !zone.Step.NeedsIteration;
                    if (exact) {
                        converged = true;
                        break;
                    }
                }
                // The deviations from the iteration before, and what the next one compares with
                // (neither in a step of one iteration).
                if (iterations > 1 || iterations < maxIterations) {
                    for (ZoneRun &zone : run.Zones) {
                        const Real ta = zone.AirResult.airTemperature;
                        const Real q = zone.AirResult.HeatingCooling();
                        if (iterations > 1) {
                            // Temperatures against 1 K, powers against 1 W: a zone at 0 degC or
                            // without plant never divides by zero.
                            devT = std::max(
                                devT, RelativeDeviationPct(ta, zone.PreviousAirTemperature, 1));
                            devQ =
                                std::max(devQ, RelativeDeviationPct(q, zone.PreviousHeatCool, 1));
                        }
                        zone.PreviousAirTemperature = ta;
                        zone.PreviousHeatCool = q;
                    }
                }
                if (!automatic || iterations == 1)
                    continue;
                if (devT <= tolerance && devQ <= tolerance) {
                    if (++inTolerance >= repeats) {
                        converged = true;
                        break;
                    }
                } else {
                    inTolerance = 0;
                }
            }
            if (!converged) {
                ++result.Stats.NotConvergedSteps;
                for (ZoneRun &zone : run.Zones)
                    ++zone.Summary.ConvergenceProblems;
            }
            for (std::size_t z = 0; z < run.Zones.size(); ++z) {
                CommitZone(run.Zones[z], stepping.Zone[z], frame);
                WorkGoesOn();
            }
            for (ZoneKindStep *kind : stepping.Joined)
                kind->CommitJoined(run, frame);
            IterationStats &st = result.Stats;
            st.MinIterations = st.Steps == 0 ? iterations : std::min(st.MinIterations, iterations);
            st.MaxIterations = std::max(st.MaxIterations, iterations);
            ++st.Steps;
            if (iterations > 1) {
                sumDevT += devT;
                sumDevQ += devQ;
                ++devSteps;
            }
        }
        result.HoursDone = k + 1;
        result.HourReached = h + 1;
        if (devSteps > 0) {
            result.Stats.MeanDeviationTemperaturePct = sumDevT / devSteps;
            result.Stats.MeanDeviationPowerPct = sumDevQ / devSteps;
        }
        if (onHour && onHour(k + 1, hours) && k + 1 < hours) {
            result.Outcome = DriverOutcome::StoppedByUser;
            break;
        }
    }
    return finish();
}

// After the warm-up: the state stays, what was recorded goes, and the series start again from
// the state reached.
void RestartRecording(VariantRun &run, const KindSteps &kinds) {
    for (ZoneRun &zone : run.Zones) {
        const Real ta = zone.AirResult.airTemperature;
        const Real tr = zone.AirResult.radiantTemperature;
        zone.Series.Clear();
        zone.Series.resTz.push_back(ta);
        zone.Series.resTr.push_back(tr);
        zone.Summary = {};
        zone.Summary.MinTemperature = zone.Summary.MaxTemperature = ta;
        zone.StartAirStored = zone.HeatCapacity * ta;
        for (ZoneKindStep *k : kinds)
            if (k)
                k->ClearResults(zone);
    }
    for (ZoneKindStep *k : kinds)
        if (k)
            k->ClearJoinedResults(run);
}

} // namespace

DriverResult RunHours(VariantRun &run, const KindSteps &kinds, const HourCallback &onHour) {
    RunSettings &s = run.Settings;
    // A model whose irradiance was never allocated runs without sun, not beyond its series' end.
    const std::size_t held = IrradianceHours(s);
    ForEachIrradianceYear(run, [held](std::vector<Real> &year) {
        if (year.size() < held)
            year.resize(held);
    });
    const int start = std::clamp(s.StartHour, 0, HoursPerYear);
    const int day = std::min(PeriodHours(s), 24);
    if (day > 0 && s.WarmupDays > 0) {
        const int end = s.EndHour;
        s.EndHour = start + day;
        const int warmUpHours = s.WarmupDays * day;
        for (int d = 0; d < s.WarmupDays; ++d) {
            const HourCallback warmUpHour = [d, day, warmUpHours](int done, int) {
                return WorkUnitDone(WorkPhase::WarmUp, d * day + done, warmUpHours);
            };
            DriverResult w = RunPeriodHours(run, kinds, warmUpHour, false);
            RestartRecording(run, kinds);
            if (w.Outcome != DriverOutcome::Completed) {
                s.EndHour = end;
                // The warm-up's hours are none of the period's.
                w.HoursDone = 0;
                w.HourReached = start;
                return w;
            }
        }
        s.EndHour = end;
    }
    return RunPeriodHours(run, kinds, onHour, true);
}

} // namespace kv
