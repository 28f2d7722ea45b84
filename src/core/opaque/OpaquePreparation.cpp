#include "core/opaque/OpaquePreparation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/opaque/Glaser.h"
#include "core/opaque/OpaqueResults.h"

namespace {

// 1/h of a film coefficient; a coefficient that is not positive adds nothing (the input check
// refuses it, so this only keeps an unchecked record finite).
Real FilmResistance(Real h) { return h > 0 ? 1 / h : 0; }

int LayerLimit(const S_Var_WandBereich &section) {
    return std::clamp(section.LayerCount, 0, static_cast<int>(section.Layers.size()));
}

// The external data file, read at most once per preparation.
class ExtFileLines {
public:
    explicit ExtFileLines(const OpakPrepContext &context) : context_(context) {}
    const std::vector<std::string> *Get() {
        if (!tried_) {
            tried_ = true;
            loaded_ = !context_.ExtFile.empty() && kv::ReadTextLines(context_.ExtFile, lines_);
        }
        return loaded_ ? &lines_ : nullptr;
    }

private:
    const OpakPrepContext &context_;
    bool tried_ = false;
    bool loaded_ = false;
    std::vector<std::string> lines_;
};

// The value of a one-based column of a split line times the factor; 0 for no column. A field
// that is missing or not a number counts 0 and clears `valuesOk`.
Real ColumnValue(const kv::STRVECTOR_T &fields, int column, int columnCount, Real factor,
                 std::uint8_t &valuesOk) {
    if (column <= 0 || column > columnCount)
        return 0;
    const std::size_t index = static_cast<std::size_t>(column - 1);
    std::optional<Real> value;
    if (index < fields.size())
        value = kv::ParseReal(fields[index]);
    if (!value) {
        valuesOk = 0;
        return 0;
    }
    return *value * factor;
}

} // namespace

void OpakResistances(S_Var_BT_opak &rec) {
    Real areaSum = 0;
    for (const S_Var_WandBereich &s : rec.Sections)
        areaSum += s.Area;
    rec.AreaTotal = areaSum < 0 ? 0 : areaSum;

    const Real films = FilmResistance(rec.Hci) + FilmResistance(rec.Hce);
    const std::size_t n = rec.Sections.size();
    if (n == 0) {
        rec.RUpper = rec.RLower = rec.RValue = rec.UValue = rec.WindowRatio = 0;
        return;
    }
    for (S_Var_BereichSchicht &layer : rec.Sections[0].Layers)
        layer.GSum = layer.REq = 0;
    Real upperSum = 0;
    Real lower = 0;
    for (std::size_t i = 0; i < n; ++i) {
        S_Var_WandBereich &s = rec.Sections[i];
        // The bounds of a wall of parallel sections weight each section by its share of the
        // area; equal shares when the element has no area to share.
        s.Weight = areaSum > 0 ? s.Area / areaSum : Real(1) / static_cast<Real>(n);
        s.SumR = 0;
        S_Var_WandBereich &first = rec.Sections[0];
        const int layers = LayerLimit(s);
        for (int j = 0; j < layers; ++j) {
            S_Var_BereichSchicht &layer = s.Layers[static_cast<std::size_t>(j)];
            layer.R = layer.Conductivity > 0 ? layer.d / layer.Conductivity : 0;
            s.SumR += layer.R;
            layer.GWeighted = layer.R > 0 ? s.Weight / layer.R : 0;
            if (static_cast<std::size_t>(j) < first.Layers.size()) {
                S_Var_BereichSchicht &base = first.Layers[static_cast<std::size_t>(j)];
                base.GSum += layer.GWeighted;
                base.REq = base.GSum > 0 ? 1 / base.GSum : 0;
                if (i + 1 == n)
                    lower += base.REq;
            }
        }
        s.RT = s.SumR + films;
        s.U = s.RT > 0 ? 1 / s.RT : 0;
        if (s.RT > 0)
            upperSum += s.Weight / s.RT;
    }
    rec.RUpper = upperSum > 0 ? 1 / upperSum : 0;
    rec.RLower = rec.RUpper > 0 ? lower + films : 0;
    const Real mean = (rec.RUpper + rec.RLower) * Real(0.5);
    rec.UValue = mean > 0 ? 1 / mean : 0;
    rec.RValue = rec.UValue != 0 ? 1 / rec.UValue - films : 0;

    const Real gross = rec.WindowArea + rec.AreaTotal;
    rec.WindowRatio = gross > 0 ? rec.WindowArea / gross : 0;
}

