// The result page every editor shares, with a temperature on the left value axis and a load on
// the right one: the axis buttons of each side, the axis switches of the menu and the key that
// cycles them, the value display under the mouse and the legend's margin; and its table, whose
// title rows stay over the data.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "gui/ChartAxes.h"
#include "gui/results/ResultPage.h"
#include "gui/results/TitleRowsHeader.h"

namespace {

using Side = TResultChart::Side;

struct TwoAxisPage : ::testing::Test {
    QWidget window;
    TResultPage *page = nullptr;
    TResultChart *chart = nullptr;

    void SetUp() override {
        page = new TResultPage("transGrid", "scrollBarTime", &window);
        chart = page->AddChart("transGraph", "T [°C]");
        page->AddAxisButtons(chart, "UpDownL1", "UpDownL", "UpDownL2");
        page->AddAxisButtons(chart, "UpDownR1", "UpDownR", "UpDownR2", Side::Right);
        chart->AddSeries("Tz :    ", Qt::red);
        page->ShowCharts();
        window.resize(900, 500);
        page->resize(900, 500);
        window.show();
        QApplication::processEvents();
    }
    // One day in hours: Tz rising from 18 to 22 °C, Qh falling from 1000 to -500 W.
    void FillBoth() {
        QList<QPointF> t, q;
        for (int h = 0; h <= 24; ++h) {
            t.append({2 + h / 24.0, 18 + 4 * h / 24.0});
            q.append({2 + h / 24.0, 1000 - 1500 * h / 24.0});
        }
        chart->SetSeries(0, t);
        chart->SetSeries(1, q);
        chart->SetFullRange(2, 3);
        QApplication::processEvents();
    }
    template <class T> T *C(const char *name) {
        T *c = window.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QAction *Act(const char *name) { return window.findChild<QAction *>(name); }
    void MoveMouse(const QPoint &p) {
        QMouseEvent move(QEvent::MouseMove, p, chart->viewport()->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &move);
    }
};

TEST_F(TwoAxisPage, RightAxisAppearsWithItsFirstSeriesAndItsButtonsMoveOnlyIt) {
    // Without a series on it the right axis, its buttons and its menu switches stay away.
    EXPECT_FALSE(chart->RightAxisUsed());
    EXPECT_FALSE(chart->ValueAxis(Side::Right)->isVisible());
    EXPECT_FALSE(C<QWidget>("UpDownR1")->isVisibleTo(&window));
    EXPECT_FALSE(Act("transGraph_RightAxis")->isVisible());

    EXPECT_EQ(chart->AddSeries("Qh :    ", Qt::white, Side::Right), 1);
    FillBoth();
    EXPECT_TRUE(chart->ValueAxis(Side::Right)->isVisible());
    EXPECT_TRUE(C<QWidget>("UpDownR1")->isVisibleTo(&window));
    EXPECT_TRUE(Act("transGraph_LeftAxis")->isVisible());
    // Each axis spans its own series, widened to whole steps of its round tick step.
    for (const auto &[side, lo, hi] :
         {std::tuple{Side::Left, 18.0, 22.0}, std::tuple{Side::Right, -500.0, 1000.0}}) {
        const double step = kvgui::TickStep(chart->ValueAxis(side));
        EXPECT_TRUE(chart->AxisMin(side) <= lo && chart->AxisMin(side) > lo - step);
        EXPECT_TRUE(chart->AxisMax(side) >= hi && chart->AxisMax(side) < hi + step);
        EXPECT_NEAR(std::remainder(chart->AxisMin(side), step), 0, 1e-9);
    }
    const double rStep = kvgui::TickStep(chart->ValueAxis(Side::Right));
    const double lStep = kvgui::TickStep(chart->ValueAxis(Side::Left));
    const double rMin = chart->AxisMin(Side::Right), rMax = chart->AxisMax(Side::Right);
    const double lMax = chart->AxisMax(Side::Left);

    // One tick step per click, on the right axis alone; the left keeps fitting.
    C<QToolButton>("UpDownR1Up")->click();
    EXPECT_DOUBLE_EQ(chart->AxisMax(Side::Right), rMax + rStep);
    C<QToolButton>("UpDownR2Down")->click();
    EXPECT_DOUBLE_EQ(chart->AxisMin(Side::Right), rMin - rStep);
    EXPECT_TRUE(chart->AxisManual(Side::Right));
    EXPECT_FALSE(chart->AxisManual(Side::Left));
    C<QToolButton>("UpDownL1Down")->click();
    EXPECT_DOUBLE_EQ(chart->AxisMax(Side::Left), lMax - lStep);
    EXPECT_DOUBLE_EQ(chart->AxisMax(Side::Right), rMax + rStep);
    // A fixed step where an editor asks for one.
    chart->SetAxisStep(Side::Right, 100);
    C<QToolButton>("UpDownR2Up")->click();
    EXPECT_DOUBLE_EQ(chart->AxisMin(Side::Right), rMin - rStep + 100);
    // Either reset button gives every axis back.
    C<QToolButton>("UpDownR")->click();
    EXPECT_FALSE(chart->AxisManual(Side::Left));
    EXPECT_FALSE(chart->AxisManual(Side::Right));
    EXPECT_DOUBLE_EQ(chart->AxisMax(Side::Right), rMax);
    EXPECT_DOUBLE_EQ(chart->AxisMax(Side::Left), lMax);

    // On an empty range the upper buttons give the time axis and that axis back.
    chart->SetTimeRange(2.2, 2.4);
    chart->ValueAxis(Side::Right)->setRange(5, 5);
    C<QToolButton>("UpDownR1Up")->click();
    EXPECT_FALSE(chart->AxisManual(Side::Right));
    EXPECT_DOUBLE_EQ(chart->RangeFrom(), 2);
    EXPECT_DOUBLE_EQ(chart->AxisMax(Side::Right), rMax);

    // A series moved back leaves the right axis unused again.
    chart->SetSeriesSide(1, Side::Left);
    EXPECT_FALSE(chart->ValueAxis(Side::Right)->isVisible());
    EXPECT_FALSE(C<QWidget>("UpDownR1")->isVisibleTo(&window));
    EXPECT_LE(chart->AxisMin(Side::Left), -500);
}

TEST_F(TwoAxisPage, AxisSwitchesAndKeyYCycleTheAxesWithTheirSeries) {
    chart->AddSeries("Qh :    ", Qt::white, Side::Right);
    FillBoth();
    QAction *left = Act("transGraph_LeftAxis");
    QAction *right = Act("transGraph_RightAxis");

    right->trigger();
    EXPECT_FALSE(right->isChecked());
    EXPECT_FALSE(chart->SeriesShown(1));
    EXPECT_TRUE(chart->SeriesVisible(1)); // its tick stays for when the axis returns
    EXPECT_FALSE(chart->SeriesAction(1)->isEnabled());
    EXPECT_FALSE(chart->ValueAxis(Side::Right)->isGridLineVisible());
    EXPECT_TRUE(chart->SeriesShown(0));
    right->trigger();
    EXPECT_TRUE(chart->SeriesShown(1));
    EXPECT_TRUE(chart->SeriesAction(1)->isEnabled());
    EXPECT_TRUE(chart->ValueAxis(Side::Right)->isGridLineVisible());

    // Key "y" on the slider or the chart: both -> left only -> right only -> both, and from
    // none both.
    struct Step {
        bool left, right;
    };
    const Step cycle[] = {{true, false}, {false, true}, {true, true}};
    for (const Step &s : cycle) {
        QTest::keyClick(chart, 'y');
        EXPECT_EQ(left->isChecked(), s.left);
        EXPECT_EQ(right->isChecked(), s.right);
        EXPECT_EQ(chart->SeriesShown(0), s.left);
        EXPECT_EQ(chart->SeriesShown(1), s.right);
        EXPECT_EQ(chart->ValueAxis(Side::Left)->isGridLineVisible(), s.left);
    }
    left->trigger();
    right->trigger();
    QTest::keyClick(chart, 'y');
    EXPECT_TRUE(left->isChecked());
    EXPECT_TRUE(right->isChecked());
    // An unticked series stays hidden when its axis comes back.
    chart->SetSeriesVisible(1, false);
    right->trigger();
    right->trigger();
    EXPECT_FALSE(chart->SeriesShown(1));
}

TEST_F(TwoAxisPage, ValueDisplayReadsTheLineUnderTheMouseOnEitherAxis) {
    chart->AddSeries("Qh :    ", Qt::white, Side::Right);
    FillBoth();
    QLabel *label = chart->ValueLabel();
    QAction *values = chart->ValuesAction();
    ASSERT_FALSE(chart->toolTip().isEmpty());
    values->trigger();
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(chart->toolTip().isEmpty()); // the label replaces the hint

    // Over the load at 18:00 (-125 W, right axis): its title's first seven characters and
    // the value with one decimal, in the line's colour, 10 pixels right of and 20 below the
    // mouse.
    const QPoint q = chart->ViewPosition(1, {2.75, -125});
    MoveMouse(q);
    EXPECT_EQ(label->text(), " Qh :    -125.0 ");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(label->pos(), q + QPoint(10, 20));
    // Over the temperature at 06:00 (19 °C, left axis).
    MoveMouse(chart->ViewPosition(0, {2.25, 19}));
    EXPECT_EQ(label->text(), " Tz :    19.0 ");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Between the lines, and over a series whose axis is switched off.
    MoveMouse(chart->ViewPosition(0, {2.5, 21.5}));
    EXPECT_EQ(label->text(), " Move mouse over a line ");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    chart->SetAxisShown(Side::Right, false);
    MoveMouse(q);
    EXPECT_EQ(label->text(), " Move mouse over a line ");

    // The label sits on the chart's ground.
    EXPECT_TRUE(label->styleSheet().contains("background: black"));
    chart->ToggleBackground();
    EXPECT_TRUE(label->styleSheet().contains("background: white"));
    values->trigger();
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(chart->toolTip().isEmpty());
}

// A blue series reads on either ground: against black it draws with a contrast of at least 3 to 1
// (pure blue has 2.4), on white in its own blue; the value display takes the colour drawn.
TEST_F(TwoAxisPage, ABlueSeriesReadsOnTheBlackGround) {
    const int te = chart->AddSeries("Te :    ", Qt::blue);
    FillBoth();
    chart->SetSeries(te, {{2, 0}, {3, 0}});
    ASSERT_NE(chart->Line(te), nullptr);
    auto drawn = [&] { return chart->Line(te)->color(); };
    // The contrast of a colour against black, by the relative luminance of sRGB.
    auto contrast = [](const QColor &c) {
        auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double l =
            0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        return (l + 0.05) / 0.05;
    };
    EXPECT_GE(contrast(drawn()), 3.0) << drawn().name().toStdString();
    chart->ValuesAction()->trigger();
    MoveMouse(chart->ViewPosition(te, {2.5, 0}));
    EXPECT_EQ(chart->ValueLabel()->text(), " Te :    0.0 ");
    EXPECT_EQ(chart->ValueLabel()->palette().color(QPalette::WindowText), drawn());
    chart->ToggleBackground();
    EXPECT_EQ(drawn(), QColor(Qt::blue));
    chart->ToggleBackground();
    EXPECT_GE(contrast(drawn()), 3.0);
}

TEST_F(TwoAxisPage, LegendSwitchSetsTheRightMargin) {
    // No owner switches legends together here: the chart's own item and key "l" do it.
    EXPECT_EQ(chart->RightMarginPercent(), 3);
    chart->LegendAction()->trigger();
    EXPECT_FALSE(chart->LegendVisible());
    EXPECT_FALSE(chart->LegendAction()->isChecked());
    EXPECT_EQ(chart->RightMarginPercent(), 5);
    EXPECT_EQ(chart->chart()->margins().right(), chart->width() * 5 / 100);
    QTest::keyClick(chart, 'l');
    EXPECT_TRUE(chart->LegendVisible());
    EXPECT_TRUE(chart->LegendAction()->isChecked());
    EXPECT_EQ(chart->chart()->margins().right(), chart->width() * 3 / 100);
}

// The rows of a picture of the chart that hold a pixel of the colour.
std::pair<int, int> RowsWith(const QImage &image, QRgb colour) {
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                break;
            }
    return {top, bottom};
}

TEST_F(TwoAxisPage, NewValuesAreDrawnAtTheNextPaintingOnTheAxesThen) {
    chart->SetLegendVisible(false);
    QList<QPointF> rising, flat;
    for (int h = 0; h <= 24; ++h) {
        rising.append({2 + h / 24.0, 18 + 4 * h / 24.0});
        flat.append({2 + h / 24.0, 20});
    }
    // Values first, axes after: the line stands where the new axes put it.
    chart->SetSeries(0, rising);
    chart->SetFullRange(2, 3);
    const QRgb red = QColor(Qt::red).rgb();
    const auto [top, bottom] = RowsWith(chart->grab().toImage(), red);
    EXPECT_GT(bottom - top, chart->height() / 2);
    // New values on unchanged axes: only the flat line is drawn, halfway up.
    chart->SetSeries(0, flat);
    const auto [flatTop, flatBottom] = RowsWith(chart->grab().toImage(), red);
    EXPECT_LE(flatBottom - flatTop, 1);
    EXPECT_NEAR(flatTop, (top + bottom) / 2.0, 2);
    EXPECT_EQ(chart->Line(0)->count(), flat.size());
}

// A year at 60 steps an hour: the chart draws no more points than its columns show, and the
// drawn line still reaches the one step that peaks and the one that dips; zoomed to two hours
// around them it draws every step.
TEST_F(TwoAxisPage, AYearOfMinuteStepsDrawsItsColumnsWithEveryPeakAndEveryStepWhenZoomed) {
    const int steps = 60 * 8760, peak = 300000, dip = 300030;
    QList<QPointF> year;
    year.reserve(steps);
    for (int k = 0; k < steps; ++k) {
        const qreal y = k == peak ? 40 : k == dip ? -10 : 20 + 5 * std::sin(k * 1e-4);
        year.append({2 + k / (24.0 * 60), y});
    }
    chart->SetSeries(0, year);
    chart->SetFullRange(2, year.last().x());
    auto drawnRange = [this] {
        const QList<QPointF> drawn = chart->Line(0)->points();
        qreal lo = 1e9, hi = -1e9;
        for (const QPointF &p : drawn) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
        }
        return std::tuple(drawn.size(), lo, hi);
    };
    const auto [count, lo, hi] = drawnRange();
    EXPECT_LE(count, 4 * 4096 + 8);
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 40);
    EXPECT_EQ(chart->ValueMin(), -10);
    EXPECT_GE(chart->ValueMax(), 40);
    // Two hours around the peak: 120 steps and the one on each side of the range.
    const qreal at = year[peak].x();
    chart->SetTimeRange(at - 1 / 24.0, at + 1 / 24.0);
    const auto [zoomed, zlo, zhi] = drawnRange();
    EXPECT_NEAR(zoomed, 122, 1);
    EXPECT_EQ(zlo, -10);
    EXPECT_EQ(zhi, 40);
    // The value display reads the data, not the drawing.
    qreal read = 0;
    EXPECT_EQ(chart->SeriesAt(chart->ViewPosition(0, year[peak + 10]), &read), 0);
    EXPECT_DOUBLE_EQ(read, year[peak + 10].y());
}

