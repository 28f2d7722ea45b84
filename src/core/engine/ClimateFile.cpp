#include "core/engine/ClimateFile.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"

void HourlyOutsideFilm(std::vector<Real> &hce, bool isFixed, Real fixed, const ClimateTable *climate) {
    hce.clear();
    hce.reserve(HoursPerYear);
    if (isFixed) {
        hce.assign(HoursPerYear, fixed);
        return;
    }
    const std::size_t known =
        climate ? std::min(climate->size(), static_cast<std::size_t>(HoursPerYear)) : 0;
    if (known > 0)
        AssignHourValues(hce, climate->data(), known,
                         [](const ClimateHour &c) { return 4 + 4 * c.Wind; });
    hce.resize(HoursPerYear, 4 + 4 * Real(0));
}

namespace kv {

namespace {

constexpr std::size_t HeaderLines = 4;
constexpr std::size_t TitleAndUnitLines = 2;

// Blanks and tabs separate the fields of a data line.
constexpr std::array<bool, 256> FieldSeparators = [] {
    std::array<bool, 256> t{};
    t[static_cast<unsigned char>(' ')] = true;
    t[static_cast<unsigned char>('\t')] = true;
    return t;
}();

bool IsFieldSeparator(char c) { return FieldSeparators[static_cast<unsigned char>(c)]; }

// Splits without allocating: the hour loop calls this 8760 times per load.
int SplitViews(std::string_view line, std::string_view *fields, int maxFields) {
    int n = 0;
    const char *p = line.data();
    const char *const end = p + line.size();
    while (n < maxFields) {
        while (p != end && IsFieldSeparator(*p))
            ++p;
        if (p == end)
            break;
        const char *const b = p;
        do
            ++p;
        while (p != end && !IsFieldSeparator(*p));
        fields[n++] = std::string_view(b, static_cast<std::size_t>(p - b));
    }
    return n;
}

// Where the fifth field of `line` starts when it starts within the line's first 16 characters
// (the hour's number, month, day and hour are short), else nullptr: the separators of 16
// characters at once, a field starting at each character that follows a separator or the
// line's start.
const char *FifthFieldStart(std::string_view line) {
#if defined(__SSE2__)
    if (line.size() < 16)
        return nullptr;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line.data()));
    const auto separators = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\t')))));
    unsigned starts = ~separators & ((separators << 1) | 1u) & 0xFFFFu;
    for (int k = 0; k < 4; ++k)
        starts &= starts - 1;
    if (starts == 0)
        return nullptr;
    return line.data() + __builtin_ctz(starts);
#else
    (void)line;
    return nullptr;
#endif
}

// The hour's fifth to ninth fields in one pass over the line, without the views of its fields,
// for the lines whose fields ReadDecimalField reads (as ParseReal would) and whose values are in
// range; false for any other line, which the general path reads or refuses with its message.
[[gnu::noinline]] bool ReadHourFields(std::string_view line, Real (&v)[5]) {
    const char *p = FifthFieldStart(line);
    const char *const end = line.data() + line.size();
    if (!p) {
        p = line.data();
        while (p != end && IsFieldSeparator(*p))
            ++p;
        // Each field is left on a separator or at the line's end: the next one starts after
        // the separators that follow.
        for (int k = 0; k < 4; ++k) {
            if (p == end)
                return false;
            do
                ++p;
            while (p != end && !IsFieldSeparator(*p));
            while (p != end && IsFieldSeparator(*p))
                ++p;
        }
    }
    for (int k = 0;; ++k) {
        if (p == end || !(p = ReadDecimalField(p, end, v[k])))
            return false;
        // Out of its range (or NaN): the general path names the field.
        if (!(v[k] >= ClimateValueRanges[k].Low && v[k] <= ClimateValueRanges[k].High))
            return false;
        if (k == 4)
            return true;
        while (p != end && IsFieldSeparator(*p))
            ++p;
    }
}

