#pragma once
// Conversion of an hourly CSV year (comment lines beginning with "#", a header line of column
// names, 8760 comma-separated rows with hour_index 0 to 8759) into a climate file in the
// program's own format, as the weather-service import writes it.
#include <string>
#include <vector>

#include "core/base/Real.h"

namespace kv {

struct ClimateConvertOptions {
    std::string Location;             // written behind "REFORT: "
    Real Latitude = 0;                // [°], written with two decimals
    Real Longitude = 0;               // [°], written with two decimals
    Real RefMeridian = 15;            // [°]; 15.0 for data in UTC+1
    std::vector<std::string> Remarks; // extra comment lines (the "# " is added)
};

struct ClimateConvertResult {
    std::vector<std::string> Lines; // the climate file's lines, when Error is empty
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// The CSV columns read, by name: hour_index, temp_C (or dry_bulb_C), rel_humidity_pct,
// wind_speed_ms, beam_horizontal_W_m2 (or global_horizontal_Wh_m2, less the diffuse),
// diffuse_horizontal_W_m2 (or diffuse_horizontal_Wh_m2); others are ignored. The CSV's own comment
// lines are copied into the climate file's comments.
ClimateConvertResult ConvertHourlyCsv(const std::vector<std::string> &csvLines,
                                      const ClimateConvertOptions &options);

// An external data file (one column "TSKY" in degC) with the sky temperature of every hour, from
// the CSV's measured long-wave irradiance of the sky on the horizontal (column
// horizontal_IR_Wh_m2): the temperature of a black body that emits as much,
// T_sky = (IR / sigma)^(1/4). Weather years that carry it describe clouds and moisture of the
// sky, which an estimate from the air temperature alone cannot.
ClimateConvertResult ConvertSkyTemperatureCsv(const std::vector<std::string> &csvLines);

} // namespace kv
