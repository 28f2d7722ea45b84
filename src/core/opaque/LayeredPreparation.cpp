/*
 * Prepares the wall sections of a layered element for a run and writes most results back into the
 * section records. The resistance and capacity steps work on whole layers, while the sublayer step
 * cuts layers into nodes with start temperatures, Fourier numbers and hourly series from the
 * external file. File access goes through ExtRows, which reads on first use. The caller must set
 * `valuesOk` beforehand, since the code here only ever clears it.
 */
#include "core/opaque/LayeredPreparation.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/base/Calendar.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"
#include "core/engine/ExtDataRanges.h"

namespace {

// A film coefficient that is not positive counts as no film resistance.
Real FilmResistance(Real h) { return h > 0 ? 1 / h : 0; }

// LayerCount and the size of `Layers` can differ; loops bounded by this limit can index the layers
// without a further check.
int LayerLimit(const S_Var_WandBereich &section) {
    return std::clamp(section.LayerCount, 0, static_cast<int>(section.Layers.size()));
}

// Low conductivity alone is not enough: at 0.04 W/mK a layer of 0.02 m has a resistance of 0.5 and
// insulates, while 0.005 m has 0.125 and does not. A conductivity of zero or less counts as
// insulating and is tested first, so it never reaches the division.
bool Insulating(const S_Var_BereichSchicht &layer) {
    return layer.Conductivity <= 0.1L &&
           (layer.Conductivity <= 0 || layer.d / layer.Conductivity >= 0.25L);
}

// The values of the external file's data lines, taken once per preparation, and where they
// stand in it.
class ExtRows {
public:
    // Only a reference is kept, so the context must outlive this object.
    explicit ExtRows(const LayeredContext &context) : context_(context) {}
    // Nothing when the file is not read; no rows when the variant's Load refuses it: no hour
    // takes a value from it.
    const kv::ExtTable *Get() {
        // The flag is set before the read, so a file that failed is not tried again on later
        // calls. The returned pointer leads into this object and is valid only as long as it
        // lives.
        if (!tried_) {
            tried_ = true;
            table_ = kv::ReadExtTable(context_.ExtFile);
            place_ = kv::ExtDataPlace(context_.ExtFile, table_.FirstDataLine());
        }
        return table_.Read ? &table_ : nullptr;
    }
    // The file and the line of its first hour as read (after Get).
    const kv::ExtDataPlace &Place() const { return place_; }

private:
    const LayeredContext &context_;
    bool tried_ = false;
    kv::ExtTable table_;
    kv::ExtDataPlace place_;
};

} // namespace

// Averages two limits of the total resistance. The upper one puts whole sections in parallel, each
// with its films; the lower one puts the layers at the same position in parallel, then adds those
// up with the films. Take two sections of equal area with one layer each, resistances 1 and 3, and
// films of 0.2: the upper limit is 1 / (0.5/1.2 + 0.5/3.2) = 1.745, the lower 1.5 + 0.2 = 1.7, so
// U is about 0.58 and R, without films, about 1.52.
LayeredResistanceResult LayeredResistances(std::vector<S_Var_WandBereich> &sections, Real h1,
                                           Real h2) {
    LayeredResistanceResult out;
    Real areaSum = 0;
    for (const S_Var_WandBereich &s : sections)
        areaSum += s.Area;
    out.Area = areaSum < 0 ? 0 : areaSum;
    const Real films = FilmResistance(h1) + FilmResistance(h2);
    const std::size_t n = sections.size();
    if (n == 0)
        return out;
    // The first section's layers collect the sums over all sections, so they must start from zero
    // or a second call would add to the old values.
    for (S_Var_BereichSchicht &layer : sections[0].Layers)
        layer.GSum = layer.REq = 0;
    Real upperSum = 0;
    Real lower = 0;
    for (std::size_t i = 0; i < n; ++i) {
        S_Var_WandBereich &s = sections[i];
        // Without a positive total area the sections share the weight equally, so two sections get
        // 0.5 each.
        s.Weight = areaSum > 0 ? s.Area / areaSum : Real(1) / static_cast<Real>(n);
        s.SumR = 0;
        S_Var_WandBereich &first = sections[0];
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
                // The parallel sum of a layer is complete only after the last section has added
                // its part, so REq enters the lower limit just then.
                if (i + 1 == n)
                    lower += base.REq;
            }
        }
        s.RT = s.SumR + films;
        s.U = s.RT > 0 ? 1 / s.RT : 0;
        if (s.RT > 0)
            upperSum += s.Weight / s.RT;
    }
    out.RUpper = upperSum > 0 ? 1 / upperSum : 0;
    // Without an upper limit the lower one is dropped as well, so U and R both come out as 0.
    out.RLower = out.RUpper > 0 ? lower + films : 0;
    const Real mean = (out.RUpper + out.RLower) * Real(0.5);
    out.U = mean > 0 ? 1 / mean : 0;
    out.R = out.U != 0 ? 1 / out.U - films : 0;
    return out;
}

