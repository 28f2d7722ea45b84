// Writes a climate file in the program's own format from an hourly CSV year, or the weekday
// table "weekdays.txt".
//
//   climate_convert INPUT.csv OUTPUT.try --location NAME --latitude DEG --longitude DEG
//                   [--meridian DEG] [--remark TEXT]...
//   climate_convert --sky INPUT.csv OUTPUT.dat
//   climate_convert --weekdays OUTPUT.txt
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateConvert.h"
#include "core/engine/Weekdays.h"

namespace {

// Returns 2 so that callers can write `return Usage()`; a wrong command line thus stays distinct
// from a failed read, conversion or write, which exit with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: climate_convert INPUT.csv OUTPUT.try --location NAME --latitude DEG\n"
                 "                       --longitude DEG [--meridian DEG] [--remark TEXT]...\n"
                 "       climate_convert --sky INPUT.csv OUTPUT.dat\n"
                 "       climate_convert --weekdays OUTPUT.txt\n");
    return 2;
}

// Reports a failed write itself, so main only has to turn the result into exit code 0 or 1.
bool Write(const std::string &file, const std::vector<std::string> &lines) {
    std::string error;
    if (!kv::WriteTextLinesAtomic(file, lines, &error)) {
        std::fprintf(stderr, "climate_convert: cannot write %s\n", kv::OneLine(error).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The two special modes need their exact argument count. With any other count, `--weekdays` or
    // `--sky` in first place reaches the option loop below, which rejects it as an unknown option.
    if (args.size() == 2 && args[0] == "--weekdays")
        return Write(args[1], kv::MakeWeekdayLines()) ? 0 : 1;
    if (args.size() == 3 && args[0] == "--sky") {
        std::vector<std::string> csv;
        if (!kv::ReadTextLines(args[1], csv)) {
            std::fprintf(stderr, "climate_convert: cannot read %s\n", args[1].c_str());
            return 1;
        }
        auto result = kv::ConvertSkyTemperatureCsv(csv);
        if (!result.Ok()) {
            std::fprintf(stderr, "climate_convert: %s: %s\n", args[1].c_str(),
                         result.Error.c_str());
            return 1;
        }
        return Write(args[2], result.Lines) ? 0 : 1;
    }

    std::vector<std::string> files;
    kv::ClimateConvertOptions options;
    bool haveLocation = false, haveLat = false, haveLon = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop's own `++i` then
        // skips it: with `--latitude` at 0 and `52.5` at 1, the next pass starts at 2. The text is
        // not checked for leading dashes, so `-3.5` works as a value. Null when the option is the
        // last argument.
        auto value = [&]() -> const std::string * {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        // Leaves `out` as it was when the value is missing or does not parse.
        auto number = [&](Real &out) {
            const std::string *v = value();
            auto x = v ? kv::ParseReal(*v) : std::nullopt;
            if (x)
                out = *x;
            return x.has_value();
        };
        if (a == "--location") {
            const std::string *v = value();
            if (!v)
                return Usage();
            options.Location = *v;
            haveLocation = true;
        } else if (a == "--latitude") {
            // The assignment inside the condition also records that the required option was given.
            if (!(haveLat = number(options.Latitude)))
                return Usage();
        } else if (a == "--longitude") {
            if (!(haveLon = number(options.Longitude)))
                return Usage();
        } else if (a == "--meridian") {
            // Optional, so no flag is kept; without it the field keeps its initial value.
            if (!number(options.RefMeridian))
                return Usage();
        } else if (a == "--remark") {
            const std::string *v = value();
            if (!v)
                return Usage();
            // Remarks add up in command-line order, whereas a repeated `--location` replaces the
            // earlier one.
            options.Remarks.push_back(*v);
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(a);
        }
    }
    // File names may stand between options, but their order counts: input first, output second.
    if (files.size() != 2 || !haveLocation || !haveLat || !haveLon)
        return Usage();

    std::vector<std::string> csv;
    if (!kv::ReadTextLines(files[0], csv)) {
        std::fprintf(stderr, "climate_convert: cannot read %s\n", files[0].c_str());
        return 1;
    }
    auto result = kv::ConvertHourlyCsv(csv, options);
    if (!result.Ok()) {
        std::fprintf(stderr, "climate_convert: %s: %s\n", files[0].c_str(), result.Error.c_str());
        return 1;
    }
    // Reached only after a successful conversion, so a rejected input leaves an existing output
    // file untouched.
    return Write(files[1], result.Lines) ? 0 : 1;
}
