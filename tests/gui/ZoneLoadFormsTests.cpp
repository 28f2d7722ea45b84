// The editors of the internal gains, the humidity sources and the thermal bridges driven
// offscreen through their controls; the tree's elements and records judge what was taken over.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "MainTestFixture.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/base/Numbers.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/run/RunVariant.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "gui/TreeWindow.h"
#include "gui/airexchange/LuftwForm.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/zoneloads/ZoneLoadForms.h"

using kv::MsgAnswer;
using maintest::MainFixture;

namespace {

// Fixture for the editor tests: SetUp registers the editors, installs the run entry, empties the
// schedule copy buffer and loads the box project. The registrations, the run entry and the copy
// buffer live outside the fixture object, so what one test leaves there would reach the next.
struct ZoneLoadWindows : MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        RegisterZoneLoadForms();
        kv::InstallRunEntry();
        ScheduleCopyBuffer.Clear();
        // A fatal failure in SetUp makes gtest skip the test body, so the lookups below can count
        // on the loaded project.
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    }
    // Undoes the registrations of SetUp by storing an empty factory under the four class names,
    // and takes the run entry and its hook away, before the base fixture takes down the rest.
    void TearDown() override {
        for (const char *c : {"TForm_Luftw", "TForm_Humid", "TForm_IGain", "TForm_WB"})
            kv::RegisterEditorFactory(c, {});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    // Position in the tree is what counts here: the variant is the first child of the first root
    // node, and the zone is the first child of that variant. A test project with another order
    // would break every lookup built on these two.
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
    kv::TreeNode *ZoneNode() { return VariantNode()->Item(0); }
    // Looks the element up in the tree at each call and dereferences the result at once, so the
    // zone of the project must hold an element of type E.
    template <class E> E &Element() { return *FindZoneChild<E>(ZoneNode()); }
    // Opens the element's editor the way the tree does and casts it to the expected form. A null
    // or differently typed editor gives nullptr and a failed expectation. The boxes recorded so
    // far are dropped at the end, so a test counts just what it raises itself after opening.
    template <class Form, class E> Form *Open() {
        Tree()->Commands().OpenNodeDialog(Element<E>().pTreeNode);
        auto *f = dynamic_cast<Form *>(
            static_cast<TEditorBase *>(dynamic_cast<TEditorBase *>(Element<E>().Editor)));
        EXPECT_NE(f, nullptr);
        ui.Clear();
        return f;
    }
    // processEvents leaves deleteLater requests pending when it is called outside a running event
    // loop, so they are sent explicitly. Without that a closed window would still exist when the
    // test looks at the state after closing.
    static void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The darkest pixel of a list item as the list draws it.
    static QColor Darkest(QComboBox *combo, int item) {
        // The item is painted by the list's own delegate into a white image, without opening the
        // popup. White is the lightest colour there is, so pixels the delegate leaves untouched
        // cannot be taken for the text.
        QImage img(320, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QStyleOptionViewItem option;
        option.rect = img.rect();
        option.palette = combo->palette();
        option.font = combo->font();
        combo->view()->itemDelegate()->paint(&p, option, combo->model()->index(item, 0));
        p.end();
        // The search starts at white and takes a pixel over just when it is strictly darker, so an
        // item that draws nothing returns white.
        QColor at(Qt::white);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < at.lightness())
                    at = img.pixelColor(x, y);
        return at;
    }
    // Walks up the parents until it meets the MDI frame; a widget that is itself the frame is
    // returned as it is, and one outside any frame gives nullptr.
    static QMdiSubWindow *Sub(QWidget *w) {
        while (w && !qobject_cast<QMdiSubWindow *>(w))
            w = w->parentWidget();
        return qobject_cast<QMdiSubWindow *>(w);
    }
    // How many pixels of a cell have the colour.
    // (`hue`: of that hue, as antialiased text is)
    static int Pixels(QTableWidget *g, int row, int column, const QColor &colour,
                      bool hue = false) {
        // The rectangle is in viewport coordinates and follows the scroll position, so the cell
        // has to be scrolled into view for its pixels to be grabbed.
        const QRect cell(g->columnViewportPosition(column), g->rowViewportPosition(row),
                         g->columnWidth(column), g->rowHeight(row));
        const QImage img = g->viewport()->grab(cell).toImage();
        // With `hue` a pixel counts when its hue is less than 10 degrees from the colour's and its
        // saturation is over 100, which lets lighter blends of a blue letter edge count. QColor
        // gives greys the hue -1, which is close to red's 0, so the saturation limit is what keeps
        // greys out.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += hue ? img.pixelColor(x, y).saturation() > 100 &&
                               std::abs(img.pixelColor(x, y).hue() - colour.hue()) < 10
                         : img.pixelColor(x, y) == colour;
        return n;
    }
};

// The gains are first switched off and then built up with the preset buttons. The test never sets
// the choice back itself, yet the element ends as ON, so the buttons must also switch the gains
// on.
TEST_F(ZoneLoadWindows, GainsButtonsAndOkChangeTheElement) {
    auto *w = Open<TForm_IGain, TData_IGain>();
    C<QComboBox>(w, "combo_Qi")->setCurrentIndex(0);
    EXPECT_EQ(C<QLineEdit>(w, "edit_NodeName")->text(), "Internal Gains = OFF");
    C<QPushButton>(w, "btn_DomesticGains")->click();
    C<QPushButton>(w, "btn_Add4")->click();
    EXPECT_EQ(C<QLineEdit>(w, "edit_IgainCon")->text(), "20.0");
    // The same push buttons serve both sets: choosing a set gives them new captions and amounts,
    // so btn_Add4 means something else here than under the domestic gains above.
    C<QPushButton>(w, "btn_OfficeGains")->click();
    EXPECT_TRUE(C<QPushButton>(w, "btn_Add4")->text().startsWith("+  Printer"));
    C<QPushButton>(w, "btn_Add0")->click();
    // btn_Add1 stands twice in the list to check that a repeated click adds its amount again
    // rather than setting it.
    for (const char *b : {"btn_Add1", "btn_Add1", "btn_Add4"})
        C<QPushButton>(w, b)->click();
    EXPECT_EQ(C<QLineEdit>(w, "edit_IgainCon")->text(), "140.0");
    EXPECT_EQ(C<QLineEdit>(w, "edit_IgainRad")->text(), "90.0");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_TRUE(ui.Boxes.empty());
    // The element keeps the text as typed beside the number the calculation uses, so one is
    // checked as a string and the other as a value. The OK button hides again once nothing is left
    // to take over.
    EXPECT_EQ(Element<TData_IGain>().GainConvective, "140.0");
    EXPECT_DOUBLE_EQ(static_cast<double>(Element<TData_IGain>().Data.GainRadiative), 90.0);
    EXPECT_EQ(Element<TData_IGain>().pTreeNode->Text(), "Internal Gains = ON");
    EXPECT_TRUE(C<QPushButton>(w, "btnUebernehmen")->isHidden());
}

