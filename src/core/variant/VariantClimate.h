#pragma once
// The variant window's loading of a climate file into the variant element of its node. The file
// is read into a scratch year and committed only when it is complete, so a missing, short or
// damaged file leaves the location and the climate as they were.
#include <filesystem>
#include <string>

#include "core/engine/ClimateLoad.h"

class TVariantData;

namespace kv {

struct VariantClimateLoad {
    ClimateLoadResult Result;
    bool Attempted = false; // false for an empty path (nothing read, nothing said)
    // The location edits' texts after a load that took the file's location (with the user's box
    // on, the edits and the element's texts stay as they are).
    bool LocationRead = false;
    std::string LatText, LongText, L0Text;
    std::string FileName; // the file's name without its folder, after a load
};

// `chkUserLocation`: the window's box; the location lines are read unless the record's
// UserLocation is set.
VariantClimateLoad LoadVariantClimate(TVariantData &variant, const std::filesystem::path &path,
                                      bool chkUserLocation);

} // namespace kv
