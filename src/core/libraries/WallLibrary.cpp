/*
 * Loads a category file of wall constructions into the global WallLibraryEntries and writes that
 * list back. LoadWallLibraryFile hands the lines to the shared reader, and each TWandWDB then
 * consumes one BEGIN/END block from the reader's current position. The list is sorted once all
 * blocks are in, and SaveWallLibraryFile writes it in the order it then has. Since the reader's
 * position is shared state, no other parse may run between ReaderStart and ReaderRelease.
 */
#include "core/libraries/WallLibrary.h"

#include <algorithm>

#include "core/base/AtomicFile.h"
#include "core/base/FileEncoding.h"
#include "core/base/Text.h"
#include "core/platform/SaveOverChange.h"
#include "core/platform/UiPort.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

std::vector<TWandWDB> WallLibraryEntries;

namespace {

const char *const ConstructKeyword = "OBJ_WALL_CONSTRUCT";

void ShowLibraryError(const std::string &text) {
    kv::CurrentUi().MessageBox(kv::WallLibraryTitle, text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
}

// The look-ahead treats the end of the file as the end of the entries.
bool NextIsEntry() { return IsBeginOfType(NT_WallConstruct); }

} // namespace

// Consumes the block strictly in the order WriteToList produces: name, sections, END line. A
// change to one of the two needs the same change in the other.
bool TWandWDB::ReadFromFile() {
    try {
        ExpectBegin(NT_WallConstruct, ConstructKeyword);
        name = ReadKeyValue("NAME");
        sections.clear();
        // At least one section is required. The throw lands in the catch below, so this case ends
        // like any other reader error.
        if (!IsBeginOfType(NT_Wall))
            throw ReaderError(kv::ReaderFrame("In File  ") +
                              "the definition of a section (BEGIN OBJ_WALL) will be expected !");
        do {
            TWand wall;
            ReadWallBlock(wall);
            sections.push_back(wall);
        } while (IsBeginOfType(NT_Wall));
        ExpectEnd(NT_WallConstruct, ConstructKeyword);
        return true;
    } catch (const ReaderError &e) {
        // The entry may be half filled at this point, with its name and some sections set, so the
        // caller must drop it.
        ShowLibraryError(e.Message());
        return false;
    }
}

void TWandWDB::WriteToList(std::vector<std::string> &list, int level) const {
    const std::string indent = kv::Indent(level);
    list.push_back(indent);
    list.push_back(indent + "BEGIN OBJ_WALL_CONSTRUCT");
    list.push_back(kv::KeyValueLine(indent + "  NAME  = ", name));
    for (const TWand &s : sections)
        s.WriteToList(list, level + 1);
    list.push_back(indent + "END OBJ_WALL_CONSTRUCT");
}

// Bytes are compared unsigned, so non-ASCII letters in UTF-8 sort after the ASCII ones even where
// char is signed. "Brick" comes before "brick 2" as its prefix. Names that differ only in ASCII
// case count as equal, and std::sort may leave them in either order.
bool TWandWDB::LessByName(const TWandWDB &a, const TWandWDB &b) {
    const std::string ua = kv::ToUpper(a.name);
    const std::string ub = kv::ToUpper(b.name);
    return std::lexicographical_compare(
        ua.begin(), ua.end(), ub.begin(), ub.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
}

namespace kv {

std::vector<std::string> WallLibraryLines(const std::vector<TWandWDB> &entries) {
    std::vector<std::string> lines{" "};
    for (const TWandWDB &e : entries)
        e.WriteToList(lines, 0);
    lines.push_back(" ");
    return lines;
}

WallLibraryLoad LoadWallLibraryFile(const std::filesystem::path &path, FileIdentity *read) {
    // The old list goes first, so it is lost even when the new file cannot be opened.
    WallLibraryEntries.clear();
    std::vector<std::string> lines;
    // Collected locally and handed to `read` only after a full load, so a failed one leaves the
    // caller's identity as it was.
    FileIdentity identity;
    TextFileRefusal why = TextFileRefusal::None;
    if (!ReadTextLines(path, lines, TextFileMaxBytes, &why, nullptr, &identity)) {
        ShowLibraryError("Wrong library path or filename !\r\n\nSet library path or check library "
                         "filename.   \r\n\n" +
                         FileFailureText(path, ReadRefusalReason(path, why, TextFileMaxBytes)));
        return WallLibraryLoad::OpenFailed;
    }
    const std::string shown = path.string();
    ReaderStart(lines);
    ReaderFileName = shown;
    WallLibraryLoad result = WallLibraryLoad::Loaded;
    try {
        if (!NextIsEntry()) {
            ShowLibraryError("No Wall-Constructions found in file!   " + shown);
            result = WallLibraryLoad::NoEntries;
        } else {
            do {
                TWandWDB entry;
                // ReadFromFile has already shown the cause; the second box adds which file it was.
                if (!entry.ReadFromFile()) {
                    ShowLibraryError("Can not read File!   " + shown);
                    result = WallLibraryLoad::ReadFailed;
                    break;
                }
                WallLibraryEntries.push_back(entry);
            } while (NextIsEntry());
        }
    } catch (const ReaderError &e) {
        // A BEGIN line of an unknown block between entries.
        ShowLibraryError(e.Message());
        ShowLibraryError("Can not read File!   " + shown);
        result = WallLibraryLoad::ReadFailed;
    }
    // Reached by success, by the break and by the catch alike. A return placed between ReaderStart
    // and here would skip the release.
    ReaderRelease();
    // A library is taken whole or not at all: when the third block fails, the two entries already
    // read are dropped too.
    if (result != WallLibraryLoad::Loaded) {
        WallLibraryEntries.clear();
        return result;
    }
    std::sort(WallLibraryEntries.begin(), WallLibraryEntries.end(), TWandWDB::LessByName);
    if (read)
        *read = identity;
    return result;
}

bool SaveWallLibraryFile(const std::filesystem::path &path, FileIdentity *known) {
    FileChoice choice;
    choice.Title = "Save wall library as";
    choice.Filter = "Wall Library (*.dat)|*.DAT";
    std::string error;
    const std::optional<std::filesystem::path> target = SaveLinesOverKnown(
        path, WallLibraryLines(WallLibraryEntries), known, "wall library file", choice, error);
    // A missing target means nothing was saved and returns false without a box; the message below
    // is for a chosen target whose write failed.
    if (!target || error.empty())
        return target.has_value();
    ShowLibraryError("The wall library could not be saved:\r\n\n" + error);
    return false;
}

} // namespace kv
