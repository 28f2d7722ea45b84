/*
 * Times the opening and saving of large project files and the reading of a climate file.
 * LargeProject makes the project text in memory, and Setup writes it to two files in the temporary
 * folder: one with many zones, one with many variants. Env() does this once, on its first call,
 * and the benchmarks share the result, so making the files is never part of a measurement. Those
 * that open a project clear the global current tree before their own tree is destroyed.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/TreeNode.h"
#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantElement.h"

namespace {

namespace fs = std::filesystem;

// Returns a whole OBJ_WALL block, each line indented by `ind` and ended by a newline, so callers
// can append it directly between their own lines.
std::string Wall(const std::string &ind, int layers) {
    std::string s = ind + "BEGIN OBJ_WALL\n" + ind + "  NAME = Wall\n" + ind + "  AREA = 3*4\n";
    for (int l = 0; l < layers; ++l)
        s +=
            ind + "  LAYER = Layer " + std::to_string(l) +
            ",   0.1,   1800,   0.8,   1000,   5,   10,   255,   3,   2,   0,   0,   0,   20,   26,"
            "   0,   0,   0,   0,   0\n";
    return s + ind + "END OBJ_WALL\n";
}

// A project of `variants` variants with `zones` zones each, every zone with four external walls of
// two sections and two windows, two ground elements, two inner elements and the four zone-load
// blocks, and one element between zones per pair of neighbouring zones.
std::vector<std::string> LargeProject(int zones, int variants = 1) {
    std::string t = "BEGIN PROJECT\n  VERSION  = 40904\n  NAME     = Large\n  EXPND    = 1\n";
    for (const char *k :
         {"COMM", "AUTHOR", "DATE", "ORDER", "COMPANY", "STREET", "ZIP", "LOCATION", "REMARK"})
        t += std::string("  ") + k + " = x\n";
    // The head of a variant comes from TVariantData's own writer, so it keeps to the format that
    // class writes.
    std::vector<std::string> lines;
    {
        TVariantData v;
        v.WriteToList(lines, 1);
    }
    // The default variant's own lines, without its zone and folder.
    size_t cut = 0;
    // Finds the last line to keep. Lines are trimmed because they are indented, and rfind at
    // position 0 tests for a prefix. The search has no other end, so WriteToList must write an
    // IDIF_FILE line.
    while (kv::Trim(lines[cut]).rfind("IDIF_FILE", 0) != 0)
        ++cut;
    for (int variant = 0; variant < variants; ++variant) {
        // Includes the line at `cut`. What the writer puts after it is left out, which is why END
        // VARIANT is added by hand after the zones and the folder.
        for (size_t i = 0; i <= cut; ++i)
            t += lines[i] + "\n";
        for (int z = 0; z < zones; ++z) {
            // Starting at 10000000 keeps the first group at eight digits: zone 3 gets
            // {10000003-...}. The elements between zones form the same ids again, so both places
            // must change together. Numbering restarts in each variant.
            const std::string id =
                "{" + std::to_string(10000000 + z) + "-0000-4000-8000-000000000000}";
            t += "\n    BEGIN NODE_ZONE\n      EXPND = 0\n      FLAGS = 0\n      NAME = Zone " +
                 std::to_string(z) + "\n      ZONE_ID = " + id + "\n";
            // Filler entries, KEY0 = 0.5 to KEY69 = 69.5, which give the zone block its bulk.
            for (int k = 0; k < 70; ++k)
                t += "      KEY" + std::to_string(k) + " = " + std::to_string(k) + ".5\n";
            t += "      TTh = 1,   24,   1,   7,   1,   53,   20.0\n      TTc = 1,   24,   1,   7, "
                 "  "
                 "1,   53,   26.0\n";
            t += "      BEGIN OPAK_FOLDER\n        NAME = EXTERNAL\n        EXPND = 0\n        "
                 "FLAGS = "
                 "0\n";
            for (int e = 0; e < 4; ++e) {
                t += "        BEGIN OPAK_ELEMENT\n          NAME = Wall " + std::to_string(e) +
                     "\n          EXPND = 0\n          FLAGS = 0\n";
                for (int k = 0; k < 25; ++k)
                    t += "          K" + std::to_string(k) + " = 1\n";
                // Two sections of five layers each, so the four walls of a zone bring 40 layer
                // lines.
                t += Wall("          ", 5) + Wall("          ", 5);
                for (int w = 0; w < 2; ++w) {
                    t += "          BEGIN TRANS_ELEMENT\n            NAME = Window\n            "
                         "EXPND "
                         "= 0\n"
                         "            FLAGS = 0\n";
                    for (int k = 0; k < 40; ++k)
                        t += "            W" + std::to_string(k) + " = 0.5\n";
                    t += "          END TRANS_ELEMENT\n";
                }
                t += "        END OPAK_ELEMENT\n";
            }
            t += "      END OPAK_FOLDER\n      BEGIN BOUNDARY_FOLDER\n        NAME = BOUNDARY\n"
                 "        EXPND = 0\n        FLAGS = 0\n";
            for (int e = 0; e < 2; ++e)
                t += "        BEGIN BOUNDARY_ELEMENT\n          NAME = Floor\n          EXPND = 0\n"
                     "          FLAGS = 0\n" +
                     Wall("          ", 4) + "        END BOUNDARY_ELEMENT\n";
            t += "      END BOUNDARY_FOLDER\n      BEGIN NODE_SpBT\n        NAME = INTERNAL\n      "
                 "  "
                 "EXPND = 0\n";
            for (int e = 0; e < 2; ++e)
                t += "        BEGIN Internal_ELEMENT\n          NAME = Inner\n          EXPND = "
                     "0\n" +
                     Wall("          ", 3) + "        END Internal_ELEMENT\n";
            t += "      END NODE_SpBT\n";
            // These four blocks differ only in their name, which serves as both the block's
            // keyword and its NAME entry.
            for (const char *k : {"NODE_TB", "NODE_INFILTRATION", "NODE_IGain", "NODE_Humid"}) {
                t += std::string("      BEGIN ") + k + "\n        NAME = " + k +
                     "\n        EXPND = 0\n";
                for (int s = 0; s < 10; ++s)
                    t += "        LINE = 1,   24,   1,   7,   1,   53,   0.0\n";
                t += std::string("      END ") + k + "\n";
            }
            t += "    END NODE_ZONE\n";
        }
        t += "    BEGIN ADJOPAK_FOLDER\n      NAME = ADJACENT\n      EXPND = 0\n      FLAGS = 0\n";
        // One element fewer than zones: 200 zones give 199, and a single zone leaves the folder
        // empty.
        for (int z = 0; z + 1 < zones; ++z) {
            // The second id uses 10000001 + z, the id of zone z + 1: element 0 joins 10000000 and
            // 10000001.
            t += "      BEGIN ADJOPAK_ELEMENT\n        NAME = Party " + std::to_string(z) +
                 "\n        EXPND = 0\n        FLAGS = 0\n        ZONE1 = " + std::to_string(z) +
                 "\n        ZONE2 = " + std::to_string(z + 1) + "\n        IDZ_1 = {" +
                 std::to_string(10000000 + z) + "-0000-4000-8000-000000000000}\n        IDZ_2 = {" +
                 std::to_string(10000001 + z) + "-0000-4000-8000-000000000000}\n" +
                 Wall("        ", 3) + "      END ADJOPAK_ELEMENT\n";
        }
        t += "    END ADJOPAK_FOLDER\n  END VARIANT\n";
    }
    t += "END PROJECT\n";
    // Split only at the end, because pieces such as Wall's hold several lines at once.
    return kv::SplitAt(t, '\n');
}

// Files and program state shared by the benchmarks. The message list is registered by address, so
// the object must stay in place for as long as projects are opened or saved.
struct Setup {
    fs::path dir;
    fs::path file;
    size_t lines = 0;
    // 1,200 variants of one zone each: the size of a large office's variant study.
    fs::path variantsFile;
    size_t variantsLines = 0;
    kv::MessageList messages;
    // The start folder, the message list and the project kind are set here, before any benchmark
    // can open a file.
    Setup() {
        StartFolder = fs::path(KV_SOURCE_DIR);
        kv::SetTreeMessageList(&messages);
        // The zones and elements are generic blocks here: the reading of the file is measured.
        RegisterProjectKind();
        dir = fs::temp_directory_path() / "kv_bench_projectfile";
        // No error if the folder is left from an earlier run; the two files are then written anew.
        fs::create_directories(dir);
        file = dir / "large.kvd";
        std::vector<std::string> l = LargeProject(200);
        // Counted before `l` is reused for the second project; the counters report these numbers
        // later.
        lines = l.size();
        kv::WriteTextLinesAtomic(file, l);
        variantsFile = dir / "variants.kvd";
        l = LargeProject(1, 1200);
        variantsLines = l.size();
        kv::WriteTextLinesAtomic(variantsFile, l);
    }
};

// A function-local static: the library may call a benchmark several times to settle its iteration
// count, and the files are still written once.
Setup &Env() {
    static Setup s;
    return s;
}

void BM_LoadLargeProject(benchmark::State &state) {
    Setup &s = Env();
    for (auto _ : state) {
        auto tree = OpenProject(s.file);
        if (!tree)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree.get());
        // `tree` is destroyed at the end of each pass, so the global is cleared first and cannot
        // be left pointing to it. Both the clearing and the destruction are part of the measured
        // time.
        kv::SetCurrentProjectTree(nullptr);
    }
    state.counters["lines"] = static_cast<double>(s.lines);
    // Items are lines, so the library reports lines read per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(s.lines));
}
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond);

void BM_LoadProjectOf1200Variants(benchmark::State &state) {
    Setup &s = Env();
    for (auto _ : state) {
        auto tree = OpenProject(s.variantsFile);
        if (!tree)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree.get());
        kv::SetCurrentProjectTree(nullptr);
    }
    state.counters["lines"] = static_cast<double>(s.variantsLines);
    // The line count alone says little about size, so the bytes on disk are given too.
    state.counters["bytes"] = static_cast<double>(fs::file_size(s.variantsFile));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(s.variantsLines));
}
BENCHMARK(BM_LoadProjectOf1200Variants)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State &state) {
    Setup &s = Env();
    // Opened once, outside the loop: only the saving is timed, and every pass saves the same tree
    // over the same file.
    auto tree = OpenProject(s.file);
    if (!tree) {
        state.SkipWithError("load failed");
        return;
    }
    const fs::path out = s.dir / "saved.kvd";
    for (auto _ : state) {
        if (!SaveProject(*tree, out, s.dir / "Templates"))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    // Cleared only after the last save, while `tree` still exists.
    kv::SetCurrentProjectTree(nullptr);
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

// The project's lines alone, without the file.
void BM_WriteLargeProjectLines(benchmark::State &state) {
    Setup &s = Env();
    auto tree = OpenProject(s.file);
    // Taking the size is enough to use the result; each pass still builds and frees the full list
    // of lines.
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectFileLines(*tree).size());
    kv::SetCurrentProjectTree(nullptr);
}
BENCHMARK(BM_WriteLargeProjectLines)->Unit(benchmark::kMillisecond);

// The climate file a variant reads at load.
void BM_ReadClimateFileForVariant(benchmark::State &state) {
    // Called for its side effects, the start folder and the message list; the project files are
    // not used here.
    Env();
    const fs::path climate = kv::ClimateDataFolder(KV_SOURCE_DIR) / "TRY Deutschland.try";
    TVariantData v;
    // Factors and offsets are texts in this record; 1 and 0 are the neutral values.
    v.TEMULT = v.IDIRMULT = v.IDIFMULT = "1";
    v.TEADD = v.IDIRADD = v.IDIFADD = "0";
    v.NoExtFile = 1;
    for (auto _ : state) {
        // New objects in every pass, so that each read fills an empty year instead of reusing the
        // memory of the one before.
        ClimateYear year;
        ClimateLocationTexts texts;
        bool missing = false;
        auto r = LoadClimateForSimulation(climate, ClimateSettingsOf(v), year, texts, missing);
        if (!r.Ok())
            state.SkipWithError(r.Message.c_str());
        benchmark::DoNotOptimize(year.Climate.data());
    }
}
BENCHMARK(BM_ReadClimateFileForVariant)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