// A table of `titles` title rows over 600 hourly rows of 14 columns.
struct HourTable : kv::ResultTable {
    int titles;
    explicit HourTable(int t) : titles(t) {}
    int Rows() const override { return titles + 600; }
    int Columns() const override { return 14; }
    int TitleRows() const override { return titles; }
    std::string Cell(int row, int column) const override {
        if (row < titles)
            return (row == titles - 1 ? "[unit" : "Title") + std::to_string(row) + "." +
                   std::to_string(column) + (row == titles - 1 ? "]" : "");
        return std::to_string(row - titles) + "." + std::to_string(column);
    }
    Real Value(int dataRow, int column) const override { return dataRow + column / 100.0L; }
    Real X(int dataRow) const override { return 2 + dataRow / 24.0L; }
};

struct ResultTableTitles : ::testing::Test {
    QWidget window;
    TResultPage *page = nullptr;
    QTableView *view = nullptr;
    void Show(int titles) {
        page = new TResultPage("transGrid", "scrollBarTime", &window);
        page->SetTable(std::make_shared<HourTable>(titles));
        view = page->TableView();
        window.resize(420, 260);
        page->resize(420, 260);
        page->show();
        window.show();
        QApplication::processEvents();
    }
    // The pixels of a title cell that are darker than its ground: its text as drawn.
    static int TextPixels(TTitleRowsHeader *h, int row, int column) {
        const QImage image = h->grab().toImage();
        const QRect band = h->RowBand(row);
        const int x0 = std::max(0, h->sectionViewportPosition(column));
        const int x1 = std::min(image.width(), x0 + h->sectionSize(column));
        int n = 0;
        for (int y = band.top() + 1; y < band.bottom(); ++y)
            for (int x = x0 + 1; x < x1 - 1; ++x)
                n += qGray(image.pixel(x, y)) < 100;
        return n;
    }
};

