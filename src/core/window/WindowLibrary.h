#pragma once
// The window library file "WinLib.dat": the glazing list and the detail block of a glazing, read
// by their column positions. Read only, by absolute path.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/window/WindowElement.h"

// Start folder / Lib / Win_Lib / WinLib.dat.
std::filesystem::path WindowLibraryFile(const std::filesystem::path &startFolder);
// False (and the box "ERROR: Window Library", which names the file and the folder actually tried)
// when the file cannot be read; no lines then.
bool ReadWindowLibrary(const std::filesystem::path &file, std::vector<std::string> &lines);

// The text at [begin, end) of a line (what exists of it), trimmed of blanks and control
// characters.
std::string LibraryField(const std::string &line, std::size_t begin, std::size_t end);

// The entries of the glazing list (lines from index 3 up to "END_ID"): "ID  : name  U = u / g = g".
std::vector<std::string> WindowLibraryList(const std::vector<std::string> &lines);
// The ID the detail lookup takes from an entry text (its first six characters, trimmed), and the
// g-value taken over (four characters from the blank after the first "g = ").
std::string LibraryEntryId(const std::string &entry);
std::string LibraryEntryG(const std::string &entry);
// The list entry of the glazing a window holds: the entry of its WIN_ID, else (a glazing the list
// does not hold) the window's CHOICE.
int GlazingListIndex(const std::vector<std::string> &entries, const TBTWindow &window);

// The first field of a glazing's block that does not read as the number it stands for: cut off
// at its column, shifted out of it, missing, or no number at all.
struct LibraryFieldFault {
    std::size_t Line = 0; // 1-based line of the file; 0 while every field reads
    std::string Field;    // the window key it feeds, with the place in a row of several values
    explicit operator bool() const { return Line != 0; }
};

// The number field at [begin, end) of line `index` (`whole`: a whole number); a first fault is
// kept in `fault`.
void CheckLibraryNumber(const std::vector<std::string> &lines, long long index, std::size_t begin,
                        std::size_t end, const std::string &key, LibraryFieldFault &fault,
                        bool whole = false);
// An optical row: its eleven values, and nothing else, from column 5 on.
void CheckLibraryOpticalRow(const std::vector<std::string> &lines, long long index,
                            const std::string &key, LibraryFieldFault &fault);
// The box text (title "ERROR: Window Library") naming the file, the line and the field.
std::string LibraryFaultText(const std::filesystem::path &file, const LibraryFieldFault &fault);

struct WindowLibraryGlazing {
    std::string Id, Description, Panes, U;
    std::array<std::string, 2> Gas, GapWidth, GapConductivity;
    std::array<std::string, 3> EmisOut, EmisIn, Thickness, Conductance;
    WindowOpticalTexts Optics;
    // False when the block runs past the start or the end of the file: the lines that exist are
    // read, the missing ones give empty fields.
    bool Complete = true;
    // A damaged number field: the glazing is not to be taken over.
    LibraryFieldFault Fault;
};

// The first block from line `firstLine` on whose ID line holds `id`; false when there is none.
bool FindLibraryGlazing(const std::vector<std::string> &lines, const std::string &id,
                        WindowLibraryGlazing &glazing, std::size_t firstLine = 0);

// The glazing's texts into a window's inputs (G_NAME, WIN_ID, NPANE when a whole number, panes,
// gaps, optics, UGLAS).
void ApplyLibraryGlazing(const WindowLibraryGlazing &glazing, TBTWindow &window);
