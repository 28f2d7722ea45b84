#include "core/engine/ClimateFile.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"

void HourlyOutsideFilm(std::vector<Real> &hce, bool isFixed, Real fixed,
                       const ClimateTable *climate) {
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

// The titles of the four fields before the values, which the readers do not read.
constexpr std::string_view ClimateTitleFields[4] = {"TIME", "MON", "DAY", "HOUR"};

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

std::string MsgExtEncoding(std::string_view name) {
    return " External data file <" + std::string(name) +
           ">: " + std::string(MsgNotExpectedEncoding) + " \r\n\n External data file not accepted!";
}

namespace {

// "File <name>" or, without a name, the kind of file.
std::string FileWords(bool external, std::string_view fileName) {
    if (fileName.empty())
        return external ? "The external data file" : "The climate data file";
    return "File <" + std::string(fileName) + ">";
}

std::string CheckWords(bool external) {
    return external ? ". Check external data file." : ". Check climate data file.";
}

} // namespace

std::string MsgDataValueNoNumber(bool external, std::string_view fileName, std::size_t fileLine,
                                 int column, std::string_view quantity, std::string_view text) {
    return "Invalid value ! " + FileWords(external, fileName) + ", line " +
           std::to_string(fileLine) + ", column " + std::to_string(column) + ": " +
           std::string(quantity) +
           (text.empty() ? std::string(" is empty") : " = " + std::string(text) + " is no number") +
           CheckWords(external);
}

std::string MsgDataValueMissing(bool external, std::string_view fileName, std::size_t fileLine,
                                int column, std::string_view quantity, int fields) {
    return "Invalid value ! " + FileWords(external, fileName) + ", line " +
           std::to_string(fileLine) + " holds " + std::to_string(fields) +
           (fields == 1 ? " value" : " values") + ": column " + std::to_string(column) + " (" +
           std::string(quantity) + ") is missing" + CheckWords(external);
}

std::string MsgExtColumnBeyond(std::string_view fileName, long long column,
                               std::string_view quantity) {
    return "Invalid column ! " + FileWords(true, fileName) + ": column " + std::to_string(column) +
           " (" + std::string(quantity) + ") is beyond the " + std::to_string(ExtMaxColumns) +
           " columns an external data file may have" + CheckWords(true);
}

std::string MsgClimateValueRange(bool external, std::string_view fileName, std::size_t fileLine,
                                 int column, std::string_view text,
                                 const ClimateValueRange &range) {
    return "Value out of range ! " + FileWords(external, fileName) + ", line " +
           std::to_string(fileLine) + ", column " + std::to_string(column) + ": " +
           std::string(range.Quantity) + " = " + std::string(text) + " (range " +
           FormatGeneral(range.Low) + " to " + FormatGeneral(range.High) + ")" +
           CheckWords(external);
}

namespace {

// The keyword each of the first four lines begins with, as the writers write it.
constexpr std::string_view HeaderKeywords[HeaderLines] = {"REFORT", "LATITUDE", "LONGITUDE",
                                                          "REFMERIDIAN"};

// The keyword of another header line that `line` begins with (letter case aside): a line missing
// above it has moved it up; empty when it begins with none.
std::string_view OtherKeyword(std::string_view line, std::size_t index) {
    const std::string upper = ToUpper(Trim(line));
    for (std::size_t k = 0; k < HeaderLines; ++k)
        if (k != index && StartsWith(upper, HeaderKeywords[k]))
            return HeaderKeywords[k];
    return {};
}

template <class Line>
std::optional<Real> ReadLocation(const std::vector<Line> &lines, ClimateLocationLine which,
                                 std::string *text) {
    const auto index = static_cast<std::size_t>(which);
    if (index >= lines.size() || !OtherKeyword(lines[index], index).empty())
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

template <class Line>
std::string LocationFault(const std::vector<Line> &lines, ClimateLocationLine which) {
    const auto index = static_cast<std::size_t>(which);
    const std::string_view message = MsgForLocation(which);
    // "Invalid input for <...> !" and the closing words around what the line holds.
    const std::size_t bang = message.find('!') + 1;
    const std::string head(message.substr(0, bang)), tail(message.substr(bang));
    const std::string number = std::to_string(index + 1);
    if (index >= lines.size())
        return head + " The climate data file ends before line " + number + "." + tail;
    const std::string_view line = lines[index];
    if (const std::string_view other = OtherKeyword(line, index); !other.empty())
        return head + " Line " + number + " of the climate data file is its " + std::string(other) +
               " line: the " + std::string(HeaderKeywords[index]) +
               " line is missing or out of place." + tail;
    std::string shown = Trim(line);
    if (shown.size() > 40)
        shown = shown.substr(0, 40) + "...";
    return head + " Line " + number + " of the climate data file reads \"" + shown + "\"." + tail;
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

std::string ClimateLocationFault(const std::vector<std::string_view> &lines,
                                 ClimateLocationLine which) {
    return LocationFault(lines, which);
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
          const ExtTable *ext,
          std::string_view extFileName, ClimateTable &out, std::string_view climateFileName) {
    auto inRange = [](Real v, const ClimateValueRange &range) {
        return v >= range.Low && v <= range.High; // false for a NaN too
    };
    auto external = [](std::string message) { return ClimateDataError{true, std::move(message)}; };
    if (firstDataLine + HoursPerYear > lines.size())
        return ClimateDataError{false, MsgClimateLineCount(climateFileName)};
    const bool useExt = m.UsesExternalFile() && ext != nullptr;
    // The external file must reach the last hour: one its judgement refuses has no hour.
    if (useExt && ext->Hours() < static_cast<std::size_t>(HoursPerYear))
        return external(MsgExtLineCount(extFileName));
    // The external columns that replace temperature (k = 0) and the irradiances (1, 2).
    int extColumn[3] = {-1, -1, -1};
    if (useExt) {
        if (m.UsesExtTemperature())
            extColumn[0] = m.TeColumn;
        if (m.UsesExtIdir())
            extColumn[1] = m.IdirColumn;
        if (m.UsesExtIdif())
            extColumn[2] = m.IdifColumn;
    }

    // No external data file has more than ExtMaxColumns columns; a column beyond them is a number
    // from a damaged project file.
    for (int k = 0; k < 3; ++k)
        if (extColumn[k] >= ExtMaxColumns)
            return external(MsgExtColumnBeyond(extFileName, extColumn[k] + 1LL,
                                               ClimateValueRanges[k].Quantity));

    ClimateTable table(HoursPerYear);
    std::string_view f[9];
    for (int r = 0; r < HoursPerYear; ++r) {
        const std::string_view line = lines[firstDataLine + static_cast<std::size_t>(r)];
        const std::size_t fileLine = firstDataLine + static_cast<std::size_t>(r) + 1;
        Real v[5];
        if (!ReadHourFields(line, v)) {
            // Fields after the ninth are ignored; fewer than nine cannot be an hour of the
            // climate.
            const int count = SplitViews(line, f, 9);
            if (count < 9)
                return ClimateDataError{
                    false, MsgDataValueMissing(false, climateFileName, fileLine, count + 1,
                                               count < 4 ? ClimateTitleFields[count]
                                                         : ClimateValueRanges[count - 4].Quantity,
                                               count)};
            for (int k = 0; k < 5; ++k) {
                auto x = ParseReal(f[4 + k]);
                if (!x)
                    return ClimateDataError{
                        false, MsgDataValueNoNumber(false, climateFileName, fileLine, 5 + k,
                                                    ClimateValueRanges[k].Quantity, f[4 + k])};
                if (!inRange(*x, ClimateValueRanges[k]))
                    return ClimateDataError{false, MsgClimateValueRange(false, climateFileName,
                                                                        fileLine, 5 + k, f[4 + k],
                                                                        ClimateValueRanges[k])};
                v[k] = *x;
            }
        }
        std::span<const Real> extRow;
        std::size_t extLine = 0;
        if (useExt) {
            extRow = ext->Row(static_cast<std::size_t>(r));
            extLine = static_cast<std::size_t>(ext->FirstDataLine()) + static_cast<std::size_t>(r);
        }
        // An external value replaces the file's value unchanged: no factor, no addend. It is
        // held to the range of the climate value k it replaces.
        auto extValue = [&](int k, Real &x) -> std::optional<ClimateDataError> {
            const int c = extColumn[k];
            const ClimateValueRange &range = ClimateValueRanges[k];
            const int extCount = static_cast<int>(extRow.size());
            if (c >= extCount)
                return external(MsgDataValueMissing(true, extFileName, extLine + 1, c + 1,
                                                    range.Quantity, extCount));
            const Real value = extRow[static_cast<std::size_t>(c)];
            if (!inRange(value, range))
                return external(MsgClimateValueRange(true, extFileName, extLine + 1, c + 1,
                                                     FormatGeneral(value), range));
            x = value;
            return std::nullopt;
        };
        ClimateHour &h = table[static_cast<std::size_t>(r)];
        if (extColumn[0] >= 0) {
            if (auto e = extValue(0, h.Te))
                return e;
        } else {
            h.Te = v[0] * m.TeFactor + m.TeAddend;
        }
        if (extColumn[1] >= 0) {
            if (auto e = extValue(1, h.IdirH))
                return e;
        } else {
            h.IdirH = v[1] * m.IdirFactor + m.IdirAddend;
        }
        if (extColumn[2] >= 0) {
            if (auto e = extValue(2, h.IdifH))
                return e;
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

std::optional<ClimateDataError>
ParseClimateData(const std::vector<std::string> &lines, std::size_t firstDataLine,
                 const ClimateModifiers &m, const ExtTable *ext, std::string_view extFileName,
                 ClimateTable &out, std::string_view climateFileName) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return ParseData(views, firstDataLine, m, ext, extFileName, out, climateFileName);
}

std::optional<ClimateDataError>
ParseClimateData(const std::vector<std::string_view> &lines, std::size_t firstDataLine,
                 const ClimateModifiers &m, const ExtTable *ext, std::string_view extFileName,
                 ClimateTable &out, std::string_view climateFileName) {
    return ParseData(lines, firstDataLine, m, ext, extFileName, out, climateFileName);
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
