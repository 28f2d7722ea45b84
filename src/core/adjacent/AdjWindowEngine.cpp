/*
 * Turns each window that takes part in a run into up to two records shaped like a wall's, one for
 * the glazing and one for the frame. CollectADJWindowParts builds them and appends their addresses
 * to the list of walls, SumADJWindowTotals adds them to a zone's totals, and StoreADJWindowResults
 * brings the resulting series back into the windows. Collecting has to come first, and the
 * collected parts must stay in place while the list is used, because it points into them. Layer
 * resistances are derived from the typed U-values less the rated films.
 */
#include "core/adjacent/AdjWindowEngine.h"

#include <algorithm>

#include "core/adjacent/AdjacentElement.h"
#include "core/check/ZoneTotals.h"
#include "core/check/ZoneTotalsRecords.h"
#include "core/platform/MessageList.h"
#include "core/zone/ZoneElement.h"

namespace {

constexpr Real RatedFilms = RatedOutsideFilmResistance + RatedInsideFilmResistance;
// The glazing's or frame's resistance below which its U-value cannot be reached with its films.
constexpr Real SmallestCore = 1e-4L;

// R is worked out here because ADJGlazingRecord needs it to divide the glazing's resistance
// between panes and gaps.
S_Var_BereichSchicht Pane() {
    S_Var_BereichSchicht l;
    l.Name = "Glass";
    l.d = PaneThickness;
    l.Conductivity = GlassConductivity;
    l.Density = GlassDensity;
    l.Capacity = GlassCapacity;
    l.ndx = 1;
    l.R = l.d / l.Conductivity;
    return l;
}

// A resistance without heat storage.
S_Var_BereichSchicht Resistance(const char *name, Real r) {
    S_Var_BereichSchicht l;
    l.Name = name;
    // The thickness is nominal, as the conductivity is fitted to it: r = 0.2 gives 0.01 / 0.2 =
    // 0.05, and 0.01 / 0.05 is 0.2 again. r must be above zero.
    l.d = 0.01L;
    l.Conductivity = l.d / r;
    l.ndx = 1;
    l.TLay = OpakLayerMassless;
    l.R = r;
    return l;
}

// Films and zones come from the wall, name and direction from the window. The record is blanked
// first, so callers set the Fs and storage fields after this call.
void Frame(S_ADJ_BT_opak &record, const S_ADJtrans &window, const S_ADJ_BT_opak &wall, Real area,
           std::vector<S_Var_BereichSchicht> layers) {
    record = S_ADJ_BT_opak{};
    record.Name = window.Name;
    record.A = area;
    record.Hsi1 = wall.Hsi1;
    record.Hsi2 = wall.Hsi2;
    record.Eps1 = record.Eps2 = GlassEmissivity;
    record.Zone1 = wall.Zone1;
    record.Zone2 = wall.Zone2;
    record.Orient = window.Orient;
    record.Slope = window.Slope;
    record.Flow12.clear();
    record.Flow21.clear();
    record.KeepWindowSeries = true;
    S_Var_WandBereich section;
    section.Area = area;
    section.LayerCount = static_cast<std::int32_t>(layers.size());
    section.SubLayerCount = section.LayerCount;
    // The sum has to be taken before the layers are moved into the section, which empties the
    // local vector.
    for (const S_Var_BereichSchicht &l : layers)
        section.SumR += l.R;
    section.Layers = std::move(layers);
    section.Weight = 1;
    record.R = section.SumR;
    // Uses the wall's own films, not the rated ones, so U can differ from the typed value. The
    // floor keeps a zero coefficient from dividing by zero.
    record.U = 1 / (section.SumR + 1 / std::max<Real>(wall.Hsi1, SmallestCore) +
                    1 / std::max<Real>(wall.Hsi2, SmallestCore));
    record.Sections.push_back(std::move(section));
    record.SectionCount = 1;
}

} // namespace

bool ADJGlazingRecord(const S_ADJtrans &w, const S_ADJ_BT_opak &wall, S_ADJ_BT_opak &record,
                      std::string *problem) {
    const Real area = w.Area * (1 - std::clamp<Real>(w.FrameShare, 0, 100) / 100);
    // The negated comparisons also turn away a value that is not a number. An area of 2 with a
    // frame share of 30 leaves 1.4 for the glazing.
    if (!(area > 0) || !(w.UGlas > 0))
        return false;
    // The library gives the panes; a glazing typed by its values counts as a double glazing.
    const int panes = w.Panes >= 1 && w.Panes <= 3 ? w.Panes : 2;
    // The typed U-value includes the rated films, so they are taken off: with 0.17 for both, a
    // U-value of 2 leaves 0.5 - 0.17 = 0.33.
    Real core = 1 / w.UGlas - RatedFilms;
    if (core < SmallestCore) {
        if (problem)
            *problem = "U-Value Glazing above what its rated films let through; the glazing "
                       "is taken without resistance of its own";
        core = SmallestCore;
    }
    std::vector<S_Var_BereichSchicht> layers;
    S_Var_BereichSchicht pane = Pane();
    const Real gaps = core - panes * pane.R;
    if (gaps <= 0) {
        // Thin panes conduct better than glass: the panes keep their heat and take the core.
        pane.Conductivity = panes * pane.d / core;
        pane.R = pane.d / pane.Conductivity;
    }
    for (int i = 0; i < panes; ++i) {
        layers.push_back(pane);
        // Three panes get two gaps with half of the remaining resistance each. A single pane gets
        // one layer with all of it, or the record would conduct better than typed.
        if (gaps > 0 && (i + 1 < panes || panes == 1))
            layers.push_back(Resistance("Gap", gaps / std::max(panes - 1, 1)));
    }
    Frame(record, w, wall, area, std::move(layers));
    record.Fs1 = record.Fs2 = w.Fsi;
    // Each face stores half of the glass.
    const Real glass = panes * PaneThickness * GlassDensity * GlassCapacity * area / 3600;
    record.Cwirk1 = record.Cwirk2 = glass / 2;
    record.d1 = record.d2 = panes * PaneThickness / 2;
    return true;
}