void OpakEffectiveCapacity(S_Var_BT_opak &rec) {
    rec.CWirkTotal = 0;
    rec.DWirkTotal = 0;
    if (rec.Sections.empty())
        return;
    S_Var_WandBereich &first = rec.Sections[0];
    const Real limit = 0.1L;
    Real depth = 0;
    const int layers = LayerLimit(first);
    for (int j = 0; j < layers; ++j) {
        S_Var_BereichSchicht &layer = first.Layers[static_cast<std::size_t>(j)];
        const bool insulating = layer.Conductivity <= limit &&
                                (layer.Conductivity <= 0 || layer.d / layer.Conductivity >= 0.25L);
        Real dwirk = 0;
        if (insulating) {
            depth = 100; // nothing behind an insulating layer counts
        } else {
            dwirk = depth + layer.d > limit ? limit - depth : layer.d;
            depth += layer.d;
        }
        if (!(dwirk > 0))
            dwirk = 0;
        layer.dwirkLayer = dwirk;
        layer.CwirkLayer = dwirk * (layer.Capacity * layer.Density) / 3600;
        rec.CWirkTotal += first.Area * layer.CwirkLayer;
        rec.DWirkTotal += dwirk;
    }
}

void OpakBuildSublayers(S_Var_BT_opak &rec, const OpakPrepContext &context) {
    ExtFileLines ext(context);
    for (S_Var_WandBereich &s : rec.Sections) {
        s.SubLayerCount = 0;
        s.SubLayers.clear();
        const int layers = LayerLimit(s);
        for (int j = 0; j < layers; ++j) {
            const S_Var_BereichSchicht &layer = s.Layers[static_cast<std::size_t>(j)];
            // A layer without divisions has no nodes (the input check refuses it).
            for (int k = 0; k < layer.ndx; ++k) {
                S_Var_BereichSubSchicht sub;
                sub.dx = layer.d / layer.ndx;
                sub.Density = layer.Density;
                sub.Conductivity = layer.Conductivity;
                sub.Capacity = layer.Capacity;
                sub.TLay = layer.TLay;
                sub.ColExtFile_H = layer.ColExtFile_H;
                sub.ColExtFile_C = layer.ColExtFile_C;
                sub.Tset_H = layer.Tset_H;
                sub.Tset_C = layer.Tset_C;
                sub.PCM_L = layer.PCM_L;
                sub.PCM_dT = layer.PCM_dT;
                sub.PCM_Tm = layer.PCM_Tm;
                sub.Gain_H = layer.Gain_H / layer.ndx;
                sub.Gain_C = layer.Gain_C / layer.ndx;
                if (layer.TLay < OpakLayerMassless && layer.Capacity > 0 && layer.Density != 0 &&
                    sub.dx > 0) {
                    sub.a = layer.Conductivity / (layer.Density * layer.Capacity);
                    sub.Fo = context.SecondsPerStep * sub.a / (sub.dx * sub.dx);
                } else {
                    sub.Fo = OpakMasslessFourier;
                }
                sub.TStart = sub.T = context.StartTemperature;
                if (s.Area > 0 && layer.TLay == OpakLayerTempered && context.ExtFileLoaded &&
                    context.ExtFirstDataLine > 1) {
                    if (const std::vector<std::string> *lines = ext.Get()) {
                        const long long count = static_cast<long long>(lines->size());
                        // A file of more than a year's lines after the header gives no series.
                        if (count - context.ExtFirstDataLine < 8761) {
                            for (long long l = context.ExtFirstDataLine; l < count; ++l) {
                                const kv::STRVECTOR_T fields =
                                    kv::SplitFields((*lines)[static_cast<std::size_t>(l)]);
                                sub.GainFile_H.push_back(
                                    ColumnValue(fields, layer.ColExtFile_H, context.ExtColumnCount,
                                                layer.Gain_H / layer.ndx, rec.ExtValuesOk));
                                sub.GainFile_C.push_back(
                                    ColumnValue(fields, layer.ColExtFile_C, context.ExtColumnCount,
                                                layer.Gain_C / layer.ndx, rec.ExtValuesOk));
                            }
                        }
                    }
                }
                s.SubLayers.push_back(std::move(sub));
                ++s.SubLayerCount;
            }
        }
    }
}

