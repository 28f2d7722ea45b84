// The report view of the variant window's summary page after a run, found by object name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

#include "../../tools/ScaleProject.h"
#include "../WorkClocks.h"
#include "MainTestFixture.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/report/ReportExport.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "gui/ChartAxes.h"
#include "gui/FormLook.h"
#include "gui/QtUiPort.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/variant/VariantForm.h"
#include "gui/variant/VariantReportPage.h"

using maintest::MainFixture;

namespace {

struct SummaryPage : MainFixture {
    TFormVariant *w = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterVariantForm();
        kv::InstallRunEntry();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory("TFormVariant", {});
        kv::RegisterEditorFactory(OpakEditorClass, {});
        LayerReplaceMode = false;
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    // box.kvd's (or `file`'s) variant window on its summary page.
    void Open(const QString &file = QString(KV_TEST_DATA) + "/engine/box.kvd") {
        ASSERT_TRUE(form->OpenProjectFile(file));
        Tree()->Commands().OpenNodeDialog(VariantNode());
        w = dynamic_cast<TFormVariant *>(
            static_cast<TEditorBase *>(FindVariantData(VariantNode())->Editor));
        ASSERT_NE(w, nullptr);
        w->PageControl1->setCurrentWidget(w->findChild<QWidget *>("ts_Report"));
    }
    // box.kvd's (or `file`'s) variant window after a run over 1 and 2 January.
    void OpenAndRun(const QString &file = QString(KV_TEST_DATA) + "/engine/box.kvd") {
        Open(file);
        if (HasFatalFailure())
            return;
        for (auto [n, v] : {std::pair{"combo_StopDay", 1}, {"combo_StopMon", 0}})
            w->findChild<QComboBox *>(n)->setCurrentIndex(v);
        w->findChild<QPushButton *>("sbtn_Calc")->click();
        ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);
        w->PageControl1->setCurrentWidget(w->findChild<QWidget *>("ts_Report"));
    }
    template <class T> T *Find(const char *name) {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(SummaryPage, RunComposesTheReportWithBoldLines) {
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    Tree()->Commands().OpenNodeDialog(VariantNode());
    w = dynamic_cast<TFormVariant *>(
        static_cast<TEditorBase *>(FindVariantData(VariantNode())->Editor));
    ASSERT_NE(w, nullptr);
    auto *memo = w->findChild<QPlainTextEdit *>("memo_Summary");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());

    // A run of two days (1 to 2 January) composes the report at its end; it is laid out (which
    // takes seconds for many zones) when it is first shown, not during START.
    for (auto [n, v] : {std::pair{"combo_StopDay", 1}, {"combo_StopMon", 0}})
        w->findChild<QComboBox *>(n)->setCurrentIndex(v);
    w->findChild<QPushButton *>("sbtn_Calc")->click();
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    w->PageControl1->setCurrentWidget(w->findChild<QWidget *>("ts_Report"));
    Find<QPushButton>("bt_Report3")->click();
    ASSERT_TRUE(memo->isVisible());

    const QTextDocument *doc = memo->document();
    ASSERT_GT(doc->blockCount(), 40);
    EXPECT_TRUE(doc->findBlockByNumber(0).text().startsWith(QString(10, '\t')));
    const QTextBlock settings = doc->findBlockByNumber(1);
    EXPECT_EQ(settings.text(), "SIMULATION SETTINGS");
    EXPECT_EQ(settings.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextBlock program = doc->findBlockByNumber(3);
    EXPECT_TRUE(program.text().startsWith("Program:\t\t"));
    EXPECT_NE(program.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(memo->toPlainText().contains("ZONE 1:\tBox"));
    EXPECT_TRUE(memo->toPlainText().contains("Simulation Period:\t1.1 - 2.1   (48 hours)"));
    EXPECT_FALSE(memo->toPlainText().contains("aborted")); // the run was completed
    EXPECT_TRUE(memo->toPlainText().contains("\t\tEXTERNAL ELEMENTS:"));
    // Half-inch tab stops carry the alignment.
    EXPECT_DOUBLE_EQ(memo->tabStopDistance(), memo->logicalDpiX() / 2.0);
}

// The report of many zones goes into its view a piece at a time, the windows repainting between
// the pieces with the pointer busy; the view ends with the report the core composes, line for
// line and bold where it is bold, and the export writes those lines.
TEST_F(SummaryPage, TheReportOfManyZonesGoesInInPiecesWithThePointerBusy) {
    const QString rooms = dir.filePath("rooms.kvd");
    ASSERT_EQ(kv::scale::Make("--zones", 12, std::string(KV_TEST_DATA) + "/engine/box.kvd",
                              rooms.toStdString()),
              0);
    OpenAndRun(rooms);
    if (HasFatalFailure())
        return;
    auto *memo = Find<QPlainTextEdit>("memo_Summary");
    ASSERT_NE(memo, nullptr);

    // What the windows showed each time they repainted between the pieces.
    struct Seen {
        int lines;
        bool busy;
    };
    struct RepaintingUi : kv::ScriptedUiPort {
        QtUiPort real;
        QPlainTextEdit *memo = nullptr;
        std::vector<Seen> seen;
        void RepaintWindows() override {
            real.RepaintWindows();
            const QCursor *pointer = QGuiApplication::overrideCursor();
            seen.push_back(
                {memo->document()->blockCount(), pointer && pointer->shape() == Qt::BusyCursor});
        }
    };
    std::vector<Seen> seen;
    {
        RepaintingUi repainting;
        repainting.memo = memo;
        // Every point between two pieces comes a piece's time after the one before.
        const worktime::ClockInstalled clock(kv::WorkPieceTime);
        Find<QPushButton>("bt_Report3")->click();
        seen = repainting.seen;
    }
    QApplication::processEvents();
    ASSERT_TRUE(memo->isVisible());

    // Composed twice in different contexts, the core's report tells the lines of the date, the
    // time and the file's caption from the rest, which the view must show as the core has them.
    const kv::ReportLines core = kv::WriteSummaryReport(VariantNode(), {3, 4, 2021, 5, 6, "a"});
    const kv::ReportLines other = kv::WriteSummaryReport(VariantNode(), {7, 8, 2022, 9, 10, "b"});
    ASSERT_EQ(core.size(), other.size());
    const QTextDocument *doc = memo->document();
    ASSERT_EQ(doc->blockCount(), static_cast<int>(core.size()));
    int compared = 0;
    for (std::size_t i = 0; i < core.size(); ++i) {
        const QTextBlock b = doc->findBlockByNumber(static_cast<int>(i));
        if (!core[i].Text.empty() && b.begin() != b.end()) {
            EXPECT_EQ(b.begin().fragment().charFormat().fontWeight() == QFont::Bold, core[i].Bold)
                << i;
        }
        if (core[i].Text != other[i].Text)
            continue;
        EXPECT_EQ(b.text().toStdString(), core[i].Text) << "line " << i;
        ++compared;
    }
    EXPECT_GT(compared, static_cast<int>(core.size()) - 5);

    // More than one piece, each let-through with the pointer busy and the report part way in.
    ASSERT_GE(seen.size(), 2u);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_TRUE(seen[k].busy) << k;
        if (k > 0) {
            EXPECT_GT(seen[k].lines, seen[k - 1].lines) << k;
        }
    }
    EXPECT_LT(seen.front().lines, doc->blockCount());

    // The export writes the lines the view shows.
    const QString path = dir.filePath("summary.txt");
    ui.ScriptFiles({path.toStdString()});
    Find<QAction>("ExportReport")->trigger();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), memo->toPlainText().replace("\n", "\r\n") + "\r\n");
}

