/*
 * Holds the rules of the layer grids: it turns layer records into columns of texts and back,
 * replaces empty texts by defaults, suggests a layer's division count and copies layers between
 * editors. Both directions take their row order from RowFields, so a column written by one can be
 * read by the other. Copying goes through the grid_ZA buffer in MainShared, the only state the
 * functions share: CopyLayersToBuffer fills it together with its kind, and LayersFromBuffer and
 * BufferMenu read it. The kind must match the buffered columns, because it decides where their
 * rows lie.
 */
#include "core/opaque/LayerGridRules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/FieldText.h"
#include "core/base/Numbers.h"
#include "core/shell/MainShared.h"

namespace kv {

namespace {

// One rule for a row that must not stay empty: the record field behind it, the text put in its
// place and the message for the user.
struct TestedRow {
    std::string TSchicht::*Field;
    const char *Default;
    const char *Message;
};

// The tested rows in the order the read tests them; the diffusion rows only where shown.
const TestedRow kNameRow{&TSchicht::Name, "Layer",
                         "No layer name defined !  \r\n \r\nLayer name will be set to 'Layer'."};
// LayerFromColumn applies entry i to grid row 2 + i, so the order here must stay that of RowFields
// from d to ndx.
const TestedRow kCommonRows[] = {
    {&TSchicht::d, "0.001",
     "Invalid layer thickness !  \r\n \r\nLayer thickness will be set to default 0.001 [m]."},
    {&TSchicht::Conductivity, "1.0",
     "Invalid layer conductivity !  \r\n \r\nLayer conductivity will be set to default value "
     "(1.0 [W/mK])"},
    {&TSchicht::Density, "1.0",
     "Invalid layer density !  \r\n \r\nLayer density will be set to default value (1.0 "
     "[kg/m³])"},
    {&TSchicht::Capacity, "1000.0",
     "Invalid layer capacity !  \r\n \r\nLayer capacity will be set to default value (1000 "
     "[J/kgK])"},
    {&TSchicht::ndx, "3",
     "Invalid layer divisions !  \r\n \r\nLayer divisions will be set to default value (3)"},
};
const char *kDiffusionMessage = "Invalid layer diffusion-resistance !  \r\n \r\nLayer "
                                "diffusion-resistance will be set to default value (1.0 [-])";
const char *kSetMessage =
    "Invalid Set-temperature !  \r\n \r\nSet-temperature will be set to default value (0.0 [°C])";
const char *kGainMessage =
    "Invalid layer gains !  \r\n \r\nLayer gains will be set to default value (0.0 [W])";
// The first three hidden fields, TLay and the two ColExtFile ones, have no entry. The list
// therefore starts three rows below the first hidden row, and its order must follow RowFields from
// Tset_H on.
const TestedRow kHiddenTested[] = {
    {&TSchicht::Tset_H, "0.0", kSetMessage},
    {&TSchicht::Tset_C, "0.0", kSetMessage},
    {&TSchicht::Gain_H, "0.0", kGainMessage},
    {&TSchicht::Gain_C, "0.0", kGainMessage},
    {&TSchicht::PCM_L, "100.0",
     "Invalid layer enthalpie !  \r\n \r\nLayer enthalpie will be set to default value (100.0 "
     "[kJ/kg])"},
    {&TSchicht::PCM_dT, "4.0",
     "Invalid layer melting range !  \r\n \r\nLayer melting range will be set to default value "
     "(4.0 [K])"},
    {&TSchicht::PCM_Tm, "20.0",
     "Invalid layer melting temperature !  \r\n \r\nLayer melting temperature will be set to "
     "default value (20.0 [°C])"},
};

// The fields of rows 1 to RowCount() - 1, in row order.
std::vector<std::string TSchicht::*> RowFields(const LayerGridLayout &layout) {
    std::vector<std::string TSchicht::*> f = {&TSchicht::Name,         &TSchicht::d,
                                              &TSchicht::Conductivity, &TSchicht::Density,
                                              &TSchicht::Capacity,     &TSchicht::ndx};
    // The two diffusion fields push the hidden ones down by two: TLay stands in row 9 with them
    // and in row 7 without.
    if (layout.DiffusionRows) {
        f.push_back(&TSchicht::umin);
        f.push_back(&TSchicht::umax);
    }
    for (auto p : {&TSchicht::TLay, &TSchicht::ColExtFile_H, &TSchicht::ColExtFile_C,
                   &TSchicht::Tset_H, &TSchicht::Tset_C, &TSchicht::Gain_H, &TSchicht::Gain_C,
                   &TSchicht::PCM_L, &TSchicht::PCM_dT, &TSchicht::PCM_Tm})
        f.push_back(p);
    return f;
}

// Cuts toward zero, so "7.9" gives 7. A text that is no number, or not a finite one, gives 0.
int IntegerOf(const std::string &text) {
    const std::optional<Real> v = ParseReal(text);
    if (!v || !std::isfinite(static_cast<double>(*v)))
        return 0;
    return static_cast<int>(*v);
}

// The refusal that names the thickness: the ground editor's for both edits, every editor's for
// one started by the edit key.
const char *const FirstSectionThickness = "Layer thickness may only changed in Wall-Section (1) !";

} // namespace

LayerGridLayout OpaqueLayerLayout() { return {true, "opBT"}; }

// Only "opBT" has the diffusion rows. An unknown kind is accepted and gets the shorter layout.
LayerGridLayout LayerLayoutOfKind(const std::string &kind) { return {kind == "opBT", kind}; }

const char *LayerGridLayout::ErrorLead() const {
    return Kind == "adjBT" || Kind == "intBT" ? "ERROR Layer-Setting: \r\n \r\n"
                                              : LayerSettingsErrorLead;
}

const char *LayerGridLayout::ThicknessRefusal(bool byKey) const {
    return byKey || Kind == "erdBT" ? FirstSectionThickness
                                    : "Change layer thickness in Wall-Section (1)";
}

const char *LayerGridLayout::DivisionRefusal() const {
    return Kind == "erdBT" ? FirstSectionThickness : "Change layer division in Wall-Section (1)";
}

// Row 0 is the heading, so field i stands in row i + 1. Colour and pattern have no row and must be
// carried separately.
LayerColumn LayerToColumn(const TSchicht &layer, int columnNumber, const LayerGridLayout &layout) {
    LayerColumn c;
    c.push_back(" Layer " + std::to_string(columnNumber));
    for (auto field : RowFields(layout))
        c.push_back(layer.*field);
    return c;
}

// Reads a column into a record and corrects the column as well, so the caller can show the
// defaults that were put in. Each replaced row adds one message. Only empty texts are replaced;
// whether a filled one is a number is not tested here. Colour and pattern are not read from the
// column.
TSchicht LayerFromColumn(LayerColumn &column, const LayerGridLayout &layout,
                         std::vector<std::string> &messages) {
    // A short column is padded with empty texts, which the tests below then replace where a
    // default exists.
    column.resize(static_cast<std::size_t>(layout.RowCount()));
    column[1] = FieldText(column[1]);
    TSchicht layer;
    const auto fields = RowFields(layout);
    for (std::size_t i = 0; i < fields.size(); ++i)
        layer.*fields[i] = column[i + 1];
    // A name of blanks is no name either: in the file it could not be told from an empty one.
    if (std::all_of(column[1].begin(), column[1].end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20; }))
        column[1].clear();
    // The record was filled before the tests ran, so a default has to be written to both the
    // column and the record.
    auto test = [&](const TestedRow &row, std::size_t gridRow) {
        if (!column[gridRow].empty())
            return;
        messages.push_back(row.Message);
        column[gridRow] = row.Default;
        layer.*row.Field = row.Default;
    };
    test(kNameRow, 1);
    for (std::size_t i = 0; i < 5; ++i)
        test(kCommonRows[i], 2 + i);
    if (layout.DiffusionRows) {
        test({&TSchicht::umin, "1.0", kDiffusionMessage}, 7);
        test({&TSchicht::umax, "1.0", kDiffusionMessage}, 8);
    }
    const std::size_t first = static_cast<std::size_t>(layout.FirstHiddenRow());
    for (std::size_t i = 0; i < 7; ++i)
        test(kHiddenTested[i], first + 3 + i);
    return layer;
}

