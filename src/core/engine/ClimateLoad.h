#pragma once
// The engine's reader of a climate file, used when a project's variant is read and at the start
// of every run.
#include <filesystem>
#include <string>

#include "core/engine/ClimateFile.h"

// The variant's own settings that a climate load reads: the texts of the modifications (converted
// at the load, so a run always uses what the variant holds now), the switches, the columns of the
// external data file and that file. Names as in the variant element `TVariantData`.
struct ClimateVariantSettings {
    bool USER_LOC = false; // the location is the user's: lines 2 to 4 are not read
    std::string TEMULT = "1", TEADD = "0";
    std::string IDIRMULT = "1", IDIRADD = "0";
    std::string IDIFMULT = "1", IDIFADD = "0";
    bool FIX_RH = false;
    std::string HUMIDITY = "0.0";
    bool FIX_SPEED = false;
    std::string WINDSPEED = "0.0";
    bool CHK_TE = false, CHK_RAD = false;
    int TE_FILE = -1, IDIR_FILE = -1, IDIF_FILE = -1;
    bool NoExtFile = true;
    std::string EXT_FILE; // full path of the external data file
};

// Fills the settings from anything that carries the variant element's member names.
template <class Variant> ClimateVariantSettings ClimateSettingsOf(const Variant &v) {
    ClimateVariantSettings s;
    s.USER_LOC = v.USER_LOC != 0;
    s.TEMULT = v.TEMULT;
    s.TEADD = v.TEADD;
    s.IDIRMULT = v.IDIRMULT;
    s.IDIRADD = v.IDIRADD;
    s.IDIFMULT = v.IDIFMULT;
    s.IDIFADD = v.IDIFADD;
    s.FIX_RH = v.FIX_RH != 0;
    s.HUMIDITY = v.HUMIDITY;
    s.FIX_SPEED = v.FIX_SPEED != 0;
    s.WINDSPEED = v.WINDSPEED;
    s.CHK_TE = v.CHK_TE != 0;
    s.CHK_RAD = v.CHK_RAD != 0;
    s.TE_FILE = v.TE_FILE;
    s.IDIR_FILE = v.IDIR_FILE;
    s.IDIF_FILE = v.IDIF_FILE;
    s.NoExtFile = v.NoExtFile != 0;
    s.EXT_FILE = v.EXT_FILE;
    return s;
}

enum class ClimateLoadStatus {
    Loaded,          // the climate has been replaced
    FileMissing,     // the climate file cannot be opened (or its name is not a plain name)
    ExtFileMissing,  // the external data file that supplies a column cannot be read
    BadLocation,     // a location line holds no number
    BadLineCount,    // not exactly 8760 data lines
    BadModification, // a modification text of the variant is no number
    BadDataValue,    // a data field of the climate file is no number or is missing
    BadExternalData, // the external data file is too short or its column holds no number
};

struct ClimateLoadResult {
    ClimateLoadStatus Status = ClimateLoadStatus::Loaded;
    // The text to show in a box with the caption "ERROR" and the error icon; empty when Loaded.
    std::string Message;
    // The load got past the location lines: the caller sets the engine's `SolarRecalcAll` to 1.
    bool SolarRecalcAll = false;

    bool Ok() const { return Status == ClimateLoadStatus::Loaded; }
};

// Reads the climate file at `path` into `year` and `texts`, with the variant's modifications.
//
// Contract (the caller owns showing the message and the engine flag):
// - The file cannot be opened: FileMissing, "No climate data file available !"; nothing changed.
// - An external data file is in use and a column of it replaces temperature or irradiance, but
//   it cannot be read: ExtFileMissing, " External Data File <path> not found \r\n\n"; nothing
//   else changed.
// - Unless USER_LOC, lines 2, 3 and 4 are read in this order into `year.Latitude`/`texts.LAT`,
//   `Longitude`/`LONG`, `RefMeridian`/`L0` (each value stored as soon as it is read). A line
//   without a number: BadLocation with its message; the values read before it stay replaced.
// - From here on `SolarRecalcAll` is true in the result.
// - A wrong number of lines: BadLineCount, " More or less than 8760 data-lines in climate file:
//   <name> \r\n\n Climate file not accepted!"; the location stays replaced, `year.Climate` is
//   unchanged.
// - A modification text that the load needs is no number, a data field is no number or missing,
//   or the external file is too short or its column holds no number: the matching status and
//   message; `year.Climate` unchanged.
// - Otherwise `year.Climate` holds the 8760 modified hours: Loaded.
// On every failure `ClimateMissing` is set to true; it is never cleared here (the caller clears
// it before it looks for the file). Never throws on a damaged file.
//
// A run calls this with the record of the variant it runs, so the run always works on the fresh
// climate of its own variant.
ClimateLoadResult LoadClimateForSimulation(const std::filesystem::path &path,
                                           const ClimateVariantSettings &settings,
                                           ClimateYear &year, ClimateLocationTexts &texts,
                                           bool &ClimateMissing);

// The same with the climate file named by the variant (`TRYORT`) inside `climateFolder`
// (the start folder + "Lib/ClimateData"). A name that is not a plain file name is treated as a
// missing file: it never reaches outside the folder.
ClimateLoadResult LoadClimateFromFolder(const std::filesystem::path &climateFolder,
                                        const std::string &TRYORT,
                                        const ClimateVariantSettings &settings, ClimateYear &year,
                                        ClimateLocationTexts &texts, bool &ClimateMissing);

namespace kv {

// The climate-data folder below the start folder.
std::filesystem::path ClimateDataFolder(const std::filesystem::path &startFolder);

// The path of the climate file `TRYORT` in `climateFolder`; nothing when the name is not plain.
std::optional<std::filesystem::path> ClimateFilePath(const std::filesystem::path &climateFolder,
                                                     const std::string &TRYORT);

// The variant's modification texts as numbers (only the texts the switches make the load use).
// On failure returns the range-check message of the first text that is no number.
std::optional<std::string> ClimateModifiersFromTexts(const ClimateVariantSettings &s,
                                                     ClimateModifiers &out);

} // namespace kv
