// The zone window's carpet page driven offscreen through its controls after a short run of the
// box project: the 3D view, an external data file's column and the daily course.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "MainTestFixture.h"
#include "core/run/RunVariant.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "gui/zone/ZoneCarpet3D.h"
#include "gui/zone/ZoneForm.h"

using maintest::MainFixture;

namespace {

struct CarpetPage : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterZoneForm();
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
        kv::InstallRunEntry();
    }
    void TearDown() override {
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        kv::RegisterEditorFactory("TForm_Zone", {});
        MainFixture::TearDown();
    }
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    kv::TreeNode *ZoneNode() { return VariantNode()->Item(0); }
    TData_Zone &Zone() { return *AsZone(NodeElement(ZoneNode())); }
    // Opens the window, runs two days at 4 steps per hour and shows the carpet.
    TForm_Zone *OpenAfterRun() {
        Tree()->Commands().OpenNodeDialog(ZoneNode());
        auto *f = dynamic_cast<TForm_Zone *>(dynamic_cast<TEditorBase *>(Zone().Editor));
        EXPECT_NE(f, nullptr);
        TVariantData &v = *FindVariantData(VariantNode());
        v.STARTD = 0;
        v.STARTM = 0;
        v.STOPD = 1;
        v.STOPM = 0;
        v.TSTEP = 2;
        CallRunVariantSimulation(VariantNode(), true);
        Flush();
        ui.Clear();
        C<QPushButton>(f, "bt_Result4")->click();
        return f;
    }
    static void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The colour of a carpet cell: day d, hour of the day i (0 the first).
    static QColor CellColour(QLabel *img, int d, int i) {
        const int x = static_cast<int>(d * 635.0 / 365) + 21;
        const double ytop = 5 + (24 - i) * 95.0 / 24;
        return img->pixmap().toImage().pixelColor(x, static_cast<int>(ytop - 3) + 2);
    }
};

