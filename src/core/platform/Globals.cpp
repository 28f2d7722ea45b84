/*
 * Defines the program-wide state and records the start folder.
 */
#include "core/platform/Globals.h"

#include <system_error>

std::filesystem::path StartFolder;
bool ProjectSaveInProgress = false;
bool LayerReplaceMode = false;
std::uint8_t SolarRecalcAll = 1;

namespace kv {

void RecordStartFolder(const std::filesystem::path &folder) {
    static bool recorded = false;
    if (recorded)
        return;
    recorded = true;
    if (!folder.empty()) {
        StartFolder = folder;
        return;
    }
    std::error_code ec;
    // With an error code this call does not throw; a failure leaves the folder empty, and later
    // calls do not retry.
    StartFolder = std::filesystem::current_path(ec);
}

} // namespace kv