// The element table of a large building is made a few dozen zones a step and filled in pieces,
// the windows repainting between them with the pointer busy: the variant window opened over the
// results of many zones repaints more times before its table has its rows than over one zone's,
// and ends with the core's table.
TEST_F(SummaryPage, TheElementTableOfManyZonesFillsInPiecesWithThePointerBusy) {
    // The rows of the element table filled each time the windows repainted, the pointer then.
    struct Seen {
        int filled, rows;
        bool busy;
    };
    struct RepaintingUi : kv::ScriptedUiPort {
        QtUiPort real;
        kv::TreeNode *variant = nullptr;
        std::vector<Seen> seen;
        void RepaintWindows() override {
            real.RepaintWindows();
            auto *window = dynamic_cast<TFormVariant *>(
                static_cast<TEditorBase *>(FindVariantData(variant)->Editor));
            auto *grid = window ? window->findChild<QTableWidget *>("sgrid_BT") : nullptr;
            if (!grid)
                return;
            int filled = 0;
            for (int r = 2; r < grid->rowCount(); ++r)
                filled += grid->item(r, 1) != nullptr;
            const QCursor *pointer = QGuiApplication::overrideCursor();
            seen.push_back(
                {filled, grid->rowCount() - 2, pointer && pointer->shape() == Qt::BusyCursor});
        }
    };
    // The repaints of the variant window's opening over the run of `zones` zones, and the
    // number of them before the table had its rows.
    const auto opening = [this](int zones, std::vector<Seen> &seen) -> std::size_t {
        const QString rooms = dir.filePath(QString("rooms%1.kvd").arg(zones));
        EXPECT_EQ(kv::scale::Make("--zones", zones,
                                  std::string(KV_TEST_DATA) + "/engine/box.kvd",
                                  rooms.toStdString()),
                  0);
        // A week's run: the table is the same for any period.
        QFile made(rooms);
        EXPECT_TRUE(made.open(QIODevice::ReadOnly));
        QByteArray text = made.readAll();
        made.close();
        WriteFile(rooms, text.replace("STOPD     = 30", "STOPD     = 6")
                             .replace("STOPM     = 11", "STOPM     = 0"));
        OpenAndRun(rooms);
        if (HasFatalFailure())
            return 0;
        FindVariantData(VariantNode())->CloseForm();
        QApplication::processEvents();
        EXPECT_EQ(FindVariantData(VariantNode())->Editor, nullptr);
        {
            RepaintingUi repainting;
            repainting.variant = VariantNode();
            const worktime::ClockInstalled clock(kv::WorkPieceTime);
            Tree()->Commands().OpenNodeDialog(VariantNode());
            seen = repainting.seen;
        }
        QApplication::processEvents();
        const int rows = static_cast<int>(kv::FillElementTable(VariantNode()).Rows.size()) - 2;
        std::size_t before = 0;
        while (before < seen.size() && seen[before].rows != rows)
            ++before;
        return before;
    };
    std::vector<Seen> seen;
    const std::size_t oneZone = opening(1, seen);
    const std::size_t manyZones = opening(200, seen);
    if (HasFatalFailure())
        return;
    // Four steps of rows at the least: the windows repainted three times more between them.
    EXPECT_GE(manyZones, oneZone + 3) << "the rows of 200 zones were made in one piece";
    w = dynamic_cast<TFormVariant *>(
        static_cast<TEditorBase *>(FindVariantData(VariantNode())->Editor));
    ASSERT_NE(w, nullptr);

    // The table the core composes, cell by cell.
    const kv::ElementTable core = kv::FillElementTable(VariantNode());
    auto *grid = Find<QTableWidget>("sgrid_BT");
    ASSERT_EQ(grid->rowCount(), static_cast<int>(core.Rows.size()));
    ASSERT_GT(core.Rows.size(), 1250u);
    for (std::size_t r = 0; r < core.Rows.size(); ++r)
        for (int c = 0; c < 14; ++c) {
            const QTableWidgetItem *item = grid->item(static_cast<int>(r), c);
            ASSERT_NE(item, nullptr) << r << " " << c;
            EXPECT_EQ(item->text().toStdString(), core.Rows[r].Cells[static_cast<std::size_t>(c)])
                << r << " " << c;
        }

    // A repaint met the table part way filled; every one with the pointer busy.
    ASSERT_FALSE(seen.empty());
    bool partWay = false;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_TRUE(seen[k].busy) << k;
        partWay = partWay || (seen[k].filled > 0 && seen[k].filled < seen[k].rows);
    }
    EXPECT_TRUE(partWay);
    RecordProperty("repaints_before_the_rows", std::to_string(oneZone) + " " +
                                                   std::to_string(manyZones));
}

