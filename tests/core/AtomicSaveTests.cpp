/*
 * Saves projects, and in one test a report, into a scratch folder, then checks what is on disk:
 * the bytes, the mode bits, the links and the names left in the folder. The fixture loads one new
 * project per test, and its save helper empties the recorded message boxes first, so a box seen
 * after a save belongs to that save. Tests that compare contents first write a plain reference
 * copy and hold every other result against it. Two tests fork, because they need real concurrent
 * writers or a process limit that must not reach the test program.
 */
#include "ProjectTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/AtomicFile.h"
#include "core/report/ReportExport.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {

// The base fixture must be set up before the tree is made, hence the order in SetUp.
struct AtomicSave : ProjectEnv {
    std::unique_ptr<kv::ProjectTree> tree;
    void SetUp() override {
        ProjectEnv::SetUp();
        tree = CreateNewProject();
        ASSERT_TRUE(tree);
    }
    // Goes through the same call for every target, so a test varies only the path. False means the
    // save was refused or failed, with the reason in ui.Boxes.
    bool Save(const fs::path &file) {
        ui.Clear();
        return SaveProject(*tree, file, scratch / "Templates");
    }
    // Needs an earlier Save to reference.kvd in the same test; it is the expected text of any
    // other save of this unchanged tree.
    std::string SavedText() { return ReadBytes(scratch / "reference.kvd"); }
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits. stat
    // follows links, so a link reports the mode of its target.
    static mode_t Mode(const fs::path &p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    // The folder holds exactly these names.
    void ExpectOnly(const std::vector<std::string> &names) {
        // Looks at one level only: a subfolder counts as one name and its contents are not seen.
        // Both lists are sorted because directory iteration has no defined order.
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
    // 0664 has a group write bit that a common umask of 022 would strip from a newly created file,
    // so a replacement keeps it only if the mode is set explicitly. 0200 lets the owner write but
    // not read.
    for (mode_t mode : {0600, 0640, 0664, 0604, 0200}) {
        SCOPED_TRACE(mode);
        { std::ofstream(file) << "old"; }
        // chmod ignores the umask, so the file starts with exactly this mode.
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(Save(file)) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
        // Checked before the mode is widened to 0600, which is needed so that a 0200 file can be
        // read back below.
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
    // A relative link is resolved from its own folder, so this one passes through link.kvd and on
    // to real/p.kvd.
    fs::create_symlink("link.kvd", scratch / "link2.kvd");
    for (const char *name : {"link.kvd", "link2.kvd"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Save(scratch / name));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(scratch / name)));
        // The target is set back to "old" after each pass, so the second link has to bring the new
        // text by itself.
        EXPECT_EQ(ReadBytes(target), SavedText());
        { std::ofstream(target) << "old"; }
    }
    // A link whose file does not exist yet: the file is made where the link points.
    fs::create_symlink(fs::path("real") / "new.kvd", scratch / "dangling.kvd");
    // The link itself exists but fs::exists on it would say no, so a save must tell a dangling
    // link from a plain new name.
    ASSERT_TRUE(Save(scratch / "dangling.kvd"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(scratch / "dangling.kvd")));
    EXPECT_EQ(ReadBytes(scratch / "real" / "new.kvd"), SavedText());
    // A loop of links is refused with its reason.
    fs::create_symlink("loop2.kvd", scratch / "loop1.kvd");
    // A link may name something that does not exist yet, which is why loop1 could be made before
    // loop2. Following either one now never reaches a file.
    fs::create_symlink("loop1.kvd", scratch / "loop2.kvd");
    EXPECT_FALSE(Save(scratch / "loop1.kvd"));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Too many symbolic links"), std::string::npos);
    EXPECT_FALSE(fs::exists(scratch / "real" / "p.kvd.tmp"));
}

TEST_F(AtomicSave, ARefusedOrFailedSaveSaysWhyAndLeavesTheFileAsItWas) {
    // Replacing a file by rename needs write permission on its folder, not on the file. A 0444
    // file in a writable folder is therefore kept only if the save looks at the file's own mode
    // first.
    const fs::path readOnly = scratch / "ro.kvd";
    { std::ofstream(readOnly) << "mine"; }
    ::chmod(readOnly.c_str(), 0444);
    fs::create_directories(scratch / "folder.kvd");
    struct Case {
        fs::path file;
        const char *reason;
    };
    // Each target fails for a different cause: the file's mode, a missing parent, a folder in the
    // file's place, and something that is not a regular file.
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
        // The message must name the path as the caller gave it, followed somewhere by the reason
        // of the case.
        EXPECT_NE(ui.Boxes[0].Text.find("Can not save project file: \r\n\n" + c.file.string()),
                  std::string::npos);
        EXPECT_NE(ui.Boxes[0].Text.find(c.reason), std::string::npos) << ui.Boxes[0].Text;
    }
    EXPECT_EQ(ReadBytes(readOnly), "mine");
    EXPECT_EQ(Mode(readOnly), 0444);
    // Also shows that the missing folder "none" was not created and that no temporary file stayed
    // behind.
    ExpectOnly({"ro.kvd", "folder.kvd"});
}

