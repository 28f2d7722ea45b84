// Every file the user keeps is written by one safe save: a save that fails half way (the disk
// full, a file size limit) says why and leaves the file it would have replaced whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "MainTestFixture.h"
#include "core/base/AtomicFile.h"
#include "core/base/FileBytes.h"
#include "core/libraries/MaterialLibrary.h"
#include "core/libraries/WallLibrary.h"
#include "core/report/ReportExport.h"
#include "core/variant/ClimateImport.h"
#include "core/variant/ExternalData.h"
#include "gui/ProjectForm.h"

namespace {

namespace fs = std::filesystem;
using maintest::MainFixture;

// The process's file size limit lowered while it lives. The program quiets SIGXFSZ as it starts
// (main() does), so a write past the limit fails with EFBIG as on a full disk. Nothing is
// asserted while it holds: a test log written to a file would be cut too.
struct FileSizeLimit {
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = std::min<rlim_t>(bytes, saved.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
};

std::string SavedBytes(const fs::path &file) {
    std::string bytes;
    kv::ReadFileBytes(file, bytes, 1u << 30);
    return bytes;
}

std::vector<std::string> FolderNames(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A picture that JPEG cannot squeeze into a few bytes.
QImage NoisyPicture() {
    QImage image(240, 180, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, static_cast<QRgb>(random()) | 0xFF000000u);
    return image;
}

// A weather-service test reference year of 8760 hours in the fixed-column layout, with the
// header of the small sample.
fs::path WriteFullYearSource(const fs::path &folder) {
    std::vector<std::string> lines;
    kv::ReadTextLines(fs::path(KV_TEST_DATA) / "climate" / "small-try.dat", lines);
    lines.resize(10);
    const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= days[m - 1]; ++d)
            for (int h = 1; h <= 24; ++h) {
                char line[128];
                std::snprintf(line, sizeof line, "%3d%9d%4d%4d%16.1f%8.1f%22d%10d%6d", 1, m, d, h,
                              3.5, -2.3 + h % 7, 87, h > 8 && h < 17 ? 120 : 0,
                              h > 7 && h < 18 ? 60 : 0);
                lines.push_back(line);
            }
    const fs::path source = folder / "year-try.dat";
    kv::WriteTextLinesAtomic(source, lines);
    return source;
}

struct SafeSave : MainFixture {
    TFormProject *project = nullptr;
    fs::path root;

    void SetUp() override {
        MainFixture::SetUp();
        kv::KeepFileSizeLimitFromEndingProgram();
        root = fs::path(dir.path().toStdString());
        ASSERT_TRUE(form->CreateNewProject());
        TFElementeTree *tree = Tree();
        emit tree->TV->itemDoubleClicked(tree->ItemOf(tree->Tree().GetFirstNode()), 0);
        project = form->findChild<TFormProject *>("TFormProject");
        ASSERT_NE(project, nullptr);
        ui.Clear();
    }
    void TearDown() override {
        WallLibraryEntries.clear();
        MainFixture::TearDown();
    }

