#pragma once
// The climate file (".try"): one year of hourly outdoor climate in the program's own text format.
//
//   line 1            "REFORT: " + location name               (not read)
//   line 2            "LATITUDE: " + latitude                  (characters 11 to 20)
//   line 3            "LONGITUDE: " + longitude                (characters 11 to 20)
//   line 4            "REFMERIDIAN: " + reference meridian     (characters 13 to 22)
//   lines 5 ..        c comment lines, each beginning with "#" (c may be 0)
//   next two lines    title line and unit line                 (skipped unchecked)
//   then              exactly 8760 data lines, hour 0 first: TIME MON DAY HOUR TEMP IDIRH IDIFH
//                     HUMID VWIND, separated by runs of tabs and blanks; fields 5 to 9 are read.
//
// The pieces here are shared by every reader of the format (the engine's loader and the variant
// window's loader): both find the location by character position, count comments the same way,
// demand the same number of lines and apply the same climate modifications hour by hour.
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/base/Text.h"
#include "core/engine/SharedHours.h"

// One hour of the climate, after the climate modifications.
struct ClimateHour {
    Real Te = 0;    // outdoor air temperature [°C]
    Real IdirH = 0; // direct (beam) irradiance on the horizontal plane [W/m²]
    Real IdifH = 0; // diffuse irradiance on the horizontal plane [W/m²]
    Real RH = 0;    // relative humidity [%]
    Real Wind = 0;  // wind speed [m/s]
};

// The hourly climate of a year: index = hour of the year from 0 (a loaded table holds 8760 rows).
using ClimateTable = std::vector<ClimateHour>;

using SharedClimateTable = SharedHours<ClimateHour>;

// The climate hours seen through `of`, so that a year derived from them is written in one pass by
// std::vector::assign (pushed back one at a time, every hour would first test the room left). A
// library view would do as much, but not every compiler this program is built with takes one.
template <class Of> struct HourValueIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = Real;
    using difference_type = std::ptrdiff_t;
    using pointer = const Real *;
    using reference = Real;
    const ClimateHour *hour = nullptr;
    Of of{};
    Real operator*() const { return of(*hour); }
    HourValueIterator &operator++() {
        ++hour;
        return *this;
    }
    HourValueIterator operator++(int) {
        HourValueIterator before = *this;
        ++hour;
        return before;
    }
    bool operator==(const HourValueIterator &other) const { return hour == other.hour; }
};

// `out` becomes of(hour) of the `count` hours from `first` on.
template <class Of>
void AssignHourValues(std::vector<Real> &out, const ClimateHour *first, std::size_t count, Of of) {
    out.assign(HourValueIterator<Of>{first, of}, HourValueIterator<Of>{first + count, of});
}

// A surface's outside film coefficient [W/m²K] of every hour of the year into `hce`: `fixed`
// throughout when it is fixed, otherwise 4 + 4 * wind speed, with calm hours beyond the
// climate's (every element of a run asks for its year).
void HourlyOutsideFilm(std::vector<Real> &hce, bool isFixed, Real fixed,
                       const ClimateTable *climate);

// What a climate load puts into a variant's simulation record. The field names are those of
// `S_Variant_Data`, so the record can hold this or copy it field by field.
struct ClimateYear {
    Real Latitude = 0;          // [°], north positive
    Real Longitude = 0;         // [°], east of Greenwich positive
    Real RefMeridian = 0;       // reference meridian of the data's time base [°]
    SharedClimateTable Climate; // empty until a file has been accepted
};

// The location texts of the variant element (as they are written to the project file).
struct ClimateLocationTexts {
    std::string LAT;
    std::string LONG;
    std::string L0;
};

// The climate modifications as numbers. Field names follow `S_Variant_Data`.
struct ClimateModifiers {
    Real TeFactor = 1, TeAddend = 0;
    Real IdirFactor = 1, IdirAddend = 0;
    Real IdifFactor = 1, IdifAddend = 0;
    bool FixHumidity = false;
    Real Humidity = 0;
    bool FixWindSpeed = false;
    Real WindSpeed = 0;
    // Columns of the external data file (from 0; -1 none). A column replaces the file's value only
    // when external lines are handed to the parser and the matching switch is set.
    bool ExtTemperature = false; // CHK_TE
    bool ExtRadiation = false;   // CHK_RAD
    int TeColumn = -1, IdirColumn = -1, IdifColumn = -1;