// Scrolled down, across and to the end, the titles and units stand over their columns: drawn at
// the top, as wide as the columns, moved sideways with them, and no data row hides behind them.
TEST_F(ResultTableTitles, StayOverTheirColumnsWhereverTheDataScroll) {
    for (int titles : {2, 4}) {
        SCOPED_TRACE(titles);
        Show(titles);
        TTitleRowsHeader *h = TTitleRowsHeader::Of(view);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->isVisible());
        EXPECT_EQ(h->TitleRows(), titles);
        // Each title row as high as a data row.
        EXPECT_EQ(h->height(), titles * view->rowHeight(titles));
        // The cells stay the model's: the titles are its first rows.
        EXPECT_EQ(view->model()->index(0, 3).data().toString(), "Title0.3");
        QScrollBar *down = view->verticalScrollBar(), *across = view->horizontalScrollBar();
        ASSERT_GT(across->maximum(), 0);
        for (const auto &[v, x] : {std::pair{0, 0},
                                   {down->maximum() / 2, across->maximum() / 2},
                                   {down->maximum(), across->maximum()}}) {
            down->setValue(v);
            across->setValue(x);
            QApplication::processEvents();
            EXPECT_GE(view->rowAt(0), titles) << v;
            const int column = view->columnAt(view->viewport()->width() / 2);
            EXPECT_EQ(h->sectionViewportPosition(column), view->columnViewportPosition(column));
            EXPECT_EQ(h->sectionSize(column), view->columnWidth(column));
            for (int r = 0; r < titles; ++r)
                EXPECT_GT(TextPixels(h, r, column), 5) << "row " << r << " at " << v;
        }
        // A data row brought into view does not land behind the titles.
        view->scrollTo(view->model()->index(titles + 300, 5));
        view->scrollTo(view->model()->index(titles + 10, 5));
        EXPECT_EQ(view->rowAt(0), titles + 10);
        delete page;
    }
}

