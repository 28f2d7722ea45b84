#pragma once
#include <cstdint>
#include <filesystem>

// Program-wide state that several rooms read; each flag's setters are named where it is declared.

// The working directory when the program started, recorded once at start; every library, help
// and climate path is built below it.
extern std::filesystem::path StartFolder;
// Set only while the whole project is being saved (the zone writer keeps its stored id then).
extern bool ProjectSaveInProgress;
// The layer-replacement mode of the variant window's summary page.
extern bool LayerReplaceMode;

// Whether a run is going on, and STOP, are kept by the run's state (core/platform/RunState.h).

// The next run recomputes the irradiance of every surface.
extern std::uint8_t SolarRecalcAll;

namespace kv {
// Records the start folder once (later calls change nothing). Uses the current directory when
// none is given.
void RecordStartFolder(const std::filesystem::path &folder = {});
} // namespace kv