// Walks inward from a face and counts storage mass until the depth limit or an insulating layer is
// reached. CEff adds up the counted sections by area, while DEff describes the first section only.
LayeredCapacityResult LayeredEffectiveCapacity(std::vector<S_Var_WandBereich> &sections,
                                               const LayeredCapacityRule &rule) {
    LayeredCapacityResult out;
    const std::size_t count =
        rule.AllSections ? sections.size() : std::min<std::size_t>(1, sections.size());
    for (std::size_t si = 0; si < count; ++si) {
        S_Var_WandBereich &s = sections[si];
        const int layers = LayerLimit(s);
        Real thickness = 0;
        for (int j = 0; j < layers; ++j)
            thickness += s.Layers[static_cast<std::size_t>(j)].d;
        Real limit = rule.Limit;
        // Stopping at the middle keeps the passes from the two faces from counting the same
        // material twice: a wall of 0.12 m with a limit of 0.1 m counts 0.06 m from each side.
        if (rule.HalfThickness)
            limit = std::min(limit, thickness / 2);
        for (int j = 0; j < layers; ++j)
            s.Layers[static_cast<std::size_t>(j)].CwirkLayer =
                s.Layers[static_cast<std::size_t>(j)].dwirkLayer = 0;
        const int passes = rule.BothFaces ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            Real depth = 0;
            for (int k = 0; k < layers; ++k) {
                const bool fromSecond = pass == 1 || rule.SecondFaceOnly;
                const int j = fromSecond ? layers - 1 - k : k;
                S_Var_BereichSchicht &layer = s.Layers[static_cast<std::size_t>(j)];
                Real dwirk = 0;
                if (Insulating(layer)) {
                    // The large depth makes the remaining thickness negative for the layers that
                    // follow, and the test below turns that into 0. This works while the limit
                    // stays under 100 m.
                    depth = 100; // nothing behind an insulating layer counts from this face
                } else {
                    // With a limit of 0.1 m, layers of 0.015 m and 0.2 m count 0.015 m and 0.085
                    // m; a third one starts at depth 0.215 m and counts nothing.
                    dwirk = depth + layer.d > limit ? limit - depth : layer.d;
                    depth += layer.d;
                }
                if (!(dwirk > 0))
                    dwirk = 0;
                layer.dwirkLayer = dwirk;
                // Dividing by 3600 turns J into Wh.
                layer.CwirkLayer = dwirk * layer.Capacity * layer.Density / 3600;
                out.CEff += s.Area * layer.CwirkLayer;
                if (si == 0)
                    out.DEff += dwirk;
            }
        }
    }
    return out;
}