// Follows one schedule line from its creation through marking, preset values and added lines to
// the element. Row 0 of the grid holds the titles, so the first line is row 1; column 6 is the
// first value and column 8 the remark.
TEST_F(ZoneLoadWindows, GainsScheduleLinesAndTheOperatingHourMark) {
    auto *w = Open<TForm_IGain, TData_IGain>();
    C<QComboBox>(w, "combo_Qi")->setCurrentIndex(1);
    TScheduleGrid *g = w->grid_TT;
    ASSERT_EQ(g->LineCount(), 0);
    g->AddLine();
    ASSERT_EQ(g->LineCount(), 1);
    g->SetCellText(1, 8, "*x");
    // The line is named by its grid row here, counted from 1, unlike the grid's own Selected(),
    // which counts from 0.
    w->SetSelectedGainLine(1);
    // The click toggles the mark. Taking it off removes the star and a blank that follows it,
    // putting it on writes a star and a blank in front: "*x" becomes "x", then "* x", then "x"
    // again.
    w->MarkWorkingTimesClick();
    EXPECT_EQ(g->item(1, 8)->text(), "x"); // the star only: no other character goes with it
    w->MarkWorkingTimesClick();
    EXPECT_EQ(g->item(1, 8)->text(), "* x");
    w->MarkWorkingTimesClick();
    EXPECT_EQ(g->item(1, 8)->text(), "x");
    // A comma in a remark is replaced by a semicolon even when the text is set by the program and
    // not typed.
    g->SetCellText(1, 8, "a,b");
    EXPECT_EQ(g->item(1, 8)->text(), "a;b");
    // With the schedule chosen, a preset button writes into the selected line, here row 1 chosen
    // above, instead of the constant gain's field.
    C<QPushButton>(w, "btn_Add6")->click();
    EXPECT_EQ(g->item(1, 6)->text(), "70.0");
    // Three lines join the one already there, which makes four; the first of them lands in row 2,
    // already marked as operating hours.
    w->findChild<QAction *>("TTAdd3Lines")->trigger();
    ASSERT_EQ(g->LineCount(), 4);
    EXPECT_EQ(g->item(2, 8)->text(), "*  operating hours");
    C<QPushButton>(w, "btnUebernehmen")->click();
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(Element<TData_IGain>().CHOICE, 1);
    EXPECT_EQ(Element<TData_IGain>().Lines.size(), 4u);
}

