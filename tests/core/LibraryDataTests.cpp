/*
 * Reads the wall and material files of the Lib folder with the program's own loaders and holds
 * them against a second statement of the same facts: the U comments inside the wall files and the
 * lines of SOURCES.txt. Both tests also demand that loading shows no box. The wall loader fills
 * the global WallLibraryEntries, the material reader fills lists of the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/libraries/MaterialLibrary.h"
#include "core/libraries/WallLibrary.h"
#include "core/platform/ScriptedUiPort.h"

namespace fs = std::filesystem;

namespace {

const fs::path LibDir = fs::path(KV_SOURCE_DIR) / "Lib";

TEST(ShippedLibraries, EachWallFileLoadsSilentlyAndEachUMatchesItsComment) {
    for (const char *file :
         {"External.dat", "Roof.dat", "Ground.dat", "Internal.dat", "Misc.dat"}) {
        SCOPED_TRACE(file);
        const fs::path path = LibDir / "Wall_Lib" / file;
        // The U each entry's comment states, by the entry name the comment starts with.
        std::vector<std::string> lines;
        ASSERT_TRUE(kv::ReadTextLines(path, lines));
        // From "// Brick: ..." the name "Brick" is kept until a U line follows; "// U = 0.35 W"
        // then stores "0.35" under it.
        std::map<std::string, std::string> stated;
        std::string pending;
        for (const std::string &l : lines) {
            if (l.starts_with("// U = ") && !pending.empty())
                stated[pending] = l.substr(7, l.find(' ', 7) - 7);
            else if (l.starts_with("// ") && l.find(':') != std::string::npos)
                pending = l.substr(3, l.find(':') - 3);
        }
        kv::ScriptedUiPort ui;
        ASSERT_EQ(kv::LoadWallLibraryFile(path), kv::WallLibraryLoad::Loaded);
        EXPECT_TRUE(ui.Boxes.empty());
        ASSERT_FALSE(WallLibraryEntries.empty());
        // Catches a stated U whose name belongs to no entry, which the loop below would not
        // notice.
        EXPECT_EQ(WallLibraryEntries.size(), stated.size());
        for (const TWandWDB &e : WallLibraryEntries) {
            SCOPED_TRACE(e.name);
            ASSERT_EQ(e.sections.size(), 1u);
            // Starts at 0.17 and adds thickness over conductivity for each layer: 0.2 over 0.04
            // gives 5, so U is 1 / 5.17, written "0.193".
            long double r = 0.13L + 0.04L;
            for (const TSchicht &l : e.sections[0].Layers)
                r += *kv::ParseReal(l.d) / *kv::ParseReal(l.Conductivity);
            ASSERT_TRUE(stated.count(e.name));
            // Compared as text, so the comment must state three decimals.
            EXPECT_EQ(kv::FormatFixed(1 / r, 3), stated[e.name]);
        }
        // The list is global and would otherwise carry this file's entries on.
        WallLibraryEntries.clear();
    }
}

TEST(ShippedLibraries, EveryMaterialLineHasFiveNumbersAndANamedSource) {
    std::vector<std::string> sources;
    ASSERT_TRUE(kv::ReadTextLines(LibDir / "Layer_Lib" / "SOURCES.txt", sources));
    const std::string files[] = {"Mat1.dat", "Mat2.dat",  "Mat3.dat",   "Mat4.dat",
                                 "Mat5.dat", "Mat6.dat",  "Mat7.dat",   "Mat8.dat",
                                 "Mat9.dat", "Mat10.dat", "UserMat.dat"};
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        kv::ScriptedUiPort ui;
        std::vector<kv::MaterialRow> rows;
        std::vector<std::string> memo;
        ASSERT_TRUE(kv::ReadMaterialFile(LibDir / "Layer_Lib" / file, rows, memo));
        // UserMat.dat must be empty and every other file must not be.
        EXPECT_EQ(rows.empty(), file == "UserMat.dat");
        for (const kv::MaterialRow &row : rows) {
            SCOPED_TRACE(row.Name);
            EXPECT_EQ(row.ValueCount, 5);
            for (const std::string *v : {&row.Cond, &row.Dens, &row.Cap, &row.UMin, &row.UMax}) {
                const auto x = kv::ParseReal(*v);
                ASSERT_TRUE(x.has_value());
                EXPECT_GT(*x, 0);
            }
            // Only the start of a source line is fixed, as in "Mat1.dat | Brick | "; what follows
            // is free.
            const std::string key = file + " | " + row.Name + " | ";
            EXPECT_TRUE(std::any_of(sources.begin(), sources.end(),
                                    [&](const std::string &s) { return s.starts_with(key); }));
            TSchicht layer;
            EXPECT_TRUE(kv::MaterialLayer(row, file, kv::MaterialTarget::Opaque, layer));
        }
        EXPECT_TRUE(ui.Boxes.empty());
    }
}

} // namespace
