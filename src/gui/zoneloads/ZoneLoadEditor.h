#pragma once
// The frame of the zone-load editors (air exchange, internal gains, humidity, thermal bridges):
// a working copy of the element, its controls bound to the kind's keyword rows, the fill lock
// that keeps the program's own writes from showing OK, the limit of open editors of the kind,
// the close question with the element's name as title, the key filters and help.
#include <QLineEdit>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

#include "core/tree/KeywordTable.h"
#include "core/zoneloads/ZoneLoadFrame.h"
#include "gui/EditorBase.h"
#include "gui/FormLook.h"
#include "gui/ScheduleDialog.h"

namespace kvgui {
struct FieldRule;
}

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TResultChart;
class TResultPage;
class TScheduleGrid;

// The keyword engine's control classes over Qt controls. Each keeps the value it was shown: the
// window's OK reads that value back while the control still shows what it showed (the window's
// notes, `shown`), the control's own value once the user changed it.
class KwQtEdit : public KwEdit {
public:
    KwQtEdit(QLineEdit *e, kvgui::ShownFields &shown) : e_(e), shown_(shown) {}
    std::string Text() const override { return shown_.Given(e_, held_); }
    void SetText(const std::string &t) override;
    void Note() { shown_.Note(e_); }

private:
    QLineEdit *e_;
    kvgui::ShownFields &shown_;
    std::string held_;
};
class KwQtCheck : public KwCheckBox {
public:
    KwQtCheck(QCheckBox *c, kvgui::ShownFields &shown) : c_(c), shown_(shown) {}
    bool Checked() const override;
    void SetChecked(bool checked) override;
    void Note();

private:
    QCheckBox *c_;
    kvgui::ShownFields &shown_;
    bool held_ = false;
};
class KwQtCombo : public KwComboBox {
public:
    KwQtCombo(QComboBox *c, kvgui::ShownFields &shown) : c_(c), shown_(shown) {}
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    void Note() { shown_.Note(c_); }

private:
    QComboBox *c_;
    kvgui::ShownFields &shown_;
    bool holding_ = false;
    int held_ = -1;
};

// A choice list that draws its items itself: each item's rectangle in the list's brush and its
// text at the rectangle's top left, clipped to it, in the colour the owner gives by item index
// (a choice the zone does not allow is written grey).
class TChoiceItemDelegate : public QStyledItemDelegate {
public:
    TChoiceItemDelegate(QObject *parent, std::function<QColor(int)> colour)
        : QStyledItemDelegate(parent), colour_(std::move(colour)) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QColor TextColour(int item) const { return colour_(item); }

private:
    std::function<QColor(int)> colour_;
};

// The view buttons of a results page: `bt_Result1` (chart, in `panel_res1`) and `bt_Result2`
// (table, in `panel_res2`), added to `row`.
struct TResultViewButtons {
    QPushButton *Chart = nullptr, *Table = nullptr;
    QFrame *ChartPanel = nullptr, *TablePanel = nullptr;
    // The headers "Graphical Results" (`Panel15`) and " Numerical Results " (`Panel28`).
    QLabel *ChartHeader = nullptr, *TableHeader = nullptr;
};
TResultViewButtons AddResultViewButtons(QWidget *page, QHBoxLayout *row);
// bt_Result1Click: the chart or the table in front, the pressed button's panel marked; the
// table opens at the cursor's row.
void ShowResultView(const TResultViewButtons &buttons, TResultPage *page, bool chart);

// Key filters of the numeric edits.
// Expression: only ',' becomes '.'; everything else passes (the field takes expressions).
enum class KeyFilter { Float, Signed, Integer, Expression };