TEST_F(ZoneLoadWindows, GainsScheduleDrawingHeadingsAndChartCopy) {
    FindVariantData(VariantNode())->CHKSZ = 1;
    auto *w = Open<TForm_IGain, TData_IGain>();
    C<QComboBox>(w, "combo_Qi")->setCurrentIndex(1);
    TScheduleGrid *g = w->grid_TT;
    Sub(w)->resize(1000, 1400); // room for the grid below the buttons
    Flush();
    // A line is nine texts: hour, day and week, each as from and to, then the two values and the
    // remark. The first remark starts with the star and the second does not, so the two rows can
    // be compared in the drawing checks.
    g->SetLines({{"8", "18", "1", "5", "1", "53", "100.0", "0.0", "*  operating hours"},
                 {"1", "24", "1", "7", "1", "53", "0.0", "0.0", "other"}});
    Flush();
    EXPECT_FALSE(C<QWidget>(w, "img_Sun")->isHidden());
    C<QPushButton>(w, "btn_ScheduleHelp")->click();
    EXPECT_FALSE(C<QWidget>(w, "panel_ScheduleHelp")->isHidden());
    EXPECT_EQ(C<QPushButton>(w, "btn_ScheduleHelp")->text(), "X");
    C<QPushButton>(w, "btn_ScheduleHelp")->click();
    EXPECT_TRUE(C<QWidget>(w, "panel_ScheduleHelp")->isHidden());
    // An operating-hour remark: a grey cell with a blue star; other remarks as typed.
    EXPECT_GT(Pixels(g, 1, 8, QColor(225, 225, 225)), 50);
    EXPECT_GT(Pixels(g, 1, 8, QColor(0, 0, 255), true), 0);
    EXPECT_EQ(Pixels(g, 2, 8, QColor(225, 225, 225)), 0);
    // The remark column follows the grid's width; the ranges scroll as one block.
    g->resize(300, 200);
    // At 300 pixels the remark column stays at 190 although the columns no longer fit side by
    // side. That gives the horizontal scroll bar the range which the scroll check further down
    // needs.
    EXPECT_EQ(g->columnWidth(8), 190);
    // Wide, the remark takes what the other columns leave: the grid shows all its columns.
    g->resize(520, 200);
    EXPECT_LE(g->columnWidth(8), 220);
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    // The remark heading is a separate panel that has to follow the column, one pixel wider than
    // it.
    EXPECT_EQ(C<QWidget>(w, "panel_Rem")->width(), g->columnWidth(8) + 1);
    // Back to the narrow width, since at 520 pixels all columns fit and there is nothing to
    // scroll.
    g->resize(300, 200);
    // The six range columns, 0 to 5, go out of view together: asking for position 2 lands on 6,
    // the first value column.
    g->horizontalScrollBar()->setValue(2);
    EXPECT_EQ(g->horizontalScrollBar()->value(), 6);
    EXPECT_TRUE(C<QWidget>(w, "panel_WW")->isHidden());
    auto *sp = C<QSplitter>(w, "Splitter1");
    // Asks for 20 pixels in the first pane and gives the second the rest, so the sum stays the
    // same. The splitter stops at 61, the smallest size the pane allows.
    sp->setSizes({20, sp->sizes()[0] + sp->sizes()[1] - 20});
    EXPECT_EQ(sp->sizes()[0], 61);
    // There the grid still lies below its headings, not under them.
    QWidget *strip = g->HeadingStrip();
    // Strip and grid are both mapped to the window, as their own coordinates cannot be compared.
    // The strip's lower edge may touch the grid's upper edge but not pass it.
    EXPECT_LE(strip->mapTo(w, QPoint(0, strip->height())).y(), g->mapTo(w, QPoint(0, 0)).y());
    // Emptied first, so an image left from earlier cannot make the check of the copy pass.
    QApplication::clipboard()->clear();
    w->findChild<QAction *>("TTCopyClipboard")->trigger();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST_F(ZoneLoadWindows, ActivatingAnEditorSelectsItsNode) {
    auto *gains = Open<TForm_IGain, TData_IGain>();
    auto *bridges = Open<TForm_WB, TData_WB>();
    auto sub = [](QWidget *w) { return Sub(w); };
    QMdiArea *area = sub(gains)->mdiArea();
    ASSERT_NE(area, nullptr);
    auto current = [this] { return Tree()->NodeOf(Tree()->TV->currentItem()); };
    // The selection is moved to a node that belongs to neither editor, so it can reach the gains
    // node just by the activation that follows.
    Tree()->SelectNode(VariantNode());
    area->setActiveSubWindow(sub(gains));
    EXPECT_EQ(current(), Element<TData_IGain>().pTreeNode);
    area->setActiveSubWindow(sub(bridges));
    EXPECT_EQ(current(), Element<TData_WB>().pTreeNode);
}

// Switches the result page between chart and table and checks the parts that change with it. The
// silver frame marks the view that is not shown: panel_res1 while the table is up, panel_res2
// while the chart is.
TEST_F(ZoneLoadWindows, ResultViewButtons) {
    auto *w = Open<TForm_WB, TData_WB>();
    EXPECT_FALSE(w->resultPage->TableShown());
    EXPECT_TRUE(C<QLabel>(w, "Panel28")->isHidden());
    C<QPushButton>(w, "bt_Result2")->click();
    EXPECT_TRUE(w->resultPage->TableShown());
    EXPECT_FALSE(C<QLabel>(w, "Panel28")->isHidden());
    EXPECT_TRUE(C<QLabel>(w, "Panel15")->isHidden());
    EXPECT_NE(C<QFrame>(w, "panel_res1")->styleSheet().indexOf("silver"), -1);
    C<QPushButton>(w, "bt_Result1")->click();
    EXPECT_FALSE(w->resultPage->TableShown());
    EXPECT_NE(C<QFrame>(w, "panel_res2")->styleSheet().indexOf("silver"), -1);
    w->transGraph->BackgroundAction()->trigger();
    EXPECT_EQ(w->transGraph->Line(0)->color(), QColor(Qt::black));
    // A double click on the resize picture gives the window its first size.
    Sub(w)->resize(1100, 900);
    // The size expected afterwards is the larger, in each direction, of 700 x 490, the form's
    // minimum hint and the frame's minimum less its borders. The borders are the frame's size
    // minus the form's: with a frame minimum of 760 and borders of 10, the form could not get
    // narrower than 750.
    QTest::mouseDClick(C<QLabel>(w, "img_Resizable"), Qt::LeftButton);
    // The default client area, unless the frame's smallest size leaves a larger one.
    EXPECT_EQ(w->size(), QSize(700, 490)
                             .expandedTo(w->minimumSizeHint())
                             .expandedTo(Sub(w)->minimumSize() - Sub(w)->size() + w->size()));
}

// Pasting a table from another kind of schedule takes over the ranges and the remark but sets the
// values to 0.0, since those belong to another quantity. With its own kind the value 120 comes
// along.
TEST_F(ZoneLoadWindows, InsertTableTakesValuesOnlyFromItsOwnKind) {
    auto *w = Open<TForm_IGain, TData_IGain>();
    C<QComboBox>(w, "combo_Qi")->setCurrentIndex(1);
    struct Case {
        const char *Kind;
        const char *Value1;
    } cases[] = {{"IGAIN", "120"}, {"AIR", "0.0"}, {"VENT", "0.0"}, {"TSET", "0.0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Kind);
        ScheduleCopyLine line{{8, 18, 1, 5, 1, 53}, {120, 30}, "office"};
        // Two lines are stored in every round and two are expected after the paste, so inserting
        // replaces the lines of the round before instead of adding to them.
        ScheduleCopyBuffer.StoreTable(c.Kind, {line, line});
        w->grid_TT->Item("InsertTable")->trigger();
        const std::vector<TScheduleLine> lines = w->grid_TT->Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].HourFrom, "8");
        EXPECT_EQ(lines[0].WeekTo, "53");
        EXPECT_EQ(lines[0].Value1, c.Value1);
        EXPECT_EQ(lines[0].Remark, "office");
    }
}

