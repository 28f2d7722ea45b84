// The variant window stores only what the user gave it: opening it, an OK after a field typed and
// typed back, and its START change neither the project file nor the run's figure; a missing
// climate file is said by name and leaves nothing of the window's marks in the project. The
// project window keeps its texts and remark lines the same way.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "MainTestFixture.h"
#include "core/run/RunVariant.h"
#include "core/variant/RegionMap.h"
#include "core/variant/VariantElement.h"
#include "gui/variant/VariantForm.h"

using maintest::MainFixture;

namespace {

// Template 1 opened from a start folder of the test's own, whose climate folder holds the shipped
// year (and, where a case asks, a copy of it under the name of the variant's region file).
struct KeepsWhatWasGiven : MainFixture {
    TFormVariant *w = nullptr;
    std::filesystem::path climateFolder;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterVariantForm();
        kv::InstallRunEntry();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
        StartFolder = dir.filePath("start").toStdString();
        climateFolder = StartFolder / "Lib" / "ClimateData";
        std::filesystem::create_directories(climateFolder);
        std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DIR) / "Lib" / "ClimateData" /
                                       "TRY Deutschland.try",
                                   climateFolder / "TRY Deutschland.try");
    }
    void TearDown() override {
        kv::SetRunEntryHook({});
        kv::RegisterEditorFactory("TFormVariant", {});
        kv::UninstallRunEntry();
        MainFixture::TearDown();
    }
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    // Template 1 with each of `lines` ("KEY = value") in place of the key's line.
    void OpenTemplate(const std::vector<std::pair<std::string, std::string>> &lines) {
        kv::TreeNode *node = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenTemplate1(
            [&](QByteArray &bytes) {
                for (const auto &[key, value] : lines) {
                    const QByteArray head = "    " + QByteArray::fromStdString(key);
                    const qsizetype at = bytes.indexOf("\r\n" + head.leftJustified(14) + "= ");
                    ASSERT_GE(at, 0) << key;
                    const qsizetype end = bytes.indexOf("\r\n", at + 2);
                    bytes.replace(at + 2, end - at - 2,
                                  head.leftJustified(14) + "= " + QByteArray::fromStdString(value));
                }
            },
            "Living room, south", node));
        ASSERT_TRUE(Variant().Editor == nullptr);
    }
    void OpenWindow() {
        Tree()->Commands().OpenNodeDialog(VariantNode());
        w = dynamic_cast<TFormVariant *>(static_cast<TEditorBase *>(Variant().Editor));
        ASSERT_NE(w, nullptr);
    }
    template <class T> T *C(const char *name) { return MainFixture::C<T>(w, name); }
    // The figure of a run: whether it has results, its heating and cooling energy.
    using Figure = std::tuple<bool, Real, Real>;
    Figure Result() {
        const S_Variant_Data &d = Variant().VarData;
        return {d.ResultsValid == 1, d.HeatingEnergy, d.CoolingEnergy};
    }
    Figure MainStart() {
        ui.Clear();
        Tree()->SelectNode(VariantNode());
        Click("btn_StartSim");
        return Result();
    }
    Figure WindowStart() {
        ui.Clear();
        C<QPushButton>("sbtn_Calc")->click();
        return Result();
    }
    // An OK after a field typed and typed back: nothing the user gave has changed.
    void UntouchedOk() {
        QLineEdit *comment = C<QLineEdit>("editComm");
        const QString was = comment->text();
        comment->setText(was + "x");
        comment->setText(was);
        ui.Clear();
        C<QPushButton>("btnUebernehmen")->click();
        EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
    }
    QByteArray Saved(const char *name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(form->SaveProjectAs(path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The value of a key's line in a saved file.
    static std::string Line(const QByteArray &file, const char *key) {
        for (const QByteArray &line : file.split('\n'))
            if (line.trimmed().startsWith(QByteArray(key) + " ")) {
                const qsizetype eq = line.indexOf('=');
                return line.mid(eq + 1).trimmed().toStdString();
            }
        return "(no line " + std::string(key) + ")";
    }
};

// A location by user, a region whose year is installed, texts longer than their fields, the
// switches of an external data file the variant has not, a day the month lacks: opening the
// window, its START and an untouched OK keep what the variant holds, in the file and in the
// figure, and the OK takes it without a word.
TEST_F(KeepsWhatWasGiven, OpeningStartAndUntouchedOkChangeNeitherFileNorFigure) {
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> lines;
        bool regionFileInstalled;
    } cases[] = {
        {"location by user", {{"USER_LOC", "1"}, {"LAT", "30.0"}}, false},
        {"region's year installed", {}, true},
        {"both", {{"USER_LOC", "1"}, {"LAT", "30.0"}, {"LONG", "12.5"}}, true},
        {"texts longer than their fields",
         {{"OBJECT", "An object whose name runs well past the forty letters of its field"},
          {"NO", "12a-14c, back building"},
          {"ZIP", "D-70000-1234"},
          {"DATE", "the first of January of the year 2026, morning"},
          {"NITER", "004"},
          {"E_LW", "0.93000000"},
          {"USER_LOC", "1"},
          {"LAT", "48.6400"},
          {"L0", "15.000"}},
         false},
        {"no external data file, its switches on",
         {{"CHKTSKY", "1"},
          {"CHK_TE", "1"},
          {"CHK_RAD", "1"},
          {"TE_FILE", "2"},
          {"IDIR_FILE", "3"},
          {"IDIF_FILE", "4"}},
         false},
        {"a day the month lacks", {{"STARTM", "1"}, {"STARTD", "30"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path regionFile = climateFolder / "Klimaregion_B_DWD_2011.try";
        std::filesystem::remove(regionFile);
        if (c.regionFileInstalled)
            std::filesystem::copy_file(climateFolder / "TRY Deutschland.try", regionFile);
        ASSERT_NO_FATAL_FAILURE(OpenTemplate(c.lines));
        const Figure before = MainStart();
        ASSERT_TRUE(std::get<0>(before)) << ::testing::PrintToString(ui.Texts());
        const QByteArray file = Saved("before.kvd");
        EXPECT_EQ(Line(file, "TRYORT"), "TRY Deutschland.try");

        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        EXPECT_EQ(C<QCheckBox>("chk_UserLocation")->isChecked(), Variant().USER_LOC == 1);
        EXPECT_EQ(C<QLabel>("lb_TRYOrtFile")->text(), "TRY Deutschland.try");
        EXPECT_TRUE(C<QRadioButton>("rb_ClimateRegionB")->isChecked());
        EXPECT_EQ(WindowStart(), before) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Saved("start.kvd"), file);
        UntouchedOk();
        EXPECT_EQ(Saved("ok.kvd"), file);
        EXPECT_EQ(MainStart(), before) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Saved("after.kvd"), file);
        w->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }
}

// The window's START with the climate file gone, twice: each says once, by its path, that the
// file is not there, and nothing of what the window shows for it reaches the project; with the
// file back the START runs as before and the file keeps the climate's lines.
TEST_F(KeepsWhatWasGiven, StartWithTheClimateFileMissingTwiceThenBack) {
    ASSERT_NO_FATAL_FAILURE(OpenTemplate({}));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    const Figure first = WindowStart();
    ASSERT_TRUE(std::get<0>(first)) << ::testing::PrintToString(ui.Texts());
    const QByteArray file = Saved("before.kvd");
    const std::filesystem::path year = climateFolder / "TRY Deutschland.try";
    const std::filesystem::path away = dir.filePath("away.try").toStdString();
    std::filesystem::rename(year, away);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        WindowStart();
        ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Climate file not found! Check path and filename.\r\n\n" + year.string());
        EXPECT_EQ(Variant().TRYORT, "TRY Deutschland.try");
        EXPECT_EQ(Variant().LAT, "48.64");
    }
    // The same missing file through the main window's START says the same.
    MainStart();
    ASSERT_EQ(ui.Boxes.size(), 1u) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(ui.Boxes[0].Text,
              "Climate file not found! Check path and filename.\r\n\n" + year.string());

    std::filesystem::rename(away, year);
    EXPECT_EQ(WindowStart(), first) << ::testing::PrintToString(ui.Texts());
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
    const QByteArray after = Saved("after.kvd");
    for (const char *key : {"TRYORT", "USER_LOC", "LAT", "LONG", "L0", "REGION"})
        EXPECT_EQ(Line(after, key), Line(file, key)) << key;
    EXPECT_EQ(after.indexOf("???"), -1);
    EXPECT_EQ(C<QLabel>("lb_TRYOrtFile")->text(), "TRY Deutschland.try");
    EXPECT_EQ(C<QLineEdit>("edit_Lat")->text(), "48.64");
}

// The project window: texts longer than any field and remark lines, an empty one among them, are
// kept by an untouched OK; a remark typed is taken with the lines as the memo shows them.
TEST_F(KeepsWhatWasGiven, TheProjectWindowKeepsItsTextsAndRemarkLines) {
    const QByteArray company(300, 'c');
    kv::TreeNode *node = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTemplate1(
        [&](QByteArray &bytes) {
            const QByteArray was = "\r\n  COMPANY  = -\r\n";
            ASSERT_GE(bytes.indexOf(was), 0);
            bytes.replace(was, "\r\n  COMPANY  = " + company + "\r\n");
            const qsizetype remark = bytes.indexOf("\r\n  REMARK   = ");
            ASSERT_GE(remark, 0);
            bytes.insert(bytes.indexOf("\r\n", remark + 2),
                         "\r\n  ANM       = first\r\n  ANM       = \r\n  ANM       = third");
        },
        "Living room, south", node));
    const QByteArray before = Saved("before.kvd");
    ASSERT_GE(before.indexOf("ANM       = \r\n"), 0);
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    Tree()->Commands().OpenNodeDialog(root);
    auto *project = dynamic_cast<TEditorBase *>(NodeElement(root)->Editor);
    ASSERT_NE(project, nullptr);
    auto *author = MainFixture::C<QLineEdit>(project, "editAuthor");
    const QString was = author->text();
    author->setText(was + "x");
    author->setText(was);
    ui.Clear();
    MainFixture::C<QPushButton>(project, "btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty()) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(Saved("ok.kvd"), before);

    auto *memo = MainFixture::C<QPlainTextEdit>(project, "memo_Anm");
    memo->setPlainText(memo->toPlainText() + "\nfourth");
    MainFixture::C<QPushButton>(project, "btnUebernehmen")->click();
    const QByteArray typed = Saved("typed.kvd");
    EXPECT_GE(typed.indexOf("ANM       = first\r\n  ANM       = \r\n  ANM       = third\r\n"
                            "  ANM       = fourth\r\n"),
              0);
    EXPECT_EQ(Line(typed, "COMPANY"), company.toStdString());
}

// The region maps are drawn when their page is first shown, not while the window is built, and
// what is shown is the map pixel for pixel.
TEST_F(KeepsWhatWasGiven, TheRegionMapsAreDrawnWhenTheirPageIsShown) {
    ASSERT_NO_FATAL_FAILURE(OpenTemplate({}));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    QLabel *map = C<QLabel>("image_TRYRegions");
    QLabel *summer = C<QLabel>("image_ClimateRegions");
    C<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(map->isVisible());
    EXPECT_TRUE(map->pixmap().isNull());
    C<QPushButton>("btn_ClimateMap")->click();
    ASSERT_TRUE(map->isVisible());
    ASSERT_FALSE(map->pixmap().isNull());
    EXPECT_FALSE(summer->pixmap().isNull());
    const QImage shown = map->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(kv::RegionMapSize, kv::RegionMapSize));
    for (const QPoint p : {QPoint(2, 2), QPoint(20, 310), QPoint(211, 49), QPoint(107, 233),
                           QPoint(249, 113), QPoint(166, 166)})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, kv::RegionMapPixel(p.x(), p.y()))
            << p.x() << "," << p.y();
}

} // namespace