// A new layer starts with other values than a cleared field receives: thickness 0.1 instead of
// 0.001, density 1000 instead of 1.0.
TSchicht DefaultNewLayer() {
    TSchicht l;
    l.Name = "-----";
    l.d = "0.1";
    l.Conductivity = "1.0";
    l.Density = "1000";
    l.Capacity = "1000";
    l.ndx = "3";
    l.umin = "1.0";
    l.umax = "1.0";
    l.TLay = "0";
    l.ColExtFile_H = "0";
    l.ColExtFile_C = "0";
    l.Tset_H = "0.0";
    l.Tset_C = "0.0";
    l.Gain_H = "0.0";
    l.Gain_C = "0.0";
    l.PCM_L = "100.0";
    l.PCM_dT = "4.0";
    l.PCM_Tm = "20.0";
    l.color = 16777215;
    l.pattern = 7;
    return l;
}

// A choice outside 0 to 4, such as -1 for no selection, counts as 60 minutes.
int StepMinutesOfChoice(int choice) {
    static const int minutes[] = {60, 30, 15, 5, 1};
    return choice >= 0 && choice < 5 ? minutes[choice] : 60;
}

// Divides the thickness by a step dx and keeps the whole part, from 1 to 10. With d 0.1, lambda 1,
// rho and c 1000, h 0 and 60 minutes, dx is about 0.0316 and 3.16 gives 3.
int LayerDivisions(Real d, Real lambda, Real rho, Real c, Real h, int stepMinutes) {
    const Real k = 0.06L;
    const Real t = stepMinutes;
    Real dx = 1.0L;
    // rho * c is part of the divisor; when it is not positive, dx stays 1.
    if (rho * c > 0)
        dx = (t * h + std::sqrt((k * h) * (k * h) + 4 * k * rho * c * lambda * t)) /
             (2 * k * rho * c);
    long long n = 1;
    if (dx > 0 && std::isfinite(static_cast<double>(d / dx)))
        n = static_cast<long long>(std::min<Real>(d / dx, 1e9L));
    if (n < 1)
        n = 1;
    if (n > 9)
        n = 10;
    return static_cast<int>(n);
}