// The element is given a choice of 2, but the editor shows 0 with the list disabled. Opening and
// closing must leave that stored choice and the name as they are and ask no question, or a project
// would lose its setting just by being looked at.
TEST_F(ZoneLoadWindows, HumidityEditorIsHeldOff) {
    Element<TData_Humid>().CHOICE = 2;
    auto *w = Open<TForm_Humid, TData_Humid>();
    EXPECT_EQ(C<QComboBox>(w, "combo_Humid")->currentIndex(), 0);
    EXPECT_FALSE(C<QComboBox>(w, "combo_Humid")->isEnabled());
    EXPECT_FALSE(C<QLabel>(w, "StaticText18")->isHidden());
    EXPECT_EQ(C<QLineEdit>(w, "edit_NodeName")->text(), "Humidity = OFF");
    EXPECT_FALSE(w->PageControl1->isTabVisible(1));
    EXPECT_TRUE(C<QPushButton>(w, "btnUebernehmen")->isHidden());
    EXPECT_EQ(w->HelpPage(), "82");
    w->SubWindow()->close();
    // Lets the close run to its end, including deferred deletes, before the element is judged.
    Flush();
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Element<TData_Humid>().CHOICE, 2);
    EXPECT_EQ(Element<TData_Humid>().NAME, "Humidity");
}

TEST_F(ZoneLoadWindows, ThermalBridgesNoneAndTheLineList) {
    auto *w = Open<TForm_WB, TData_WB>();
    C<QComboBox>(w, "combo_TB")->setCurrentIndex(0);
    C<QLineEdit>(w, "edit_WB")->setText("0");
    EXPECT_FALSE(w->PageControl1->isTabVisible(1));
    EXPECT_EQ(C<QLineEdit>(w, "edit_NodeName")->text(), "Thermal Bridges : NONE");
    C<QPushButton>(w, "btnUebernehmen")->click();
    // The name the window made of the element's own settings is shown, not given: the element
    // keeps its name until a setting the user changes gives another.
    EXPECT_EQ(Element<TData_WB>().NAME, "Thermal bridges");
    C<QLineEdit>(w, "edit_WB")->setText("0.05");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element<TData_WB>().NAME, "Thermal Bridges");
    C<QLineEdit>(w, "edit_WB")->setText("0");
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element<TData_WB>().NAME, "Thermal Bridges : NONE");

    QLineEdit *eqa = C<QLineEdit>(w, "edit_EQ_A");
    eqa->clear();
    // Typed as key events because setText would send no key presses. The comma becomes a decimal
    // point on the way, and the formula stays as a formula in the field.
    QTest::keyClicks(eqa, "2,5*4");
    EXPECT_EQ(eqa->text(), "2.5*4");
    C<QComboBox>(w, "combo_TB")->setCurrentIndex(1);
    // Emptying the table leaves one default line, never none; the line list keeps that minimum
    // throughout this test.
    w->DeleteTable();
    // The record's order differs from the grid's columns: the grid has remark, number, length and
    // PSI, while the record has remark, length, PSI and number. The "1" at the end is therefore
    // the number of bridges.
    ASSERT_EQ(w->ReadLineGrid(), (std::vector<TWBruecke>{{"---", "0.0", "0.0", "1"}}));
    w->grid_WB->item(1, 0)->setText("Corner");
    w->grid_WB->item(1, 1)->setText("2");
    w->grid_WB->item(1, 2)->setText("12.5");
    w->grid_WB->item(1, 3)->setText("0.06");
    w->CopyTable();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Thermal Bridges:\r\n \r\nRemarks:\t No. [-]\t L [m]\t PSI [W/mK]\r\n"
              "Corner\t2\t12.5\t0.06\t\r\n");
    w->SetSelectedLine(-1);
    w->InsertLine(1);
    w->SetSelectedLine(0);
    w->CutLine();
    w->SetSelectedLine(0);
    w->InsertCopiedData();
    EXPECT_EQ(w->ReadLineGrid(), (std::vector<TWBruecke>{{"Corner", "12.5", "0.06", "2"}}));
    w->SetSelectedLine(0);
    w->CutLine();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // The refused cut leaves the line in place; the heat loss at the end of this test is worked
    // out from it.
    EXPECT_EQ(ui.Boxes[0].Text, " Last line can't delete!");
    // One row per key rule: the remark refuses a comma and an equals sign, the number a point, the
    // length a minus, while PSI may be negative. FilterLineKey takes the character by reference
    // and can change it, as with the comma that becomes a point; Out is compared just for keys
    // that pass.
    struct Key {
        int Column;
        QChar In;
        bool Passes;
        QChar Out;
    } keys[] = {{0, ',', false, ','}, {0, '=', false, '='}, {1, '.', false, '.'},
                {2, '-', false, '-'}, {3, '-', true, '-'},  {2, ',', true, '.'}};
    for (const Key &k : keys) {
        QChar c = k.In;
        EXPECT_EQ(TForm_WB::FilterLineKey(k.Column, "", c), k.Passes) << k.Column;
        if (k.Passes) {
            EXPECT_EQ(c, k.Out);
        }
    }
    // A right click on the line enables its items.
    const QRect cell = w->grid_WB->visualItemRect(w->grid_WB->item(1, 0));
    // The event goes to the viewport, where an item view receives its context menu events, and
    // visualItemRect is in the same coordinates. The global position is passed along for placing
    // the menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(),
                            w->grid_WB->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(w->grid_WB->viewport(), &click);
    EXPECT_TRUE(w->findChild<QAction *>("WBDelLine")->isEnabled());
    EXPECT_TRUE(w->findChild<QAction *>("WBInsertLine")->isEnabled());
    w->findChild<QMenu *>("WBPopup")->close();
    C<QPushButton>(w, "btnUebernehmen")->click();
    // Still the one box from the refused cut, so OK itself raised nothing.
    EXPECT_TRUE(ui.Boxes.size() == 1u);
    EXPECT_EQ(Element<TData_WB>().CHOICE, 1);
    EXPECT_EQ(Element<TData_WB>().NAME, "Thermal Bridges");
    // Number times length times PSI: 2 * 12.5 * 0.06 = 1.5.
    EXPECT_DOUBLE_EQ(static_cast<double>(Element<TData_WB>().Data.HWB), 2 * 12.5 * 0.06);
}