std::string_view CharWindow(std::string_view line, std::size_t first, std::size_t last) {
    // Characters `first` to `last`, counted from 1; shorter when the line ends earlier.
    if (line.size() < first)
        return {};
    return line.substr(first - 1, last - first + 1);
}

} // namespace

std::string MsgClimateLineCount(std::string_view name) {
    return " More or less than 8760 data-lines in climate file: <" + std::string(name) +
           "> \r\n\n Climate file not accepted!";
}

std::string MsgClimateDataValue(long long dataLine) {
    return "Invalid value in data-line: " + std::to_string(dataLine) +
           " ! Check climate data file.";
}

std::string MsgExtFileNotFound(std::string_view path) {
    return " External Data File <" + std::string(path) + "> not found \r\n\n";
}

std::string MsgDataFileRefused(std::string_view what, std::string_view path, TextFileRefusal why) {
    return " " + std::string(what) + " <" + std::string(path) + ">" + TextFileRefusalText(why) +
           " ! \r\n\n";
}

std::string MsgExtFileNotRead(std::string_view path, TextFileRefusal why) {
    return why == TextFileRefusal::NotRegular || why == TextFileRefusal::TooLarge
               ? MsgDataFileRefused("External Data File", path, why)
               : MsgExtFileNotFound(path);
}

std::string MsgExtLineCount(std::string_view name) {
    return " More or less than 8760 data-lines in external data file: <" + std::string(name) +
           "> \r\n\n External data file not accepted!";
}

std::string MsgExtDataValue(long long dataLine) {
    return "Invalid value in data-line: " + std::to_string(dataLine) +
           " ! Check external data file.";
}

std::string MsgClimateValueRange(long long dataLine, bool external, std::string_view fileName,
                                 std::size_t fileLine, int column, std::string_view text,
                                 const ClimateValueRange &range) {
    std::string file = fileName.empty() ? std::string(external ? "external data file" : "climate data file")
                                        : "<" + std::string(fileName) + ">";
    return "Value out of range in data-line: " + std::to_string(dataLine) + " ! File " + file +
           ", line " + std::to_string(fileLine) + ", column " + std::to_string(column) + ": " +
           std::string(range.Quantity) + " = " + std::string(text) + " (range " +
           FormatGeneral(range.Low) + " to " + FormatGeneral(range.High) + "). Check " +
           (external ? "external data file." : "climate data file.");
}

namespace {

template <class Line>
std::optional<Real> ReadLocation(const std::vector<Line> &lines, ClimateLocationLine which,
                                 std::string *text) {
    const auto index = static_cast<std::size_t>(which);
    if (index >= lines.size())
        return std::nullopt;
    // Only the character window counts, not the keyword: latitude and longitude stand in
    // characters 11 to 20, the reference meridian in 13 to 22.
    std::string_view window = which == ClimateLocationLine::RefMeridian
                                  ? CharWindow(lines[index], 13, 22)
                                  : CharWindow(lines[index], 11, 20);
    std::string trimmed = Trim(window);
    auto v = ParseReal(trimmed);
    if (v && text)
        *text = trimmed;
    return v;
}

template <class Line> std::size_t CountComments(const std::vector<Line> &lines) {
    std::size_t c = 0;
    for (std::size_t i = HeaderLines; i < lines.size() && !lines[i].empty() && lines[i][0] == '#';
         ++i)
        ++c;
    return c;
}

} // namespace

std::optional<Real> ReadClimateLocation(const std::vector<std::string> &lines,
                                        ClimateLocationLine which, std::string *text) {
    return ReadLocation(lines, which, text);
}

std::optional<Real> ReadClimateLocation(const std::vector<std::string_view> &lines,
                                        ClimateLocationLine which, std::string *text) {
    return ReadLocation(lines, which, text);
}