// A save killed before its rename leaves its temporary file beside the target. The next save of
// that target, through any writer, removes it, and nothing else: a folder, a link, a file of
// another form or of another target, and the temporary file of a save of the same target going
// on elsewhere (held locked) stay as they were and are in no save's way.
TEST_F(AtomicSave, TheNextSaveRemovesTheTemporaryFilesKilledSavesLeftAndNothingElse) {
    kv::ReportLines report{{"Report line", false}};
    // Pairs a target name with the call that writes it, so both writers run through the same
    // leftovers.
    struct Writer {
        const char *file;
        std::function<bool(const fs::path &)> save;
    };
    const Writer writers[] = {
        {"p.kvd", [&](const fs::path &f) { return Save(f); }},
        {"v_Report.inf",
         [&](const fs::path &f) {
             std::string error;
             return kv::ExportReport(f, report, error);
         }},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.file);
        // One folder per writer, p and v_Report, keeps the leftovers of one pass out of the
        // listing of the other.
        const fs::path folder = scratch / fs::path(w.file).stem();
        fs::create_directories(folder);
        const std::string name = w.file;
        // The form that gets removed: the full target name, a dot, eight lower-case letters or
        // digits, then ".tmp".
        const std::vector<std::string> stale = {name + ".abcd1234.tmp", name + ".0z9y8x7w.tmp"};
        for (const std::string &s : stale)
            std::ofstream(folder / s) << std::string(100000, 'x');
        fs::create_directories(folder / (name + ".tmp"));
        // "folder12" has eight fitting characters, so this name matches the form and is spared
        // only for being a folder. The link zzzz9999 below is spared likewise for being a link.
        fs::create_directories(folder / (name + ".folder12.tmp"));
        { std::ofstream(folder / "victim") << "keep"; }
        fs::create_symlink("victim", folder / (name + ".zzzz9999.tmp"));
        std::vector<std::string> kept = {name + ".tmp", name + ".folder12.tmp",
                                         name + ".zzzz9999.tmp", "victim"};
        // Each name but the last misses the form in one point: capitals, seven or nine characters,
        // text after ".tmp", a capital ending, a letter in front, another target. live0001 fits
        // fully and is kept only because of the lock taken below.
        for (const std::string &alike : std::vector<std::string>{
                 name + ".ABCD1234.tmp", name + ".abcd123.tmp", name + ".abcd12345.tmp",
                 name + ".abcd1234.tmp.keep", name + ".abcd1234.TMP", "x" + name + ".abcd1234.tmp",
                 "q.kvd.abcd1234.tmp", name + ".live0001.tmp"}) {
            std::ofstream(folder / alike) << "keep";
            kept.push_back(alike);
        }
        // A save of the same file in another window or program: its file is held locked.
        const int live = ::open((folder / (name + ".live0001.tmp")).c_str(), O_RDWR);
        ASSERT_GE(live, 0);
        // flock belongs to the open file description, so a second open of the file conflicts with
        // it even within this same process. The descriptor stays open until both saves are done,
        // since closing it releases the lock.
        ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

        // The second round replaces a file that now exists, and would reveal a temporary file left
        // by the first.
        for (int round = 0; round < 2; ++round)
            ASSERT_TRUE(w.save(folder / name)) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
        ::close(live);
        std::vector<std::string> left;
        for (const auto &e : fs::directory_iterator(folder))
            left.push_back(e.path().filename().string());
        // The saved file itself is the one name added to those that had to survive.
        kept.push_back(name);
        std::sort(left.begin(), left.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(left, kept);
        // Shows that the link was not followed, neither for writing nor for removal.
        EXPECT_EQ(ReadBytes(folder / "victim"), "keep");
        EXPECT_EQ(ReadBytes(folder / (name + ".abcd1234.tmp.keep")), "keep");
        EXPECT_EQ(ReadBytes(folder / (name + ".live0001.tmp")), "keep");
    }
}

