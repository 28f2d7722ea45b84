/*
 * Collects pointers to the result series a run left in the variant's element records and shows
 * them as a text grid with a parallel numeric view. ElementResultInputOf walks the variant tree
 * and fills the columns; the table's constructor derives the number of data rows from the hours
 * and the steps per hour. Cell adds four title rows and two time columns and formats what Value
 * returns, so the grid's text and its numbers come from one lookup. The series are not copied: the
 * records must outlive the table.
 */
#include "core/variant/ElementResults.h"

#include <limits>

#include "core/adjacent/AdjacentRecord.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueFolder.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/TreeNode.h"
#include "core/variant/VariantElement.h"
#include "core/variant/ZoneResults.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"

namespace kv {

ElementResultTable::ElementResultTable(ElementResultInput input) : in_(std::move(input)) {
    // Value divides by StepsPerHour for hourly series, so a count below 1 must not get past here.
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    // Data row 0 is the start state, then one row follows per step: 4 steps and 25 hours give 4 *
    // 24 + 1 = 97 rows, and a single hour gives just the start row.
    dataRows_ = in_.HourCount > 0 ? in_.StepsPerHour * (in_.HourCount - 1) + 1 : 0;
}

Real ElementResultTable::X(int r) const {
    // Row time is in hours and the axis in days, offset by 2 as in ExtDataTable::X: hour 36 lies
    // at 3.5.
    return RowTime(in_.StartHour, in_.StepsPerHour, r) / 24 + 2;
}

Real ElementResultTable::Value(int r, int column) const {
    const int c = column - 2;
    // Here r counts data rows, without the four title rows, while column still includes the two
    // time columns. Those and anything outside the table give NaN; a missing value inside it gives
    // 0.
    if (r < 0 || r >= dataRows_ || c < 0 || c >= static_cast<int>(in_.Columns.size()))
        return std::numeric_limits<Real>::quiet_NaN();
    const ElementResultColumn &col = in_.Columns[static_cast<size_t>(c)];
    if (r == 0)
        return col.StartValue;
    if (!col.Series)
        return 0;
    const size_t steps = static_cast<size_t>(dataRows_ - 1);
    const std::vector<Real> &s = *col.Series;
    // A series kept per step gives step r - 1; one kept per hour gives the hour of that step.
    size_t i = static_cast<size_t>(r - 1);
    // Length alone decides. With 97 rows there are 96 steps: a series of 24 values counts as
    // hourly, so at 4 steps per hour rows 1 to 4 read s[0] and row 5 reads s[1].
    if (s.size() < steps)
        i /= static_cast<size_t>(in_.StepsPerHour);
    return i < s.size() ? s[i] : 0;
}

std::string ElementResultTable::Cell(int row, int column) const {
    if (column < 0 || column >= Columns())
        return "";
    if (column < 2) {
        static const char *const fixed[2][4] = {
            {"", "", "Simul.Hour", "[h]"},
            {"          Zone -->", "   Element_Name", "Time", "[DD.MM/hh:mm]"}};
        if (row < 4)
            return fixed[column][row];
        const int r = row - 4;
        if (r >= dataRows_)
            return "";
        const Real t = RowTime(in_.StartHour, in_.StepsPerHour, r);
        return column == 0 ? FixedText(t, 12, 8) : DateLabel(t) + " ";
    }
    const ElementResultColumn &c = in_.Columns[static_cast<size_t>(column - 2)];
    switch (row) {
    case 0:
        return c.Zone;
    case 1:
        return c.Element;
    case 2:
        return c.Quantity;
    case 3:
        return c.Quantity == "I-trans" ? "[W]" : "[°C]";
    default:
        break;
    }
    const int r = row - 4;
    if (r >= dataRows_)
        return "";
    // Value takes data rows but table columns, so the title rows are taken off and the column is
    // passed unchanged.
    return FixedText(Value(r, column), c.Quantity == "I-trans" ? 15 : 8, 1);
}

ElementResultInput ElementResultInputOf(TreeNode *node, ElementQuantity quantity) {
    ElementResultInput in;
    TVariantData *v = FindVariantData(node);
    TreeNode *vn = FindVariantNode(node);
    // The empty input has HourCount 0, which makes a table of title rows without data.
    if (!v || !vn)
        return in;
    in.StartHour = v->VarData.StartHour;
    in.StepsPerHour = v->VarData.StepsPerHour;
    in.HourCount = v->VarData.HourCounter;
    const ZoneResultInput zones = ZoneResultInputOf(node);
    const bool tsi = quantity == ElementQuantity::Tsi, tse = quantity == ElementQuantity::Tse;
    int z = 0;
    for (std::size_t i = 0; i < vn->Count(); ++i) {
        TreeNode *zoneNode = vn->Item(i);
        TData_Zone *zone = AsZone(NodeElement(zoneNode));
        // A locked zone gets no columns and does not advance z, so z counts unlocked zones. It
        // indexes zones.Zones and is compared with Zone1 and Zone2 below, so a change to this skip
        // shifts both.
        if (!zone || zone->IsAnyLock())
            continue;
        const size_t zi = static_cast<size_t>(z);
        // Inside surfaces start at the first value of the zone's Tz series, or at 0 when there is
        // none.
        const Real start =
            zi < zones.Zones.size() && zones.Zones[zi].Tz && !zones.Zones[zi].Tz->empty()
                ? zones.Zones[zi].Tz->front()
                : 0;
        auto add = [&](const std::string &element, const char *what,
                       const std::vector<Real> &series, Real startValue) {
            // Keeps the address of the record's own vector, so callers must pass a member of a
            // living record, not a temporary.
            in.Columns.push_back({zone->NAME, element, what, &series, startValue});
        };
        // External opaque elements, each followed by its windows.
        for (std::size_t f = 0; f < zoneNode->Count(); ++f) {
            TreeNode *folder = zoneNode->Item(f);
            if (!dynamic_cast<TVarFolder_opak *>(NodeElement(folder)))
                continue;
            for (std::size_t e = 0; e < folder->Count(); ++e) {
                TreeNode *opakNode = folder->Item(e);
                auto *opak = dynamic_cast<TBTopak *>(NodeElement(opakNode));
                if (!opak || opak->IsAnyLock())
                    continue;
                // An element without area gets no column of its own, but its windows are still
                // visited below. I-trans adds nothing here, as it is taken from windows.
                if (opak->Data.AreaTotal > 0) {
                    if (tsi)
                        add(opak->Data.Name, "Tsi", opak->Data.TSurfaceSiSeries, start);
                    else if (tse)
                        add(opak->Data.Name, "Tse", opak->Data.TSurfaceSeSeries, 0);
                }
                for (std::size_t w = 0; w < opakNode->Count(); ++w) {
                    auto *window = dynamic_cast<TBTWindow *>(NodeElement(opakNode->Item(w)));
                    if (!window || window->IsAnyLock() || !(window->Data.Ag > 0))
                        continue;
                    const S_Var_BT_trans &d = window->Data;
                    if (tsi)
                        add(d.Name, "Tsi", d.resTsi, start);
                    else if (tse)
                        add(d.Name, "Tse", d.resTse, 0);
                    else
                        add(d.Name, "I-trans", d.resItrans, 0);
                }
            }
        }
        if (tsi || tse)
            for (const S_Var_BT_ErdBT *g : zone->GroundRecords)
                if (g && g->Area > 0)
                    add(g->Name, tsi ? "Tsi" : "Tse", tsi ? g->TsiSeries : g->TsbSeries,
                        tsi ? start : 0);
        if (tsi) {
            for (const S_Var_BT_InnenBT *n : zone->InnerRecords)
                if (n && n->Area > 0) {
                    add(n->Name, "Ts1", n->Tsi1, start);
                    add(n->Name, "Ts2", n->Tsi2, start);
                }
            // A zone's pass lists the elements between zones with a face in it.
            for (const S_ADJ_BT_opak *a : zone->AdjRecords)
                if (a && a->A > 0) {
                    // Two separate tests, not an else: an element with both faces in this zone
                    // gives both columns, and one between two zones gives one column under each.
                    if (a->Zone1 == z)
                        add(a->Name, "Ts1", a->Ts1, 0);
                    if (a->Zone2 == z)
                        add(a->Name, "Ts2", a->Ts2, 0);
                }
        }
        ++z;
    }
    return in;
}

} // namespace kv
