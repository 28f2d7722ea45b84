// Checks, conversion and run preparation of the ground element.
#include <cmath>
#include <optional>
#include <vector>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/engine/ExtDataRanges.h"
#include "core/ground/GroundElement.h"
#include "core/opaque/LayerConversion.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

namespace {

// Ties one input text, through a member pointer, to its label, limits and key, so CheckData can
// walk a single table instead of naming each field. The limits apply to the typed texts, not to
// the converted record.
struct RangeRule {
    const char *Label;
    std::string TData_ErdBT::*Field;
    Real Minimum;
    Real Maximum;
    const char *Key; // its key line in the block
};

const std::vector<RangeRule> &RangeRules() {
    using T = TData_ErdBT;
    // Built once at the first call, and its order is the order of the messages. The minimum of
    // HSI, HSE, KGROUND, RGROUND, CGROUND and K_PERI lies above zero because the preparation
    // divides by them; lowering one to zero would need a guard there.
    static const std::vector<RangeRule> rules = {
        {"General Settings - Inside heat transfer coefficient <hsi>", &T::HSI, 0.0001L, 1000,
         "HSI"},
        {"General Settings - Boundary heat transfer coefficient <hse>", &T::HSE, 0.0001L, 1000,
         "HSE"},
        {"General Settings - Inside distribution factor <fs(i)>", &T::AI, 0, 1, "AI"},
        {"General Settings - Boundary distribution factor <fs(b)>", &T::AE, 0, 1, "AE"},
        {"General Settings - Inside longwave emission coefficient <e(i)>", &T::EPSI, 0.001L, 1,
         "EPSI"},
        {"General Settings / Boundary Conditions - <T-SET>", &T::TESET, -100, 100, "TESET"},
        {"General Settings / Boundary Conditions - <M1>", &T::M1, -100, 100, "M1"},
        {"General Settings / Boundary Conditions - <B1>", &T::B1, -100, 100, "B1"},
        {"General Settings / Boundary Conditions - <M2>", &T::M2, -100, 100, "M2"},
        {"General Settings / Boundary Conditions - <B2>", &T::B2, -100, 100, "B2"},
        {"General Settings / Boundary Conditions - Yearly mean temperature <Tmean>", &T::TBOUND,
         -100, 100, "TBOUND"},
        {"General Settings / Boundary Conditions - Yearly temperature amplitude <T^>", &T::TAMPL,
         -100, 100, "TAMPL"},
        {"General Settings / Boundary Conditions - Ground phase shift <P>", &T::TPHASE, -365, 365,
         "TPHASE"},
        {"General Settings / Boundary Conditions - Ground depth <z>", &T::DGROUND, 0, 100,
         "DGROUND"},
        {"General Settings / Boundary Conditions - Ground density <r>", &T::RGROUND, 0.1L, 10000,
         "RGROUND"},
        {"General Settings / Boundary Conditions - Ground conductivity <k>", &T::KGROUND, 0.01L,
         100, "KGROUND"},
        {"General Settings / Boundary Conditions - Ground capacity, <c>", &T::CGROUND, 0.1L, 10000,
         "CGROUND"},
        {"General Settings / Boundary Conditions - Boundary-Reduction-Factor <Fx>", &T::FX, -1, 2,
         "FX"},
        {"General Settings / Boundary Conditions - Zone mean temperature <Tz,mean>", &T::TZMEAN, 0,
         50, "TZMEAN"},
        {"General Settings / Boundary Conditions - Thickness of external wall <w>", &T::WWALL, 0,
         10, "WWALL"},
        {"General Settings / Boundary Conditions - Perimeter <P>", &T::P_PERI, 1, 10000, "P_PERI"},
        {"General Settings / Boundary Conditions - Conductivity of perimeter insulation <l>",
         &T::K_PERI, 0.001L, 100, "K_PERI"},
        {"General Settings / Boundary Conditions - Tickness of perimeter insulation <d>",
         &T::D_PERI, 0.001L, 10, "D_PERI"},
        {"General Settings / Boundary Conditions - Height/width of perimeter insulation <H>",
         &T::H_PERI, 0.01L, 100, "H_PERI"},
    };
    return rules;
}

Real GroundNumber(const std::string &text) { return NumberOrThrow<ErdBTConversionError>(text); }

// The standard's rounded pi of the simplified ground method is part of its tabulated results and
// kept.
constexpr Real IsoPi = 3.1416L;

// The year's wave cos(2 pi (h - 732 phase - 732 beta) / 8760) of every hour h. Each value costs a
// long-double reduction of its argument, and the elements of a building share their ground's
// phase: the last waves made are kept for the next element that asks for one of them.
const std::vector<Real> &AnnualWave(Real phase, Real beta) {
    struct Wave {
        Real Phase, Beta;
        std::vector<Real> Values;
    };
    constexpr std::size_t Kept = 4;
    // One list per thread, so no lock is needed. The returned reference is good only until the
    // next call on the same thread, since adding or dropping a wave moves the others.
    thread_local std::vector<Wave> waves;
    for (const Wave &w : waves)
        if (w.Phase == phase && w.Beta == beta)
            return w.Values;
    // The wave made first is dropped, even if it was the one used last.
    if (waves.size() == Kept)
        waves.erase(waves.begin());
    // The peak lies where the argument is zero: phase 1 and beta 1 put it at hour 1464, beta 2
    // moves it to hour 2196.
    Wave &w = waves.emplace_back(Wave{phase, beta, std::vector<Real>(HoursPerYear)});
    for (int h = 0; h < HoursPerYear; ++h)
        w.Values[static_cast<std::size_t>(h)] =
            std::cos(2 * IsoPi * (h - 732 * phase - 732 * beta) / 8760);
    return w.Values;
}

// The ground heat transfer of a slab or basement after the standard's simplified method.
void IsoGround(S_Var_BT_ErdBT &r) {
    // Area, U and RConstruction must already be in the record; CalculateErdBT fills them before it
    // calls this.
    constexpr Real Pi = IsoPi;
    const Real A = r.Area, P = r.P_PERI, lambda = r.KGROUND;
    // Area over half the perimeter: 100 m² with a perimeter of 40 m gives 5 m.
    r.BPrime = P > 0 ? A / (0.5L * P) : 0;
    // Expresses wall thickness and all resistances as an equal thickness of ground. WWALL 0.3,
    // conductivity 2 and resistances 0.2 + 2 + 0.05 give 0.3 + 2 * 2.25 = 4.8 m.
    r.Dt = r.WWALL + lambda * (1 / r.HSI + r.RConstruction + 1 / r.HSE);
    r.Delta = std::sqrt(lambda * 3.15e7L / (Pi * r.RGROUND * r.CGROUND));
    r.Beta = 1;
    r.DPrime = 0;
    r.DeltaPsi = 0;
    const Real B = r.BPrime, dt = r.Dt, delta = r.Delta;
    // The basement wall formula divides by the depth, so a depth of zero would give no number. The
    // raised value is written to the record only; the typed text stays as it is.
    if (r.BoundKind == BoundIsoBasementWall && r.DGROUND <= 0.1L)
        r.DGROUND = 0.1L;
    const Real z = r.DGROUND;
    switch (r.BoundKind) {
    case BoundIsoBasementFloor: {
        // Half the depth is added to the equivalent thickness, so a deeper floor loses less. With
        // dt 1 and z 2, dz is 2, and the logarithmic formula holds while B is greater than 2.
        const Real dz = dt + 0.5L * z;
        r.U0 = B > dz && dt > 0 ? 2 * lambda / (Pi * B + dz) * std::log(Pi * B / dz + 1)
                                : lambda / (0.457L * B + dz);
        break;
    }
    case BoundIsoBasementWall:
        r.U0 = 2 * lambda / (Pi * z) * (1 + 0.5L * dt / (dt + z)) * std::log(z / dt + 1);
        break;
    default:
        // The logarithmic formula serves slabs whose equivalent thickness is below B; well
        // insulated ones take the second. B 5 and dt 4.8 still use the first. The test dt > 0
        // keeps the division valid.
        r.U0 = dt < B && dt > 0 ? 2 * lambda / (Pi * B + dt) * std::log(Pi * B / dt + 1)
                                : lambda / (0.457L * B + dt);
    }
    // Steady part of the loss in W/K. The edge insulation cases below still correct it, so it must
    // be set before that switch.
    r.Hg = A * r.U0;
    switch (r.BoundKind) {
    case BoundIsoPlate:
        r.Hpe = 0.37L * P * lambda * std::log(delta / dt + 1);
        break;
    case BoundIsoPlateHorizontal:
    case BoundIsoPlateVertical: {
        // Vertical insulation counts with twice its height, so 0.5 m acts like a horizontal strip
        // of 1 m. It also doubles Beta, which delays the annual wave by a further 732 hours per
        // unit.
        const Real D = r.BoundKind == BoundIsoPlateVertical ? 2 * r.H_PERI : r.H_PERI;
        if (r.BoundKind == BoundIsoPlateVertical)
            r.Beta = 2;
        const Real dn = r.D_PERI;
        // Extra ground thickness equal to the insulation, less the ground it displaces: 0.05 m at
        // 0.04 in ground of conductivity 2 gives 2.5 - 0.05 = 2.45 m.
        r.DPrime = r.K_PERI > 0 ? dn * lambda / r.K_PERI - dn : 0;
        // Negative while DPrime is positive, so adding it times the perimeter lowers Hg.
        // Insulation that conducts better than the ground turns the sign.
        r.DeltaPsi = -(lambda / Pi) * (std::log(D / dt + 1) - std::log(D / (dt + r.DPrime) + 1));
        r.Hg += P * r.DeltaPsi;
        // Weight of the uninsulated edge. It is near 1 for a narrow strip and falls towards 0 as D
        // grows against delta, leaving the insulated term.
        const Real e = std::exp(-D / delta);
        r.Hpe = 0.37L * P * lambda *
                ((1 - e) * std::log(delta / (dt + r.DPrime) + 1) + e * std::log(delta / dt + 1));
        break;
    }
    case BoundIsoBasementFloor:
        r.Hpe = 0.37L * P * lambda * std::exp(-z / delta) * std::log(delta / dt + 1);
        break;
    case BoundIsoBasementWall:
        // The exponential works the other way round than for the floor: a shallow wall has almost
        // no periodic loss, and a deep one approaches the full value.
        r.Hpe = 2 * 0.37L * P * lambda * (1 - std::exp(-z / delta)) * std::log(delta / dt + 1);
        break;
    default:
        break;
    }
    const Real UA = r.U * A;
    r.TbHourly.assign(HoursPerYear, 0);
    const std::vector<Real> &wave = AnnualWave(r.TPHASE, r.Beta);
    for (int h = 0; h < HoursPerYear; ++h) {
        // Steady loss from the yearly means plus the periodic part following the annual wave.
        const Real phi = r.Hg * (r.TZMEAN - r.TBOUND) +
                         r.Hpe * r.TAMPL * wave[static_cast<std::size_t>(h)];
        // Overwritten in every pass, so after the loop the record holds the flow of the year's
        // last hour.
        r.PhiWork = phi;
        // Gives the temperature that makes the element's own UA carry the flow phi at the zone's
        // mean temperature. With TZMEAN 20, UA 20 and phi 200 it is 10 °C. Without UA the zone
        // mean is used, which means no flow.
        r.TbHourly[static_cast<std::size_t>(h)] = UA > 0 ? r.TZMEAN - phi / UA : r.TZMEAN;
    }
}

} // namespace

