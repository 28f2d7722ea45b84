// The command-line runner that benchmarks, validation and checks run projects with, run as the
// built program: its options stand anywhere or are refused with the usage, and a run the check
// refuses prints the check's findings.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Text.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;

#ifdef KV_RUN_PROGRAM

struct Ran {
    int status = -1; // the exit status, -1 when it did not exit
    std::string out, err;
};

std::string FileText(const fs::path &file) {
    std::string text;
    kv::ReadDecodedText(file, text);
    return text;
}

// kv_run with `args`, its output and errors caught in files of `folder`, its input the file
// `input` when given.
Ran RunKv(const std::vector<std::string> &args, const fs::path &folder,
          const fs::path &input = {}) {
    const fs::path out = folder / "out.txt", err = folder / "err.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!input.empty())
        posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{KV_RUN_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Ran ran;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KV_RUN_PROGRAM, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "kv_run not started: " << spawned;
        return ran;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        ran.status = WEXITSTATUS(status);
    ran.out = FileText(out);
    ran.err = FileText(err);
    return ran;
}

struct KvRun : ::testing::Test {
    fs::path folder;
    const std::string start = KV_SOURCE_DIR;
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kv_run_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// --exact prints no time, so two runs of one build print the same text.
TEST_F(KvRun, TakesItsOptionsAnywhereAndRefusesWhatItDoesNotKnowWithItsUsage) {
    const std::string project = KV_SOURCE_DIR "/Templates/template1.kvd";
    const Ran first = RunKv({"--exact", project, start}, folder);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("  exact zone "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("SIMULATION FINISHED"), std::string::npos) << first.out;
    for (const char *time : {"Computing time", "CPU time", "wall ", " sec"})
        EXPECT_EQ(first.out.find(time), std::string::npos) << time << " in\n" << first.out;
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{project, "--exact", start},
          std::vector<std::string>{project, start, "--exact"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Ran ran = RunKv(args, folder);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.out, first.out);
    }

    struct Refusal {
        std::vector<std::string> args;
        std::string says;
    };
    const Refusal refusals[] = {
        {{project, start, "--exakt"}, "kv_run: unknown option --exakt\n"},
        {{"-x", project}, "kv_run: unknown option -x\n"},
        {{project, start, "more"}, "kv_run: one argument too many: more\n"},
        {{"--each", start, "more"}, "kv_run: one argument too many: more\n"},
        {{"--exact"}, "kv_run: no project file\n"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(::testing::PrintToString(r.args));
        const Ran ran = RunKv(r.args, folder);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, r.says + "usage: kv_run [--exact] [--help] PROJECT.kvd [START_FOLDER]\n"
                                    "       kv_run [--exact] --each [START_FOLDER]\n");
        EXPECT_EQ(ran.out, "");
    }
}

// One kv_run --each answers each project of its input as a kv_run of that project alone, whatever
// it ran before: a project that runs, one that runs after another, one the check refuses and one
// that is not there, each followed by the status its run alone ends with.
TEST_F(KvRun, EachRunsEveryProjectOfItsInputAsARunOfItAloneAndGivesItsStatus) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(KV_TEST_DATA "/variant/everykind.kvd", lines));
    // Its year is the climate file's modified, another than the template's before it: a
    // project read before must not lend its year to the next.
    ASSERT_TRUE(kv::WriteTextLinesAtomic(folder / "everykind.kvd", lines));
    for (std::string &line : lines)
        if (kv::Trim(line.substr(0, line.find('='))) == "TRYORT")
            line = line.substr(0, line.find('=') + 1) + " not installed.try";
    ASSERT_TRUE(kv::WriteTextLinesAtomic(folder / "refused.kvd", lines));
    const std::vector<std::string> projects{
        start + "/Templates/template3.kvd", (folder / "everykind.kvd").string(),
        (folder / "refused.kvd").string(), (folder / "not there.kvd").string(),
        start + "/Templates/template3.kvd"};
    std::string expected;
    for (const std::string &p : projects) {
        const Ran alone = RunKv({"--exact", p, start}, folder);
        expected += alone.out + "end of project, status " + std::to_string(alone.status) + "\n";
    }
    ASSERT_TRUE(kv::WriteTextLinesAtomic(folder / "projects.txt", projects));
    const Ran each = RunKv({"--each", "--exact", start}, folder, folder / "projects.txt");
    EXPECT_EQ(each.status, 0) << each.err;
    EXPECT_EQ(each.out, expected);
    for (const char *told : {"  exact zone ", "refused before its first hour", "status 1\n"})
        EXPECT_NE(expected.find(told), std::string::npos) << told;
}