    bool UsesExtTemperature() const { return ExtTemperature && TeColumn >= 0; }
    bool UsesExtIdir() const { return ExtRadiation && IdirColumn >= 0; }
    bool UsesExtIdif() const { return ExtRadiation && IdifColumn >= 0; }
    bool UsesExternalFile() const { return UsesExtTemperature() || UsesExtIdir() || UsesExtIdif(); }
};

namespace kv {

// The file's own title and unit lines, as the writers write them.
inline constexpr std::string_view ClimateTitleLine =
    "TIME\tMON\tDAY\tHOUR\tTEMP\tIDIRH\tIDIFH\tHUMID\tVWIND";
inline constexpr std::string_view ClimateUnitLine =
    "[TT]\t[MM]\t[DD]\t[HH]\t[C]\t[W/m2]\t[W/m2]\t[%]\t[m/s]";
inline constexpr std::string_view ClimateRemarkLine = "# Kalvendor-MORAVEL Climate Data File";

// Messages (shown in a box with the caption "ERROR" and the error icon).
inline constexpr std::string_view ClimateErrorCaption = "ERROR";
inline constexpr std::string_view MsgClimateFileMissing = "No climate data file available !";
inline constexpr std::string_view MsgInvalidLatitude =
    "Invalid input for <Latitude> ! Check climate data file.";
inline constexpr std::string_view MsgInvalidLongitude =
    "Invalid input for <Longitude> ! Check climate data file.";
inline constexpr std::string_view MsgInvalidRefMeridian =
    "Invalid input for <Reference-Meridian> ! Check climate data file.";
// " More or less than 8760 data-lines in climate file: <name> \r\n\n Climate file not accepted!"
std::string MsgClimateLineCount(std::string_view fileNameWithoutFolder);
// " External Data File <path> not found \r\n\n"
std::string MsgExtFileNotFound(std::string_view path);
// A climate or external data file that is no regular file or too large: `what` names the kind.
std::string MsgDataFileRefused(std::string_view what, std::string_view path, TextFileRefusal why);
// Why the external data file was not read, in the one wording every reader of it uses: the
// refusal (no regular file, over the bound of DataFileMaxBytes) or " External Data File <path>
// not found".
std::string MsgExtFileNotRead(std::string_view path, TextFileRefusal why);
// " More or less than 8760 data-lines in external data file: <name> \r\n\n External data file not
// accepted!" -- the climate loading needs at least 8760 data lines below the external header.
std::string MsgExtLineCount(std::string_view fileNameWithoutFolder);
// " External data file <name>: " with the project reader's words for a file in UTF-16
// (MsgNotExpectedEncoding), then " \r\n\n External data file not accepted!".
std::string MsgExtEncoding(std::string_view fileNameWithoutFolder);
// A climate or external data file is named "File <name>" in the messages of its values (or
// "The climate data file" / "The external data file" without a name); lines and columns count
// from 1, as a text editor shows them.
// "Invalid value ! File <name>, line L, column C: <quantity> = <text> is no number. Check climate
// data file." (or "external data file"; "<quantity> is empty" for an empty text)
std::string MsgDataValueNoNumber(bool external, std::string_view fileName, std::size_t fileLine,
                                 int column, std::string_view quantity, std::string_view text);
// "Invalid value ! File <name>, line L holds n values: column C (<quantity>) is missing. Check
// climate data file."
std::string MsgDataValueMissing(bool external, std::string_view fileName, std::size_t fileLine,
                                int column, std::string_view quantity, int fields);
// "Invalid column ! File <name>: column C (<quantity>) is beyond the 50 columns an external data
// file may have. Check external data file." -- a column number from a damaged project.
std::string MsgExtColumnBeyond(std::string_view fileName, long long column,
                               std::string_view quantity);

// The bounds a climate value of a file must lie in: beyond them no weather on earth is measured,
// so the value is a fault of the file (a lost decimal point, a wrong column), which a run would
// only report as a convergence problem of some element.
struct ClimateValueRange {
    std::string_view Quantity; // e.g. "air temperature [C]"
    Real Low, High;
};
// In the order of the data columns TEMP, IDIRH, IDIFH, HUMID, VWIND.
inline constexpr ClimateValueRange ClimateValueRanges[5] = {{"air temperature [C]", -100, 70},
                                                            {"direct radiation [W/m2]", -10, 1500},
                                                            {"diffuse radiation [W/m2]", -10, 1500},
                                                            {"relative humidity [%]", 0, 105},
                                                            {"wind speed [m/s]", 0, 100}};
// "Value out of range ! File <name>, line L, column C: <quantity> = <text> (range low to high).
// Check climate data file." (or "external data file"); L and C count from 1.
std::string MsgClimateValueRange(bool external, std::string_view fileName, std::size_t fileLine,
                                 int column, std::string_view text, const ClimateValueRange &range);

// The three location lines, counted from 0 in the file: line index 1, 2 and 3.
enum class ClimateLocationLine { Latitude = 1, Longitude = 2, RefMeridian = 3 };

// Reads one location value by its character window (trimmed). Returns nothing when the line is
// missing, begins with the keyword of another header line or the window holds no number; `text`
// then is unchanged.
std::optional<Real> ReadClimateLocation(const std::vector<std::string> &lines,
                                        ClimateLocationLine which, std::string *text = nullptr);
std::optional<Real> ReadClimateLocation(const std::vector<std::string_view> &lines,
                                        ClimateLocationLine which, std::string *text = nullptr);
std::string_view MsgForLocation(ClimateLocationLine which);
// Why ReadClimateLocation gives nothing, in the words of MsgForLocation with what the line holds:
// the text that is no number, the keyword of another location line in its place (the line is
// missing above it, or out of order; such a line is not read), or the end of the file.
std::string ClimateLocationFault(const std::vector<std::string_view> &lines,
                                 ClimateLocationLine which);

// Number of comment lines: from line index 4 on, while the line begins with "#".
std::size_t CountClimateComments(const std::vector<std::string> &lines);
std::size_t CountClimateComments(const std::vector<std::string_view> &lines);
// Index of the first data line (4 + comments + 2).
std::size_t ClimateFirstDataLine(const std::vector<std::string> &lines);
std::size_t ClimateFirstDataLine(const std::vector<std::string_view> &lines);
// True when the file holds exactly the header, comments, title and unit lines and 8760 data lines.
bool HasClimateLineCount(const std::vector<std::string> &lines);
bool HasClimateLineCount(const std::vector<std::string_view> &lines);

struct ClimateDataError {
    bool External = false; // the fault is in the external data file
    std::string Message;
};

struct ExtTable;
// Reads the 8760 data lines from `firstDataLine` on into `out`, applying the modifications hour
// by hour. `ext` (the external data file as its judgement read it, ReadExtTable) is needed only
// when `m` takes a column from it; without it the file's own values are used with the factors.
// Every value the file gives and every external value used is held to `ClimateValueRanges`
// before any modification (`climateFileName` names the file in that message). On failure returns
// the message and leaves `out` untouched.
std::optional<ClimateDataError>
ParseClimateData(const std::vector<std::string> &lines, std::size_t firstDataLine,
                 const ClimateModifiers &m, const ExtTable *ext, std::string_view extFileName,
                 ClimateTable &out, std::string_view climateFileName = {});
// The same over lines held as views into the file's text (see SplitLineViews).
std::optional<ClimateDataError>
ParseClimateData(const std::vector<std::string_view> &lines, std::size_t firstDataLine,
                 const ClimateModifiers &m, const ExtTable *ext, std::string_view extFileName,
                 ClimateTable &out, std::string_view climateFileName = {});

// A climate file name as a variant stores it (`TRYORT`): a plain file name inside the
// climate-data folder. A name that holds a path separator, "..", a drive colon or a NUL, or is
// empty, could reach outside the folder and is refused.
bool IsPlainClimateFileName(std::string_view name);

} // namespace kv