TEST_F(CarpetPage, ThreeDimensionalViewItsBarsMenuAndAxis) {
    TForm_Zone *w = OpenAfterRun();
    auto *img = C<QLabel>(w, "imgPlott");
    const QColor legend = img->pixmap().toImage().pixelColor(300, 126);
    EXPECT_NE(legend, QColor(Qt::black)); // the legend bar below the carpet
    EXPECT_TRUE(C<QWidget>(w, "panel3D")->isHidden());
    auto *view = C<QCheckBox>(w, "chk_3DView");
    EXPECT_EQ(view->text(), "3D-View ");
    view->setChecked(true);
    EXPECT_FALSE(C<QWidget>(w, "panel3D")->isHidden());
    // With the 3D view the legend gives way.
    EXPECT_EQ(img->pixmap().toImage().pixelColor(300, 126), QColor(Qt::black));

    auto *chart = C<TCarpet3DChart>(w, "chartCP3D");
    ASSERT_EQ(chart->SeriesCount(), 24);
    EXPECT_EQ(chart->LeftTitle(), "Zone air temperature [°C]");
    // Series 23 holds the first hour of each day: Tz at the end of the run's first hour.
    const auto &tz = kv::ZoneRealSeries(Zone().ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    const int n = FindVariantData(VariantNode())->VarData.StepsPerHour;
    ASSERT_EQ(n, 4);
    ASSERT_GT(chart->PointCount(23), 0);
    EXPECT_EQ(chart->Points(23)[0].Value, static_cast<double>(tz[4]));
    EXPECT_EQ(chart->Points(0).size(), chart->Points(23).size());

    // The bars turn and tilt the box the chart draws.
    chart->resize(660, 320);
    const QImage before = chart->grab().toImage();
    auto *rotation = C<QScrollBar>(w, "ScrollBar3D1");
    auto *elevation = C<QScrollBar>(w, "ScrollBar3D2");
    EXPECT_EQ(rotation->value(), 328);
    EXPECT_EQ(elevation->value(), 350);
    EXPECT_EQ(rotation->minimum(), 270);
    EXPECT_EQ(elevation->maximum(), 360);
    rotation->setValue(300);
    EXPECT_EQ(chart->View().Rotation, 300);
    EXPECT_NE(chart->grab().toImage(), before);
    // Shift with the mouse over the chart sets both bars.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 40), chart->mapToGlobal(QPointF(100, 40)),
                     Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(chart, &move);
    EXPECT_EQ(rotation->value(), 290);
    EXPECT_EQ(elevation->value(), 290);
    EXPECT_EQ(chart->View().Elevation, 290);

    // The menu: zoom steps checked one at a time, the projection, the background.
    auto *z1 = w->findChild<QAction *>("MenItem3D_Z1");
    auto *z2 = w->findChild<QAction *>("MenItem3D_Z2");
    ASSERT_TRUE(z1 && z2);
    EXPECT_TRUE(z1->isChecked());
    EXPECT_EQ(chart->View().Zoom, 63);
    z2->trigger();
    EXPECT_EQ(chart->View().Zoom, 55);
    EXPECT_TRUE(z2->isChecked());
    EXPECT_FALSE(z1->isChecked());
    z2->trigger(); // already chosen: stays
    EXPECT_TRUE(z2->isChecked());
    w->findChild<QAction *>("MenItem3D_Z3")->trigger();
    EXPECT_EQ(chart->View().Zoom, 45);
    EXPECT_FALSE(z2->isChecked());
    EXPECT_FALSE(chart->View().Orthogonal);
    w->findChild<QAction *>("MenItem3D_Ort")->trigger();
    EXPECT_TRUE(chart->View().Orthogonal);
    EXPECT_FALSE(chart->White());
    QTest::keyClick(rotation, Qt::Key_B);
    EXPECT_TRUE(chart->White());

    // The value axis' arrows make it manual; space on a bar returns it to automatic.
    const double lo = chart->LeftMin(), hi = chart->LeftMax();
    C<QPushButton>(w, "UpDown3D1Down")->click();
    EXPECT_FALSE(chart->LeftAutomatic());
    EXPECT_DOUBLE_EQ(chart->LeftMax(), hi - (hi - lo) / 10);
    C<QPushButton>(w, "UpDown3D2Down")->click();
    EXPECT_LT(chart->LeftMin(), lo);
    QTest::keyClick(elevation, Qt::Key_Space);
    EXPECT_TRUE(chart->LeftAutomatic());
    EXPECT_DOUBLE_EQ(chart->LeftMax(), hi);
}

TEST_F(CarpetPage, ExternalColumnIsDrawnWithTheFilesValues) {
    // A file whose second column is 22.5 (mid-scale, green) in even hours, 30 (above) in odd.
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/gains.ext").toStdString();
    {
        std::ofstream f(path, std::ios::binary);
        f << "# test\r\nTx\tQy\r\n[K]\t[W]\r\n";
        for (int h = 0; h < 8760; ++h)
            f << "1.0\t" << (h % 2 == 0 ? "22.5" : "30") << "\r\n";
    }
    TVariantData &v = *FindVariantData(VariantNode());
    ASSERT_TRUE(kv::ReadExtFile(v, path).Accepted);
    TForm_Zone *w = OpenAfterRun();
    w->UpdateZoneForm();
    auto *combo = C<QComboBox>(w, "comboCP");
    ASSERT_EQ(combo->count(), 10);
    // The separator chooses the first column.
    combo->setCurrentIndex(7);
    EXPECT_EQ(combo->currentIndex(), 8);
    EXPECT_FALSE(w->findChild<QAction *>("MenuItemCarp3")->isEnabled());
    combo->setCurrentIndex(9);
    auto *img = C<QLabel>(w, "imgPlott");
    const int day = FindVariantData(VariantNode())->VarData.StartHour / 24;
    EXPECT_EQ(CellColour(img, day, 0), QColor(0, 255, 0));
    EXPECT_EQ(CellColour(img, day, 1), QColor(Qt::red));
    EXPECT_EQ(CellColour(img, day, 22), QColor(0, 255, 0));
    // The 3D view titles its value axis with the column and its unit.
    C<QCheckBox>(w, "chk_3DView")->setChecked(true);
    auto *chart = C<TCarpet3DChart>(w, "chartCP3D");
    EXPECT_EQ(chart->LeftTitle(), "Qy [W]");
    EXPECT_EQ(chart->Points(23).at(0).Value, 22.5);
    EXPECT_EQ(chart->Points(22).at(0).Value, 30);
}

TEST_F(CarpetPage, ExternalColumnFollowsAFileChangedOnDisk) {
    // Every drawing reads the file as it is: also one written anew with the size and the time of
    // change it had (another program's copy that keeps the times).
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/gains.ext").toStdString();
    auto write = [&path](const char *even, const char *odd) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << "# test\r\nTx\tQy\r\n[K]\t[W]\r\n";
        for (int h = 0; h < 8760; ++h)
            f << "1.0\t" << (h % 2 == 0 ? even : odd) << "\r\n";
    };
    write("22.5", "30.0");
    TVariantData &v = *FindVariantData(VariantNode());
    ASSERT_TRUE(kv::ReadExtFile(v, path).Accepted);
    TForm_Zone *w = OpenAfterRun();
    w->UpdateZoneForm();
    C<QComboBox>(w, "comboCP")->setCurrentIndex(9);
    auto *img = C<QLabel>(w, "imgPlott");
    const int day = FindVariantData(VariantNode())->VarData.StartHour / 24;
    EXPECT_EQ(CellColour(img, day, 0), QColor(0, 255, 0));
    const auto size = std::filesystem::file_size(path);
    const auto changed = std::filesystem::last_write_time(path);
    write("30.0", "22.5");
    std::filesystem::last_write_time(path, changed);
    ASSERT_EQ(std::filesystem::file_size(path), size);
    w->ShowCarpetPlot();
    EXPECT_EQ(CellColour(img, day, 0), QColor(Qt::red));
    EXPECT_EQ(CellColour(img, day, 1), QColor(0, 255, 0));
}