void TData_ErdBT::CheckData(bool &valid, TTextList &messages) {
    // The assignments here only ever set `valid` to false, so the caller has to start it as true.
    // Checking goes on after a failure in order to gather all messages.
    if (iActBereich == -1) {
        messages.push_back("* Ground-Section:   Invalid choice.");
        valid = false;
    }
    for (const RangeRule &rule : RangeRules()) {
        // A linked element's boundary coefficient is the link's: its HSE, kept for another kind,
        // is read by nothing while it is linked, and its editor greys the field.
        if (rule.Field == &TData_ErdBT::HSE && BOUND == BoundLinked)
            continue;
        // The maximum is passed before the minimum, the reverse of their order in RangeRule.
        CheckFloatKey(valid, this->*rule.Field, messages, rule.Label, rule.Key, rule.Maximum,
                      rule.Minimum);
    }
    // Every section is validated even after one has failed, and gets its index for its messages.
    for (std::size_t i = 0; i < Walls.size(); ++i)
        if (!Walls[i].ValidateDialog(messages, static_cast<int>(i)))
            valid = false;
}

// Converts the texts in a fixed order and throws at the first bad one. Fields before it then hold
// new values while later fields and the sections keep the old ones, so the record must not be used
// after a throw. Computed results are not touched here.
void ErdBTToNumeric(TData_ErdBT &e) {
    S_Var_BT_ErdBT &r = e.Data;
    r.Name = e.NAME;
    r.BTName = e.BTNAME;
    r.BoundKind = e.BOUND;
    r.LinkedIndex = e.TC_BOUND;
    r.TSEL = e.TSEL;
    r.COLFILE = e.COLFILE;
    r.ROTLAY = e.ROTLAY;
    r.ActSection = e.iActBereich;
    r.HSI = GroundNumber(e.HSI);
    // A linked element takes a fixed coefficient and its HSE text is not even converted, so a bad
    // text there cannot throw. CheckData skips the same field for the same reason.
    r.HSE = e.BOUND == BoundLinked ? LinkedBoundaryHse : GroundNumber(e.HSE);
    r.AI = GroundNumber(e.AI);
    r.AE = GroundNumber(e.AE);
    r.EPSI = GroundNumber(e.EPSI);
    r.TESET = GroundNumber(e.TESET);
    r.M1 = GroundNumber(e.M1);
    r.M2 = GroundNumber(e.M2);
    r.B1 = GroundNumber(e.B1);
    r.B2 = GroundNumber(e.B2);
    r.FX = GroundNumber(e.FX);
    r.TBOUND = GroundNumber(e.TBOUND);
    r.TAMPL = GroundNumber(e.TAMPL);
    r.TPHASE = GroundNumber(e.TPHASE);
    r.DGROUND = GroundNumber(e.DGROUND);
    r.KGROUND = GroundNumber(e.KGROUND);
    r.RGROUND = GroundNumber(e.RGROUND);
    r.CGROUND = GroundNumber(e.CGROUND);
    r.TZMEAN = GroundNumber(e.TZMEAN);
    r.WWALL = GroundNumber(e.WWALL);
    r.P_PERI = GroundNumber(e.P_PERI);
    r.K_PERI = GroundNumber(e.K_PERI);
    r.D_PERI = GroundNumber(e.D_PERI);
    r.H_PERI = GroundNumber(e.H_PERI);
    r.SectionCount = e.AnzahlBereicheBP();
    r.KeepLayerTemps = e.SaveSchichtTemp;
    ConvertUnitRangeSections<ErdBTConversionError>(e.Walls, r.Sections);
}

