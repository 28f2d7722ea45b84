/*
 * Converts a DWD climate data file of one of two fixed-column formats into the program's
 * tab-separated climate file, and maps a colour to the name of a region's climate file. The import
 * first reads the source and converts and checks each hour, then settles the location from the
 * file header or the user's answers, and only then writes the target. A refusal, a cancelled
 * question or a failed write ends it with an empty name. The small helpers cut fields by character
 * position, read numbers and build the messages.
 */
#include "core/variant/ClimateImport.h"

#include <cmath>
#include <vector>

#include "core/base/AtomicFile.h"
#include "core/base/Calendar.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateFile.h"
#include "core/platform/UiPort.h"

namespace kv {

namespace {

void Error(const std::string &text) {
    CurrentUi().MessageBox("ERROR", text, MsgIcon::Error, MsgButtons::Ok);
}

// Characters a to b (1-based, inclusive) of a line; shorter when the line ends earlier.
std::string Field(const std::string &line, size_t a, size_t b) {
    // Positions count from 1, so a line of exactly a characters still has one to give. Without
    // this test substr would throw on a start beyond the end.
    if (line.size() < a)
        return "";
    return line.substr(a - 1, b - a + 1);
}

// The blanks that pad a fixed-width field are trimmed first. A field beyond the end of the line is
// passed on as empty text.
std::optional<long long> IntField(const std::string &line, size_t a, size_t b) {
    return ParseInt(Trim(Field(line, a, b)));
}

// Lets the user type a sum such as "9.18 + 7.5" where a number is asked. An assignment is refused,
// because only a value is wanted, and rounding to 15 significant digits drops the noise of the
// arithmetic.
std::optional<Real> Evaluate(const std::string &text) {
    Real value = 0;
    bool assignment = false;
    if (ParseExpression(text, value, assignment) != 0 || assignment)
        return std::nullopt;
    return RoundSignificant(value, 15);
}

// "49.51" for 49 degrees 31 minutes: the minutes as hundredths of a degree, cut.
std::optional<std::string> DegreesText(const std::string &line, size_t d0, size_t d1, size_t m0,
                                       size_t m1) {
    // Only the minutes are checked here. The degrees are copied as text, so the caller must still
    // test that the result is a number, which CoordinateFault does.
    const auto minutes = IntField(line, m0, m1);
    if (!minutes)
        return std::nullopt;
    // Integer division cuts: 31 minutes give 3100 / 60 = 51, and 5 minutes give 8, which needs the
    // extra zero to become ".08" rather than ".8".
    const long long m = *minutes * 100 / 60;
    return Trim(Field(line, d0, d1)) + (m >= 10 ? "." : ".0") + std::to_string(m);
}

// A plain file name from a typed name: the part before its first '.', at most 100 characters,
// no folder separators or characters a file name cannot hold.
std::string PlainBase(const std::string &name) {
    // "Station.v2.dat" gives "Station", and a name without a point is kept whole. A name that
    // starts with a point gives an empty base, for which the import has fallbacks.
    std::string base = name.substr(0, name.find('.'));
    if (base.size() > 100)
        base.resize(100);
    std::string out;
    // Control characters are dropped along with the reserved ones. The cast to unsigned keeps
    // bytes above 127, as in UTF-8 letters, from comparing as negative where char is signed and
    // being lost. The result may be empty.
    for (char c : base)
        if (c != '/' && c != '\\' && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' &&
            c != '>' && c != '|' && static_cast<unsigned char>(c) >= 32)
            out += c;
    return Trim(out);
}

// Each pair is the first and last character of a field, counted from 1 and both included, as Field
// expects them.
struct Layout {
    size_t mon[2], day[2], hour[2], temp[2], wind[2], hum[2], idir[2], idif[2];
};
// Initialised by position in the order of the struct, with wind and humidity before the
// irradiances. This is not the order of the written columns; the import rearranges them.
const Layout kTry{{11, 12}, {15, 16}, {19, 20}, {39, 44}, {31, 36}, {64, 66}, {73, 76}, {79, 82}};
const Layout kKoo{{17, 18}, {20, 21}, {23, 24}, {25, 30}, {41, 44}, {53, 55}, {57, 60}, {62, 65}};

// The location as the variant takes it (its check and the run refuse any other); the import takes
// no longitude west of Greenwich.
const ClimateValueRange kLatitude{"latitude", 20, 65};
const ClimateValueRange kLongitude{"longitude", 0, 20};

bool InRange(Real v, const ClimateValueRange &range) { return v >= range.Low && v <= range.High; }

// "File <name>, line L, characters a to b: <quantity> = <text>" of a source field.
std::string SourcePlace(const std::string &name, size_t line, const size_t (&chars)[2],
                        std::string_view quantity, const std::string &text) {
    return "File <" + name + ">, line " + std::to_string(line) + ", characters " +
           std::to_string(chars[0]) + " to " + std::to_string(chars[1]) + ": " +
           std::string(quantity) + " = " + text;
}

// A coordinate of the TRY header, read as a number and held to the variant's range: nothing when
// it is a number in range, else the message.
std::optional<std::string> CoordinateFault(const char *which, const std::string &name,
                                           const std::string &text, const ClimateValueRange &range,
                                           bool rangeToo) {
    const std::string head = std::string("Invalid input for <") + which + "> ! File <" + name +
                             ">, line 3: " + std::string(range.Quantity) + " = " + text;
    // The text comes from DegreesText, where the degrees part was never checked, so letters or an
    // empty degrees field can show up here.
    const std::optional<Real> v = ParseReal(text);
    if (!v)
        return head + " is no number. Check climate data file.";
    // Without rangeToo a number outside the range passes, which leaves the caller free to have it
    // replaced before the range counts.
    if (rangeToo && !InRange(*v, range))
        return head + " (range " + FormatGeneral(range.Low) + " to " + FormatGeneral(range.High) +
               "). Check climate data file.";
    return std::nullopt;
}

} // namespace

// Returns the name of the written file without its folder, or an empty text when nothing was
// written. Errors are shown to the user here, so the caller need not report them. The asker is
// optional; without one the questions go to the user interface's input box.
std::string ImportDwdClimate(const std::filesystem::path &source,
                             const std::filesystem::path &climateFolder, const InputAsker &ask) {
    std::vector<std::string> in;
    TextFileRefusal why = TextFileRefusal::None;
    if (!ReadDataFileLines(source, in, &why)) {
        Error("No valid DWD-Climate data file!\r\n\n" +
              FileFailureText(source, ReadRefusalReason(source, why, DataFileMaxBytes)));
        return "";
    }
    // Blank lines after the last hour hold no data.
    while (!in.empty() && Trim(in.back()).empty())
        in.pop_back();
    // Line numbers count from 1, and a number outside the file gives an empty line, so the header
    // fields can be read from a short file without further tests. The empty text is static because
    // a reference to it is returned.
    auto line = [&in](size_t n) -> const std::string & {
        static const std::string empty;
        return n >= 1 && n <= in.size() ? in[n - 1] : empty;
    };
    const std::string mark = Field(line(1), 1, 3);
    // The first three characters decide the format, and with it the column layout, the source of
    // the location and the naming of the target.
    if (mark != "TRY" && mark != "Koo") {
        Error("No valid DWD-Climate data file!\r\n\n" + source.string());
        return "";
    }
    const bool koo = mark == "Koo";
    // The data lines follow the last "***" line. A climate file holds the 8760 hours of a year of
    // 365 days, and the load refuses any other count: a source of another length is refused
    // before anything is asked or written, so no unusable file is left in the climate folder.
    size_t first = 1;
    // The loop does not stop at the first marker, so the last one counts. Without a marker every
    // line counts as data, and a marker on the last line leaves none.
    for (size_t n = 1; n <= in.size(); ++n)
        if (Field(line(n), 1, 3) == "***")
            first = n + 1;
    const size_t dataLines = in.size() + 1 - first;
    if (dataLines != static_cast<size_t>(HoursPerYear)) {
        // A leap year has 24 hours more, 8784 in all, and gets a hint of its own.
        Error("The DWD-Climate data file holds " + std::to_string(dataLines) + " data-lines" +
              (dataLines == static_cast<size_t>(HoursPerYear + 24) ? " (a leap year)" : "") +
              ", a climate file needs 8760 (one for each hour of a year of 365 days) ! Check "
              "climate data file.");
        Error("Climate file not created!");
        return "";
    }
    const std::string sourceName = source.filename().string();
    // Shows the reason and the outcome as two messages and hands back the empty name, so a failing
    // check in the loop below can return directly.
    auto refuse = [](const std::string &message) {
        Error(message);
        Error("Climate file not created!");
        return std::string();
    };
    // Every hour is converted and held to the ranges the load holds the written values to before
    // anything is asked: a source the load would refuse writes nothing.
    const Layout &L = koo ? kKoo : kTry;
    std::vector<std::string> data;
    data.reserve(dataLines);
    for (size_t n = first; n <= in.size(); ++n) {
        const std::string &s = line(n);
        // Holds references to the layout's character pairs, so the same positions serve for
        // reading and for the error message.
        const struct {
            const size_t (&chars)[2];
            std::string_view quantity;
        } integers[] = {{L.mon, "month"}, {L.day, "day"}, {L.hour, "hour"}};
        long long whole[3] = {};
        // Month, day and hour need only be whole numbers here; their range and sequence are not
        // compared with the line's place in the year.
        for (int i = 0; i < 3; ++i) {
            const auto v = IntField(s, integers[i].chars[0], integers[i].chars[1]);
            if (!v)
                return refuse(
                    "Invalid value ! " +
                    SourcePlace(sourceName, n, integers[i].chars, integers[i].quantity,
                                Trim(Field(s, integers[i].chars[0], integers[i].chars[1]))) +
                    " is no number. Check climate data file.");
            whole[i] = *v;
        }
        // The five values in the order of the climate file's columns, as they are written.
        const struct {
            const size_t (&chars)[2];
            bool integer;
        } values[5] = {
            {L.temp, false}, {L.idir, true}, {L.idif, true}, {L.hum, false}, {L.wind, false}};
        std::string written[5];
        // k indexes the source fields, the written texts and ClimateValueRanges together, so all
        // three must keep the order temperature, beam, diffuse, humidity, wind.
        for (int k = 0; k < 5; ++k) {
            const size_t(&chars)[2] = values[k].chars;
            const std::string text = Trim(Field(s, chars[0], chars[1]));
            const ClimateValueRange &range = ClimateValueRanges[k];
            std::optional<Real> v;
            if (values[k].integer) {
                if (const auto i = ParseInt(text)) {
                    v = static_cast<Real>(*i);
                    written[k] = std::to_string(*i);
                }
            } else if ((v = ParseReal(text))) {
                // Humidity is cut to a whole number, so 87.6 is written as 87. Temperature and
                // wind are written with one decimal.
                written[k] = k == 3 ? std::to_string(static_cast<long long>(
                                          std::trunc(static_cast<double>(*v))))
                                    : FormatFixed(*v, 1);
            }
            if (!v)
                return refuse("Invalid value ! " +
                              SourcePlace(sourceName, n, chars, range.Quantity, text) +
                              " is no number. Check climate data file.");
            // The written text is tested rather than the source value, since cutting or rounding
            // can move a value across a limit. The message still quotes the source text, which the
            // user can find in the file.
            const std::optional<Real> back = ParseReal(written[k]);
            if (!back || !InRange(*back, range))
                return refuse("Value out of range ! " +
                              SourcePlace(sourceName, n, chars, range.Quantity, text) + " (range " +
                              FormatGeneral(range.Low) + " to " + FormatGeneral(range.High) +
                              "). Check climate data file.");
        }
        // The first column is a running number from 0 to 8759, taken from the count of lines
        // already built. The other columns must match the header line added further down.
        data.push_back(std::to_string(data.size()) + "\t" + std::to_string(whole[0]) + "\t" +
                       std::to_string(whole[1]) + "\t" + std::to_string(whole[2]) + "\t" +
                       written[0] + "\t" + written[1] + "\t" + written[2] + "\t" + written[3] +
                       "\t" + written[4]);
    }

    std::vector<std::string> out;
    std::string typedName;
    // When the prompt yields no answer, the default stands in for it.
    auto askValue = [&](const std::string &caption, const std::string &prompt,
                        const std::string &def) -> std::string {
        const std::optional<std::string> a =
            ask ? ask(caption, prompt, def) : CurrentUi().InputBox(caption, prompt, def);
        return a ? *a : def;
    };
    if (koo) {
        typedName = askValue("Location", "Set name for location (also used for TRY-Filename):", "");
        out.push_back("REFORT: " + typedName);
        // Caption, prompt and messages for each coordinate, so that one loop can ask for both.
        // Latitude comes first, which also sets the order of the two lines in the file.
        struct Coord {
            const char *caption, *prompt, *name, *negative, *range;
            const ClimateValueRange &limits;
        } coords[] = {{"Latitude", "Latitude (use decimal-values in [°]):", "Latitude",
                       "Use positive values for latitude", "Use values from 20 to 65 for latitude",
                       kLatitude},
                      {"Longitude", "Longitude (use decimal-values in [°]):", "Longitude",
                       "Use positive values for longitude east of Greenwich",
                       "Use values from 0 to 20 for longitude east of Greenwich", kLongitude}};
        for (const Coord &c : coords) {
            std::string text = askValue(c.caption, c.prompt, "");
            // A decimal comma is accepted here: "49,5" is read as 49.5.
            for (char &ch : text)
                if (ch == ',')
                    ch = '.';
            const std::optional<Real> v = Evaluate(text);
            if (!v) {
                Error(std::string("Invalid input for <") + c.name + "> !");
                return "";
            }
            // Tested ahead of the range so that a negative entry gets the hint about the sign
            // instead of the general one.
            if (*v < 0) {
                Error(std::string("Invalid input for <") + c.name + "> !\r\n\r\n" + c.negative);
                return "";
            }
            // The text written is what the load reads back.
            const std::string fixed = FormatFixed(*v, 2);
            // The fallback of -1 lies below both lower limits, 20 and 0, so a text that cannot be
            // read back is refused as out of range.
            if (!InRange(ParseReal(fixed).value_or(-1), c.limits)) {
                Error(std::string("Invalid input for <") + c.name + "> !\r\n\r\n" + c.range);
                return "";
            }
            // The caption is compared as a string by its content, not by its address.
            out.push_back(
                std::string(c.caption == std::string("Latitude") ? "LATITUDE: " : "LONGITUDE: ") +
                fixed);
        }
        out.push_back("REFMERIDIAN: 15.0");
        out.insert(out.end(), {"# Remarks:", "# Kalvendor-MORAVEL Climate Data File"});
        // These source header lines are kept as remarks; one that the file lacks becomes an empty
        // remark.
        for (size_t n : {7, 8, 9})
            out.push_back("# " + line(n));
        out.push_back("#");
    } else {
        const std::string location = Trim(Field(line(1), 1, 70));
        out.push_back("REFORT: " + location);
        // A region that is no number becomes 0. That is none of the fixed regions, so the default
        // offered below is the station's longitude plus 7.5.
        const long long region = ParseInt(Trim(Field(line(1), 4, 5))).value_or(0);
        const std::optional<std::string> lat = DegreesText(line(3), 6, 8, 10, 11);
        if (!lat) {
            Error("Invalid input for <Latitude> ! Check climate data file.");
            return "";
        }
        // The latitude cannot be changed by the user in this format, so its range is enforced at
        // once.
        if (const auto fault = CoordinateFault("Latitude", sourceName, *lat, kLatitude, true)) {
            Error(*fault);
            return "";
        }
        out.push_back("LATITUDE: " + *lat);
        std::optional<std::string> lon = DegreesText(line(3), 20, 23, 25, 26);
        if (!lon) {
            Error("Invalid input for <Longitude> ! Check climate data file.");
            return "";
        }
        // The station's longitude may be replaced by the answer below; it is held to the range
        // only when it is kept.
        if (const auto fault = CoordinateFault("Longitude", sourceName, *lon, kLongitude, false)) {
            Error(*fault);
            return "";
        }
        const MsgAnswer a = CurrentUi().MessageBox(
            location,
            "Radiation data and azimuth angle do not agree in the DWD data sets.\r\n"
            "As a result, Kalvendor is creating incorrect solar radiation on tilted surfaces! It "
            "is "
            "therefore recommended to adjust the degree of longitude:\r\n\r\n"
            "Do you want to adjust the degree of longitude?\r\n\r\n"
            "[YES]\t Adjust the degree of longitude\r\n\r\n"
            "\t - For climate regions 2, 3, 4, 9, 11, 12:\r\n"
            "\t   Irrespective of the longitude of the weather\r\n"
            "\t   station, set the longitude fixed to 15°\r\n\r\n"
            "\t - For climate regions 1, 5, 6, 7, 8, 10, 13, 14, 15:\r\n"
            "\t   Add 7.5° to the longitude of the weather station.\r\n\r\n"
            "[NO]\t Use the original longitude.\r\n\r\n"
            "[CANCEL]\t Stop loading climate data.\r\n",
            MsgIcon::Question, MsgButtons::YesNoCancel);
        // Nothing has been written yet, so the import can stop here without cleaning up.
        if (a == MsgAnswer::Cancel)
            return "";
        if (a == MsgAnswer::Yes) {
            const bool fixed = region == 2 || region == 3 || region == 4 || region == 9 ||
                               region == 11 || region == 12;
            // The default may be an expression that Evaluate works out: a station at 9.18 offers
            // "9.18 + 7.5", which gives 16.68 and is written as 16.7. The user may type another
            // value over it.
            const std::string answer =
                askValue(location, "Set value for new longitude (use decimal-values)",
                         fixed ? "15.0" : *lon + " + 7.5");
            const std::optional<Real> v = Evaluate(answer);
            if (!v) {
                // Unlike the questions of the other format, this answer is not searched for
                // commas, hence the hint.
                Error("Invalid input for <Longitude> !\r\n\r\nPossible error: Use decimal point, "
                      "no comma.");
                return "";
            }
            if (*v < 0) {
                Error(
                    "Invalid input for <Longitude> !\r\n\r\nUse positive values for longitude east "
                    "of Greenwich");
                return "";
            }
            lon = FormatFixed(*v, 1);
            // As with the typed coordinates, the rounded text is what must lie in the range, and
            // -1 stands for unreadable.
            if (!InRange(ParseReal(*lon).value_or(-1), kLongitude)) {
                Error("Invalid input for <Longitude> !\r\n\r\nUse values from 0 to 20 for "
                      "longitude east of Greenwich");
                return "";
            }
        } else if (const auto fault =
                       CoordinateFault("Longitude", sourceName, *lon, kLongitude, true)) {
            // Reached when the station's own longitude is kept; only now must it lie between 0 and
            // 20.
            Error(*fault);
            return "";
        }
        out.push_back("LONGITUDE: " + *lon);
        out.push_back("REFMERIDIAN: 15.0");
        out.insert(out.end(), {"#", "# Remarks:", "# Kalvendor-MORAVEL Climate Data File"});
        for (size_t n : {2, 6, 7, 8, 9})
            out.push_back("# " + line(n));
        out.push_back("#");
    }
    // The names and units must stay in the column order of the data lines built above.
    out.push_back("TIME\tMON\tDAY\tHOUR\tTEMP\tIDIRH\tIDIFH\tHUMID\tVWIND");
    out.push_back("[TT]\t[MM]\t[DD]\t[HH]\t[C]\t[W/m2]\t[W/m2]\t[%]\t[m/s]");
    const size_t written = data.size();
    // The lines are moved rather than copied, so the texts in data must not be read after this.
    out.insert(out.end(), std::make_move_iterator(data.begin()),
               std::make_move_iterator(data.end()));
    // The typed location names the file in the format that asks for it; otherwise the source's own
    // name does. Either way it passes PlainBase, so a typed path cannot lead out of the climate
    // folder.
    std::string base = PlainBase(koo && written > 0 ? typedName : source.filename().string());
    // A typed name made only of characters that are dropped leaves nothing, so the source name is
    // tried next, then a fixed word.
    if (base.empty())
        base = PlainBase(source.filename().string());
    if (base.empty())
        base = "Climate";
    const std::string name = base + ".try";
    const std::filesystem::path target = climateFolder / name;
    std::error_code ec;
    // With an error code passed in, exists does not throw; a failed test counts as no file and the
    // write goes ahead. Any answer but Yes leaves the existing file untouched.
    if (std::filesystem::exists(target, ec) &&
        CurrentUi().MessageBox("NOTE", "Climate file <" + name + "> exists.\r\n\r\nReplace it?",
                               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return "";
    std::string error;
    // The complete text is handed over in one call, after all questions are answered, so an
    // abandoned import leaves no partial file.
    if (!WriteTextLinesAtomic(target, out, &error)) {
        Error(error);
        return "";
    }
    return name;
}

// Finds the climate file for a colour. Only the low 24 bits are compared, so 0xFF12408A finds
// "TRY_04.try" just as 0x12408A does.
std::optional<std::string> RegionFileOfColour(unsigned rgb) {
    struct Entry {
        unsigned rgb;
        const char *file;
    };
    static const Entry kMap[] = {
        {0x75C5F0, "TRY_01.try"}, {0x007CC3, "TRY_02.try"}, {0x4064A4, "TRY_03.try"},
        {0x12408A, "TRY_04.try"}, {0x495F5F, "TRY_05.try"}, {0x3C746B, "TRY_06.try"},
        {0x7BC4A0, "TRY_07.try"}, {0x901E78, "TRY_08.try"}, {0x9168A1, "TRY_09.try"},
        {0xE77817, "TRY_10.try"}, {0x84C225, "TRY_12.try"}, {0x97AFA0, "TRY_13.try"},
        {0x00923F, "TRY_14.try"}, {0x99AE6A, "TRY_15.try"}, {0x1F1A17, "TRY Deutschland.try"},
    };
    for (const Entry &e : kMap)
        if (e.rgb == (rgb & 0xFFFFFF))
            return std::string(e.file);
    // A colour must match exactly; a blended shade, as at a smoothed edge, gives no file unless it
    // happens to equal an entry.
    return std::nullopt;
}

} // namespace kv
