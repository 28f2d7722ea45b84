#pragma once
// Conversion of a wall layer's texts into its simulation record, for the layered elements whose
// layers carry no moisture range of their own. Each element names the error it throws at the
// first text that is no number, so that its own message reports that text.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/tree/LayerDivisionSum.h"
#include "core/tree/Walls.h"

template <class Error> Real NumberOrThrow(const std::string &text) {
    const std::optional<Real> v = kv::ParseReal(text);
    if (!v)
        throw Error{text};
    return *v;
}

// A number text cut to its whole part (3.7 gives 3).
template <class Error> std::int32_t TruncatedOrThrow(const std::string &text) {
    const Real v = NumberOrThrow<Error>(text);
    if (!std::isfinite(static_cast<double>(v)) || v < INT32_MIN || v > INT32_MAX)
        throw Error{text};
    return static_cast<std::int32_t>(std::trunc(v));
}

// The layer with its moisture range fixed at 1.
template <class Error> S_Var_BereichSchicht ConvertUnitRangeLayer(const TSchicht &t) {
    const auto number = NumberOrThrow<Error>;
    const auto truncated = TruncatedOrThrow<Error>;
    S_Var_BereichSchicht l;
    l.Name = t.Name;
    l.d = number(t.d);
    l.Density = number(t.Density);
    l.Conductivity = number(t.Conductivity);
    l.Capacity = number(t.Capacity);
    l.ndx = truncated(t.ndx);
    l.umin = 1;
    l.umax = 1;
    l.color = t.color;
    l.pattern = t.pattern;
    l.TLay = truncated(t.TLay);
    l.ColExtFile_H = truncated(t.ColExtFile_H);
    l.ColExtFile_C = truncated(t.ColExtFile_C);
    l.Tset_H = number(t.Tset_H);
    l.Tset_C = number(t.Tset_C);
    l.Gain_H = number(t.Gain_H);
    l.Gain_C = number(t.Gain_C);
    l.PCM_L = number(t.PCM_L);
    l.PCM_dT = number(t.PCM_dT);
    l.PCM_Tm = number(t.PCM_Tm);
    return l;
}

// The sections of an element are one build-up of layers: they differ in materials and area, and
// layer j lies at the same depth in every section. The first section's thicknesses are the
// build-up's, whatever thickness another section's text holds, so that a run gives the figure
// the element's editor shows (it shows and keeps the first section's thicknesses in all).
template <class Section> void FirstSectionThicknesses(std::vector<Section> &sections) {
    for (std::size_t s = 1; s < sections.size(); ++s)
        for (std::size_t j = 0; j < sections[0].Layers.size() && j < sections[s].Layers.size(); ++j)
            sections[s].Layers[j].d = sections[0].Layers[j].d;
}

// Each section runs the divisions the division rule gives its layers' counts; the element keeps
// the counts as they were given.
template <class Section> void RunDivisions(std::vector<Section> &sections) {
    for (Section &s : sections) {
        std::vector<long long> counts;
        counts.reserve(s.Layers.size());
        for (const auto &l : s.Layers)
            counts.push_back(l.ndx);
        if (kv::RaiseDivisionSum(counts))
            for (std::size_t j = 0; j < s.Layers.size(); ++j)
                s.Layers[j].ndx = static_cast<std::int32_t>(counts[j]);
    }
}

// The walls' sections with their layers as above, in place of those converted before. An area
// that does not evaluate is kept as 0; the section check refuses such a text.
template <class Error, class Section>
void ConvertUnitRangeSections(const std::vector<TWand> &walls, std::vector<Section> &sections) {
    sections.clear();
    for (const TWand &wall : walls) {
        Section s;
        s.Layers.clear();
        s.LayerCount = static_cast<std::int32_t>(wall.Layers.size());
        try {
            s.Area = EvalExpression(wall.AREA);
        } catch (const kv::EvalError &) {
            s.Area = 0;
        }
        for (const TSchicht &t : wall.Layers)
            s.Layers.push_back(ConvertUnitRangeLayer<Error>(t));
        sections.push_back(std::move(s));
    }
    FirstSectionThicknesses(sections);
    RunDivisions(sections);
}