// START with the variant window open on its report makes the window's element table and report
// anew after the run's hours a step at a time, the events let through between the steps until the
// run has returned: at the let-throughs both are seen part way, the report a few hundred lines a
// piece, and both end as the core makes them.
TEST_F(SummaryPage, AStartWithTheWindowOpenMakesItsTableAndReportInPieces) {
    const QString rooms = dir.filePath("rooms.kvd");
    ASSERT_EQ(kv::scale::Make("--zones", 80, std::string(KV_TEST_DATA) + "/engine/box.kvd",
                              rooms.toStdString()),
              0);
    Open(rooms);
    if (HasFatalFailure())
        return;
    for (auto [n, v] : {std::pair{"combo_StopDay", 1}, {"combo_StopMon", 0}})
        w->findChild<QComboBox *>(n)->setCurrentIndex(v);
    Find<QPushButton>("bt_Report3")->click();
    auto *memo = Find<QPlainTextEdit>("memo_Summary");
    auto *grid = Find<QTableWidget>("sgrid_BT");
    ASSERT_TRUE(memo && grid && memo->isVisible());

    // What each let-through of the run met: the report's lines, the table's rows filled. Both
    // are emptied at the run's first, so that their making shows.
    struct Seen {
        int lines, filled, rows;
    };
    struct LettingThroughUi : kv::ScriptedUiPort {
        QtUiPort real;
        QPlainTextEdit *memo = nullptr;
        QTableWidget *grid = nullptr;
        std::vector<Seen> seen;
        void processEvents() override {
            real.processEvents();
            if (!kv::RunHeld())
                return;
            if (seen.empty()) {
                grid->setRowCount(0);
                memo->clear();
            }
            int filled = 0;
            for (int r = 2; r < grid->rowCount(); ++r)
                filled += grid->item(r, 1) != nullptr;
            seen.push_back({memo->document()->blockCount(), filled, grid->rowCount() - 2});
        }
    };
    std::vector<Seen> seen;
    {
        LettingThroughUi letting;
        letting.memo = memo;
        letting.grid = grid;
        // Every look at the clock comes a piece's time after the one before.
        const worktime::ClockInstalled clock(kv::WorkPieceTime);
        Find<QPushButton>("sbtn_Calc")->click();
        seen = letting.seen;
    }
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);
    QApplication::processEvents();

    const kv::ElementTable table = kv::FillElementTable(VariantNode());
    ASSERT_EQ(grid->rowCount(), static_cast<int>(table.Rows.size()));
    ASSERT_GT(table.Rows.size(), 500u);
    for (std::size_t r = 2; r < table.Rows.size(); ++r) {
        const QTableWidgetItem *item = grid->item(static_cast<int>(r), 2);
        ASSERT_NE(item, nullptr) << r;
        ASSERT_EQ(item->text().toStdString(), table.Rows[r].Cells[2]) << r;
    }
    const int lines = static_cast<int>(kv::WriteSummaryReport(VariantNode(), {}).size());
    ASSERT_EQ(memo->document()->blockCount(), lines);
    ASSERT_GT(lines, 5000);

    int tablePartWay = 0, reportPartWay = 0, mostLinesAPiece = 0;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        tablePartWay += seen[k].filled > 0 && seen[k].filled < seen[k].rows;
        reportPartWay += seen[k].lines > 1 && seen[k].lines < lines;
        if (k > 0)
            mostLinesAPiece = std::max(mostLinesAPiece, seen[k].lines - seen[k - 1].lines);
    }
    EXPECT_GE(tablePartWay, 1);
    EXPECT_GE(reportPartWay, 5);
    EXPECT_LE(mostLinesAPiece, lines / 5);
}