class TZoneLoadEditorBase : public TEditorOf<TEditorBase, IZoneLoadEditor>,
                            public ScheduleDialogTarget {
    Q_OBJECT
public:
    TZoneLoadEditorBase(TFElementeTree *owner, TZoneLoadElement &element, kv::TreeNode *node,
                        const QString &className, QWidget *parent = nullptr);
    ~TZoneLoadEditorBase() override;

    // Closing lets go of the schedule dialog first.
    void Close() override;

    // IZoneLoadEditor: the bound rows and the grids of the kind.
    void StoreToElement(TZoneLoadElement &element) override;
    void LoadFromElement(TZoneLoadElement &element) override;
    void ShowPassResults() override;

    // ScheduleDialogTarget: the gains, humidity and thermal-bridge editors call the schedule
    // dialog as zone-load editors; the air exchange names itself.
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::ZoneLoadEditor; }
    QString ScheduleCallerCaption() const override { return windowTitle(); }
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override;
    void ShowAcceptButton() override { SetModified(true); }

    // Shows OK unless the program itself writes into the controls.
    void DataChanged();
    bool FillLock() const { return fillLock_; }
    void SetFillLock(bool lock) { fillLock_ = lock; }
    // The working copy (the element as shown, with the grids' operations applied).
    TZoneLoadElement &WorkData() { return *work_; }
    // The key filter: true when the key passes (',' may become '.').
    static bool CheckKey(KeyFilter filter, QChar &key);
    // The field's key filter as a rule on the text it leaves (typing over a selection, paste).
    static kvgui::FieldRule FilterRule(const QLineEdit *edit);
    // The help page of the page in front ("" when none).
    virtual QString HelpPage() const = 0;
    void btn_HelpClick();

    // The cursor of a results page: every slider move keeps the position as the program's last
    // one (lb_Loop) and, with valid results, gives `titles` the cursor row's cells (by column)
    // to title the series and writes the row's hour into the time axis title; a double click
    // on the chart goes back to the last position of any result chart.
    using CellOfRow = std::function<QString(int column)>;
    // The chart's keys `keys` (of the digits, blank, "b", "l", "y") also work on the slider
    // while the results are valid.
    void FollowResultCursor(TResultPage *page, TResultChart *chart,
                            std::function<void(const CellOfRow &)> titles,
                            const QString &keys = "0123456789 bly");
    bool ResultsValid() const;
    // The names of a gains or thermal-bridge result chart's menu items and value label.
    static void NameResultChartItems(TResultChart *chart);

protected:
    // Binds an edit, check box or list to row `row` of the kind's table.
    void Bind(int row, QLineEdit *edit);
    void Bind(int row, QCheckBox *check);
    void Bind(int row, QComboBox *combo);
    // A numeric edit with its key filter; its changes call DataChanged.
    void Filter(QLineEdit *edit, KeyFilter filter);
    // The results page alone from the tree element's record (nothing of the inputs).
    virtual void ShowResultPage() {}
    // The kind's grids into the element's lines, and the element's lines into the grids.
    virtual void GridsToElement(TZoneLoadElement &element) = 0;
    virtual void ElementToGrids(TZoneLoadElement &element) = 0;
    // The grids whose lines the element holds: an untouched OK keeps the element's lines.
    virtual std::vector<QTableWidget *> InputGrids() = 0;
    // The element as the window showed it last (the held values of an untouched control).
    const TZoneLoadElement &Held() const { return *work_; }
    // A copy of the element holding what the window shows now, converted as OK converts it: the
    // charts of the inputs on screen draw from it; the element itself is untouched.
    std::unique_ptr<TZoneLoadElement> ShownElement();
    // The schedule grid of a dialog schedule number (1 or 2); none by default.
    virtual TScheduleGrid *ScheduleGrid(int) { return nullptr; }
    // Opens the schedule-line dialog on the grid's selected line.
    void OpenScheduleDialog(TScheduleGrid *grid, int schedule, const QString &unit1,
                            const QString &unit2);

    // The common look: flat page tabs, the main window's colours for the form and the named
    // panels and grids, the close button's caption in its blue.
    void ApplyLook(QTabWidget *pages, const kvgui::FormLookNames &names);

    // The general and the results page in `pages` above the bar with the note that the results
    // are out of date (returned), help and the grip; the result view buttons switch `results`
    // between its chart and its table, the chart shown first.
    QLabel *SetPages(QTabWidget *pages, QWidget *general, QWidget *result,
                     const TResultViewButtons &views, TResultPage *results);
    // `pages` above the bar with the note that the results are out of date (returned), help and
    // the grip, as the window's content.
    QLabel *SetPagesOverBottomBar(QTabWidget *pages);

    bool ValidateAndAccept() override;
    void ReleaseOnClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPushButton *btn_Help = nullptr;
    QLineEdit *edit_NodeName = nullptr;
    // The resize grip, for the forms' bottom bars.
    QLabel *img_Resizable = nullptr;

private:
    void BindRows(std::vector<TKeywordDescr> &table);
    struct Binding {
        int Row;
        std::unique_ptr<KwControl> Control;
        std::function<void()> Note; // notes what the control shows now
    };
    std::vector<Binding> bindings_;
    std::unique_ptr<TZoneLoadElement> work_;
    bool fillLock_ = false;
};

// Registers the editors of the four kinds with the tree window's editor factories.
void RegisterZoneLoadForms();
