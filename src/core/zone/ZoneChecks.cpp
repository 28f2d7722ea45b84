// Validation of a zone's inputs, the take-over from its window and the conversion into the
// numeric zone record.
#include "core/platform/FatalAssert.h"
#include "core/zone/ZoneEditor.h"
#include "core/zone/ZoneElement.h"

void TData_Zone::CheckData(bool &valid, TTextList &messages) {
    TData_Zone &staging = ZoneStaging();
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
    ZoneStaging() = *this;
    ZoneNumericMirror() = ZoneData;
    ForEachRow(ZoneKeywordTable(), 0,
               [](TKeywordDescr &row) { ZoneDataIO().TextToValue(row, ZoneSelectIndex); });
    ZoneData = ZoneNumericMirror();
    ZoneData.TThNumLines = ConvertZoneSchedule(TThLines);
    ZoneData.TTcNumLines = ConvertZoneSchedule(TTcLines);
}
