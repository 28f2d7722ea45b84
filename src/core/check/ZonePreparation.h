#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/base/Real.h"
#include "core/engine/ExtDataRanges.h"

// The pieces of a zone's run preparation that do not depend on the zone record: the cooling set
// point that follows the outdoor temperature, the columns of the external data file and the
// order check of the set points.

// The cooling set point of an hour whose outdoor temperature is `te`, with the fixed set point
// `fixed`, the limit `teMax` and the difference `dt`.
//
// Above the limit the set point follows the outdoor temperature at a fixed distance. Taken
// literally (Te - dT from Te,max on) the set point would fall at the limit by the amount
// Te,max - dT lies below the fixed set point, so that the hotter hour is cooled harder: the
// distance is therefore never smaller than the one that meets the fixed set point at the limit,
// max(dT, Te,max - fixed), and the set point never falls below the fixed one. Where Te,max
// equals fixed + dT (the usual input) both forms agree.
Real CoolingSetpointForOutdoor(Real fixed, Real te, Real teMax, Real dt);

// What reading a column of the external data file found.
enum class ExtColumnRead {
    Read,          // the data lines were taken
    InvalidColumn, // the column is not one of the file's columns
    NoFile,        // the file could not be read
    Refused,       // the file is not one the variant's Load takes (ExtFileFault)
};

// Reads column `column` (0-based, valid from 0 to `columnCount` - 1) of the file's data lines into
// `hourly`: data line k gives hour k. A field that is missing or no number gives 0 and clears
// `valuesOk`. An invalid column, a missing file or one the Load refuses (every hour would not
// have its own line) leave `hourly` unchanged.
// Every value read is held to `range`; the first outside it becomes `rangeFinding` (one already
// there stays).
ExtColumnRead ReadExtDataColumn(const std::filesystem::path &file, int column, int columnCount,
                                std::span<Real> hourly, bool &valuesOk,
                                const kv::ClimateValueRange &range, std::string &rangeFinding);

// The first hour whose heating set point lies above its cooling set point; equal set points pass.
std::optional<int> FirstSetpointConflict(std::span<const Real> heating,
                                         std::span<const Real> cooling);

// The text of the box that reports such an hour (counted from 0), and its title.
std::string SetpointConflictText(int hour);
inline constexpr const char *SetpointConflictTitle = "ERROR: Set-Temperatures";
