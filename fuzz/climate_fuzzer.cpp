// The climate file reader, with the variant's standard settings and with modified ones (factors,
// fixed humidity and wind, the user's location, columns of an external data file). The first
// bytes of an input choose the settings; the rest is the file. Any file ends in a loaded year or
// in one of the load's own messages.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"

namespace {

// Columns the settings may name: ordinary ones and the bounds a file could hold.
const int Columns[] = {-1, 0, 1, 2, 3, 49, 50, 500000000, INT_MAX, INT_MIN};

void Load(const fuzz::fs::path &file, const ClimateVariantSettings &settings) {
    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    const ClimateLoadResult r = LoadClimateForSimulation(file, settings, year, texts, missing);
    if (r.Ok() != !missing)
        fuzz::Broken("a load's result and its missing mark disagree", r.Message);
    if (r.Ok() && year.Climate.size() != 8760)
        fuzz::Broken("a loaded year without 8760 hours");
    if (!r.Ok() && r.Message.empty())
        fuzz::Broken("a failed load without a message");
}

// The data lines of the text repeated up to a whole year, so that the fuzzer reaches the values
// of the hours and not only the count of the lines.
std::string WholeYear(const std::string &text) {
    std::vector<std::string> lines = kv::SplitAt(text, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back(); // the end of the last line
    const std::size_t first = kv::ClimateFirstDataLine(lines);
    return fuzz::RepeatToYear(text, lines, first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4)
        return 0;
    const uint8_t a = data[0], b = data[1], c = data[2], d = data[3];
    const std::string text(reinterpret_cast<const char *>(data + 4), size - 4);
    const fuzz::fs::path file = fuzz::ScratchFolder() / "climate.try";

    ClimateVariantSettings standard;
    standard.NoExtFile = true;

    ClimateVariantSettings modified;
    modified.USER_LOC = a & 1;
    modified.FIX_RH = a & 2;
    modified.FIX_SPEED = a & 4;
    modified.CHK_TE = a & 8;
    modified.CHK_RAD = a & 16;
    modified.NoExtFile = !(a & 32);
    modified.TEMULT = (a & 64) ? "1.5" : "x";
    modified.TEADD = "-2";
    modified.IDIRMULT = "0.5";
    modified.IDIFADD = (a & 128) ? "10" : "1e999";
    modified.HUMIDITY = "55";
    modified.WINDSPEED = "-";
    const int n = static_cast<int>(std::size(Columns));
    modified.TE_FILE = Columns[b % n];
    modified.IDIR_FILE = Columns[c % n];
    modified.IDIF_FILE = Columns[(b / n + c) % n];
    // The file is also its own external data file, with comment lines the byte chooses.
    modified.EXT_FILE = file.string();

    std::string comments;
    for (int k = 0; k < d % 8; ++k)
        comments += "#\n";
    for (const std::string &bytes : {text, WholeYear(text)}) {
        fuzz::WriteFile(file, comments + bytes);
        Load(file, standard);
        Load(file, modified);
    }
    return 0;
}