TEST_F(AtomicSave, AFileOfTheLongestNameSavesAndReopens) {
    // The temporary file's name beside it must fit within the longest name too.
    const std::string longName = std::string(251, 'a') + ".kvd";
    const fs::path file = scratch / longName;
    ASSERT_TRUE(Save(file)) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
    EXPECT_TRUE(OpenProject(file));
    ExpectOnly({longName});
}

// Two processes save the same file at once, again and again, while a third reads it: every read
// finds one of the two complete texts, every save succeeds, and no temporary file is left.
TEST_F(AtomicSave, TwoProcessesSavingTheSameFileAtOnceNeverLeaveATornFile) {
    // The second project must save to a different text, or a mixture of the two could not be
    // recognised; the ASSERT_NE below checks this.
    auto other = OpenProject(DataDir / "allkinds.kvd");
    ASSERT_TRUE(other);
    fs::create_directories(scratch / "ref");
    ASSERT_TRUE(Save(scratch / "ref" / "a.kvd"));
    ASSERT_TRUE(SaveProject(*other, scratch / "ref" / "b.kvd", scratch / "Templates"));
    const std::string textA = ReadBytes(scratch / "ref" / "a.kvd");
    const std::string textB = ReadBytes(scratch / "ref" / "b.kvd");
    ASSERT_NE(textA, textB);

    fs::create_directories(scratch / "shared");
    const fs::path file = scratch / "shared" / "p.kvd";
    constexpr int Rounds = 150;
    std::vector<pid_t> writers;
    for (kv::ProjectTree *tree : {this->tree.get(), other.get()}) {
        // Each child works on its own copy of the tree, so the processes share nothing but the
        // file on disk.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int i = 0; i < Rounds; ++i)
                if (!SaveProject(*tree, file, scratch / "Templates"))
                    ++failed;
            ::_exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    int torn = 0, reads = 0;
    std::string tornReason;
    // Each pass reads the file once, then recounts the writers still running. The loop ends when
    // both have been reaped.
    for (size_t running = writers.size(); running > 0;) {
        // Until the first save finishes there is no file to read.
        if (fs::exists(file)) {
            const std::string text = ReadBytes(file);
            ++reads;
            // The count rises only for a text that is neither of the two, and the size of the
            // first such text is kept for the failure message.
            if (text != textA && text != textB && ++torn == 1)
                tornReason = std::to_string(text.size()) + " bytes";
        }
        running = 0;
        for (pid_t &pid : writers) {
            int status = 0;
            // A reaped writer is marked with 0. The test for pid > 0 matters because waitpid with
            // 0 would wait for any child in the process group.
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "a save failed in writer " << pid;
                pid = 0;
            }
            running += pid > 0;
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads, first " << tornReason;
    const std::string last = ReadBytes(file);
    EXPECT_TRUE(last == textA || last == textB);
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(scratch / "shared"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"p.kvd"});
}

// Under a file size limit the save fails with its reason; the program goes on (SIGXFSZ would
// end it) and no temporary file stays. Run in a child, which may die without harming the tests.
TEST_F(AtomicSave, AFileSizeLimitFailsTheSaveWithItsReasonInsteadOfEndingTheProgram) {
    const fs::path file = scratch / "p.kvd";
    { std::ofstream(file) << "old"; }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action of SIGXFSZ ends the process. Restoring it removes any handling
        // inherited from the test program, so surviving is up to the save itself.
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        // Only the soft limit is lowered. The project's text must be longer than 1000 bytes for
        // the limit to be hit.
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool ok = Save(file);
        // A failed expectation in the child would stay in the child's memory, so the outcome is
        // folded into its exit status instead.
        const bool named = ui.Boxes.size() == 1 &&
                           ui.Boxes[0].Text.find("The file is larger than the system allows.") !=
                               std::string::npos;
        ::_exit(!ok && named ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Asked apart from the exit status, so that death by a signal reads differently from a save
    // that went on without giving its reason.
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no failure with its reason";
    EXPECT_EQ(ReadBytes(file), "old");
    ExpectOnly({"p.kvd"});
}

} // namespace