void CopyLayersToBuffer(MainShared &shared, const LayerGridLayout &layout,
                        const std::vector<LayerColumn> &layers,
                        const std::vector<TSchicht> &firstSection, int selected,
                        const std::string &elementName) {
    const bool one = selected >= 0;
    // Leaving before the first write keeps the earlier buffer usable when the selected column does
    // not exist.
    if (one && selected >= static_cast<int>(layers.size()))
        return;
    shared.lb_Grid_TabCol = one ? "col" : "tab";
    shared.lb_GridKind = layout.Kind;
    shared.lb_GridName = elementName;
    const int rows = layout.RowCount();
    shared.grid_ZA.clear();
    const int n = one ? 1 : static_cast<int>(layers.size());
    for (int j = 0; j < n; ++j) {
        const int s = one ? selected : j;
        LayerColumn col = layers[static_cast<std::size_t>(s)];
        col.resize(static_cast<std::size_t>(rows));
        const TSchicht *rec = s < static_cast<int>(firstSection.size())
                                  ? &firstSection[static_cast<std::size_t>(s)]
                                  : nullptr;
        // Colour and pattern follow the grid rows as two extra texts, taken from the first
        // section's record or 0 without one. LayersFromBuffer expects them exactly there.
        col.push_back(std::to_string(rec ? rec->color : 0));
        col.push_back(std::to_string(rec ? rec->pattern : 0));
        shared.grid_ZA.push_back(std::move(col));
    }
}

std::vector<BufferedLayer> LayersFromBuffer(const MainShared &shared, const LayerGridLayout &target,
                                            bool all, int selected) {
    std::vector<BufferedLayer> out;
    const std::string &kind = shared.lb_GridKind;
    if (kind.empty() || kind == "winBT" || shared.grid_ZA.empty())
        return out;
    if (!all && selected < 0)
        return out;
    const LayerGridLayout source = LayerLayoutOfKind(kind);
    const int n = all ? static_cast<int>(shared.grid_ZA.size()) : 1;
    for (int j = 0; j < n; ++j) {
        const LayerColumn &b = shared.grid_ZA[static_cast<std::size_t>(j)];
        const int rows = source.RowCount();
        // The two extra texts are read by index below, so a shorter column is skipped. The layers
        // after it keep their own target numbers.
        if (static_cast<int>(b.size()) < rows + 2)
            continue;
        BufferedLayer l;
        l.Target = all ? j : selected;
        l.WithHeader = all;
        l.Rows.assign(static_cast<std::size_t>(target.RowCount()), "");
        // Rows 0 to 6 are the same in every kind; the diffusion rows exist only in the opaque
        // layout and read "1.0" when the source has none.
        for (int r = 0; r < 7; ++r)
            l.Rows[static_cast<std::size_t>(r)] = b[static_cast<std::size_t>(r)];
        if (target.DiffusionRows) {
            l.Rows[7] = source.DiffusionRows ? b[7] : "1.0";
            l.Rows[8] = source.DiffusionRows ? b[8] : "1.0";
        }
        // The ten hidden rows are matched by their distance from the first one, as the layouts
        // place them differently: from an opaque source to another kind, PCM_Tm moves from row 18
        // to row 16.
        for (int h = 0; h < 10; ++h)
            l.Rows[static_cast<std::size_t>(target.FirstHiddenRow() + h)] =
                b[static_cast<std::size_t>(source.FirstHiddenRow() + h)];
        l.Colour = IntegerOf(b[static_cast<std::size_t>(rows)]);
        l.Pattern = IntegerOf(b[static_cast<std::size_t>(rows + 1)]);
        out.push_back(std::move(l));
    }
    return out;
}

// At most one of the two entries is offered, and neither while the buffer's mark is something else
// than "col" or "tab".
BufferMenuState BufferMenu(const MainShared &shared) {
    BufferMenuState m;
    if (shared.lb_Grid_TabCol == "col")
        m.InsertLayer = true;
    else if (shared.lb_Grid_TabCol == "tab") {
        m.InsertAll = true;
        m.InsertAllCaption = " Insert all layers  (" + shared.lb_GridName + ")";
    }
    return m;
}

} // namespace kv
