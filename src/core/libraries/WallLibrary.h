#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "core/tree/Walls.h"

// One construction of the wall library: a name and one or more wall sections. The comment comes
// from the element an entry was made from and is never written to a library file.
class TWandWDB {
public:
    TWandWDB() = default;
    virtual ~TWandWDB() = default;
    TWandWDB(const TWandWDB &) = default;
    TWandWDB &operator=(const TWandWDB &) = default;

    // Reads one entry at the reader's next line. A reader error is shown in a box and answered
    // with false.
    bool ReadFromFile();
    void WriteToList(std::vector<std::string> &list, int level) const;
    // Case-blind order of the names (ASCII letters only), a prefix first.
    static bool LessByName(const TWandWDB &a, const TWandWDB &b);

    std::string name;
    std::string comment;
    std::vector<TWand> sections;
};

// The entries of the category file loaded last, in display order.
extern std::vector<TWandWDB> WallLibraryEntries;

namespace kv {

inline const char *const WallLibraryTitle = "ERROR: Wall Library";

enum class WallLibraryLoad {
    Loaded,
    // The file could not be opened or read: the window shows its path state and dialog.
    OpenFailed,
    NoEntries,
    ReadFailed,
};

// The file side of loading a category file into WallLibraryEntries: every failure has shown its
// message when this returns, and anything but Loaded leaves the list empty. On Loaded or a failure
// after opening, ReaderFileName is `path`. On Loaded `read` gets what the file held.
WallLibraryLoad LoadWallLibraryFile(const std::filesystem::path &path,
                                    FileIdentity *read = nullptr);

// Writes WallLibraryEntries to `path` through a temporary file. A failed write is shown in a box
// and answered with false; the old file is then untouched. With `known` (what the file held when
// it was loaded or saved last), a file another writer changed since is written over only when the
// user says so, or the list goes to a file chosen under another name; `known` then describes the
// file written (its File names it). False, with nothing written, when the user cancelled.
bool SaveWallLibraryFile(const std::filesystem::path &path, FileIdentity *known = nullptr);

// The lines SaveWallLibraryFile writes.
std::vector<std::string> WallLibraryLines(const std::vector<TWandWDB> &entries);

} // namespace kv
