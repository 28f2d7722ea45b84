#include "core/engine/ClimateLoad.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"

namespace kv {

namespace {

// The range-check message of a text that is no number, with the label the variant's check uses.
std::string Unacceptable(std::string_view label) {
    return "*  " + std::string(label) + "  :  \r\n\r\nUnacceptable input";
}

bool Convert(const std::string &text, std::string_view label, Real &out, std::string &error) {
    auto v = ParseReal(text);
    if (!v) {
        error = Unacceptable(label);
        return false;
    }
    out = *v;
    return true;
}

// The climate file read last, its lines and its hours as the file gives them. A project names
// the same climate file in each of its variants, and every variant is loaded with it: reading
// and converting the file anew for each made opening a project of a thousand variants take half
// a minute, almost all of it in the allocations of the lines. The file is read again whenever its
// size or time of change differs.
struct ClimateFileCache {
    bool valid = false;
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    std::string text;
    std::vector<std::string_view> lines; // into `text`
    bool parsed = false;
    std::optional<ClimateDataError> error; // of the hours as the file gives them
    std::shared_ptr<ClimateTable> hours = std::make_shared<ClimateTable>();
    // The years with the modifications of the last loads, which the variants that share those
    // modifications share (copy on change, see `SharedHours`); the most recent first.
    struct Modified {
        ClimateModifiers modifiers;
        std::shared_ptr<ClimateTable> year;
    };
    std::vector<Modified> modified;
};

// The lines of the file, from the cache when the file is unchanged; nullptr when it cannot be
// read. The runs and loads of the program happen on one thread.
ClimateFileCache *ReadClimateFile(const std::filesystem::path &path, TextFileRefusal *why) {
    static ClimateFileCache cache;
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    const auto changed = std::filesystem::last_write_time(path, timeError);
    if (cache.valid && !sizeError && !timeError && cache.path == path && cache.size == size &&
        cache.changed == changed)
        return &cache;
    cache = ClimateFileCache{};
    if (!ReadDataFileText(path, cache.text, why))
        return nullptr;
    // Room for the lines at once (the split keeps it): a data line holds nine fields and eight
    // separators, so a climate file has fewer lines than one in 18 characters; a list grown one
    // doubling at a time would copy itself a dozen times (a file of unusually many short lines
    // still grows it).
    cache.lines.reserve(cache.text.size() / 18 + 16);
    SplitLineViews(cache.text, cache.lines);
    cache.valid = !sizeError && !timeError;
    cache.path = path;
    cache.size = size;
    cache.changed = changed;
    return &cache;
}

// Equal to the last bit, the sign of a zero included (x + 0 and x + -0 differ for x = -0).
bool SameNumber(const Real &a, const Real &b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// The modifications give the same year: the same numbers where they apply.
bool SameYear(const ClimateModifiers &a, const ClimateModifiers &b) {
    return SameNumber(a.TeFactor, b.TeFactor) && SameNumber(a.TeAddend, b.TeAddend) &&
           SameNumber(a.IdirFactor, b.IdirFactor) && SameNumber(a.IdirAddend, b.IdirAddend) &&
           SameNumber(a.IdifFactor, b.IdifFactor) && SameNumber(a.IdifAddend, b.IdifAddend) &&
           a.FixHumidity == b.FixHumidity &&
           (!a.FixHumidity || SameNumber(a.Humidity, b.Humidity)) &&
           a.FixWindSpeed == b.FixWindSpeed &&
           (!a.FixWindSpeed || SameNumber(a.WindSpeed, b.WindSpeed));
}

// The year with the variant's modifications, from the hours as the file gives them: the same
// arithmetic as the parser applies to each hour, so the result is the same to the last bit.
void ApplyModifiers(const ClimateTable &hours, const ClimateModifiers &m, ClimateTable &out) {
    out.resize(hours.size());
    for (std::size_t r = 0; r < hours.size(); ++r) {
        const ClimateHour &v = hours[r];
        ClimateHour &h = out[r];
        h.Te = v.Te * m.TeFactor + m.TeAddend;
        h.IdirH = v.IdirH * m.IdirFactor + m.IdirAddend;
        h.IdifH = v.IdifH * m.IdifFactor + m.IdifAddend;
        h.RH = m.FixHumidity ? m.Humidity : v.RH;
        h.Wind = m.FixWindSpeed ? m.WindSpeed : v.Wind;
    }
}

// The file's year with the modifications `m`, shared with the loads before that used the same.
// A few sets are kept: the variants of a study often alternate between a handful of them.
std::shared_ptr<ClimateTable> ModifiedYear(ClimateFileCache &file, const ClimateModifiers &m) {
    // Without modifications the year is the file's hours themselves: they were read with the
    // same factors of 1 and addends of 0, and a second x * 1 + 0 gives x again.
    if (SameYear(m, ClimateModifiers{}))
        return file.hours;
    constexpr std::size_t Kept = 8;
    auto &kept = file.modified;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (SameYear(kept[i].modifiers, m)) {
            std::rotate(kept.begin(), kept.begin() + static_cast<long>(i),
                        kept.begin() + static_cast<long>(i) + 1);
            return kept.front().year;
        }
    auto year = std::make_shared<ClimateTable>();
    ApplyModifiers(*file.hours, m, *year);
    if (kept.size() == Kept)
        kept.pop_back();
    kept.insert(kept.begin(), {m, year});
    return year;
}

} // namespace

std::filesystem::path ClimateDataFolder(const std::filesystem::path &startFolder) {
    return startFolder / "Lib" / "ClimateData";
}

std::optional<std::filesystem::path> ClimateFilePath(const std::filesystem::path &climateFolder,
                                                     const std::string &TRYORT) {
    if (!IsPlainClimateFileName(TRYORT))
        return std::nullopt;
    return climateFolder / TRYORT;
}

std::optional<std::string> ClimateModifiersFromTexts(const ClimateVariantSettings &s,
                                                     ClimateModifiers &m) {
    m = ClimateModifiers{};
    if (!s.NoExtFile) {
        m.ExtTemperature = s.CHK_TE;
        m.ExtRadiation = s.CHK_RAD;
        m.TeColumn = s.TE_FILE;
        m.IdirColumn = s.IDIR_FILE;
        m.IdifColumn = s.IDIF_FILE;
    }
    std::string error;
    if (!m.UsesExtTemperature()) {
        if (!Convert(s.TEMULT, "Climate Data - Temperature modification: Multiplication factor Te",
                     m.TeFactor, error) ||
            !Convert(s.TEADD, "Climate Data - Temperature modification: Addition factor Te",
                     m.TeAddend, error))
            return error;
    }
    if (!m.UsesExtIdir()) {
        if (!Convert(s.IDIRMULT,
                     "Climate Data - Radiation modification: Multiplication factor Idir",
                     m.IdirFactor, error) ||
            !Convert(s.IDIRADD, "Climate Data - Radiation modification: Addition factor Idir",
                     m.IdirAddend, error))
            return error;
    }
    if (!m.UsesExtIdif()) {
        if (!Convert(s.IDIFMULT,
                     "Climate Data - Radiation modification: Multiplication factor Idif",
                     m.IdifFactor, error) ||
            !Convert(s.IDIFADD, "Climate Data - Radiation modification: Addition factor Idif",
                     m.IdifAddend, error))
            return error;
    }
    m.FixHumidity = s.FIX_RH;
    if (m.FixHumidity &&
        !Convert(s.HUMIDITY, "Climate Data - Humidity modification: Constant humidity", m.Humidity,
                 error))
        return error;
    m.FixWindSpeed = s.FIX_SPEED;
    if (m.FixWindSpeed &&
        !Convert(s.WINDSPEED, "Climate Data - Wind speed modification: Constant wind speed",
                 m.WindSpeed, error))
        return error;
    return std::nullopt;
}

} // namespace kv

ClimateLoadResult LoadClimateForSimulation(const std::filesystem::path &path,
                                           const ClimateVariantSettings &settings,
                                           ClimateYear &year, ClimateLocationTexts &texts,
                                           bool &ClimateMissing) {
    using namespace kv;
    ClimateLoadResult result;
    auto fail = [&](ClimateLoadStatus status, std::string message) {
        result.Status = status;
        result.Message = std::move(message);
        ClimateMissing = true;
        return result;
    };

    // A folder is refused by the reader as no regular file, with a pipe or a device.
    TextFileRefusal why = TextFileRefusal::None;
    ClimateFileCache *file = ReadClimateFile(path, &why);
    if (!file)
        return fail(ClimateLoadStatus::FileMissing,
                    why == TextFileRefusal::NotRegular || why == TextFileRefusal::TooLarge
                        ? MsgDataFileRefused("Climate data file", path.string(), why)
                        : std::string(MsgClimateFileMissing));
    const std::vector<std::string_view> &lines = file->lines;

    // The external file is read only when one of its columns replaces a climate value: an
    // external file that cannot be read must not end in a failure the load does not report.
    ClimateModifiers probe;
    probe.ExtTemperature = settings.CHK_TE;
    probe.ExtRadiation = settings.CHK_RAD;
    probe.TeColumn = settings.TE_FILE;
    probe.IdirColumn = settings.IDIR_FILE;
    probe.IdifColumn = settings.IDIF_FILE;
    const bool needExt = !settings.NoExtFile && probe.UsesExternalFile();
    ExtTable ext;
    if (needExt) {
        if (settings.EXT_FILE.empty())
            return fail(ClimateLoadStatus::ExtFileMissing,
                        MsgExtFileNotRead(settings.EXT_FILE, why));
        // A line whose fields do not match the titles would give the hour another column's
        // value, and a leap year's file would give every hour from 29 February on a day late:
        // the file is refused as the run's check and the variant's Load refuse it. Its first
        // hour is where the file holds it now: comment lines may have come or gone since the
        // project was read.
        ext = ReadExtTable(std::filesystem::path(settings.EXT_FILE));
        if (!ext.Read)
            return fail(ClimateLoadStatus::ExtFileMissing, ext.Fault);
        if (!ext.Fault.empty())
            return fail(ClimateLoadStatus::BadExternalData, ext.Fault);
    }

    if (!settings.USER_LOC) {
        struct Target {
            ClimateLocationLine line;
            Real *value;
            std::string *text;
        };
        const Target targets[] = {
            {ClimateLocationLine::Latitude, &year.Latitude, &texts.LAT},
            {ClimateLocationLine::Longitude, &year.Longitude, &texts.LONG},
            {ClimateLocationLine::RefMeridian, &year.RefMeridian, &texts.L0},
        };
        for (const Target &t : targets) {
            auto v = ReadClimateLocation(lines, t.line, t.text);
            if (!v)
                return fail(ClimateLoadStatus::BadLocation, ClimateLocationFault(lines, t.line));
            *t.value = *v;
        }
    }

    result.SolarRecalcAll = true;
    const std::string fileName = path.filename().string();
    if (!HasClimateLineCount(lines))
        return fail(ClimateLoadStatus::BadLineCount, MsgClimateLineCount(fileName));

    ClimateModifiers m;
    if (auto error = ClimateModifiersFromTexts(settings, m))
        return fail(ClimateLoadStatus::BadModification, *error);

    if (!needExt) {
        if (!file->parsed) {
            file->error = ParseClimateData(lines, ClimateFirstDataLine(lines), ClimateModifiers{},
                                           nullptr, "", *file->hours, fileName);
            file->parsed = true;
        }
        if (file->error)
            return fail(ClimateLoadStatus::BadDataValue, file->error->Message);
        year.Climate = SharedClimateTable(ModifiedYear(*file, m));
        return result;
    }
    const std::string extName = std::filesystem::path(settings.EXT_FILE).filename().string();
    ClimateTable table;
    if (auto error = ParseClimateData(lines, ClimateFirstDataLine(lines), m, &ext, extName, table,
                                      fileName)) {
        return fail(error->External ? ClimateLoadStatus::BadExternalData
                                    : ClimateLoadStatus::BadDataValue,
                    error->Message);
    }
    year.Climate = std::move(table);
    return result;
}

ClimateLoadResult LoadClimateFromFolder(const std::filesystem::path &climateFolder,
                                        const std::string &TRYORT,
                                        const ClimateVariantSettings &settings, ClimateYear &year,
                                        ClimateLocationTexts &texts, bool &ClimateMissing) {
    auto path = kv::ClimateFilePath(climateFolder, TRYORT);
    if (!path) {
        ClimateLoadResult r;
        r.Status = ClimateLoadStatus::FileMissing;
        r.Message = std::string(kv::MsgClimateFileMissing);
        ClimateMissing = true;
        return r;
    }
    return LoadClimateForSimulation(*path, settings, year, texts, ClimateMissing);
}
