#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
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

// Hour k of a column of the external data file: data line `headerLines` + k, field `column`;
// 0 for a missing field or one that is no number. Files with more than a year of data lines are
// not taken (the arrays keep what they held).
// The columns read last with the text they were read from. A run transfers the settings twice and
// the load once, and each parsed the same year of lines anew; reading the file is cheap against
// that, and comparing its text makes a changed file a new one whatever its time stamp says.
struct ExtColumnCache {
    std::string text;
    int headerLines = 0, column = 0;
    std::shared_ptr<std::vector<Real>> values;
};

void ReadExtColumn(const std::string &path, int headerLines, int column, SharedHours<Real> &hourly,
                   const kv::ClimateValueRange &range, std::string &finding) {
    if (column < 0 || path.empty())
        return;
    std::string text;
    if (!kv::ReadDataFileText(std::filesystem::path(path), text))
        return;
    const kv::ExtDataPlace place(path, headerLines);
    auto hold = [&](const std::vector<Real> &values) {
        kv::HoldExtColumn(values, place, column, range, finding);
    };
    static std::vector<ExtColumnCache> kept; // the most recent first
    if (hourly.size() == static_cast<std::size_t>(HoursPerYear)) {
        for (const ExtColumnCache &c : kept)
            if (c.headerLines == headerLines && c.column == column && c.text == text) {
                hourly = SharedHours<Real>(c.values);
                hold(*c.values);
                return;
            }
    }
    // The year's lines in one pass over the text, each field on the number reader's quick path
    // when it is a plain decimal.
    std::string_view rest = text;
    for (int i = 0; i < headerLines && !rest.empty(); ++i)
        kv::TakeLine(rest);
    std::vector<Real> out;
    out.reserve(HoursPerYear);
    for (int k = 0; k < HoursPerYear; ++k) {
        Real v = 0;
        if (!rest.empty()) {
            // A taken line has no line ends: its fields end at blanks and tabs, as the field
            // reader's do, which reads the field where it starts.
            const std::string_view line = kv::TakeLine(rest);
            const char *p = line.data();
            const char *const end = p + line.size();
            auto blank = [](char c) { return c == ' ' || c == '\t'; };
            while (p != end && blank(*p))
                ++p;
            for (int field = 0; field < column && p != end; ++field) {
                while (p != end && !blank(*p))
                    ++p;
                while (p != end && blank(*p))
                    ++p;
            }
            if (p != end && !kv::ReadDecimalField(p, end, v)) {
                const char *const b = p;
                while (p != end && !blank(*p))
                    ++p;
                v = kv::ParseReal(std::string_view(b, static_cast<size_t>(p - b))).value_or(0);
            }
        }
        out.push_back(v);
    }
    if (!rest.empty())
        return;
    hold(out);
    if (hourly.size() != static_cast<std::size_t>(HoursPerYear)) {
        std::vector<Real> &own = hourly.Mutable();
        std::copy_n(out.begin(), std::min(own.size(), out.size()), own.begin());
        return;
    }
    // Two columns (sky and surroundings) of one file are what a variant reads.
    constexpr std::size_t Kept = 2;
    if (kept.size() == Kept)
        kept.pop_back();
    auto values = std::make_shared<std::vector<Real>>(std::move(out));
    hourly = SharedHours<Real>(values);
    kept.insert(kept.begin(), ExtColumnCache{std::move(text), headerLines, column, values});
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
    if (v.NoExtFile) {
        r.ExtFileInUse = 0;
        r.ExtHeaderLines = 0;
        r.ExtTemperature = 0;
        r.ExtRadiation = 0;
        v.ExtHeaderLines = 0;
        return;
    }
    r.ExtFileInUse = 1;
    r.ExtColumnCount = v.ExtColumnCount;
    r.ExtHeaderLines = v.ExtHeaderLines;
    r.ExtColumnTitles = v.ExtColumnTitles;
    r.ExtTemperature = v.CHK_TE;
    r.ExtRadiation = v.CHK_RAD;
    r.TskyColumn = v.TSKY_FILE;
    r.TambColumn = v.TAMB_FILE;
    r.TeColumn = v.TE_FILE;
    r.IdirColumn = v.IDIR_FILE;
    r.IdifColumn = v.IDIF_FILE;
    if (r.ExtHeaderLines > 1) {
        if (r.SkyTempSource == 2)
            ReadExtColumn(v.EXT_FILE, r.ExtHeaderLines, r.TskyColumn, r.SkyTempHourly,
                          kv::ExtRange::SkyTemperature, r.ExtRangeFinding);
        if (r.EnvTempSource == 1)
            ReadExtColumn(v.EXT_FILE, r.ExtHeaderLines, r.TambColumn, r.EnvTempHourly,
                          kv::ExtRange::EnvironmentTemperature, r.ExtRangeFinding);
    }
}
