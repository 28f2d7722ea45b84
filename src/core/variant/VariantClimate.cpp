/*
 * Reads a climate file for a variant and handles the files of the three climate regions.
 * LoadVariantClimate carries the record's location into a local year, lets the loader fill it, and
 * hands the outcome back in a VariantClimateLoad. ClimateMissing follows the outcome: both early
 * exits set it, a full load clears it. The region functions share one index rule, 0 to 2, and
 * answer any other index with an empty path, false or an empty note.
 */
#include "core/variant/VariantClimate.h"

#include <optional>
#include <system_error>

#include "core/base/Numbers.h"
#include "core/platform/Globals.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantWindowState.h"

namespace kv {

VariantClimateLoad LoadVariantClimate(TVariantData &v, const std::filesystem::path &path,
                                      bool chkUserLocation) {
    VariantClimateLoad out;
    if (path.empty()) {
        v.ClimateMissing = 1;
        return out;
    }
    out.Attempted = true;
    ClimateVariantSettings settings = ClimateSettingsOf(v);
    // The flag comes from the numeric record, not from chkUserLocation. The same flag decides
    // below whether the file's location is committed.
    settings.USER_LOC = v.VarData.UserLocation != 0;
    ClimateYear scratch;
    // Starting from the record's location gives a load that skips the location lines the user's
    // values to work with.
    scratch.Latitude = v.VarData.Latitude;
    scratch.Longitude = v.VarData.Longitude;
    scratch.RefMeridian = v.VarData.RefMeridian;
    ClimateLocationTexts texts{v.LAT, v.LONG, v.L0};
    bool missing = false;
    out.Result = LoadClimateForSimulation(path, settings, scratch, texts, missing);
    // Handled before the Ok check, because a failed load can ask for the solar recalculation too.
    if (out.Result.SolarRecalcAll)
        SolarRecalcAll = 1;
    if (!out.Result.Ok()) {
        v.ClimateMissing = 1;
        v.ClimateProblem = out.Result.Message;
        return out;
    }
    // Only the climate table is moved out, so the location numbers of scratch can still be read
    // below.
    v.VarData.Climate = std::move(scratch.Climate);
    if (!settings.USER_LOC) {
        v.VarData.Latitude = scratch.Latitude;
        v.VarData.Longitude = scratch.Longitude;
        v.VarData.RefMeridian = scratch.RefMeridian;
        // The edits' own texts reach the element only through OK and its range check: with
        // the user's box on they stay in the edits and the element keeps its texts.
        if (!chkUserLocation) {
            out.LocationRead = true;
            out.LatText = FormatFixed(scratch.Latitude, 2);
            out.LongText = FormatFixed(scratch.Longitude, 2);
            out.L0Text = FormatFixed(scratch.RefMeridian, 1);
            v.LAT = out.LatText;
            v.LONG = out.LongText;
            v.L0 = out.L0Text;
        }
    }
    out.FileName = path.filename().string();
    v.ClimateMissing = 0;
    v.ClimateProblem.clear();
    // Reached only by a complete load; after a failure a pending reload stays pending.
    ClimateReloadPending = false;
    SolarRecalcAll = 1;
    return out;
}

bool VariantClimateFileThere(const TVariantData &v) {
    const std::optional<std::filesystem::path> path =
        ClimateFilePath(ClimateDataFolder(StartFolder), v.TRYORT);
    // With an error_code the query gives false on a file system failure instead of throwing.
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

namespace {

const char *const RegionFileNames[3] = {"Klimaregion_A_DWD_2011", "Klimaregion_B_DWD_2011",
                                        "Klimaregion_C_DWD_2011"};

} // namespace

std::filesystem::path RegionClimateFile(const std::filesystem::path &startFolder, int region) {
    // Also guards the index into the three file names.
    if (region < 0 || region > 2)
        return {};
    return ClimateDataFolder(startFolder) / (std::string(RegionFileNames[region]) + ".try");
}

bool RegionClimateFileInstalled(const std::filesystem::path &startFolder, int region) {
    const std::filesystem::path file = RegionClimateFile(startFolder, region);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::string RegionFileMissingNote(int region, const std::string &keptFile) {
    if (region < 0 || region > 2)
        return {};
    // The letters follow the order of RegionFileNames: region 1 gives 'B' and
    // Klimaregion_B_DWD_2011.
    const std::string letter(1, static_cast<char>('A' + region));
    const std::string name = RegionFileNames[region];
    const std::string kept =
        keptFile.empty() ? std::string("no climate file yet") : "<" + keptFile + ">";
    return "Note: The test reference year of climate region " + letter + " (" + name +
           ".try) is not installed; the variant keeps " + kept +
           ". Import the region's year (free from the weather service, DWD format *.dat) with "
           "the climate file button under the name " +
           name + ", then choose region " + letter + " again.";
}

} // namespace kv
