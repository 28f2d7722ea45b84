#include "core/variant/ElementResults.h"

#include <limits>

#include "core/opaque/OpaqueRecord.h"
#include "core/platform/TreeNode.h"
#include "core/variant/VariantElement.h"
#include "core/variant/ZoneResults.h"
#include "core/zone/ZoneElement.h"

namespace kv {

ElementResultTable::ElementResultTable(ElementResultInput input) : in_(std::move(input)) {
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    dataRows_ = in_.HourCount > 0 ? in_.StepsPerHour * (in_.HourCount - 1) + 1 : 0;
}

Real ElementResultTable::X(int r) const {
    return (in_.StartHour + 1 + static_cast<Real>(r) / in_.StepsPerHour) / 24 + 2;
}

Real ElementResultTable::Value(int r, int column) const {
    const int c = column - 2;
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
        const Real t = in_.StartHour + 1 + static_cast<Real>(r) / in_.StepsPerHour;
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
    return FixedText(Value(r, column), c.Quantity == "I-trans" ? 15 : 8, 1);
}

ElementResultInput ElementResultInputOf(TreeNode *node, ElementQuantity quantity) {
    ElementResultInput in;
    TVariantData *v = FindVariantData(node);
    TreeNode *vn = FindVariantNode(node);
    if (!v || !vn)
        return in;
    in.StartHour = v->VarData.StartHour;
    in.StepsPerHour = v->VarData.StepsPerHour;
    in.HourCount = v->VarData.HourCounter;
    const ZoneResultInput zones = ZoneResultInputOf(node);
    size_t z = 0;
    for (std::size_t i = 0; i < vn->Count(); ++i) {
        TData_Zone *zone = AsZone(NodeElement(vn->Item(i)));
        if (!zone || zone->IsAnyLock())
            continue;
        const Real start =
            z < zones.Zones.size() && zones.Zones[z].Tz && !zones.Zones[z].Tz->empty()
                ? zones.Zones[z].Tz->front()
                : 0;
        ++z;
        // Windows and the other kinds join as their records keep surface series.
        if (quantity == ElementQuantity::Itrans)
            continue;
        for (const S_Var_BT_opak *e : zone->OpakRecords) {
            if (!e)
                continue;
            if (quantity == ElementQuantity::Tsi)
                in.Columns.push_back({zone->NAME, e->Name, "Tsi", &e->TSurfaceSiSeries, start});
            else
                in.Columns.push_back({zone->NAME, e->Name, "Tse", &e->TSurfaceSeSeries, 0});
        }
    }
    return in;
}

} // namespace kv