// Returns the record to its state before preparation while keeping the converted inputs. Kinds
// that do not use the simplified ground method therefore show zeros in its quantities, not those
// of an earlier kind.
void ResetErdBTResults(S_Var_BT_ErdBT &r) {
    for (S_Var_WandBereich &s : r.Sections) {
        s.SumR = s.Weight = s.RT = 0;
        for (S_Var_BereichSchicht &l : s.Layers)
            l.R = l.GWeighted = l.GSum = l.REq = l.CwirkLayer = l.dwirkLayer = 0;
    }
    // Swapping with an empty vector frees the year's values at once, whereas the run series below
    // are only cleared and may keep their memory. A span taken from either vector before this is
    // no longer valid.
    std::vector<Real>().swap(r.TbFile);
    std::vector<Real>().swap(r.TbHourly);
    r.QsiSeries.clear();
    r.TsiSeries.clear();
    r.TsbSeries.clear();
    r.QLayerSeries.clear();
    r.Area = r.RUpper = r.RLower = r.RConstruction = r.U = r.CEff = r.DEff = 0;
    r.BPrime = r.Dt = r.DPrime = r.U0 = r.DeltaPsi = r.PhiWork = r.Delta = r.Beta = 0;
    r.Hg = r.Hpe = 0;
}

ErdBTContext ErdBTContextOf(TVariantData &variant, kv::TreeNode *node) {
    const S_Variant_Data &v = variant.VarData;
    ErdBTContext c;
    // A variant without a step length counts as hourly, and a node without a zone starts at 20 °C.
    c.Layered.SecondsPerStep = v.StepSeconds > 0 ? v.StepSeconds : 3600;
    TData_Zone *zone = FindZoneOfNode(node);
    c.Layered.StartTemperature = zone ? zone->ZoneData.T_INIT : 20;
    c.Layered.ExtFileLoaded = v.ExtFileInUse == 1;
    c.Layered.ExtColumnCount = v.ExtColumnCount;
    c.Layered.ExtFile = std::filesystem::path(variant.EXT_FILE);
    return c;
}