std::string_view MsgForLocation(ClimateLocationLine which) {
    switch (which) {
    case ClimateLocationLine::Latitude:
        return MsgInvalidLatitude;
    case ClimateLocationLine::Longitude:
        return MsgInvalidLongitude;
    case ClimateLocationLine::RefMeridian:
        return MsgInvalidRefMeridian;
    }
    return MsgInvalidLatitude;
}

std::size_t CountClimateComments(const std::vector<std::string> &lines) {
    return CountComments(lines);
}

std::size_t CountClimateComments(const std::vector<std::string_view> &lines) {
    return CountComments(lines);
}

std::size_t ClimateFirstDataLine(const std::vector<std::string> &lines) {
    return HeaderLines + CountClimateComments(lines) + TitleAndUnitLines;
}

std::size_t ClimateFirstDataLine(const std::vector<std::string_view> &lines) {
    return HeaderLines + CountClimateComments(lines) + TitleAndUnitLines;
}

bool HasClimateLineCount(const std::vector<std::string> &lines) {
    return lines.size() == ClimateFirstDataLine(lines) + HoursPerYear;
}

bool HasClimateLineCount(const std::vector<std::string_view> &lines) {
    return lines.size() == ClimateFirstDataLine(lines) + HoursPerYear;
}

namespace {

template <class Line>
std::optional<ClimateDataError>
ParseData(const std::vector<Line> &lines, std::size_t firstDataLine, const ClimateModifiers &m,
          const std::vector<Line> *extLines, std::string_view extFileName, ClimateTable &out,
          std::string_view climateFileName) {
    auto own = [](long long line) { return ClimateDataError{false, MsgClimateDataValue(line)}; };
    auto inRange = [](Real v, const ClimateValueRange &range) {
        return v >= range.Low && v <= range.High; // false for a NaN too
    };
    auto external = [](std::string message) { return ClimateDataError{true, std::move(message)}; };
    if (firstDataLine + HoursPerYear > lines.size())
        return own(static_cast<long long>(
            lines.size() >= firstDataLine ? lines.size() - firstDataLine : 0));
    const bool useExt = m.UsesExternalFile() && extLines != nullptr;
    if (useExt) {
        // The external file must reach the last hour; more lines below do no harm here.
        if (m.ExtHeaderLines < 0 ||
            static_cast<std::size_t>(m.ExtHeaderLines) + HoursPerYear > extLines->size())
            return external(MsgExtLineCount(extFileName));
    }
    int maxExtColumn = -1;
    if (useExt) {
        if (m.UsesExtTemperature())
            maxExtColumn = std::max(maxExtColumn, m.TeColumn);
        if (m.UsesExtIdir())
            maxExtColumn = std::max(maxExtColumn, m.IdirColumn);
        if (m.UsesExtIdif())
            maxExtColumn = std::max(maxExtColumn, m.IdifColumn);
    }

    // No external data file has more than ExtMaxColumns columns; a column beyond them (a number
    // from a damaged project file) is one the file does not have, like any other missing field.
    if (maxExtColumn >= ExtMaxColumns)
        return external(MsgExtDataValue(0));

    ClimateTable table(HoursPerYear);
    std::string_view f[9];
    std::vector<std::string_view> ext(static_cast<std::size_t>(maxExtColumn + 1));
    for (int r = 0; r < HoursPerYear; ++r) {
        const std::string_view line = lines[firstDataLine + static_cast<std::size_t>(r)];
        Real v[5];
        if (!ReadHourFields(line, v)) {
            // Fields after the ninth are ignored; fewer than nine cannot be an hour of the
            // climate.
            if (SplitViews(line, f, 9) < 9)
                return own(r);
            for (int k = 0; k < 5; ++k) {
                auto x = ParseReal(f[4 + k]);
                if (!x)
                    return own(r);
                if (!inRange(*x, ClimateValueRanges[k]))
                    return ClimateDataError{
                        false, MsgClimateValueRange(r, false, climateFileName,
                                                    firstDataLine + static_cast<std::size_t>(r) + 1,
                                                    5 + k, f[4 + k], ClimateValueRanges[k])};
                v[k] = *x;
            }
        }
        int extCount = 0;
        if (useExt) {
            const std::string_view el = (*extLines)[static_cast<std::size_t>(m.ExtHeaderLines) +
                                                    static_cast<std::size_t>(r)];
            extCount = SplitViews(el, ext.data(), maxExtColumn + 1);
        }
        // An external value replaces the file's value unchanged: no factor, no addend.
        auto extValue = [&](int c) -> std::optional<Real> {
            if (c >= extCount)
                return std::nullopt;
            return ParseReal(ext[static_cast<std::size_t>(c)]);
        };
        // An external value out of the range of the climate value it replaces.
        auto extOutOfRange = [&](int c, Real x, int k) -> std::optional<ClimateDataError> {
            if (inRange(x, ClimateValueRanges[k]))
                return std::nullopt;
            return external(MsgClimateValueRange(
                r, true, extFileName,
                static_cast<std::size_t>(m.ExtHeaderLines) + static_cast<std::size_t>(r) + 1, c + 1,
                ext[static_cast<std::size_t>(c)], ClimateValueRanges[k]));
        };
        ClimateHour &h = table[static_cast<std::size_t>(r)];
        if (useExt && m.UsesExtTemperature()) {
            auto x = extValue(m.TeColumn);
            if (!x)
                return external(MsgExtDataValue(r));
            if (auto e = extOutOfRange(m.TeColumn, *x, 0))
                return e;
            h.Te = *x;
        } else {
            h.Te = v[0] * m.TeFactor + m.TeAddend;
        }
        if (useExt && m.UsesExtIdir()) {
            auto x = extValue(m.IdirColumn);
            if (!x)
                return external(MsgExtDataValue(r));
            if (auto e = extOutOfRange(m.IdirColumn, *x, 1))
                return e;
            h.IdirH = *x;
        } else {
            h.IdirH = v[1] * m.IdirFactor + m.IdirAddend;
        }
        if (useExt && m.UsesExtIdif()) {
            auto x = extValue(m.IdifColumn);
            if (!x)
                return external(MsgExtDataValue(r));
            if (auto e = extOutOfRange(m.IdifColumn, *x, 2))
                return e;
            h.IdifH = *x;
        } else {
            h.IdifH = v[2] * m.IdifFactor + m.IdifAddend;
        }
        h.RH = m.FixHumidity ? m.Humidity : v[3];
        h.Wind = m.FixWindSpeed ? m.WindSpeed : v[4];
    }
    out = std::move(table);
    return std::nullopt;
}

} // namespace

std::optional<ClimateDataError> ParseClimateData(const std::vector<std::string> &lines,
                                                 std::size_t firstDataLine,
                                                 const ClimateModifiers &m,
                                                 const std::vector<std::string> *extLines,
                                                 std::string_view extFileName, ClimateTable &out,
                                                 std::string_view climateFileName) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    std::vector<std::string_view> extViews;
    if (extLines)
        extViews.assign(extLines->begin(), extLines->end());
    return ParseData(views, firstDataLine, m, extLines ? &extViews : nullptr, extFileName, out,
                     climateFileName);
}

std::optional<ClimateDataError> ParseClimateData(const std::vector<std::string_view> &lines,
                                                 std::size_t firstDataLine,
                                                 const ClimateModifiers &m,
                                                 const std::vector<std::string_view> *extLines,
                                                 std::string_view extFileName, ClimateTable &out,
                                                 std::string_view climateFileName) {
    return ParseData(lines, firstDataLine, m, extLines, extFileName, out, climateFileName);
}

bool IsPlainClimateFileName(std::string_view name) {
    if (Trim(name).empty())
        return false;
    if (name == "." || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    return true;
}

} // namespace kv
