#include "ProjectTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/AtomicFile.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {

struct AtomicSave : ProjectEnv {
    std::unique_ptr<kv::ProjectTree> tree;
    void SetUp() override {
        ProjectEnv::SetUp();
        tree = CreateNewProject();
        ASSERT_TRUE(tree);
    }
    bool Save(const fs::path &file) {
        ui.Clear();
        return SaveProject(*tree, file, scratch / "Templates");
    }
    std::string SavedText() { return ReadBytes(scratch / "reference.kvd"); }
    static mode_t Mode(const fs::path &p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    // The folder holds exactly these names.
    void ExpectOnly(const std::vector<std::string> &names) {
        std::vector<std::string> found;
        for (const auto &e : fs::directory_iterator(scratch))
            found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
};

TEST_F(AtomicSave, KeepsThePermissionsOfTheFileItReplaces) {
    ASSERT_TRUE(Save(scratch / "reference.kvd"));
    const fs::path file = scratch / "p.kvd";
    for (mode_t mode : {0600, 0640, 0664, 0604, 0200}) {
        SCOPED_TRACE(mode);
        { std::ofstream(file) << "old"; }
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(Save(file)) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
        EXPECT_EQ(Mode(file), mode);
        ::chmod(file.c_str(), 0600);
        EXPECT_EQ(ReadBytes(file), SavedText());
    }
    ExpectOnly({"p.kvd", "reference.kvd"});
}

TEST_F(AtomicSave, WritesThroughASymbolicLinkAndKeepsTheLink) {
    ASSERT_TRUE(Save(scratch / "reference.kvd"));
    fs::create_directories(scratch / "real");
    const fs::path target = scratch / "real" / "p.kvd";
    { std::ofstream(target) << "old"; }
    // A relative link, and a link to a link.
    fs::create_symlink(fs::path("real") / "p.kvd", scratch / "link.kvd");
    fs::create_symlink("link.kvd", scratch / "link2.kvd");
    for (const char *name : {"link.kvd", "link2.kvd"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Save(scratch / name));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(scratch / name)));
        EXPECT_EQ(ReadBytes(target), SavedText());
        { std::ofstream(target) << "old"; }
    }
    // A link whose file does not exist yet: the file is made where the link points.
    fs::create_symlink(fs::path("real") / "new.kvd", scratch / "dangling.kvd");
    ASSERT_TRUE(Save(scratch / "dangling.kvd"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(scratch / "dangling.kvd")));
    EXPECT_EQ(ReadBytes(scratch / "real" / "new.kvd"), SavedText());
    // A loop of links is refused with its reason.
    fs::create_symlink("loop2.kvd", scratch / "loop1.kvd");
    fs::create_symlink("loop1.kvd", scratch / "loop2.kvd");
    EXPECT_FALSE(Save(scratch / "loop1.kvd"));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Too many symbolic links"), std::string::npos);
    EXPECT_FALSE(fs::exists(scratch / "real" / "p.kvd.tmp"));
}

TEST_F(AtomicSave, ARefusedOrFailedSaveSaysWhyAndLeavesTheFileAsItWas) {
    const fs::path readOnly = scratch / "ro.kvd";
    { std::ofstream(readOnly) << "mine"; }
    ::chmod(readOnly.c_str(), 0444);
    fs::create_directories(scratch / "folder.kvd");
    struct Case {
        fs::path file;
        const char *reason;
    };
    const Case cases[] = {
        {readOnly, "The file is read-only."},
        {scratch / "none" / "x.kvd", "The folder does not exist."},
        {scratch / "folder.kvd", "The name belongs to a folder."},
        {"/dev/null", "device or pipe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_FALSE(Save(c.file));
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
        EXPECT_NE(ui.Boxes[0].Text.find("Can not save project file: \r\n\n" + c.file.string()),
                  std::string::npos);
        EXPECT_NE(ui.Boxes[0].Text.find(c.reason), std::string::npos) << ui.Boxes[0].Text;
    }
    EXPECT_EQ(ReadBytes(readOnly), "mine");
    EXPECT_EQ(Mode(readOnly), 0444);
    ExpectOnly({"ro.kvd", "folder.kvd"});
}

TEST_F(AtomicSave, AStrayTemporaryFileOfAKilledSaveIsReplacedNotMultiplied) {
    const fs::path file = scratch / "p.kvd";
    const fs::path stray = kv::AtomicTempPath(file);
    EXPECT_EQ(stray, scratch / "p.kvd.tmp");
    { std::ofstream(stray) << std::string(100000, 'x'); }
    // Even a link of that name is replaced, never followed.
    { std::ofstream(scratch / "victim") << "keep"; }
    ASSERT_TRUE(Save(file));
    ExpectOnly({"p.kvd", "victim"});
    fs::create_symlink("victim", stray);
    ASSERT_TRUE(Save(file));
    EXPECT_EQ(ReadBytes(scratch / "victim"), "keep");
    ExpectOnly({"p.kvd", "victim"});
    auto reopened = OpenProject(file);
    EXPECT_TRUE(reopened);
}

TEST_F(AtomicSave, AWriteThatFailsHalfwayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const fs::path file = scratch / "p.kvd";
    { std::ofstream(file) << "old"; }
    // A file size limit makes the write fail after its first bytes, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = Save(file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("The file is larger than the system allows."),
              std::string::npos)
        << ui.Boxes[0].Text;
    EXPECT_EQ(ReadBytes(file), "old");
    ExpectOnly({"p.kvd"});
}

} // namespace
