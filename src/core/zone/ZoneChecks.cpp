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

// The zone's years of hourly inputs and of results. A check and a conversion copy the zone into
// the staging record and the numeric mirror and work on its settings only, and every
// recalculation converts: these series stay where they are while it does (a zone with a year of
// results holds megabytes).
template <class Fn> void ForEachYearSeries(S_Data_Zone &d, Fn fn) {
    for (auto *v : {&d.HeatSetPoint, &d.AddHeatPower, &d.CoolSetPoint, &d.TeDailyMean,
                    &d.TeRunningMean})
        fn(*v);
    fn(d.UsageHours);
    for (auto &v : d.ResultSeries.RealSeries)
        fn(v);
    fn(d.ResultSeries.IntSeries);
}

// Holds a zone record's year series aside for its lifetime (the record holds empty ones) and
// gives them back at its end, also when the work in between throws.
class YearSeriesAside {
public:
    explicit YearSeriesAside(S_Data_Zone &d) : d_(d) { Swap(); }
    ~YearSeriesAside() { Swap(); }
    YearSeriesAside(const YearSeriesAside &) = delete;
    YearSeriesAside &operator=(const YearSeriesAside &) = delete;

private:
    void Swap() {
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
    S_Data_Zone &d_;
    std::array<std::vector<Real>, 5 + S_ZoneResultSeries::RealSeriesCount> reals_;
    std::vector<std::uint8_t> usage_;
    std::vector<std::int32_t> ints_;
};

} // namespace

void TData_Zone::CheckData(bool &valid, TTextList &messages) {
    TData_Zone &staging = ZoneStaging();
    const YearSeriesAside own(ZoneData), staged(staging.ZoneData);
    staging = *this;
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
    BindZoneControls(zoneWindow);
    TData_Zone &staging = ZoneStaging();
    staging = *this;
    ZoneSelectIndex = SELECT;
    ForEachRow(ZoneKeywordTable(), 0,
               [](TKeywordDescr &row) { ZoneDataIO().GetFromControls(row, ZoneSelectIndex); });
    GridToHeatingLines(*zoneWindow, staging);
    GridToCoolingLines(*zoneWindow, staging);
    kv::IEditorWindow *editor = Editor;
    *this = staging;
    Editor = editor;
}

bool TData_Zone::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    bool valid = true;
    if (!dynamic_cast<IZoneEditor *>(window))
        kv::FatalAssert("pDialog", "SrcSim\\UForm_Zone", 1267);
    TData_Zone temporary(*this);
    try {
        temporary.GetData(window);
    } catch (...) {
        // Judge what was taken over so far.
    }
    temporary.CheckData(valid, messages);
    return valid;
}

void TData_Zone::ConvertToNumeric() {
    const YearSeriesAside own(ZoneData), staged(ZoneStaging().ZoneData);
    ZoneStaging() = *this;
    ZoneNumericMirror() = ZoneData;
    ForEachRow(ZoneKeywordTable(), 0,
               [](TKeywordDescr &row) { ZoneDataIO().TextToValue(row, ZoneSelectIndex); });
    ZoneData = ZoneNumericMirror();
    ZoneData.TThNumLines = ConvertZoneSchedule(TThLines);
    ZoneData.TTcNumLines = ConvertZoneSchedule(TTcLines);
}