// The limit is kept per editor class in a counter handed out by reference, so the test sets it to
// 3 instead of opening three windows. The next opening must raise one box with that kind's text
// and leave the element without an editor.
TEST_F(ZoneLoadWindows, FourthEditorOfEachKindIsRefusedWithItsText) {
    struct Kind {
        const char *EditorClass;
        TTreeElement *Element;
        const char *Text;
    } kinds[] = {
        {"TForm_Luftw", FindLuftwData(ZoneNode()),
         "Only 3 Infiltration-Forms can be open at the same time  \n\rClose a form."},
        {"TForm_Humid", &Element<TData_Humid>(),
         "Only 3 Humidity-Forms may be open at the same time  \n\rClose a form."},
        {"TForm_IGain", &Element<TData_IGain>(),
         "Only 3 Internal-Gain-Forms may be open at the same time  \n\rClose a form."},
        {"TForm_WB", &Element<TData_WB>(),
         "Only 3 Forms of this type may be open at the same time  \n\rClose a form."},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.EditorClass);
        ZoneLoadEditorCount(k.EditorClass) = 3;
        ui.Clear();
        Tree()->Commands().OpenNodeDialog(static_cast<TZoneLoadElement *>(k.Element)->pTreeNode);
        EXPECT_EQ(k.Element->Editor, nullptr);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, k.Text);
        // The counter outlasts the test, so it is put back to 0; otherwise later tests could not
        // open this kind.
        ZoneLoadEditorCount(k.EditorClass) = 0;
    }
}

// Yes comes last because it changes the element: with 0.05 already stored, the rounds for Cancel
// and No could no longer show that the value was not taken over.
TEST_F(ZoneLoadWindows, CloseQuestionOfTheZoneLoadEditors) {
    for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        auto *w = Open<TForm_WB, TData_WB>();
        C<QLineEdit>(w, "edit_WB")->setText("0.05");
        ui.Script({answer});
        // Read before closing, as taking the data over can rename the element while the box still
        // carries the earlier name.
        const std::string title = Element<TData_WB>().NAME;
        w->SubWindow()->close();
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, title);
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Form-data has been changed.\r\n\nAccept data into project ?\r\n\n");
        Flush();
        // After Cancel the window is still open and still changed. Close() shuts it without taking
        // the edit over, so the next round starts with a newly opened editor.
        if (answer == MsgAnswer::Cancel)
            w->Close();
        Flush();
        EXPECT_EQ(Element<TData_WB>().UTB == "0.05", answer == MsgAnswer::Yes);
    }
    // Every way of closing has to give its place back, or the limit of three would be reached with
    // no window open.
    EXPECT_EQ(ZoneLoadEditorCount("TForm_WB"), 0);
}

// Runs the box with recording on and compares what the gains and bridge editors show with the
// recorded series. The bridge editor is opened second, so it also shows which position is carried
// from one window to the other.
TEST_F(ZoneLoadWindows, ResultsOfARecordedRun) {
    TVariantData &v = *FindVariantData(VariantNode());
    v.STARTD = 0;
    v.STARTM = 0;
    v.STOPD = 1;
    v.STOPM = 0;
    v.TSTEP = 2;
    // Gives the bridges a loss, so the series checked below is not zero throughout.
    Element<TData_WB>().UTB = "0.1";
    CallRunVariantSimulation(VariantNode(), true);
    ASSERT_EQ(v.VarData.ResultsValid, 1);
    const int m = v.VarData.HourCounter, s = v.VarData.StepsPerHour;
    auto *g = Open<TForm_IGain, TData_IGain>();
    QTableView *grid = C<QTableView>(g, "transGrid");
    // Two heading rows, one row for the start and one for each step: with 4 steps an hour and an
    // hour counter of 25, that would be 4 * 24 + 3 = 99 rows.
    EXPECT_EQ(grid->model()->rowCount(), s * (m - 1) + 3);
    EXPECT_EQ(grid->model()->columnCount(), 8);
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), "Qi_tot");
    EXPECT_EQ(grid->model()->index(3, 0).data().toString(), "0.25000000");
    // The gains on the right axis with its buttons; the cursor titles the series.
    using Side = TResultChart::Side;
    // A series stands two columns further right in the table: series 4 is column 6, Qi_tot, and
    // series 2 below is read from column 4.
    EXPECT_EQ(g->transGraph->SeriesSide(4), Side::Right);
    EXPECT_EQ(g->transGraph->SeriesSide(5), Side::Left);
    EXPECT_NE(g->findChild<QWidget *>("UpDownR1"), nullptr);
    EXPECT_EQ(g->findChild<QAction *>("MenuItemTQrightAxis")->text(), "Right axis  (Q)");
    // Switching the temperatures' axis off hides Te and Tz; the operating hours keep theirs.
    g->transGraph->SetSeriesVisible(5, true);
    g->transGraph->SetAxisShown(Side::Left, false);
    EXPECT_FALSE(g->transGraph->SeriesShown(0));
    EXPECT_FALSE(g->transGraph->SeriesShown(1));
    EXPECT_TRUE(g->transGraph->SeriesShown(5));
    g->transGraph->SetAxisShown(Side::Left, true);
    // Slider position 0 is the start row, so position 4 is table row 6. The position is also kept
    // in the shared state, where the bridge editor finds it later.
    g->resultPage->Slider()->setValue(4);
    EXPECT_EQ(g->transGraph->Line(2)->name(),
              "Qcon : " + grid->model()->index(6, 4).data().toString() + " W");
    EXPECT_EQ(kv::Shared().lb_Loop, "4");
    auto *b = Open<TForm_WB, TData_WB>();
    QTableView *bridges = C<QTableView>(b, "transGrid");
    EXPECT_EQ(bridges->model()->rowCount(), s * (m - 1) + 3);
    EXPECT_EQ(bridges->model()->columnCount(), 3);
    EXPECT_EQ(bridges->model()->index(0, 2).data().toString(), "Q-TB");
    // The bridges' flow into the zone with one decimal, the same in the chart; the first row is
    // the start, before any step.
    const std::vector<Real> &loss = kv::ZoneRealSeries(
        FindZoneOfNode(ZoneNode())->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQwb);
    // The loop below reads steps 0 and 1, so two recorded values are needed before it may index
    // them.
    ASSERT_GE(loss.size(), 2u);
    ASSERT_GT(loss[0], 0); // the heated box loses heat through its bridges
    EXPECT_EQ(bridges->model()->index(2, 2).data().toString(), "0.0");
    // The series holds the loss as a positive number while table and chart show the flow into the
    // zone, hence the minus sign. The table rounds to one decimal, so in "-12.3" the point is 2
    // characters from the end; the chart keeps the unrounded value.
    for (int step : {0, 1}) {
        const QString shown = bridges->model()->index(3 + step, 2).data().toString();
        EXPECT_EQ(shown.toStdString(), kv::FixedText(-loss[static_cast<std::size_t>(step)], 8, 1));
        EXPECT_TRUE(shown.startsWith('-')) << shown.toStdString();
        EXPECT_EQ(shown.size() - shown.indexOf('.'), 2) << shown.toStdString();
        EXPECT_NEAR(b->transGraph->Line(0)->at(1 + step).y(),
                    static_cast<double>(-loss[static_cast<std::size_t>(step)]), 1e-9);
    }
    EXPECT_EQ(b->transGraph->Line(0)->at(0).y(), 0.0);
    EXPECT_FALSE(b->transGraph->RightAxisUsed());
    // The buttons of the right axis exist just where that axis is used, as in the gains editor
    // above and not here.
    EXPECT_EQ(b->findChild<QWidget *>("UpDownR1"), nullptr);
    // A double click goes to the position moved to last, in the gains editor.
    emit b->transGraph->doubleClicked();
    EXPECT_EQ(b->resultPage->Slider()->value(), 4);
    EXPECT_EQ(b->transGraph->Line(0)->name(),
              "Q-TB : " + bridges->model()->index(6, 2).data().toString() + " W");
}