// A click on a column's titles takes the column, titles included, as a right click on its cells
// does; neither moves the table's row.
TEST_F(ResultTableTitles, AClickOnTheTitlesTakesTheWholeColumn) {
    Show(2);
    page->SetRow(40);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    TTitleRowsHeader *h = TTitleRowsHeader::Of(view);
    ASSERT_NE(h, nullptr);
    const int column = view->columnAt(view->viewport()->width() / 2);
    const QPoint title(h->sectionViewportPosition(column) + 10, h->RowBand(1).center().y());
    auto expectColumn = [&](const char *how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(page->Row(), 40);
        const QStringList lines = page->TableText(true).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 602);
        EXPECT_EQ(lines[0], "Title0." + QString::number(column) + "\t");
        EXPECT_EQ(lines[1], "[unit1." + QString::number(column) + "]\t");
        EXPECT_EQ(lines[601], "599." + QString::number(column) + "\t");
    };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    expectColumn("left click");
    view->clearSelection();
    emit h->customContextMenuRequested(title);
    page->TablePopup()->hide();
    expectColumn("right click");
    page->TablePopup()->findChild<QAction *>("transGrid_CopySelection")->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Title0."));
}

} // namespace

// A table of many zones: 300 columns whose titles and values differ in width from column to
// column.
struct WideTable : kv::ResultTable {
    explicit WideTable(int columns = 300) : columns_(columns) {}
    int columns_;
    int Rows() const override { return 2 + 400; }
    int Columns() const override { return columns_; }
    int TitleRows() const override { return 2; }
    std::string Cell(int row, int column) const override {
        if (row < 2)
            return "Zone " + std::string(static_cast<std::size_t>(column % 23), 'W') +
                   std::to_string(column);
        return std::to_string((row * 7919 + column * 104729) % (column % 5 == 0 ? 1000000 : 100)) +
               ".5";
    }
    Real Value(int dataRow, int column) const override { return dataRow + column / 100.0L; }
    Real X(int dataRow) const override { return 2 + dataRow / 24.0L; }
};