namespace {

// The boundary temperature of every hour from the external data file; what kept a column from
// being read.
std::string ReadBoundaryColumn(S_Var_BT_ErdBT &r, const ErdBTContext &context) {
    std::string problem;
    kv::ExtDataPlace place;
    // The read is given `place` to fill and the range handling after it takes it, so these two
    // calls cannot be swapped.
    r.TbFile = ExternalColumn(context.Layered, r.COLFILE, r.DataValid, problem,
                              kv::ExtRange::BoundaryTemperature, &place);
    kv::HoldExtColumn(r.TbFile, place, r.COLFILE, kv::ExtRange::BoundaryTemperature,
                      r.ExtRangeFinding);
    return problem;
}

} // namespace

void ReadExtColumnsErdBT(S_Var_BT_ErdBT &r, const ErdBTContext &context) {
    const bool layers = LayeredReadsExtFile(r.Sections, context.Layered);
    const bool boundary = r.BoundKind == BoundExtFile;
    // An element that takes nothing from the file keeps the validity flag and finding of its
    // preparation.
    if (!layers && !boundary)
        return;
    // Reset once before both readings, because they share the flag and the finding; a reset
    // between them would lose what the layers reported.
    r.DataValid = 1;
    r.ExtRangeFinding.clear();
    if (layers)
        LayeredSublayers(r.Sections, context.Layered, r.DataValid, r.ExtRangeFinding);
    // The problem text is dropped on purpose of this path, which writes no message. TbFile is
    // replaced here, so this has to come before AddGroundRuns takes its view of it.
    if (boundary)
        ReadBoundaryColumn(r, context);
}