void LayeredSublayers(std::vector<S_Var_WandBereich> &sections, const LayeredContext &context,
                      std::uint8_t &valuesOk, std::string &rangeFinding, bool forcedTemperature) {
    // Declared outside the loops so that all sections share one read of the file, which happens
    // only if a layer needs it.
    ExtRows ext(context);
    const bool fileUsable = context.ExtFileLoaded;
    for (S_Var_WandBereich &s : sections) {
        s.SubLayerCount = 0;
        s.SubLayers.clear();
        const int layers = LayerLimit(s);
        for (int j = 0; j < layers; ++j) {
            const S_Var_BereichSchicht &layer = s.Layers[static_cast<std::size_t>(j)];
            // Only layers that store heat get a computed Fourier number below; a forced layer
            // counts among them.
            const bool stores =
                layer.TLay < OpakLayerMassless || (forcedTemperature && layer.TLay == 4);
            const bool tempered = layer.TLay == OpakLayerTempered;
            const bool forced = forcedTemperature && layer.TLay == 4;
            // The layer's columns, read once for all its sublayers: each takes its share of them.
            struct FileColumn {
                // Tells a column the file has from one it lacks; the latter still gets a 0 for
                // each hour, so its series keeps the length of the table.
                bool used = false;
                std::vector<Real> values;
            } heating, cooling;
            // LayeredReadsExtFile repeats these conditions to tell beforehand whether the file
            // will be read, so change both together.
            if (layer.ndx > 0 && s.Area > 0 && (tempered || forced) && fileUsable)
                if (const kv::ExtTable *table = ext.Get()) {
                    const kv::ExtDataPlace &place = ext.Place();
                    const int ch = layer.ColExtFile_H, cc = layer.ColExtFile_C;
                    // Field `c` (from 0) of the file's columns, 1 to ExtColumnCount or from 0.
                    heating.used = forced ? ch >= 0 && ch <= context.ExtColumnCount
                                          : ch >= 1 && ch <= context.ExtColumnCount;
                    cooling.used = !forced && cc >= 1 && cc <= context.ExtColumnCount;
                    // A tempered layer's column 3 is field 2, since its numbers start at 1 and 0
                    // means none; a forced layer's column 3 is field 3.
                    const int heatingField = forced ? ch : ch - 1;
                    const kv::ClimateValueRange &heatingRange =
                        forced ? kv::ExtRange::LayerTemperature : kv::ExtRange::LayerGainFactor;
                    for (std::size_t k = 0; k < table->Hours(); ++k) {
                        const std::span<const Real> row = table->Row(k);
                        // Held to what it stands for.
                        auto value = [&](int c, const kv::ClimateValueRange &range) {
                            const std::optional<Real> v = kv::ReadExtValue(
                                row, place, static_cast<long long>(k), c, range, rangeFinding);
                            // A missing or refused value clears the flag and counts as 0, so the
                            // series stays aligned with the hours.
                            if (!v)
                                valuesOk = 0;
                            return v.value_or(0);
                        };
                        heating.values.push_back(heating.used ? value(heatingField, heatingRange)
                                                              : 0);
                        if (!forced)
                            cooling.values.push_back(
                                cooling.used ? value(cc - 1, kv::ExtRange::LayerGainFactor) : 0);
                    }
                }
            // A layer without divisions yields no sublayers, so the divisions by `ndx` are never
            // reached with 0.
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
                // The gains are split evenly, so the sublayers of a layer add up to its full gain
                // again.
                sub.Gain_H = layer.Gain_H / layer.ndx;
                sub.Gain_C = layer.Gain_C / layer.ndx;
                if (stores && layer.Capacity > 0 && layer.Density != 0 && sub.dx > 0) {
                    sub.a = layer.Conductivity / (layer.Density * layer.Capacity);
                    // Conductivity 2, density 2000 and capacity 1000 give a = 0.000001; with a
                    // step of 900 s and dx = 0.05 m, Fo is 0.36. The conditions above keep zero
                    // density, capacity or thickness out of the divisors.
                    sub.Fo = context.SecondsPerStep * sub.a / (sub.dx * sub.dx);
                } else {
                    sub.Fo = OpakMasslessFourier;
                }
                sub.TStart = sub.T = context.StartTemperature;
                // A forced layer takes the file's temperature, a tempered one its share of the
                // gains; a column the file does not have gives 0.
                if (forced) {
                    sub.GainFile_H = heating.values;
                } else if (tempered) {
                    // The file holds factors for tempered layers: a Gain_H of 300 over 3 sublayers
                    // gives 100 each, and a factor of 0.5 makes that 50 for the hour. Gain_H and
                    // Gain_C must therefore be set before this point.
                    sub.GainFile_H.reserve(heating.values.size());
                    sub.GainFile_C.reserve(cooling.values.size());
                    for (Real v : heating.values)
                        sub.GainFile_H.push_back(heating.used ? v * sub.Gain_H : 0);
                    for (Real v : cooling.values)
                        sub.GainFile_C.push_back(cooling.used ? v * sub.Gain_C : 0);
                }
                s.SubLayers.push_back(std::move(sub));
                ++s.SubLayerCount;
            }
        }
    }
}