// A table measured in pieces ends with every column as wide as one measured at once, the first
// columns measured from the start; a table set again leaves nothing of the last one's pieces.
TEST(ResultTableInPieces, EndsWithTheWidthsOfATableMeasuredAtOnce) {
    // A table of many zones, and one of a climate's dozen columns, whose columns in view are
    // measured over their week in pieces of their own.
    for (const auto &[columns, leastPieces] : {std::pair{300, 3}, {12, 1}}) {
        SCOPED_TRACE(columns);
        QWidget window;
        auto *whole = new TResultPage("transGrid", "scrollBarTime", &window);
        auto *pieced = new TResultPage("transGrid2", "scrollBarTime2", &window);
        const auto table = std::make_shared<WideTable>(columns);
        whole->SetTable(table);
        EXPECT_FALSE(whole->NextMeasurePiece());
        pieced->SetTable(table, true);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(pieced->TableView()->columnWidth(c), whole->TableView()->columnWidth(c)) << c;
        int pieces = 0;
        while (pieced->NextMeasurePiece()) {
            ++pieces;
            ASSERT_LT(pieces, 100);
        }
        EXPECT_GE(pieces, leastPieces);
        for (int c = 0; c < table->Columns(); ++c)
            EXPECT_EQ(pieced->TableView()->columnWidth(c), whole->TableView()->columnWidth(c)) << c;
        pieced->SetTable(table, true);
        pieced->SetTable(table);
        EXPECT_FALSE(pieced->NextMeasurePiece());
    }
}