void CalculateErdBT(S_Var_BT_ErdBT &r, const ErdBTContext &context) {
    r.DataValid = 1;
    r.ExtRangeFinding.clear();
    // Comes first because it zeroes Area, U and RConstruction, which are filled right below and
    // then needed for the boundary temperature.
    ResetErdBTResults(r);
    r.TsiStart = r.TsiEnd = context.Layered.StartTemperature;

    const LayeredResistanceResult res = LayeredResistances(r.Sections, r.HSI, r.HSE);
    r.Area = res.Area;
    r.RUpper = res.RUpper;
    r.RLower = res.RLower;
    r.U = res.U;
    r.RConstruction = res.R;

    LayeredCapacityRule rule;
    // Set for the three kinds whose outer side follows the zone or passes no heat; the ground,
    // outdoor, file and linked kinds leave it off.
    rule.HalfThickness =
        r.BoundKind == BoundZone || r.BoundKind == BoundIdentical || r.BoundKind == BoundAdiabatic;
    const LayeredCapacityResult cap = LayeredEffectiveCapacity(r.Sections, rule);
    r.CEff = cap.CEff;
    r.DEff = cap.DEff;

    LayeredSublayers(r.Sections, context.Layered, r.DataValid, r.ExtRangeFinding);

    if (r.BoundKind == BoundGroundSine) {
        // The annual wave damped and delayed by the ground above the depth; the year's angular
        // frequency with the rounded pi of the method.
        const Real omega = 1.991374936580416e-7L;
        // Thermal diffusivity of the ground. Conductivity 2, density 2000 and capacity 1000 give
        // 1e-6 m²/s and k = 0.316 per metre, so at 3 m an amplitude of 10 K shrinks to about 3.9
        // K.
        const Real a = r.KGROUND / (r.RGROUND * r.CGROUND);
        const Real k = std::sqrt(omega / (2 * a));
        const Real amplitude = r.TAMPL * std::exp(-k * r.DGROUND);
        r.TbHourly.assign(HoursPerYear, 0);
        // The depth also delays the wave: k * DGROUND of 0.947 is about 1320 hours or 55 days.
        // TPHASE counts in days here, but in steps of 732 hours in AnnualWave, so one value means
        // different shifts for the two methods.
        for (int h = 0; h < HoursPerYear; ++h)
            r.TbHourly[static_cast<std::size_t>(h)] =
                r.TBOUND +
                amplitude * std::sin(omega * 3600 * (h + 24 * (r.TPHASE - 120)) - k * r.DGROUND);
    } else if (r.BoundKind == BoundExtFile) {
        const std::string problem = ReadBoundaryColumn(r, context);
        // A column that could not be read gives a warning only; the preparation still finishes,
        // with DataValid left as the read set it.
        if (!problem.empty())
            AddMessage(kv::MessageKindWarning,
                       "WARNING !\tBoundary Element: " + r.Name + ": " + problem);
    } else if (r.BoundKind >= BoundIsoPlate && r.BoundKind <= BoundIsoBasementWall && r.Area > 0) {
        // Reached only with an area. Without one, TbHourly stays empty after the reset. The kind
        // test relies on the kinds from BoundIsoPlate to BoundIsoBasementWall having consecutive
        // numbers.
        IsoGround(r);
    }
}