    // What a save reports: whether it says it saved, and what the user was told.
    struct Told {
        bool saved = false;
        std::string text;
    };
    // A writer that shows its failure in a box.
    Told Boxed(bool saved) {
        Told told{saved, {}};
        for (const std::string &t : ui.Texts())
            told.text += t + "\n";
        return told;
    }
};

// One case for each kind of file the program writes for the user, each through the writer its
// window calls: under a file size limit smaller than the new file, the save says it failed, which
// file and why, the old file stays whole and no temporary file is left; without the limit it
// saves.
TEST_F(SafeSave, EveryFileTheUserKeepsIsLeftWholeByAFailedSave) {
    fs::create_directories(root / "sources");
    const QString picture = QString::fromStdString((root / "sources" / "plan.png").string());
    ASSERT_TRUE(NoisyPicture().save(picture, "PNG"));
    ASSERT_TRUE(project->LoadPlanImage(picture));
    const fs::path climateSource = WriteFullYearSource(root / "sources");
    std::vector<kv::MaterialRow> materialRows;
    std::vector<std::string> materials;
    const fs::path libraries = fs::path(KV_SOURCE_DIR) / "Lib";
    ASSERT_TRUE(
        kv::ReadMaterialFile(libraries / "Layer_Lib" / "Mat1.dat", materialRows, materials));
    // A library of a few dozen materials.
    for (const std::string &line : std::vector<std::string>(materials))
        for (int copy = 1; copy <= 8; ++copy)
            materials.push_back(line + " " + std::to_string(copy));
    ASSERT_EQ(kv::LoadWallLibraryFile(libraries / "Wall_Lib" / "External.dat"),
              kv::WallLibraryLoad::Loaded);
    kv::ExtDataTable external = kv::ExtDataTable::New();
    kv::ReportLines report;
    for (int i = 0; i < 200; ++i)
        report.push_back({"Report line " + std::to_string(i), false});

    struct Case {
        const char *file;
        std::function<Told(const fs::path &)> save;
    };
    const Case cases[] = {
        {"project.kvd",
         [&](const fs::path &f) { return Boxed(form->SaveProjectAs(QString::fromStdString(f))); }},
        {"Mat1.dat", [&](const fs::path &f) { return Boxed(kv::SaveMaterialFile(f, materials)); }},
        {"External.dat", [&](const fs::path &f) { return Boxed(kv::SaveWallLibraryFile(f)); }},
        {"data.ext",
         [&](const fs::path &f) {
             Told told;
             told.saved = external.Save(f, &told.text);
             return told;
         }},
        {"year-try.try",
         [&](const fs::path &f) {
             ui.Script({kv::MsgAnswer::Yes}); // replace the climate file of that name
             return Boxed(!kv::ImportDwdClimate(climateSource, f.parent_path()).empty());
         }},
        {"settings_Report.inf",
         [&](const fs::path &f) {
             Told told;
             told.saved = kv::ExportReport(f, report, told.text);
             return told;
         }},
        {"compare.xlsx",
         [&](const fs::path &f) {
             return Boxed(project->ExportComparison(QString::fromStdString(f), false));
         }},
        {"plan.jpg",
         [&](const fs::path &f) {
             return Boxed(project->SavePlanImage(QString::fromStdString(f)));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path folder = root / fs::path(c.file).stem();
        fs::create_directories(folder);
        const fs::path file = folder / c.file;
        const std::string old = "The file saved before, which a failed save must leave whole.\r\n";
        MainFixture::WriteFile(QString::fromStdString(file), QByteArray::fromStdString(old));
        ui.Clear();
        Told told;
        {
            FileSizeLimit limit(2048);
            told = c.save(file);
        }
        EXPECT_FALSE(told.saved);
        // The file is named with the reason, whether or not the writer adds a heading.
        EXPECT_NE(
            told.text.find(file.string() + "\r\n\nThe file is larger than the system allows."),
            std::string::npos)
            << told.text;
        const std::string left = SavedBytes(file);
        EXPECT_TRUE(left == old) << "the old file became " << left.size() << " bytes";
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{c.file});

        ui.Clear();
        told = c.save(file);
        EXPECT_TRUE(told.saved) << told.text;
        EXPECT_GT(SavedBytes(file).size(), 2048u);
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{c.file});
    }
}

#if KV_HAVE_XLSXWRITER
// The workbook writer builds each part of the workbook in a scratch file before it packs it: a
// part cut off there (its disk full, a file size limit) still packs into a workbook that looks
// whole, and a cell it refuses is left out without a word. Such a workbook is never reported as
// saved nor put in the old one's place.
TEST_F(SafeSave, AWorkbookIsSavedWholeOrNotAtAll) {
    // Long names (a cell holds at most 32,767 characters) fill the shared strings' part beyond
    // the limit, while the packed workbook stays far within it.
    const std::string name = "Town hall " + std::string(30000, 'x') + " end of name";
    const std::string variant = "Variant " + std::string(30000, 'y') + " end of name";
    project->Work.NAME = name;
    Tree()->Tree().GetFirstNode()->Item(0)->SetText(variant);
    const fs::path file = root / "compare.xlsx";
    const std::string old = "The workbook exported before.";
    MainFixture::WriteFile(QString::fromStdString(file), QByteArray::fromStdString(old));
    bool saved = true;
    {
        FileSizeLimit limit(40 * 1024);
        saved = project->ExportComparison(QString::fromStdString(file.string()), false);
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(ui.Boxes[0].Text.rfind("Can not save workbook: \r\n\n" + file.string() + "\r\n\n", 0),
              0u)
        << ui.Boxes[0].Text;
    EXPECT_EQ(SavedBytes(file), old);
    EXPECT_EQ(FolderNames(root), (std::vector<std::string>{"Templates", "compare.xlsx"}));

    // A name longer than a cell holds fails the export too, rather than leaving the sheet
    // without it.
    project->Work.NAME = std::string(40000, 'z');
    ui.Clear();
    EXPECT_FALSE(project->ExportComparison(QString::fromStdString(file.string()), false));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("32,767"), std::string::npos) << ui.Boxes[0].Text;
    EXPECT_EQ(SavedBytes(file), old);
    EXPECT_EQ(FolderNames(root), (std::vector<std::string>{"Templates", "compare.xlsx"}));

    // Without the limit the whole name is in the workbook.
    project->Work.NAME = name;
    ui.Clear();
    ASSERT_TRUE(project->ExportComparison(QString::fromStdString(file.string()), false))
        << ::testing::PrintToString(ui.Texts());
    QProcess unzip;
    unzip.start("unzip", {"-p", QString::fromStdString(file.string()), "xl/sharedStrings.xml"});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        GTEST_SKIP() << "no unzip to read the workbook with";
    const QByteArray strings = unzip.readAllStandardOutput();
    EXPECT_TRUE(strings.contains("Project: " + name));
    EXPECT_TRUE(strings.contains(variant));
}
#endif

// A save killed before its rename leaves its temporary file beside the project. The next open of
// the project removes it, and so does a save of the project under another name (no later save of
// the old name may come); another project's, another form's of the name, a folder, a link and a
// file a save at work holds locked stay.
TEST_F(SafeSave, AKilledSavesTemporaryFileGoesWhenItsProjectIsOpenedOrSavedElsewhere) {
    const fs::path folder = root / "work";
    fs::create_directories(folder);
    const fs::path file = folder / "house.kvd";
    fs::copy_file(fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd", file);
    const auto killedSave = [&folder](const std::string &name) {
        std::ofstream(folder / name) << std::string(50000, 'x');
    };
    killedSave("house.kvd.k1lled00.tmp");
    std::vector<std::string> kept = {"house.kvd"};
    for (const char *alike :
         {"other.kvd.k1lled00.tmp", "house.kvd.K1LLED00.tmp", "house.kvd.k1lled0.tmp",
          "house.kvd.k1lled00.tmp.keep", "xhouse.kvd.k1lled00.tmp", "house.kvd.live0001.tmp"}) {
        std::ofstream(folder / alike) << "keep";
        kept.push_back(alike);
    }
    fs::create_directories(folder / "house.kvd.folder12.tmp");
    fs::create_symlink("house.kvd", folder / "house.kvd.link0001.tmp");
    kept.insert(kept.end(), {"house.kvd.folder12.tmp", "house.kvd.link0001.tmp"});
    std::sort(kept.begin(), kept.end());
    const int live = ::open((folder / "house.kvd.live0001.tmp").c_str(), O_RDWR);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(file.string())));
    QApplication::processEvents();
    EXPECT_EQ(FolderNames(folder), kept) << "after the open";

    killedSave("house.kvd.k1lled01.tmp");
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    ASSERT_TRUE(form->SaveProjectAs(QString::fromStdString((elsewhere / "house.kvd").string())));
    EXPECT_EQ(FolderNames(folder), kept) << "after a save under another name";
    EXPECT_EQ(FolderNames(elsewhere), std::vector<std::string>{"house.kvd"});
    ::close(live);
    EXPECT_EQ(SavedBytes(folder / "house.kvd.live0001.tmp"), "keep");
}

} // namespace
