#pragma once
// The variant window's page "Simulation Summary": the element table, the element balance, the
// report text and the layer table with the replacement of one layer material, each a panel the
// page's four buttons switch. Everything shown comes from src/core/report; the page copies texts
// into controls and passes the user's choices back.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/opaque/OpaqueReplace.h"
#include "core/platform/UiPort.h"
#include "core/report/ElementBalance.h"
#include "core/report/ElementTable.h"
#include "core/report/LayerTable.h"
#include "core/report/SummaryReport.h"
#include "gui/RefreshSteps.h"

class QAction;
class QChartView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QValueAxis;
class TFormVariant;

class TVariantReportPage : public QWidget {
    Q_OBJECT
public:
    explicit TVariantReportPage(TFormVariant *form);

    // The element table, the live graph's zone list and the layer table (the balance too while
    // its panel shows; otherwise when it is shown next).
    void FillElementTable();
    // The same filling as steps, each short, for a window filled in pieces (kvgui::RefreshSteps).
    std::vector<kvgui::RefreshSteps::Step> ElementTableSteps();
    // The report composed anew into memo_Summary: at once while it shows, else when it is shown
    // or read next (laying out the report of many zones takes seconds).
    void WriteSummaryReport();
    // The same as steps, each short, for a window filled in pieces (kvgui::RefreshSteps): the
    // report composed a few zones a step, then put into memo_Summary a few hundred lines a step
    // while it shows.
    std::vector<kvgui::RefreshSteps::Step> SummaryReportSteps();
    // The balance chart from the last run (the not-valid label without valid results).
    void ShowElementBalance();
    // OK, START and STOP of the window: nothing pending any more.
    void EndLayerReplacement();
    // The page's buttons: 1 elements, 2 balance, 3 report, 4 layers.
    void ShowPanel(int panel);

    // The window's project goes: the tables' rows a few at a piece, the report's text and the
    // lines kept of it each a piece, `pieceDone` called between.
    void LetContentsGo(const std::function<void()> &pieceDone);
    // ZA_PopUpGrid's copy: the table or the report, whichever panel shows.
    void ZAcopyGridClick();
    // ExportReport: the report's lines into a file chosen in SaveDialogSettings; true when
    // written.
    bool sbtn_SaveSettingsClick();
    // The double click on the pressed row of sgrid_BT: its element's editor.
    void sgrid_BTDblClick();

    // The layer table's handlers (row selected, the five fields, the SI conductivity).
    void gridLayerSelectCell(int row);
    void edit_LayerNameChange();
    void edit_lamSIChange();
    const kv::LayerReplaceEditor &LayerEditor() const { return layerEditor_; }

    // ---- controls, by their names ----
    QPushButton *bt_Report1, *bt_Report2, *bt_Report3, *bt_Report4, *btn_Info1, *btn_Info2;
    QWidget *panel_Report1, *panel_Report2, *panel_Report3, *panel_Report4;
    QWidget *panel_Info1, *panel_Info2, *panel_Balance, *panel_ElementBalance, *panel_ModifyLayer;
    QTableWidget *sgrid_BT, *gridLayer;
    QPlainTextEdit *memoGrid;
    // A plain text view lays out only the lines it shows: the report of many zones has tens of
    // thousands of lines, which a rich text view lays out whole, in pieces of its own choosing.
    QPlainTextEdit *memo_Summary;
    QLabel *lb_ReportStopped, *StaticText60, *lb_UValueNote, *lb_si, *lb_se, *lb_Orientations;
    QChartView *Chart_Balance;
    QProgressBar *gauge_ElementBalance;
    QMenu *ZA_PopUpGrid, *Report_Popup;
    QAction *ZAcopyGrid, *ExportReport;
    QLineEdit *edit_LayerName, *edit_d, *edit_lam, *edit_rho, *edit_c, *edit_lamSI;
    // The file-save dialog of the export, as the port shows it.
    kv::FileChoice SaveDialogSettings;
    // Column and row under the mouse at the last press on sgrid_BT (-1 outside every cell).
    int PressedCol = 0, PressedRow = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildElementPanel();
    QWidget *BuildBalancePanel();
    QHBoxLayout *BuildBalanceTitle();
    QWidget *BuildBalanceNotes();
    QWidget *BuildBalanceGauge();
    void BuildBalanceChart();
    void BuildBalanceMenu();
    QWidget *BuildBalanceView();
    QWidget *BuildBalanceLegend(QWidget *inner);
    QWidget *BuildReportPanel();
    QWidget *BuildLayerPanel();
    void FillLayerTable();
    // The report composed last into memo_Summary, if not yet there: a few hundred lines at a
    // time, the windows repainting between the pieces and the pointer busy. A report going in
    // in steps is put in whole.
    void PutSummaryReport();
    // A few hundred lines of the report composed last into memo_Summary (the view emptied
    // first), `onlyShown` only while it shows; true while lines are left.
    bool PutSummaryPiece(bool onlyShown);
    kv::ReportLines summaryLines_;
    bool summaryPending_ = false;
    // Steps of a report's composing are still to come: the report's view shown meanwhile waits
    // for them.
    bool composing_ = false;
    // The lines memo_Summary shows, for the export (the view holds them only as its own text).
    kv::ReportLines shownLines_;
    // The report going into memo_Summary, and the next of its lines to go in.
    kv::ReportLines puttingLines_;
    std::size_t putNext_ = 0;
    bool puttingReport_ = false;
    // PutSummaryReport's pieces are under way: a let-through between them starts no other.
    bool inPutLoop_ = false;
    // The value marks of the series Report_Popup's ticked item names.
    void ShowBalanceValues();
    // Without valid results: the note to start a simulation instead of the chart.
    void ShowNoBalance();
    // The balance of the last run, its progress on the panel's gauge.
    kv::ElementBalanceResult ComputeBalanceWithGauge(int resultHours);
    // The balance's value axis, its buttons (an end moved by a tick step) and its reset to the
    // range of the bars.
    QValueAxis *BalanceAxis() const;
    void MoveBalanceAxis(bool upperEnd, bool up);
    void ResetBalanceAxis();
    void ShowLayerEditor();
    kv::TreeNode *VariantNode() const;

    TFormVariant *form_;
    std::vector<kv::ElementTableRow> rows_;
    std::vector<kv::LayerTexts> layerRows_;
    kv::LayerReplaceEditor layerEditor_;
    bool busy_ = false;
    bool balanceStale_ = true;
    qreal balanceLo_ = 0, balanceHi_ = 1;
};