TEST_F(SummaryPage, TheFourViewsFillAfterARun) {
    RegisterOpakForm();
    OpenAndRun();
    auto *grid = Find<QTableWidget>("sgrid_BT");
    // Two title rows, six walls, the zone's blank row.
    ASSERT_EQ(grid->rowCount(), 2 + 6 + 1);
    EXPECT_EQ(grid->item(2, 0)->text(), " Box");
    EXPECT_EQ(grid->item(2, 1)->text(), "     External (Wall/Roof)");
    // The table's copy: every row with a tab after each cell, then the two notes.
    Find<QAction>("ZAcopyGrid")->trigger();
    const QStringList copied = QApplication::clipboard()->text().split("\r\n");
    ASSERT_EQ(copied.size(), 9 + 4 + 1);
    EXPECT_TRUE(copied[0].startsWith(" ZONE\t ELEMENT - TYPE\t"));
    EXPECT_EQ(copied[2].count('\t'), 14);
    EXPECT_TRUE(copied[10].startsWith("*) U-Value for reference only."));
    EXPECT_TRUE(copied[12].startsWith("Orientations: "));

    Find<QPushButton>("bt_Report2")->click();
    auto *chart = Find<QChartView>("Chart_Balance");
    EXPECT_TRUE(chart->isVisible());
    const auto series = chart->chart()->series();
    ASSERT_GE(series.size(), 3);
    EXPECT_EQ(series[0]->name(), "Itrans");
    EXPECT_EQ(series[1]->name(), "SolGain");
    EXPECT_EQ(series[2]->name(), "Qtrans");
    // The losses: one set for each kind of element, in the kind's colour; walls in grey.
    auto *qtrans = qobject_cast<QAbstractBarSeries *>(series[2]);
    ASSERT_NE(qtrans, nullptr);
    ASSERT_EQ(qtrans->barSets().size(), 4);
    EXPECT_EQ(qtrans->barSets()[0]->color(), QColor(Qt::gray));
    EXPECT_EQ(qtrans->barSets()[0]->count(), 6); // one point per wall, no windows
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(qtrans->barSets()[0]->at(i), 0); // the heated box loses heat
    // The chart menu shows the values of one series at a time.
    auto *itrans = qobject_cast<QAbstractBarSeries *>(series[0]);
    Find<QAction>("MenuItem_RepQtrans")->trigger();
    EXPECT_TRUE(qtrans->isLabelsVisible());
    Find<QAction>("MenuItem_RepItrans")->trigger();
    EXPECT_FALSE(qtrans->isLabelsVisible());
    EXPECT_TRUE(itrans->isLabelsVisible());
    Find<QAction>("MenuItem_RepItrans")->trigger();
    EXPECT_FALSE(itrans->isLabelsVisible());

    Find<QPushButton>("bt_Report3")->click();
    EXPECT_TRUE(Find<QAction>("ExportReport")->isVisible());
    EXPECT_TRUE(Find<QPlainTextEdit>("memo_Summary")->toPlainText().contains("ZONE 1:\tBox"));

    Find<QPushButton>("bt_Report4")->click();
    EXPECT_FALSE(Find<QAction>("ExportReport")->isVisible());
    auto *layers = Find<QTableWidget>("gridLayer");
    ASSERT_GT(layers->rowCount(), 1);
    EXPECT_EQ(layers->item(0, 0)->text(), " Layer");
    EXPECT_FALSE(layers->item(1, 0)->text().isEmpty());

    // A change clears the valid results: the balance shows the not-valid label instead.
    FindVariantData(VariantNode())->VarData.ResultsValid = 0;
    Find<QPushButton>("bt_Report2")->click();
    w->reportPage->ShowElementBalance();
    EXPECT_FALSE(chart->isVisible());
    EXPECT_TRUE(Find<QLabel>("lb_NoValidData")->isVisible());
    EXPECT_EQ(Find<QLabel>("lb_CT")->text(), "START SIMULATION");
}