// The area a pass used is shown, never given: the run reads the user's area or the envelope's,
// not the element's copy, which opening the editor, a pass with it open, an OK and a close
// answered Yes all leave as the element holds it.
TEST_F(ZoneLoadWindows, TheBridgeEditorShowsTheAreaAPassUsedAndKeepsTheElementsCopy) {
    // "1.23" serves as a marker: the area the pass finds is asserted to be above 2, so the two
    // cannot be mistaken for each other if one is written over the other.
    TData_WB &wb = Element<TData_WB>();
    wb.UTB = "0.1";
    wb.A = "1.23";
    RunVariantSimulation(VariantNode(), false);
    // Clears what the setup and the pass marked, so a modified flag found later can come just from
    // the editor or the second pass.
    Tree()->Tree().SetModified(false);
    const Real area = wb.Data.AreaUsed;
    ASSERT_GT(area, 2);
    auto *w = Open<TForm_WB, TData_WB>();
    Flush();
    EXPECT_EQ(wb.A, "1.23");
    EXPECT_FALSE(Tree()->Tree().Modified());
    EXPECT_FALSE(w->IsModified());
    EXPECT_EQ(C<QLabel>(w, "labelACalc")->text().toStdString(), kv::FormatFixed(area, 2));
    RunVariantSimulation(VariantNode(), false);
    Flush();
    EXPECT_EQ(wb.A, "1.23");
    EXPECT_EQ(C<QLineEdit>(w, "edit_Ages")->text().trimmed().toStdString(),
              kv::FormatFixed(area, 2));
    EXPECT_FALSE(Tree()->Tree().Modified());
    EXPECT_FALSE(w->IsModified());
    // A change taken over by OK and by a close answered Yes: one result.
    for (const bool byClose : {false, true}) {
        // OK has to come before the close, which ends the window. The two values differ from each
        // other and from the 0.1 set at the start, so the editor counts as changed in both rounds.
        SCOPED_TRACE(byClose ? "close, Yes" : "OK");
        auto *bridges = C<QLineEdit>(w, "edit_WB");
        bridges->setText(byClose ? "0.2" : "0.15");
        ASSERT_TRUE(w->IsModified());
        if (byClose) {
            ui.Script({MsgAnswer::Yes});
            w->SubWindow()->close();
        } else {
            C<QPushButton>(w, "btnUebernehmen")->click();
        }
        Flush();
        EXPECT_EQ(wb.A, "1.23");
        EXPECT_EQ(wb.UTB, byClose ? "0.2" : "0.15");
    }
    EXPECT_FALSE(kv::RunBusy());
}

