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

// Hour k of a column of the external data file: the line of hour k as the file's judgement finds
// it now (JudgeExtFile), field `column`, of a file the Load takes, so every hour has its line and
// every field is a number. A value outside its range becomes the finding (the first one of the
// variant's).
// The columns read last with the text they were read from. A run transfers the settings twice and
// the load once, and each parsed the same year of lines anew; reading the file is cheap against
// that, and comparing its text makes a changed file a new one whatever its time stamp says.
struct ExtColumnCache {
    std::string text, path;
    int column = 0;
    std::string quantity;
    std::shared_ptr<std::vector<Real>> values;
    // What the column alone finds: its first field that is missing or no number, else its first
    // value outside the range.
    std::string finding;
};

// Column `column` of the year's lines of `text` in one pass, each field on the number reader's
// quick path when it is a plain decimal; the first field missing or no number is named in
// `unreadable`. False when the text holds lines past the year.
bool WalkExtColumn(std::string_view rest, const kv::ExtDataPlace &place, int column,
                   const kv::ClimateValueRange &range, std::vector<Real> &out,
                   std::string &unreadable) {
    for (int i = 0; i < place.HeaderLines && !rest.empty(); ++i)
        kv::TakeLine(rest);
    out.reserve(HoursPerYear);
    for (int k = 0; k < HoursPerYear; ++k) {
        Real v = 0;
        if (!rest.empty()) {
            const std::string_view line = kv::TakeLine(rest);
            const std::size_t fileLine =
                static_cast<std::size_t>(place.HeaderLines) + static_cast<std::size_t>(k) + 1;
            if (const std::optional<std::string_view> field = kv::ExtFieldAt(line, column)) {
                const char *const end = field->data() + field->size();
                if (field->empty() || kv::ReadDecimalField(field->data(), end, v) != end) {
                    const std::optional<Real> x = kv::ParseReal(*field);
                    if (!x && unreadable.empty())
                        unreadable = kv::MsgDataValueNoNumber(true, place.FileName, fileLine,
                                                              column + 1, range.Quantity, *field);
                    v = x.value_or(0);
                }
            } else if (unreadable.empty()) {
                unreadable = kv::MsgDataValueMissing(true, place.FileName, fileLine, column + 1,
                                                     range.Quantity, kv::CountExtFields(line));
            }
        }
        out.push_back(v);
    }
    return rest.empty();
}

// `text` is the file's text, read once for all that a transfer takes from it; its first hour is
// on line `firstDataLine` (from 0), as its judgement found it.
void ReadExtColumn(const std::string &path, const std::string &text, int firstDataLine, int column,
                   SharedHours<Real> &hourly, const kv::ClimateValueRange &range,
                   std::string &finding) {
    if (column < 0 || path.empty())
        return;
    const kv::ExtDataPlace place(path, firstDataLine);
    static std::vector<ExtColumnCache> kept; // the most recent first
    if (hourly.size() == static_cast<std::size_t>(HoursPerYear)) {
        for (const ExtColumnCache &c : kept)
            if (c.column == column && c.quantity == range.Quantity && c.path == path &&
                c.text == text) {
                hourly = SharedHours<Real>(c.values);
                if (finding.empty())
                    finding = c.finding;
                return;
            }
    }
    std::vector<Real> out;
    std::string unreadable;
    // A file the Load takes was read field by field for its judgement, which kept the values.
    if (!kv::JudgedExtColumn(text, place.FileName, column, out) &&
        !WalkExtColumn(text, place, column, range, out, unreadable))
        return;
    std::string own = std::move(unreadable);
    kv::HoldExtColumn(out, place, column, range, own);
    if (finding.empty())
        finding = own;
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
    kept.insert(kept.begin(), ExtColumnCache{text, path, column, std::string(range.Quantity),
                                             values, std::move(own)});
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
    std::string text;
    const bool read =
        !v.EXT_FILE.empty() && kv::ReadRunExtText(std::filesystem::path(v.EXT_FILE), text);
    r.ExtColumnCount = v.ExtColumnCount;
    r.ExtHeaderLines = v.ExtHeaderLines;
    r.ExtColumnTitles = v.ExtColumnTitles;
    // The file as it is now, not as it was when the project was read: its comment lines and
    // its columns may have changed since. What the variant's Load says of it (ExtFileFault) is
    // the check's line; the judgement is kept for each text of the file, as a run transfers the
    // settings twice and every variant of a project shares one file.
    int firstDataLine = 0;
    if (read) {
        const kv::ExtFileLayout &layout =
            kv::JudgeExtFile(text, std::filesystem::path(v.EXT_FILE).filename().string());
        r.ExtTableFinding = kv::Trim(kv::OneLine(layout.Fault));
        firstDataLine = r.ExtHeaderLines = layout.FirstDataLine;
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
    if (read && r.ExtTableFinding.empty()) {
        if (r.SkyTempSource == 2)
            ReadExtColumn(v.EXT_FILE, text, firstDataLine, r.TskyColumn, r.SkyTempHourly,
                          kv::ExtRange::SkyTemperature, r.ExtRangeFinding);
        if (r.EnvTempSource == 1)
            ReadExtColumn(v.EXT_FILE, text, firstDataLine, r.TambColumn, r.EnvTempHourly,
                          kv::ExtRange::EnvironmentTemperature, r.ExtRangeFinding);
    }
}
