#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "core/tree/Walls.h"

namespace kv {

// One material line of a library file; the values stay the texts of the file.
struct MaterialRow {
    std::string Name;
    std::string Cond;
    std::string Dens;
    std::string Cap;
    std::string UMin;
    std::string UMax;
    // Fields found before the name (at most five); fewer than five is no valid material.
    int ValueCount = 0;
};

inline const char *const MaterialLibraryErrorTitle = "ERROR: Material Library";

// The line of 114 asterisks that frames the header.
std::string MaterialHeaderRule();

// Splits one material line at runs of tabs and blanks: five values, then the name's words joined
// with one blank.
MaterialRow SplitMaterialLine(const std::string &line);

// Reads a library file: the lines after the three header lines go unchanged to `memo` and as
// rows to `rows`. A file that cannot be read shows the wrong-path message and answers false.
// `read` gets what the file held.
bool ReadMaterialFile(const std::filesystem::path &path, std::vector<MaterialRow> &rows,
                      std::vector<std::string> &memo, FileIdentity *read = nullptr);

// The file a save writes: the three header lines, then every non-empty memo line as typed.
std::vector<std::string> MaterialFileLines(const std::vector<std::string> &memo);
// Writes MaterialFileLines through a temporary file; a failure is shown and answered with false.
// With `known` (what the file held when it was read or saved last), a file another writer changed
// since is written over only when the user says so, or the lines go to a file chosen under
// another name; `known` then describes the file written (its File names it). False, with nothing
// written, when the user cancelled.
bool SaveMaterialFile(const std::filesystem::path &path, const std::vector<std::string> &memo,
                      FileIdentity *known = nullptr);

// The pattern code a category file gives its layers (10 when the name is none of the eleven).
int MaterialPatternCode(const std::string &categoryFileName);

// The editor a material goes to: only the opaque element editor keeps the diffusion factors.
enum class MaterialTarget { Opaque, Inner, Ground, Adjacent };

// The layer record of an accepted row, with its warnings shown (title "WARNING"). False, after
// "No valid data base line!", when the row gives no material; then `layer` is untouched.
bool MaterialLayer(const MaterialRow &row, const std::string &categoryFileName,
                   MaterialTarget target, TSchicht &layer);

} // namespace kv