// A run's end asks nothing of an unchanged bridge editor: while a box is held up during the
// run's refresh of the windows (a click refused, as Delete is), the editor posts itself nothing,
// and after the run it takes nothing over.
TEST_F(ZoneLoadWindows, TheBridgeEditorTakesNothingOverAfterARun) {
    TVariantData &v = *FindVariantData(VariantNode());
    v.STARTD = 0;
    v.STARTM = 0;
    v.STOPD = 1;
    v.STOPM = 0;
    TData_WB &wb = Element<TData_WB>();
    wb.UTB = "0.1";
    wb.A = "1.23";
    auto *w = Open<TForm_WB, TData_WB>();
    // Delivers what opening the window has posted, so the counter installed below starts with
    // nothing outstanding.
    Flush();
    // What the event loop hands the editor to do later.
    struct Calls : QObject {
        // Qt delivers a queued call to an object as a MetaCall event, so counting these at the
        // editor shows whether it posted itself work. The filter returns false and lets every
        // event through.
        int delivered = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            delivered += e->type() == QEvent::MetaCall;
            return false;
        }
    } calls;
    w->installEventFilter(&calls);
    // The refusal box of a click during the refresh, held up for a while as a person reads it.
    struct HeldBox : kv::ScriptedUiPort {
        Calls *calls = nullptr;
        // Stays -1 if the refusal box never comes up, so the later comparison with 0 fails instead
        // of passing for want of a box.
        int whileUp = -1;
        bool clicked = false;
        void processEvents() override {
            kv::ScriptedUiPort::processEvents();
            // Acts once, in the phase where the run refreshes the windows. The flag is set before
            // the gate is built, because the box it raises handles events and could lead back
            // here.
            if (!clicked && kv::CurrentWorkPhase() == kv::WorkPhase::Updating) {
                clicked = true;
                const kv::CommandGate refused([] {}, kv::TextOptionDuringRun);
            }
        }
        MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon icon,
                             kv::MsgButtons buttons) override {
            if (text == kv::TextOptionDuringRun) {
                const int before = calls->delivered;
                // Turns the event loop 50 times with the box up, so that calls the editor posts
                // during that time are delivered and counted before the box is answered.
                for (int i = 0; i < 50; ++i)
                    QCoreApplication::processEvents();
                whileUp = calls->delivered - before;
            }
            return kv::ScriptedUiPort::MessageBox(title, text, icon, buttons);
        }
    } box;
    // Must be set before the run, since the box reads the counter through this pointer.
    box.calls = &calls;
    CallRunVariantSimulation(VariantNode(), true);
    ASSERT_EQ(v.VarData.ResultsValid, 1) << ::testing::PrintToString(box.Texts());
    EXPECT_TRUE(box.clicked);
    EXPECT_EQ(box.whileUp, 0);
    // A second count after the run: two flushes also catch a call that was posted while the first
    // one was at work.
    const int before = calls.delivered;
    Flush();
    Flush();
    EXPECT_EQ(calls.delivered - before, 0);
    EXPECT_EQ(wb.A, "1.23");
    EXPECT_FALSE(w->IsModified());
    EXPECT_FALSE(kv::RunBusy());
}

// A run while the editors hold edits not taken over: each shows the run's results at once and
// keeps what was typed with its OK.
TEST_F(ZoneLoadWindows, EditorsHoldingEditsShowTheResultsOfARun) {
    TVariantData &v = *FindVariantData(VariantNode());
    v.STARTD = 0;
    v.STARTM = 0;
    v.STOPD = 1;
    v.STOPM = 0;
    v.TSTEP = 2;
    // Differs from the 0.2 typed into the bridge editor below, so the last check can tell the
    // stored value from the edit.
    Element<TData_WB>().UTB = "0.1";
    struct Case {
        TZoneLoadEditorBase *Editor;
        const char *Edit;
        QString Typed;
    } cases[] = {{Open<TForm_Luftw, TData_Luftw>(), "edit_n", "0.75"},
                 {Open<TForm_IGain, TData_IGain>(), "edit_IgainCon", "321"},
                 {Open<TForm_WB, TData_WB>(), "edit_WB", "0.2"}};
    for (const Case &c : cases) {
        C<QLineEdit>(c.Editor, c.Edit)->setText(c.Typed);
        ASSERT_TRUE(c.Editor->IsModified()) << c.Edit;
        // isVisibleTo asks whether the label would show if the editor did, so the answer does not
        // depend on the window being on screen.
        ASSERT_TRUE(C<QLabel>(c.Editor, "lb_NoValidData")->isVisibleTo(c.Editor)) << c.Edit;
    }
    ui.Script({MsgAnswer::Yes}); // run without taking the edits over
    CallRunVariantSimulation(VariantNode(), true);
    ASSERT_EQ(v.VarData.ResultsValid, 1);
    const int m = v.VarData.HourCounter, s = v.VarData.StepsPerHour;
    for (const Case &c : cases) {
        EXPECT_FALSE(C<QLabel>(c.Editor, "lb_NoValidData")->isVisibleTo(c.Editor)) << c.Edit;
        EXPECT_EQ(C<QTableView>(c.Editor, "transGrid")->model()->rowCount(), s * (m - 1) + 3)
            << c.Edit;
        EXPECT_EQ(C<QLineEdit>(c.Editor, c.Edit)->text(), c.Typed);
        EXPECT_TRUE(c.Editor->IsModified()) << c.Edit;
    }
    EXPECT_NE(Element<TData_WB>().UTB, "0.2");
}

TEST_F(ZoneLoadWindows, PassWarnsOfAnEditorWithChangesNotTakenOver) {
    auto *w = Open<TForm_WB, TData_WB>();
    C<QLineEdit>(w, "edit_WB")->setText("0.07");
    RunVariantSimulation(VariantNode(), false);
    bool warned = false;
    for (const std::string &t : kv::TreeMessageList()->Texts())
        warned = warned || t.find("WARNING:\t<Thermal Bridges> : Data not accepted:") == 0;
    EXPECT_TRUE(warned);
    EXPECT_EQ(C<QLineEdit>(w, "edit_WB")->text(), "0.07"); // the editor keeps what was typed
    EXPECT_NE(Element<TData_WB>().UTB, "0.07");
}