// Answers from the section data alone, without opening the file. Sections without area are passed
// over, and column numbers play no part, as the file is read even when a layer's column turns out
// not to exist.
bool LayeredReadsExtFile(const std::vector<S_Var_WandBereich> &sections,
                         const LayeredContext &context, bool forcedTemperature) {
    if (!context.ExtFileLoaded)
        return false;
    for (const S_Var_WandBereich &s : sections) {
        if (!(s.Area > 0))
            continue;
        const int layers = LayerLimit(s);
        for (int j = 0; j < layers; ++j) {
            const S_Var_BereichSchicht &layer = s.Layers[static_cast<std::size_t>(j)];
            if (layer.ndx > 0 &&
                (layer.TLay == OpakLayerTempered || (forcedTemperature && layer.TLay == 4)))
                return true;
        }
    }
    return false;
}

// Returns one value per hour of the year, starting from all zeros. No loaded file is no error and
// leaves the zeros and the flag as they are; a bad column or an unreadable file clears the flag
// and names the problem.
std::vector<Real> ExternalColumn(const LayeredContext &context, int column, std::uint8_t &valuesOk,
                                 std::string &problem, const kv::ClimateValueRange &range,
                                 kv::ExtDataPlace *where) {
    std::vector<Real> values(HoursPerYear, 0);
    problem.clear();
    // Set before the first return, so the caller gets a defined place on every path; it is
    // replaced once the file has been read.
    if (where)
        *where = kv::ExtDataPlace(context.ExtFile, 0);
    if (!context.ExtFileLoaded || context.ExtFile.empty())
        return values;
    // Columns count from 0 here, and column 0 is accepted even when the column count is 0.
    if (column < 0 || column >= std::max(context.ExtColumnCount, 1)) {
        valuesOk = 0;
        problem = "No valid column selected";
        return values;
    }
    ExtRows ext(context);
    const kv::ExtTable *table = ext.Get();
    if (!table) {
        valuesOk = 0;
        problem = "External file not readable";
        return values;
    }
    // The range is held by the caller; only a field that gives no number is named here.
    const kv::ExtDataPlace &place = ext.Place();
    if (where)
        *where = place;
    for (std::size_t h = 0; h < table->Hours(); ++h) {
        // The infinite limits stand in for those of `range`, from which only the quantity is
        // passed on.
        const std::optional<Real> v = kv::ReadExtValue(
            table->Row(h), place, static_cast<long long>(h), column,
            kv::ClimateValueRange{range.Quantity, -std::numeric_limits<Real>::infinity(),
                                  std::numeric_limits<Real>::infinity()},
            problem);
        if (!v)
            valuesOk = 0;
        values[h] = v.value_or(0);
    }
    return values;
}

// Gives the largest size any section needs, whether counted in sublayers or in layers. Four layers
// with divisions 2, 0, 0 and 1 have 3 sublayers, but the result is 4. Negative divisions count as
// 0, and no sections give 0.
int LayeredMaxSublayers(const std::vector<S_Var_WandBereich> &sections) {
    int most = 0;
    for (const S_Var_WandBereich &s : sections) {
        int count = 0;
        for (const S_Var_BereichSchicht &l : s.Layers)
            count += std::max(l.ndx, 0);
        most = std::max({most, count, static_cast<int>(s.Layers.size())});
    }
    return most;
}
