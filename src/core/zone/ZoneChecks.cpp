// Validation of a zone's inputs, the take-over from its window and the conversion into the
// numeric zone record.
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/platform/FatalAssert.h"
#include "core/zone/ZoneEditor.h"
#include "core/zone/ZoneElement.h"

namespace {

// The zone's years of hourly inputs and of results.
template <class Fn> void ForEachYearSeries(S_Data_Zone &d, Fn fn) {
    // The one list of the series that are kept out of settings copies. Its order must stay fixed,
    // since YearSeriesAside::Swap matches the Real series to their slots by position.
    for (auto *v :
         {&d.HeatSetPoint, &d.AddHeatPower, &d.CoolSetPoint, &d.TeDailyMean, &d.TeRunningMean})
        fn(*v);
    fn(d.UsageHours);
    for (auto &v : d.ResultSeries.RealSeries)
        fn(v);
    fn(d.ResultSeries.IntSeries);
}

} // namespace

// Exchanges buffers without copying values, so a second call puts everything back. `reals_` needs
// a slot for each Real series, while the usage hours and the integer series have one slot each, so
// a second series of either type would need its own.
void YearSeriesAside::Swap() {
    std::size_t r = 0;
    ForEachYearSeries(d_, [&](auto &v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::vector<Real>>)
            v.swap(reals_[r++]);
        else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>)
            v.swap(usage_);
        else
            v.swap(ints_);
    });
}

// Both sides' series are set aside around the assignment: `to` keeps its own, and no year of
// values is copied.
void AssignSettings(TData_Zone &to, TData_Zone &from) {
    const YearSeriesAside own(from.ZoneData), staged(to.ZoneData);
    to = from;
}

// Overwrites the shared staging zone, so nothing still needed may be left there. The caller sets
// `valid` beforehand, as DialogValidData does.
void TData_Zone::CheckData(bool &valid, TTextList &messages) {
    TData_Zone &staging = ZoneStaging();
    AssignSettings(staging, *this);
    ForEachRow(ZoneKeywordTable(), 0, [&](TKeywordDescr &row) {
        ZoneDataIO().CheckRange(row, valid, ZoneSelectIndex, messages);
    });
    CheckHeatingSchedule(staging, valid, messages);
    CheckCoolingSchedule(staging, valid, messages);
}

void CheckHeatingSchedule(const TData_Zone &zone, bool &valid, TTextList &messages) {
    CheckZoneSchedule(ZoneScheduleKind::Heating, zone.CHK_TTH, zone.CHK_EXT_H, zone.TThLines, valid,
                      messages);
}

void CheckCoolingSchedule(const TData_Zone &zone, bool &valid, TTextList &messages) {
    CheckZoneSchedule(ZoneScheduleKind::Cooling, zone.CHK_TTC, zone.CHK_EXT_C, zone.TTcLines, valid,
                      messages);
}

void TData_Zone::GetData(kv::IEditorWindow *window) {
    IZoneEditor *zoneWindow = dynamic_cast<IZoneEditor *>(window);
    if (!zoneWindow)
        kv::FatalAssert("pDialog", "SrcSim\\UForm_Zone", 816);
    // The controls must be bound before the table rows can be read from them.
    BindZoneControls(zoneWindow);
    TData_Zone &staging = ZoneStaging();
    // The window holds settings only: the series stay where they are, both ways.
    AssignSettings(staging, *this);
    ZoneSelectIndex = SELECT;
    ForEachRow(ZoneKeywordTable(), 0,
               [](TKeywordDescr &row) { ZoneDataIO().GetFromControls(row, ZoneSelectIndex); });
    GridToHeatingLines(*zoneWindow, staging);
    GridToCoolingLines(*zoneWindow, staging);
    // Held over the copy back, so that the pointer carried by the staging zone cannot replace this
    // zone's own.
    kv::IEditorWindow *editor = Editor;
    AssignSettings(*this, staging);
    Editor = editor;
}

bool TData_Zone::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    bool valid = true;
    if (!dynamic_cast<IZoneEditor *>(window))
        kv::FatalAssert("pDialog", "SrcSim\\UForm_Zone", 1267);
    // The check reads the settings the window gives, none of the series.
    TData_Zone temporary = [this] {
        const YearSeriesAside own(ZoneData);
        return TData_Zone(*this);
    }();
    try {
        temporary.GetData(window);
    } catch (...) {
        // Judge what was taken over so far.
    }
    temporary.CheckData(valid, messages);
    return valid;
}

// Must run before each CalculateZone, which scales QZH and QZC in place and would otherwise
// multiply them by 1000 again. The mirror starts from the present record, so fields without a
// table row survive.
void TData_Zone::ConvertToNumeric() {
    const YearSeriesAside own(ZoneData), staged(ZoneStaging().ZoneData);
    ZoneStaging() = *this;
    ZoneNumericMirror() = ZoneData;
    ForEachRow(ZoneKeywordTable(), 0,
               [](TKeywordDescr &row) { ZoneDataIO().TextToValue(row, ZoneSelectIndex); });
    ZoneData = ZoneNumericMirror();
    // The schedules come after the record's assignment, which would overwrite them.
    ZoneData.TThNumLines = ConvertZoneSchedule(TThLines);
    ZoneData.TTcNumLines = ConvertZoneSchedule(TTcLines);
}