void CalculateErdBT(S_Var_BT_ErdBT &record, TVariantData &variant, kv::TreeNode *node) {
    // A newly prepared record no longer matches the variant's last run, so its results are marked
    // invalid before anything is computed.
    variant.VarData.ResultsValid = 0;
    CalculateErdBT(record, ErdBTContextOf(variant, node));
}

void ReplaceLayerMaterialErdBT(TData_ErdBT &e, TVariantData *variant) {
    // The lock is cleared whether or not a material is replaced afterwards.
    e.ClearProgramLock();
    // The order matters: ReplaceLayersInWalls changes the walls, so it is reached only when the
    // replacement applies to this node.
    if (kv::LayerReplacementApplies(e.OwnNode) && kv::ReplaceLayersInWalls(e.Walls)) {
        // The numbers follow the new inputs at once.
        kv::LayerReplacementDone(e.OwnNode);
        // The caller may pass no variant; it is then looked up from the node. If none is found,
        // the walls keep the new materials but the record is not recalculated.
        if (!variant)
            variant = FindVariantData(e.OwnNode);
        if (variant)
            e.Calculate(e.OwnNode);
    }
    // Runs in every case, also without a replacement. Only the value 1 switches the keeping on;
    // anything else becomes 0.
    e.Data.KeepLayerTemps = e.SaveSchichtTemp == 1 ? 1 : 0;
}