bool ADJFrameRecord(const S_ADJtrans &w, const S_ADJ_BT_opak &wall, S_ADJ_BT_opak &record) {
    // The same clamp as for the glazing makes the two areas add up to the window's.
    const Real area = w.Area * std::clamp<Real>(w.FrameShare, 0, 100) / 100;
    if (!(area > 0) || !(w.UFrame > 0))
        return false;
    const Real core = std::max(1 / w.UFrame - RatedFilms, SmallestCore);
    Frame(record, w, wall, area, {Resistance("Frame", core)});
    // The frame takes its share of the long-wave exchange; the sun falls on the glazing.
    record.Fs1 = record.Fs2 = 0;
    return true;
}

void CollectADJWindowParts(ADJWindowRunParts &parts, kv::TreeNode *variantNode,
                           const std::vector<S_ADJ_BT_opak *> &walls) {
    parts.Parts.clear();
    parts.Records = walls;
    kv::TreeNode *folder = nullptr;
    if (variantNode)
        for (std::size_t i = 0; i < variantNode->Count() && !folder; ++i)
            if (dynamic_cast<TFolder_adj *>(NodeElement(variantNode->Item(i))))
                folder = variantNode->Item(i);
    if (!folder)
        return;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        kv::TreeNode *wallNode = folder->Item(i);
        auto *wall = dynamic_cast<TBTadj *>(NodeElement(wallNode));
        // Walls are matched by address, so the list must point at the elements' own Data and not
        // at copies.
        if (!wall || wall->IsAnyLock() ||
            std::find(walls.begin(), walls.end(), &wall->Data) == walls.end())
            continue;
        for (std::size_t j = 0; j < wallNode->Count(); ++j) {
            auto *window = dynamic_cast<TADJWindow *>(NodeElement(wallNode->Item(j)));
            if (!window || window->IsAnyLock())
                continue;
            ADJWindowPart glazing, frame;
            glazing.Window = frame.Window = &window->Data;
            frame.Glazing = false;
            std::string problem;
            if (ADJGlazingRecord(window->Data, wall->Data, glazing.Record, &problem))
                parts.Parts.push_back(std::move(glazing));
            // Tested apart from the return value, because a glazing with a warning still gets its
            // record.
            if (!problem.empty())
                AddMessage(kv::MessageKindWarning,
                           "WARNING !\tAdjacent Window: " + window->NAME + ": " + problem);
            if (ADJFrameRecord(window->Data, wall->Data, frame.Record))
                parts.Parts.push_back(std::move(frame));
        }
    }
    // Addresses are taken only after the last part is added, since growing Parts can move its
    // elements and leave earlier pointers dangling.
    for (ADJWindowPart &p : parts.Parts)
        parts.Records.push_back(&p.Record);
}

void SumADJWindowTotals(TData_Zone &zone, int zoneIndex, const ADJWindowRunParts &parts) {
    if (parts.Parts.empty())
        return;
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    const bool geoSurf = zone.ZoneData.GEOSURF == 1;
    for (const ADJWindowPart &p : parts.Parts) {
        const S_ADJ_BT_opak &r = p.Record;
        AddAdjElement(totals, geoSurf, zoneIndex, r.Zone1, r.Zone2, {r.A, r.Fs1, r.Eps1, r.Cwirk1},
                      {r.A, r.Fs2, r.Eps2, r.Cwirk2}, {});
    }
    SumZoneTotals(zone);
    SumZoneCategoryValues(zone);
}

void StoreADJWindowResults(ADJWindowRunParts &parts) {
    // Clearing needs its own pass: glazing and frame share one window, and clearing inside the
    // next loop would wipe the glazing's flow when the frame's turn comes.
    for (ADJWindowPart &p : parts.Parts)
        if (p.Window)
            ClearADJWindowResults(*p.Window);
    for (ADJWindowPart &p : parts.Parts) {
        if (!p.Window)
            continue;
        // Glazing and frame each hand zone 2 their share; the window's flow is the sum.
        std::vector<Real> &q = p.Window->Q12;
        const std::vector<Real> &part = p.Record.Qto2;
        if (q.size() < part.size())
            q.resize(part.size(), 0);
        for (std::size_t k = 0; k < part.size(); ++k)
            q[k] += part[k];
        if (!p.Glazing)
            continue;
        // These moves empty the part's record, so the series can be handed over only once per run.
        p.Window->Ts1 = std::move(p.Record.Ts1);
        p.Window->Ts2 = std::move(p.Record.Ts2);
        p.Window->Qsol = std::move(p.Record.Qsol);
    }
}
