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

// Whether the variant's climate file is a regular file in the climate folder: a climate refused
// for another reason (an external data file, say) has its file named, never "???".
bool VariantClimateFileThere(const TVariantData &variant);

// The climate file of a DIN 4108-2 summer climate region (0 A, 1 B, 2 C) in the climate-data
// folder below the start folder; empty for any other index.
std::filesystem::path RegionClimateFile(const std::filesystem::path &startFolder, int region);
// True when the region's climate file is a regular file there.
bool RegionClimateFileInstalled(const std::filesystem::path &startFolder, int region);
// The variant window's note for a region chosen whose test reference year is not installed: the
// region stays chosen (it sets the DIN 4108-2 reference temperature) and the variant keeps
// `keptFile`, the climate file it has.
std::string RegionFileMissingNote(int region, const std::string &keptFile);

} // namespace kv