// Takes the DIN choice, item 3, through three zone types: type 0 refuses it with a box and falls
// back to 0, type 1 fills in a constant gain, and type 2 writes a schedule of four lines. What the
// choice fills in is locked against editing.
TEST_F(ZoneLoadWindows, GainsAfterDinOfTheZoneTypes) {
    TData_Zone &zone = *FindZoneOfNode(ZoneNode());
    zone.ZoneData.AN = 100;
    auto *w = Open<TForm_IGain, TData_IGain>();
    struct Case {
        int ZoneType;
        int Choice;
        const char *Con;
        std::size_t Lines;
    } cases[] = {{0, 0, nullptr, 0}, {1, 3, "416.67", 0}, {2, 3, nullptr, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ZoneType);
        zone.ZoneData.ZONE_TYPE = c.ZoneType;
        zone.ZONE_TYPE = c.ZoneType;
        ui.Clear();
        // A combo box reports a change just when the index really differs. After type 1 it already
        // stands at 3, so without going to 0 first the DIN choice would not be worked out again
        // for type 2.
        C<QComboBox>(w, "combo_Qi")->setCurrentIndex(0);
        C<QComboBox>(w, "combo_Qi")->setCurrentIndex(3);
        EXPECT_EQ(C<QComboBox>(w, "combo_Qi")->currentIndex(), c.Choice);
        // The DIN item is written grey exactly in a zone without the DIN evaluation.
        const QColor din = Darkest(C<QComboBox>(w, "combo_Qi"), 3);
        if (c.ZoneType == 0)
            EXPECT_EQ(din, QColor(0x808080));
        else
            EXPECT_LT(din.lightness(), 0x40);
        EXPECT_EQ(ui.Boxes.size(), c.ZoneType == 0 ? 1u : 0u);
        if (c.Con) {
            EXPECT_EQ(C<QLineEdit>(w, "edit_IgainCon")->text(), c.Con);
            EXPECT_FALSE(C<QLineEdit>(w, "edit_IgainCon")->isEnabled());
        }
        if (c.Lines) {
            ASSERT_EQ(w->grid_TT->LineCount(), static_cast<int>(c.Lines));
            EXPECT_EQ(w->grid_TT->item(2, 6)->text(), "1309.1");
            EXPECT_FALSE(w->grid_TT->isEnabled());
        }
    }
    // The last round was type 2, so OK takes over the schedule. Lines[1] is the line shown in grid
    // row 2, as the titles take up row 0.
    C<QPushButton>(w, "btnUebernehmen")->click();
    EXPECT_EQ(Element<TData_IGain>().CHOICE, 3);
    ASSERT_EQ(Element<TData_IGain>().Lines.size(), 4u);
    EXPECT_EQ(Element<TData_IGain>().Lines[1].Remark, "*  operating hours");
}

// The schedule grids' cells take as many characters as each editor's own rule gives: two in a
// bound, six (air exchange) or ten (gains) in a value, 101 or 401 in a remark; a right click on
// the title row opens no menu, one on a line row picks the line.
TEST_F(ZoneLoadWindows, ScheduleCellLimitsAndTheTitleRowOpensNoMenu) {
    auto *gains = Open<TForm_IGain, TData_IGain>();
    auto *air = Open<TForm_Luftw, TData_Luftw>();
    const ScheduleCopyLine line{{8, 18, 1, 5, 1, 53}, {1, 2}, "r"};
    // The buffer is filled with the matching kind before each paste, so every grid gets two lines;
    // the right click on row 2 further down needs the second.
    ScheduleCopyBuffer.StoreTable("IGAIN", {line, line});
    gains->grid_TT->Item("InsertTable")->trigger();
    ScheduleCopyBuffer.StoreTable("AIR", {line, line});
    air->grid_TT->Item("InsertTable")->trigger();
    ScheduleCopyBuffer.StoreTable("VENT", {line, line});
    air->VentGrid_TT->Item("InsertTable")->trigger();
    // The cell's text after `key` typed at the end of `held` in the cell editor.
    auto typed = [](TScheduleGrid *g, int column, const QString &held, char key) {
        // Opens the cell's real editor, which the delegate places inside the viewport, so the
        // limit is tested where a user meets it and not by setting the cell text.
        g->editItem(g->item(1, column));
        auto *e = g->viewport()->findChild<QLineEdit *>();
        if (!e)
            return QString("<no cell editor>");
        e->setText(held);
        e->setCursorPosition(static_cast<int>(held.size()));
        QTest::keyClick(e, key);
        const QString text = e->text();
        // Closed without committing, so the cell keeps its content. The deferred delete is sent at
        // once, or the next findChild could return this old editor instead of the new one.
        emit g->itemDelegate()->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return text;
    };
    // The remark's column depends on the grid: column 7 in the air exchange grid with its single
    // value, column 8 in the gains and ventilation grids with two.
    const struct {
        TScheduleGrid *grid;
        int column, limit;
        char key;
    } cases[] = {{gains->grid_TT, 0, 2, '1'},   {gains->grid_TT, 6, 10, '1'},
                 {gains->grid_TT, 7, 10, '1'},  {gains->grid_TT, 8, 401, 'a'},
                 {air->grid_TT, 6, 6, '1'},     {air->grid_TT, 7, 101, 'a'},
                 {air->VentGrid_TT, 7, 6, '1'}, {air->VentGrid_TT, 8, 101, 'a'}};
    for (const auto &c : cases) {
        // Each limit is tried from both sides. For 2, "1" plus a key must give "11", and "11" plus
        // a key must stay "11"; the first shows the limit is not too small, the second that it is
        // not too large.
        const QString full(c.limit, QChar(c.key));
        const QString name = c.grid->objectName() + " " + QString::number(c.column);
        EXPECT_EQ(typed(c.grid, c.column, full.left(c.limit - 1), c.key), full)
            << name.toStdString();
        EXPECT_EQ(typed(c.grid, c.column, full, c.key), full) << name.toStdString();
    }
    for (TScheduleGrid *g : {gains->grid_TT, air->grid_TT}) {
        auto rightClick = [g](int row) {
            const QPoint at = g->visualItemRect(g->item(row, 1)).center();
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
            QApplication::sendEvent(g->viewport(), &click);
        };
        rightClick(0);
        EXPECT_FALSE(g->Popup()->isVisible()) << g->objectName().toStdString();
        // A click on the titles leaves no line selected, while row 2 gives index 1, as lines count
        // from 0 below the title row. The whole row is then marked.
        EXPECT_EQ(g->Selected(), -1);
        rightClick(2);
        EXPECT_TRUE(g->Popup()->isVisible()) << g->objectName().toStdString();
        EXPECT_EQ(g->Selected(), 1);
        EXPECT_EQ(g->selectedItems().size(), g->columnCount());
        g->Popup()->close();
    }
}

} // namespace
