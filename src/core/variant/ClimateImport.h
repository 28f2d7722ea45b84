#pragma once
// The import of a weather-service test reference year (fixed-column "TRY" or "Koo" layout) into
// a climate file of the program's own format in the climate-data folder. Messages and questions
// go through the UI port, and so do the typed values unless the caller answers them itself.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kv {

// An input box: caption, prompt, default; nothing for Cancel (which counts as the default).
// Without one, the UI port's input box asks.
using InputAsker = std::function<std::optional<std::string>(
    const std::string &caption, const std::string &prompt, const std::string &defaultText)>;

// Converts `source` and writes the climate file into `climateFolder`; returns the written file's
// name (base + ".try"), or an empty text when nothing was written (the reason has been shown).
// The base is the source's name, or for the "Koo" layout the typed location name, made a plain
// file name; an existing file of that name is replaced only after a Yes.
std::string ImportDwdClimate(const std::filesystem::path &source,
                             const std::filesystem::path &climateFolder,
                             const InputAsker &ask = {});

// The climate file names of the region map: the file of a pixel colour (0xRRGGBB), or nothing.
std::optional<std::string> RegionFileOfColour(unsigned rgb);

} // namespace kv