TEST_F(CarpetPage, DailyCourseSitsUnderItsDayAndColoursItsBars) {
    TForm_Zone *w = OpenAfterRun();
    // Limits far below the zone's temperatures: every bar takes the upper colour.
    C<QLineEdit>(w, "edit_min")->setText("-50");
    C<QLineEdit>(w, "edit_max")->setText("-40");
    w->findChild<QAction *>("MenuItemCarp3")->trigger();
    auto *course = C<QChartView>(w, "ChartCP");
    ASSERT_FALSE(course->isHidden());
    const int day = FindVariantData(VariantNode())->VarData.StartHour / 24;
    ASSERT_LE(day, 320);
    const QMargins m = course->chart()->margins();
    EXPECT_EQ(m.left(), static_cast<int>(day * 0.26) * course->width() / 100);
    EXPECT_EQ(m.right(), static_cast<int>(93 - (day * 0.26 + 10)) * course->width() / 100);
    EXPECT_EQ(C<QWidget>(w, "ShapeCP")->x(), static_cast<int>(day * 635.0 / 365) + 21);
    auto *bars = qobject_cast<QAbstractBarSeries *>(course->chart()->series().at(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 3);
    double inRange = 0, above = 0;
    for (int b = 0; b < 24; ++b) {
        inRange += bars->barSets().at(0)->at(b);
        above += bars->barSets().at(2)->at(b) != 0 ? 1 : 0;
    }
    EXPECT_EQ(inRange, 0);
    EXPECT_EQ(above, 24);
    EXPECT_EQ(bars->barSets().at(2)->color(), QColor(Qt::red));
    // The background switch turns the course white with a dark grey title.
    w->findChild<QAction *>("MenuItemCarp4")->trigger();
    EXPECT_EQ(course->chart()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(course->chart()->titleBrush().color(), QColor(0x60, 0x60, 0x60));
    EXPECT_EQ(C<QWidget>(w, "Panel1")->palette().color(QPalette::Window), QColor(Qt::white));
    // The limits take digits, '.' and '-' only.
    auto *edit = C<QLineEdit>(w, "edit_min");
    edit->clear();
    QTest::keyClicks(edit, "x-1a.5");
    EXPECT_EQ(edit->text(), "-1.5");
}

} // namespace