TEST_F(KvRun, ARunTheCheckRefusesPrintsTheChecksFindingsAndFails) {
    // An external data file a line short, which the zone's heating set temperature comes from.
    std::vector<std::string> ext{"# hours", "Hour\tT", "[h]\t[C]"};
    for (int h = 1; h < 8760; ++h)
        ext.push_back(std::to_string(h) + "\t20");
    ASSERT_TRUE(kv::WriteTextLinesAtomic(folder / "short.ext", ext));
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(KV_TEST_DATA "/variant/everykind.kvd", lines));
    for (std::string &line : lines) {
        const std::string key = kv::Trim(line.substr(0, line.find('=')));
        if (key == "EXT_FILE")
            line = line.substr(0, line.find('=') + 1) + " " + (folder / "short.ext").string();
        else if (key == "CHK_EXT_H")
            line = line.substr(0, line.find('=') + 1) + " 1";
    }
    ASSERT_TRUE(kv::WriteTextLinesAtomic(folder / "short.kvd", lines));

    const Ran ran = RunKv({(folder / "short.kvd").string(), start}, folder);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Error(s) exists!"), std::string::npos) << ran.err;
    EXPECT_NE(ran.out.find("  |  ERROR !\tExternal data file: More or less than 8760 data-lines in "
                           "external data file: <short.ext>"),
              std::string::npos)
        << ran.out;
    EXPECT_EQ(ran.out.find("  Zone "), std::string::npos) << "figures of a run that never ran";
}

// An element between zones that names a zone the variant does not hold (a zone deleted in
// another copy of the file) stands on the first zone twice after the open: the check names the
// zone it lacks, not two identical zones the user never chose.
TEST_F(KvRun, AnElementBetweenZonesNamingAMissingZoneIsRefusedNamingThatZone) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(KV_TEST_DATA "/adjacent/twozones.kvd", lines));
    for (std::string &line : lines) {
        const std::string key = kv::Trim(line.substr(0, line.find('=')));
        const std::string head = line.substr(0, line.find('=') + 1);
        if (key == "ZONE2")
            line = head + " 5";
        else if (key == "IDZ_2")
            line = head + " {B0B0B0B0-0000-4000-8000-0000000000FF}";
        else if (key == "NAMEZ2")
            line = head + " Attic";
    }
    ASSERT_TRUE(kv::WriteTextLinesAtomic(folder / "missing.kvd", lines));

    const Ran ran = RunKv({(folder / "missing.kvd").string(), start}, folder);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.out.find("> : references non-existent zone (Attic)"), std::string::npos)
        << ran.out;
    EXPECT_EQ(ran.out.find("Identical zones selected"), std::string::npos) << ran.out;
    EXPECT_EQ(ran.out.find("  Zone "), std::string::npos) << "figures of a run that never ran";
}

// The balance kv_run prints for a building whose zones are joined by elements between them (the
// storeys' floor, the corridor's walls): each zone's residual and each such element's is round-off
// of the year's flows, not the heat that went through the element.
TEST_F(KvRun, EveryZoneAndEveryElementBetweenZonesPrintsABalanceThatCloses) {
    const struct {
        int n;
        std::size_t zones, between;
    } templates[] = {{3, 2, 1}, {5, 3, 2}};
    for (const auto &t : templates) {
        SCOPED_TRACE("template " + std::to_string(t.n));
        const Ran ran = RunKv(
            {start + "/Templates/template" + std::to_string(t.n) + ".kvd", start}, folder);
        ASSERT_EQ(ran.status, 0) << ran.err;
        std::size_t zones = 0, between = 0;
        std::size_t at = 0;
        for (std::size_t end; (end = ran.out.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = ran.out.substr(at, end - at);
            const std::size_t balance = line.find("energy balance: residual ");
            if (balance == std::string::npos)
                continue;
            (line.starts_with("  Between zones ") ? between : zones) += 1;
            double residual = 0, gross = 0;
            ASSERT_EQ(std::sscanf(line.c_str() + balance, "energy balance: residual %lf J of %lf J",
                                  &residual, &gross),
                      2)
                << line;
            EXPECT_GT(gross, 1e8) << line;
            EXPECT_LE(std::fabs(residual), gross * 1e-12) << line;
        }
        EXPECT_EQ(zones, t.zones);
        EXPECT_EQ(between, t.between);
    }
}

#else
TEST(KvRun, NeedsTheBenchmarksBuilt) { GTEST_SKIP() << "kv_run is built with the benchmarks"; }
#endif

} // namespace