void OpakHourlyHce(S_Var_BT_opak &rec, const ClimateTable *climate) {
    rec.HceHourly.assign(HoursPerYear, 0);
    for (int i = 0; i < HoursPerYear; ++i) {
        if (rec.FixedHce == 1) {
            rec.HceHourly[static_cast<std::size_t>(i)] = rec.Hce;
            continue;
        }
        const Real wind = climate && static_cast<std::size_t>(i) < climate->size()
                              ? (*climate)[static_cast<std::size_t>(i)].Wind
                              : 0;
        rec.HceHourly[static_cast<std::size_t>(i)] = 4 * wind + 4;
    }
}

void OpakGlaserCheck(S_Var_BT_opak &rec) {
    if (rec.Sections.empty())
        return;
    const int current =
        std::clamp(rec.CurrentSection, 0, static_cast<int>(rec.Sections.size()) - 1);
    S_Var_WandBereich &section = rec.Sections[static_cast<std::size_t>(current)];

    const GlaserInput in = OpakGlaserInput(rec);
    const GlaserResult r = CheckGlaser(in);
    const std::array<Real, GlaserQuantities::Count> values = r.Values.Values();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (r.Calculated || static_cast<int>(i) != GlaserValuePcV)
            rec.GlaserValues[i] = values[i];
    rec.GlaserOk = r.GlaserOk;
    rec.GlaserCode = r.GlaserCode;
    rec.DewPlaneCount = r.DewPlaneCount;
    rec.EvapPlaneCount = r.EvapPlaneCount;
    rec.PlanesMerged = r.PlanesMerged;
    if (!r.Calculated)
        return;
    section.SumRGlaser = r.RLayersGlaser;
    section.UGlaser = r.UGlaser;
    for (std::size_t j = 0; j < r.Layers.size() && j < section.Layers.size(); ++j) {
        const GlaserLayerResult &g = r.Layers[j];
        S_Var_BereichSchicht &l = section.Layers[j];
        l.sdDew = g.SdMin;
        l.sdEvap = g.SdMax;
        l.dTDew = g.DeltaT;
        l.dTEvap = g.TEvapDrop;
        l.TDew = g.TOut;
        l.TEvap = g.TOutEvap;
        l.psDew = g.PsOut;
        l.pDew = g.POut;
        l.psEvap = g.PsOutEvap;
        l.pEvap = g.POutEvap;
        l.MassArea = g.MassPerArea;
        l.CondensatePct = g.MoistureGain;
        l.CondensationPlane = g.DewPlane;
    }
}

void PrepareOpakRecord(S_Var_BT_opak &rec, const OpakPrepContext &context) {
    rec.Reset();
    rec.ExtValuesOk = 1;
    OpakResistances(rec);
    OpakEffectiveCapacity(rec);
    OpakBuildSublayers(rec, context);
    OpakHourlyHce(rec, context.Climate);
    OpakHourlyShading(rec, context);
    OpakViewFactors(rec);
    OpakGlaserCheck(rec);
}

int OpakMaxSublayerCount(const S_Var_BT_opak &rec) {
    int most = 0;
    for (const S_Var_WandBereich &s : rec.Sections) {
        int count = 0;
        for (const S_Var_BereichSchicht &l : s.Layers)
            count += std::max(l.ndx, 0);
        most = std::max({most, count, static_cast<int>(s.Layers.size())});
    }
    return most;
}
