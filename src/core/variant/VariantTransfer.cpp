#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"
#include "core/engine/ExtDataRanges.h"
#include "core/engine/Weekdays.h"
#include "core/platform/Globals.h"
#include "core/variant/VariantElement.h"

namespace {

// A setting that does not read as a number keeps the record's previous value; the variant's
// check reports the text before any run uses it.
void ToReal(const std::string &text, Real &target) {
    if (auto v = kv::ParseReal(text))
        target = *v;
}

// Column `column` of the external data file as its judgement read it (ReadExtTable), of a file
// the Load takes, so every hour has its value; a column the file does not have gives every hour
// 0. A value outside its range, or the column missing, becomes the finding (the first one of the
// variant's).
void ReadExtColumn(const std::string &path, const kv::ExtTable &table, int column,
                   SharedHours<Real> &hourly, const kv::ClimateValueRange &range,
                   std::string &finding) {
    if (column < 0 || path.empty())
        return;
    std::vector<Real> out(static_cast<std::size_t>(HoursPerYear), 0);
    kv::TakeExtColumn(table, kv::ExtDataPlace(path, table.FirstDataLine()), column, range, out,
                      finding);
    if (hourly.size() != static_cast<std::size_t>(HoursPerYear)) {
        std::vector<Real> &kept = hourly.Mutable();
        std::copy_n(out.begin(), std::min(kept.size(), out.size()), kept.begin());
        return;
    }
    hourly = SharedHours<Real>(std::move(out));
}

} // namespace

void TransferSimSettings(TVariantData &v, S_Variant_Data &r) {
    r.StartDay = v.STARTD;
    r.StopDay = v.STOPD + 1;
    r.StartMonth = v.STARTM + 1;
    r.StopMonth = v.STOPM + 1;
    r.TimeStepChoice = v.TSTEP;
    r.IterationCode = IterationCodeForChoice(v.ITER);
    if (auto n = kv::ParseInt(v.NITER))
        r.ToleranceRepeats = static_cast<int>(*n);
    r.DaylightSaving = v.CHKSZ;
    r.LongWaveInside = v.CHKLW;
    r.LongWaveOutside = v.CHKTSKY;
    r.SkyTempSource = v.CALCTSKY;
    r.EnvTempSource = v.CALCTAMB;
    ToReal(v.HRE, r.Hre);
    ToReal(v.HRI, r.Hri);
    r.UserLocation = v.USER_LOC;
    ToReal(v.TEMULT, r.TeFactor);
    ToReal(v.TEADD, r.TeAddend);
    r.FixHumidity = v.FIX_RH;
    ToReal(v.HUMIDITY, r.Humidity);
    r.FixWindSpeed = v.FIX_SPEED;
    ToReal(v.WINDSPEED, r.WindSpeed);
    ToReal(v.IDIRMULT, r.IdirFactor);
    ToReal(v.IDIFMULT, r.IdifFactor);
    ToReal(v.IDIRADD, r.IdirAddend);
    ToReal(v.IDIFADD, r.IdifAddend);
    ToReal(v.GROUNDREF, r.GroundReflectance);
    ToReal(v.LONG, r.Longitude);
    ToReal(v.LAT, r.Latitude);
    ToReal(v.L0, r.RefMeridian);
    r.ClimateRegion = v.REGION;
    ApplyPeriodRules(r);
    ApplyTimeStepRules(r);
    r.WeekdayTexts.ReadFrom(kv::WeekdayFilePath(StartFolder));

    r.ExtRangeFinding.clear();
    r.ExtTableFinding.clear();
    if (v.NoExtFile) {
        r.ExtFileInUse = 0;
        r.ExtHeaderLines = 0;
        r.ExtTemperature = 0;
        r.ExtRadiation = 0;
        v.ExtHeaderLines = 0;
        return;
    }
    r.ExtFileInUse = 1;
    // A file that is not read has no finding here: the readers of its columns say so.
    const kv::ExtTable table =
        v.EXT_FILE.empty() ? kv::ExtTable{} : kv::ReadExtTable(std::filesystem::path(v.EXT_FILE));
    r.ExtColumnCount = v.ExtColumnCount;
    r.ExtHeaderLines = v.ExtHeaderLines;
    r.ExtColumnTitles = v.ExtColumnTitles;
    // The file as it is now, not as it was when the project was read: its comment lines and
    // its columns may have changed since. What the variant's Load says of it (ExtFileFault) is
    // the check's line; in a run every transfer of the settings and every variant of a project
    // take the one judgement of the run's reading.
    if (table.Read) {
        const kv::ExtFileLayout &layout = table.Judged->Layout;
        r.ExtTableFinding = kv::Trim(kv::OneLine(layout.Fault));
        r.ExtHeaderLines = layout.FirstDataLine;
        r.ExtColumnCount = static_cast<int>(layout.Titles.size());
        r.ExtColumnTitles = {};
        for (std::size_t j = 0; j < layout.Titles.size() && j < r.ExtColumnTitles.size(); ++j)
            r.ExtColumnTitles[j] = layout.Titles[j];
    }
    r.ExtTemperature = v.CHK_TE;
    r.ExtRadiation = v.CHK_RAD;
    r.TskyColumn = v.TSKY_FILE;
    r.TambColumn = v.TAMB_FILE;
    r.TeColumn = v.TE_FILE;
    r.IdirColumn = v.IDIR_FILE;
    r.IdifColumn = v.IDIF_FILE;
    // A file the Load refuses gives no column an hour: the check names it and refuses the run.
    if (table.Taken()) {
        if (r.SkyTempSource == 2)
            ReadExtColumn(v.EXT_FILE, table, r.TskyColumn, r.SkyTempHourly,
                          kv::ExtRange::SkyTemperature, r.ExtRangeFinding);
        if (r.EnvTempSource == 1)
            ReadExtColumn(v.EXT_FILE, table, r.TambColumn, r.EnvTempHourly,
                          kv::ExtRange::EnvironmentTemperature, r.ExtRangeFinding);
    }
}
