#pragma once
// What the editor of a window between zones reads of the window library (the glazing list and
// the details of one glazing) and the copy of one window's general data into another.
#include <filesystem>
#include <string>
#include <vector>

#include "core/adjacent/AdjWindow.h"
#include "core/window/WindowLibrary.h"

// The first entry of the glazing list: the values are typed by the user.
inline constexpr const char *ADJUserGlazingEntry =
    "USER SETTINGS : <U-Value> and <Optical Properties>";

// Reads the library's lines; when the file cannot be read, the box "ERROR: Window Library" names
// the folder actually tried, and the answer is false with no lines.
bool ReadADJWindowLibrary(const std::filesystem::path &startFolder,
                          std::vector<std::string> &lines);

// The choice list: the user-settings entry, then one entry per library glazing.
std::vector<std::string> ADJGlazingChoices(const std::vector<std::string> &lines);

struct ADJLibraryGlazing {
    std::string Id, Description, Panes, G, U;
    ADJOpticalTexts Optics;
    // A damaged number field: the glazing is not to be taken over.
    LibraryFieldFault Fault;
};

// The details of the glazing whose identifier is `id`, looked for in the detail part of the
// library (from the 131st line on). False when no block carries the identifier.
bool FindADJLibraryGlazing(const std::vector<std::string> &lines, const std::string &id,
                           ADJLibraryGlazing &glazing);

// Copies the general data of `source` into `target`, which keeps its name, comment, area, inside
// shading factor, orientation, slope, tree node, editor and transfer mark.
void CopyADJWindowGeneralData(TADJWindow &target, const TADJWindow &source);
// The same into a window in the tree; the project is marked modified.
void TransferADJWindowData(TADJWindow &target, const TADJWindow &source);