TEST_F(SummaryPage, DoubleClickOpensTheRowsEditor) {
    RegisterOpakForm();
    OpenAndRun();
    auto *grid = Find<QTableWidget>("sgrid_BT");
    TBTopak *wall = nullptr;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (auto *e = dynamic_cast<TBTopak *>(NodeElement(n)))
            if (FindVariantNode(n) == VariantNode() &&
                " " + e->NAME == grid->item(3, 2)->text().toStdString())
                wall = e;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Editor, nullptr);
    // A title row opens nothing.
    const QRect title = grid->visualItemRect(grid->item(0, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, title.center());
    EXPECT_EQ(wall->Editor, nullptr);
    const QRect cell = grid->visualItemRect(grid->item(3, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(wall->Editor, nullptr);

    // The editor's layer menu offers the variant's layers the run collected.
    auto *editor = static_cast<TEditorBase *>(wall->Editor);
    auto *layers = editor->findChild<TLayerGrid *>("gridSchichten");
    ASSERT_NE(layers, nullptr);
    layers->BuildProjectLayerMenu();
    ASSERT_FALSE(layers->LayDB.empty());
    EXPECT_TRUE(layers->LayDB[0]->isVisible());
    EXPECT_EQ(layers->LayDB[0]->text().toStdString(),
              "-  " + wall->Walls[0].Layers[0].d + "m  " + wall->Walls[0].Layers[0].Name + " (" +
                  wall->Walls[0].Layers[0].Conductivity + " W/mK)");
}

TEST_F(SummaryPage, LayerEditedAndConfirmedWithOkChangesTheElements) {
    OpenAndRun();
    Find<QPushButton>("bt_Report4")->click();
    auto *layers = Find<QTableWidget>("gridLayer");
    int row = -1;
    for (int r = 1; r < layers->rowCount(); ++r)
        if (layers->item(r, 0)->text() == "EPS insulation")
            row = r;
    ASSERT_GT(row, 0);
    const QString d = layers->item(row, 1)->text();
    layers->setCurrentCell(row, 0);
    EXPECT_TRUE(Find<QWidget>("panel_ModifyLayer")->isVisible());
    EXPECT_EQ(Find<QLineEdit>("edit_LayerName")->text(), "EPS insulation");
    Find<QLineEdit>("edit_lam")->setText("0.032");
    EXPECT_TRUE(Find<QLabel>("StaticText60")->isVisible());
    EXPECT_TRUE(LayerReplaceMode);
    EXPECT_EQ(Find<QLineEdit>("edit_lamSI")->text(), "0.115");
    Find<QPushButton>("btnUebernehmen")->click();
    EXPECT_FALSE(LayerReplaceMode);
    EXPECT_FALSE(Find<QWidget>("panel_ModifyLayer")->isVisible());
    // The walls of this variant change; the second variant of the file keeps its layers.
    int changed = 0, kept = 0;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (auto *e = dynamic_cast<TBTopak *>(NodeElement(n)))
            for (const TSchicht &l : e->Walls[0].Layers)
                if (l.Name == "EPS insulation") {
                    const bool here = FindVariantNode(n) == VariantNode();
                    EXPECT_EQ(l.Conductivity, here ? "0.032" : "0.035");
                    EXPECT_EQ(QString::fromStdString(l.d), d);
                    ++(here ? changed : kept);
                }
    EXPECT_EQ(changed, 6);
    EXPECT_EQ(kept, 6);
    EXPECT_TRUE(Tree()->Commands().Modified());

    // The numeric fields take digits and points only, a comma as a point.
    layers->setCurrentCell(1, 0);
    auto *d2 = Find<QLineEdit>("edit_d");
    d2->clear();
    QTest::keyClicks(d2, "0,5a-");
    EXPECT_EQ(d2->text(), "0.5");
    // Showing the layer panel again: empty fields, nothing pending, no row highlighted.
    Find<QPushButton>("bt_Report1")->click();
    Find<QPushButton>("bt_Report4")->click();
    EXPECT_TRUE(Find<QLineEdit>("edit_LayerName")->text().isEmpty());
    EXPECT_FALSE(LayerReplaceMode);
    EXPECT_EQ(kv::Shared().SelectedLayerRow, -1);
    EXPECT_TRUE(Find<QWidget>("panel_ModifyLayer")->isHidden());
}

TEST_F(SummaryPage, ExportReportWritesTheChosenFile) {
    OpenAndRun();
    EXPECT_EQ(kv::DefaultReportFileName(ReaderFileName), "box_Report.inf");
    Find<QPushButton>("bt_Report3")->click();
    const QString path = dir.filePath("summary");
    ui.ScriptFiles({path.toStdString()});
    Find<QAction>("ExportReport")->trigger();
    ASSERT_FALSE(ui.FileChoices.empty());
    EXPECT_EQ(ui.FileChoices.back().Title, "Export simulation settings to file ...");
    EXPECT_EQ(ui.FileChoices.back().FileName, "box_Report.inf");
    EXPECT_EQ(ui.FileChoices.back().Filter, "(*.INF)|*.inf");
    EXPECT_FALSE(ui.FileChoices.back().ConfirmOverwrite); // one question, the export's own
    QFile f(path + ".txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray(10, '\t')));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(bytes.contains("SIMULATION SETTINGS\r\n"));
    f.close();
    // The second export to the same file asks first; No leaves the file.
    QFile::resize(path + ".txt", 3);
    ui.ScriptFiles({(path + ".txt").toStdString()});
    ui.Script({kv::MsgAnswer::No});
    Find<QAction>("ExportReport")->trigger();
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text, "Simulation Setting File <" + (path + ".txt").toStdString() +
                                        "> alread exist !\r\n\nOverwrite ?");
    EXPECT_EQ(QFileInfo(path + ".txt").size(), 3);
}

TEST_F(SummaryPage, TheBalanceNotesOpenOnTheirButtonAndCloseOnAChartClick) {
    Open();
    Find<QPushButton>("bt_Report2")->click();
    auto *info = Find<QPushButton>("btn_Info1");
    auto *notes = Find<QWidget>("panel_Info1");
    auto *chart = Find<QChartView>("Chart_Balance");
    ASSERT_TRUE(info && notes && chart);
    EXPECT_TRUE(notes->isHidden());
    info->click();
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(info->text(), "X");
    info->click();
    EXPECT_TRUE(notes->isHidden());
    EXPECT_EQ(info->text(), "?");
    // A click on the chart closes open notes; a closed panel stays closed.
    info->click();
    QTest::mouseClick(chart->viewport(), Qt::LeftButton);
    EXPECT_TRUE(notes->isHidden());
    EXPECT_EQ(info->text(), "?");
    QTest::mouseClick(chart->viewport(), Qt::LeftButton);
    EXPECT_TRUE(notes->isHidden());
    // The report's notes have their own button; neither touches the balance legend.
    const bool legend = Find<QWidget>("panel_Balance")->isHidden();
    Find<QPushButton>("bt_Report3")->click();
    Find<QPushButton>("btn_Info2")->click();
    EXPECT_FALSE(Find<QWidget>("panel_Info2")->isHidden());
    const auto fonts = Find<QWidget>("panel_Info2")->findChildren<QLabel *>();
    ASSERT_EQ(fonts.size(), 3);
    EXPECT_EQ(fonts[2]->text(), "- Microsoft Sans Serif (font size 8pt)");
    EXPECT_TRUE(notes->isHidden());
    EXPECT_EQ(Find<QWidget>("panel_Balance")->isHidden(), legend);
}

TEST_F(SummaryPage, TheShownViewsButtonAndItsPanelTakeTheActiveColour) {
    Open();
    const QColor on = kvgui::SettingColour(kv::Shared().ActiveBtnCol);
    const QColor off = kvgui::SettingColour(kv::Shared().panel_FormColor);
    ASSERT_NE(on, off);
    const char *buttons[] = {"bt_Report1", "bt_Report2", "bt_Report3", "bt_Report4"};
    const char *panels[] = {"panel_res4", "panel_res5", "panel_res6", "panel_res7"};
    for (int shown = 3; shown >= 0; --shown) {
        Find<QPushButton>(buttons[shown])->click();
        for (int i = 0; i < 4; ++i) {
            auto *b = Find<QPushButton>(buttons[i]);
            ASSERT_EQ(b->parentWidget(), Find<QWidget>(panels[i]));
            const QColor expected = i == shown ? on : off;
            EXPECT_EQ(kvgui::ButtonColour(b), expected) << buttons[i] << " with " << shown;
            EXPECT_EQ(b->parentWidget()->palette().color(QPalette::Window), expected);
        }
    }
}

TEST_F(SummaryPage, TheRemarksColumnTakesTheWidthBeyondTheOtherColumns) {
    Open();
    auto *grid = Find<QTableWidget>("sgrid_BT");
    ASSERT_NE(grid, nullptr);
    // The window's width reaches the table through the layout; very narrow tables keep 327.
    for (int width : {1400, 1000}) {
        w->resize(width, w->height());
        QApplication::processEvents();
        ASSERT_GT(grid->width(), 665);
        EXPECT_EQ(grid->columnWidth(13), grid->width() - 335) << width;
    }
    for (int gridWidth : {666, 665, 400}) {
        grid->resize(gridWidth, grid->height());
        EXPECT_EQ(grid->columnWidth(13), gridWidth > 665 ? gridWidth - 335 : 327) << gridWidth;
    }
}

// Each element's bars stand in its own band beside its name, the elements in their order from the
// top down: no bar reaches into a neighbour's band or past the plot's edges.
TEST_F(SummaryPage, TheBalanceBarsStayBesideTheirNames) {
    OpenAndRun();
    ASSERT_FALSE(HasFatalFailure());
    Find<QPushButton>("bt_Report2")->click();
    auto *chart = Find<QChartView>("Chart_Balance");
    ASSERT_NE(chart, nullptr);
    auto *names = qobject_cast<QBarCategoryAxis *>(chart->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(names, nullptr);
    const QStringList categories = names->categories();
    const int n = static_cast<int>(categories.size());
    ASSERT_EQ(n, 6);
    for (const QSize size : {w->size(), QSize(700, 490)}) {
        w->resize(size);
        QApplication::processEvents();
        const QImage picture = chart->grab().toImage();
        const QRectF plot =
            chart->mapFromScene(chart->chart()->mapToScene(chart->chart()->plotArea()))
                .boundingRect();
        const double band = plot.height() / n;
        // The band (from the top) a height of the view lies in, and where in it.
        auto bandAt = [&](double y) { return (y - plot.top()) / band; };
        const QRgb grey = QColor(Qt::gray).rgb();
        int greyRows = 0;
        for (int y = 0; y < picture.height(); ++y) {
            bool hit = false;
            for (int x = int(plot.left()); x < int(plot.right()) && !hit; ++x)
                hit = picture.pixel(x, y) == grey;
            if (!hit)
                continue;
            ++greyRows;
            const double in = bandAt(y + 0.5);
            EXPECT_GT(in - std::floor(in), 0.01) << "row " << y << " at " << size.width();
            EXPECT_LT(in - std::floor(in), 0.99) << "row " << y << " at " << size.width();
            EXPECT_GE(y, plot.top());
            EXPECT_LE(y, plot.bottom());
        }
        EXPECT_GT(greyRows, 0);
        // The names, whole, each beside its band; the last category is the first element.
        int read = 0;
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            if (!text || !text->isVisible())
                continue;
            const int c = static_cast<int>(categories.indexOf(text->toPlainText()));
            if (c < 0)
                continue;
            ++read;
            const QRectF r = chart->mapFromScene(text->sceneBoundingRect()).boundingRect();
            EXPECT_EQ(static_cast<int>(std::floor(bandAt(r.center().y()))), n - 1 - c)
                << text->toPlainText().toStdString();
            EXPECT_LE(r.right(), plot.left());
        }
        EXPECT_EQ(read, n) << size.width();
    }
}

// The balance's value axis has the buttons of every chart of the window, lying along it: each
// arrow moves an end by a tick step, the middle button gives the axis back.
TEST_F(SummaryPage, TheBalanceAxisButtonsMoveItsValueAxis) {
    OpenAndRun();
    ASSERT_FALSE(HasFatalFailure());
    Find<QPushButton>("bt_Report2")->click();
    QApplication::processEvents();
    auto *chart = Find<QChartView>("Chart_Balance");
    auto *axis = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->titleText(), "[kWh] ");
    const double lo = axis->min(), hi = axis->max(), step = kvgui::TickStep(axis);
    ASSERT_LT(lo + step, hi);
    auto press = [&](const char *name) { Find<QToolButton>(name)->click(); };
    // Lower end at the left, the reset between, upper end at the right, below the plot.
    const auto at = [&](const char *name) {
        auto *b = Find<QWidget>(name);
        EXPECT_TRUE(b->isVisible()) << name;
        return b->mapTo(chart->parentWidget(), QPoint(0, 0));
    };
    EXPECT_LT(at("UpDown2").x(), at("UpDown").x());
    EXPECT_LT(at("UpDown").x(), at("UpDown1").x());
    EXPECT_GE(at("UpDown").y(), chart->geometry().bottom());
    press("UpDown1Up");
    EXPECT_DOUBLE_EQ(axis->max(), hi + step);
    press("UpDown1Down");
    press("UpDown1Down");
    EXPECT_DOUBLE_EQ(axis->max(), hi - step);
    press("UpDown2Down");
    EXPECT_DOUBLE_EQ(axis->min(), lo - step);
    press("UpDown2Up");
    press("UpDown2Up");
    EXPECT_DOUBLE_EQ(axis->min(), lo + step);
    press("UpDown");
    EXPECT_DOUBLE_EQ(axis->min(), lo);
    EXPECT_DOUBLE_EQ(axis->max(), hi);
    // An empty range: the lower end's buttons leave it, the upper end's give the axis back.
    axis->setRange(5, 5);
    press("UpDown2Up");
    EXPECT_DOUBLE_EQ(axis->min(), 5);
    press("UpDown1Up");
    EXPECT_DOUBLE_EQ(axis->min(), lo);
    EXPECT_DOUBLE_EQ(axis->max(), hi);
}

} // namespace
