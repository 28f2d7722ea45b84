#pragma once
#include <QList>
#include <QPointF>
#include <QSet>
#include <QTextEdit>
#include <array>
// The variant window: general data and simulation settings, START and STOP with the progress
// display, the climate, the external data file, the results of the last run and the summary.
// Everything it shows is computed in the core; the window copies texts and numbers into controls.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/WorkClock.h"
#include "core/variant/VariantEditor.h"
#include "core/variant/VariantElement.h"
#include "gui/ChartReduce.h"
#include "gui/EditorBase.h"
#include "gui/RefreshSteps.h"
#include "gui/ScheduleDialog.h"

class QBarSet;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QChartView;
class QValueAxis;
class TPathLabel;
class TResultPage;
class TResultChart;
class TVariantReportPage;
namespace kv {
class ZoneResultTable;
struct ZoneResultSummary;
class ClimateYearTable;
class ExtDataTable;
class ResultTable;
} // namespace kv
class QTableView;
class TExtTableModel; // namespace kv

class TFormVariant : public TEditorOf<TEditorBase, IVariantEditor>, public ScheduleDialogTarget {
    Q_OBJECT
public:
    TFormVariant(TFElementeTree *owner, TVariantData &element, kv::TreeNode *node,
                 QWidget *parent = nullptr);
    ~TFormVariant() override;

    // IVariantEditor
    void StoreData(TVariantData &variant) override;
    void ShowData(const TVariantData &variant) override;
    void ShowZoneResults() override;
    void FillElementTable() override;
    // The climate evaluation's, the element table's and the result table's steps left by a
    // filling in pieces, then the charts' walks.
    bool NextRefreshPiece() override;
    void WriteSummaryReport() override;
    void ShowProgress(const VariantProgress &progress) override;
    void EndProgress(int seconds) override;

    // The climate file into the tree's variant (committed only when complete); false with the
    // reason shown when it was not taken.
    // `refused`, when given, says whether the file was read and refused (its box shown).
    bool LoadClimateFile(const QString &path, bool *refused = nullptr);
    // The climate page's year table, charts and monthly summary for the chosen plane.
    void ShowClimateEvaluation();
    // The evaluation in pieces: begun (false without a variant), then ended a number of hours a
    // call; EndClimateEvaluation is true while hours are left or the year is still being shown,
    // a part of it (table, columns, charts, sums) a call.
    bool BeginClimateEvaluation();
    bool EndClimateEvaluation(int hours);
    // The climate file button and the region group (sender: button_TRY or rb_ClimateRegion).
    void button_TRYClick(QObject *sender);
    // The notes under the region group for the region chosen now; true when its file is
    // installed (it may then be loaded).
    bool ShowRegionNotes();
    const kv::ClimateYearTable *ClimateTable() const { return climateTable_.get(); }

    // External data: the file into the variant (false with the reason shown), the table from
    // the file, the table into a file, and the page's commands.
    bool ReadExtFile(const QString &path);
    void FillExtGrid();
    // A file that another writer changed since the table was read or saved asks first; saved
    // under another name, `path` becomes that file.
    bool SaveExtFile(QString &path);
    // OK's first step: a changed table goes into its file (a new one named by the user). False
    // when it stays unsaved (no file chosen, or the write failed and the box said why).
    bool SaveChangedExtTable();
    // Asks whether to save the table and for its file, starting at `current`; none when either
    // is cancelled.
    std::optional<std::string> AskExtFileToSave(const std::string &current);
    void NewExtFileClick();
    void LoadExtFileClick();
    void SaveExtFileClick();
    void DelExtFileClick();
    void combo_ColumnChange();
    // The table commands of grid_User on the current cell.
    bool InsertColumnClick();
    bool DeleteColumnClick();
    int PasteColumnClick();
    // The other commands of Popup_UserGrid, by the item's name.
    void UserGridCommand(const QString &name);
    QString UserColumnText(int column) const;
    QString UserTableText() const;
    // A double click below the first data row: the column filled downwards after a question.
    void grid_UserDblClick(const QModelIndex &at);
    // The schedule dialog for the current column.
    void CreateScheduleClick();
    // ScheduleDialogTarget: the dialog fills the column.
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::Variant; }
    QString ScheduleCallerCaption() const override;
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override;
    void ShowAcceptButton() override;
    const kv::ExtDataTable &ExtTable() const { return *extTable_; }

    // The clipboard texts of the small tables: grid_QhQc rows 0 to 15, every row of gridLayer,
    // and the climate page's monthly summary with its header and legend lines.
    QString MonthlySummaryText() const;
    QString LayerTableText() const;
    QString ClimateSummaryText() const;

    // Refreshes which settings controls show, their colours and lists; changes no setting.
    void UpdateSimSettingsControls();
    // The message list cleared, the variant recalculated and updated.
    void RecalculateVariant();
    // OK, START and the progress panel.
    void btnUebernehmen_Click(QObject *sender);
    void sbtn_StopClick();
    // The help page of the active page (18, 21, 27, 29, 30).
    int HelpPage() const;
    void btn_HelpClick();

    const TVariantData &WorkData() const { return work_; }
    bool Filling() const { return filling_; }
    // The zone table of the results page (none before the first valid results).
    const kv::ZoneResultTable *ZoneTable() const { return zoneTable_.get(); }

    // ---- controls, by their names ----
    QTabWidget *PageControl1;
    QPushButton *SpeedButton1, *btn_Help;
    QLabel *lb_NoValidData;
    // General / Simulation
    QLineEdit *editName, *editComm, *edit_Objekt, *edit_Str, *edit_Nr, *edit_PLZ, *edit_Ort,
        *edit_Date, *edit_AnzIter, *edit_eLW, *edit_eSky, *edit_hre, *edit_hri;
    QPushButton *ClearGeneral, *ClearMemo;
    QPlainTextEdit *memo_VarAnm;
    QComboBox *combo_StartDay, *combo_StartMon, *combo_StopDay, *combo_StopMon, *combo_TimeStep,
        *combo_Iteration, *combo_Tsky, *combo_Tamb, *combo_extFileTsky, *combo_extFileTamb;
    QLabel *lb_JTStart, *lb_JTEnd, *lb_JHStart, *lb_JHEnd, *lb_SZ, *lb_AdvancedIterSettings, *lb_CT,
        *lb_hre, *lb_hri;
    QWidget *panel_AdvancedIter;
    // The warning against fewer than two iterations.
    QLabel *lb_Note4;
    QCheckBox *chk_SZ, *chk_LW_in, *chk_LW_out, *chk_eDINVDI, *chk_ProgressBar;
    QPushButton *sbtn_Calc, *sbtn_Stop, *panelGauge;
    QProgressBar *gauge_Progress;
    QWidget *panel_PerformanceGraph;
    QChartView *chart_Performance;
    QComboBox *comboPerformanceZone;
    // Climate Data
    QLabel *lb_TRYOrtFile;
    QPushButton *button_TRY;
    QCheckBox *chk_UserLocation, *chk_Fixed_RH, *chk_Fixed_WG, *chk_UserTe, *chk_UserRad;
    QLineEdit *edit_Lat, *edit_Long, *edit_Lo, *edit_TeMult, *edit_TeAdd, *edit_IdirMult,
        *edit_IdirAdd, *edit_IdifMult, *edit_IdifAdd, *edit_RH, *edit_WG, *edit_GRef;
    QGroupBox *rb_ClimateRegion;
    QButtonGroup *regionGroup;
    QWidget *panel_UserT, *panel_UserRad;
    QComboBox *combo_extFileTe, *combo_extFileIdir, *combo_extFileIdif;
    QComboBox *combo_Neig, *combo_Ori;
    QPushButton *btn_ClimateMap, *btn_ClimateChart, *btn_ClimateGrid, *btn_ClimateSum;
    QWidget *panel_ClimateMap, *panel_ClimateData, *panel_ClimateSum;
    TResultPage *climatePage;
    TResultChart *chart_T, *chart_I;
    QTableWidget *grid_ClimateSum1, *grid_ClimateSum2;
    // The monthly means as bars, January at the top: Te, and the total irradiance on the plane
    // under the "Orientation / Slope" title.
    QChartView *chart_TeSum, *chart_ItotSum;
    // Shown while a climate file loads and the page is evaluated.
    QWidget *panel_gauge;
    QProgressBar *gauge_LoadTry;
    QLabel *lb_Error_Idif_az, *Label26, *lb_NoteDWD_ClimateData;
    // Says that the chosen region's test reference year is not installed and how to import it.
    QLabel *lb_NoteRegionFile;
    // The region map and the captions and colour keys of the three climate regions.
    QLabel *image_TRYRegions, *lb_TRYRegion;
    QLabel *summerMap_ = nullptr;
    // The hourly table's legend and its switch.
    QPushButton *chk_Legende;
    QLabel *panel_ClimateLegend;
    QLabel *lb_Climate_A, *lb_Climate_B1, *lb_Climate_B2, *lb_Climate_C;
    QLabel *regionKeys[3] = {};
    // The pointer over the region map at a picture pixel: the file of its region.
    void image_KRMouseMove(int x, int y);
    // External Data
    TPathLabel *lb_BoundaryPathFileName;
    QLabel *lb_BoundaryFile, *NoColumns;
    QPushButton *btn_NewExtFile, *btn_LoadExtFile, *btn_SaveExtFile, *btn_DelExtFile,
        *btn_EditExtFile, *btn_GraphExtFile;
    // The panels of the six buttons: load, new, save, remove, numerical data and chart.
    QWidget *panel_extFile[6] = {};
    // Save, remove and the numerical data need a file or a table in the window, the chart a file
    // read; without, their panels are hidden.
    void ShowExtFilePanels();
    QPlainTextEdit *memo_UserFile;
    QTableView *grid_User;
    QComboBox *combo_Column;
    QLabel *lb_SelectColumn;
    TResultChart *chart_UserData;
    QWidget *panel_UserGraph;
    QScrollBar *scrollBar_User;
    // The external chart's slider: the value of the chosen column at the hour under it.
    void scrollBar_UserChange();
    QMenu *Popup_UserGrid;
    // Results
    TResultPage *resultPage;
    TResultChart *transGraphT, *transGraphQ;
    QScrollBar *scrollBar_T, *scrollBar_Qh, *scrollBar_Te, *scrollBar_I;
    // The monthly summary: the month table, its bars beside the month rows, the year's sums over
    // the YEAR row and the peaks beside the peak rows.
    QWidget *panel_TabQh;
    QTableWidget *grid_QhQc;
    QChartView *chart_QhQc;
    QLabel *lb_QhYear, *lb_QcYear, *lb_Qhmax, *lb_Qcmax, *lb_Tzmax, *lb_Tzmin;
    QPushButton *bt_Result1, *bt_Result2, *bt_Result3;
    QComboBox *combo_addTz, *combo_addQz;
    // The mark of results a user's STOP cut short, on the results and the summary page.
    QLabel *lb_ResultsStopped, *lb_ReportStopped;
    // The choice of the table's quantity, with the table only.
    QWidget *panel_Collect;
    QRadioButton *rb_TQ_Zone, *rb_Tsi, *rb_Tse, *rb_Itrans;
    // The legend of the zone table, shown while the zone table is chosen.
    QLabel *panel_Legende;
    TResultPage *collectPage;
    // Shown while the element table is built.
    QWidget *panel_CollectElement;
    QProgressBar *gauge_CollectElement;
    // The element table of one quantity (0 zone view, 1 Tsi, 2 Tse, 3 I-trans).
    void FillElementResults(int quantity);
    // The results page's view: 1 charts, 2 table (the zone or the element table), 3 monthly
    // summary.
    void ShowResultsView(int view);
    // Simulation Summary
    QTableWidget *sgrid_BT, *gridLayer;
    QPlainTextEdit *memo_Summary = nullptr;
    // The grip at the bottom right corner: a double click restores the first size.
    QWidget *img_Resizable;
    // The view buttons of the climate page, in the order map, charts, table, summary.
    std::vector<QPushButton *> ClimateViewButtons() const {
        return {btn_ClimateMap, btn_ClimateChart, btn_ClimateGrid, btn_ClimateSum};
    }
    QWidget *panel_ModifyLayer;
    QLabel *StaticText60;
    TVariantReportPage *reportPage = nullptr;

protected:
    bool ValidateAndAccept() override;
    void ReleaseOnClose() override;
    void LetContentsGo(const std::function<void()> &pieceDone) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildGeneralPage();
    QGroupBox *BuildGeneralGroup(QWidget *page);
    QGroupBox *BuildRemarksGroup(QWidget *page);
    QGroupBox *BuildSimulationGroup(QWidget *page, QGridLayout *grid);
    void BuildAdvancedIteration(QGroupBox *sim, QGridLayout *sl);
    void BuildRunControls(QGroupBox *sim, QGridLayout *sl);
    void BuildLongwaveGroup(QWidget *page, QGridLayout *grid);
    void ConnectGeneralFields();
    void BuildPerformanceGraph(QWidget *page);
    void ConnectPerformanceZone();
    QWidget *BuildClimatePage();
    QGroupBox *BuildClimateFileGroup(QWidget *content);
    void BuildClimateRegionGroup(QGroupBox *file, QGridLayout *fl);
    QGroupBox *BuildClimateModifications(QWidget *content, QGridLayout *topGrid);
    void ConnectClimateSettings();
    void BuildDwdNote(QGroupBox *file, QGridLayout *fl);
    void BuildRegionFileNote(QWidget *content, QGridLayout *grid);
    QHBoxLayout *BuildClimateViewButtons(QWidget *content, QGridLayout *grid);
    void BuildClimateMapPanel(QWidget *content);
    void BuildClimateDataPanel(QWidget *content);
    void NameClimateSeries();
    void BuildClimateSummaryPanel(QWidget *content);
    void BuildLegendButton(QWidget *content, QHBoxLayout *views);
    void BuildLoadingGauge(QWidget *content, QHBoxLayout *views);
    void BuildClimateLegend(QWidget *content, QGridLayout *topGrid);
    void ConnectClimateViews(QWidget *mod);
    QWidget *BuildExternalPage();
    void BuildExtFileButtons(QWidget *page, QVBoxLayout *lay);
    void BuildExtFileComments(QWidget *page, QVBoxLayout *lay);
    void BuildExtDataTable(QWidget *page);
    void BuildExtTableMenu();
    void BuildExtChart(QWidget *page);
    void ConnectExtFileCommands();
    QWidget *BuildResultsPage();
    QHBoxLayout *BuildResultViewButtons(QWidget *page);
    void BuildResultCharts(QWidget *page);
    void NameResultChartActions();
    void AddResultCurves();
    QWidget *BuildQuantityChoice(QWidget *page);
    void ConnectResultViews();
    QWidget *BuildMonthlySummary(QWidget *parent);
    void BuildMonthTable(QWidget *panel);
    void MarkBarColours();
    void BuildYearSums();
    void BuildPeakStrips(QWidget *panel);
    QChartView *BuildMonthBars(QWidget *panel);
    // The bars of the months' heating and cooling energy (kWh).
    void FillMonthlyChart(const std::array<Real, 12> &heatingKWh,
                          const std::array<Real, 12> &coolingKWh);
    QWidget *BuildSummaryPage();
    void DataChanged();
    void combo_StartDayChange(QObject *sender);
    void chk_LW_inClick(QObject *sender);
    void edit_TeMultChange();
    void ShowRunningButtons(bool running);
    // After a run: the climate it read and the location that climate gave, on the page.
    void ShowRunClimate();
    // Puts the region maps on their page (drawn at the first call of the program run).
    void DrawClimateMaps();
    void FillExtColumnLists(const TVariantData &v);
    // The file's column titles in the lists that choose a column; the chart's list keeps its
    // choice where `keepChart`, else it has none.
    void ShowExtColumnTitles(const QStringList &titles, bool keepChart);
    void SetAddZoneSeries(TResultChart *chart, QComboBox *combo, bool temperature);
    void ResetPerformanceGraph(const VariantProgress &p);
    // The table copies' menus under the names they have on every page, and the small tables'
    // copies (monthly summaries, layer table).
    void NameTableMenus();
    void AddSmallTableCopy(QTableWidget *grid, const QString &menuName, const QString &itemName,
                           std::function<QString()> text);
    // A chart slider moved: the values at the cursor into the series titles, its hour into the
    // time axis' title and the main window's loop text.
    void ResultSliderMoved(TResultChart *chart, int dataRow);
    void ClimateSliderMoved(TResultChart *chart, int dataRow);
    // The two charts of a page share their legend and background switches; a double click
    // brings a chart's slider to the last slider position.
    void PairCharts(TResultChart *a, TResultChart *b, QScrollBar *sa, QScrollBar *sb);
    // The stopped-run text of the tree's variant, empty for complete or no results.
    QString StoppedRunText() const;
    void ShowStoppedMark();
    TVariantData *TreeVariant() const;

    TVariantData work_;
    // Notes what each control shows of work_, for StoreData to tell the user's changes.
    void NoteShown();
    // What the labels and the remarks showed of work_; they have no place among the noted
    // controls.
    QString shownTryort_, shownExtFile_, shownColumns_, shownRemarks_;
    // The fields that show the missing climate's mark rather than anything the user gave.
    QSet<QWidget *> placeholders_;
    bool built_ = false;
    bool evaluated_ = false;
    bool filling_ = false;
    bool busy_ = false;
    int resultsView_ = 2;
    std::shared_ptr<kv::ZoneResultTable> zoneTable_;
    // The first climate evaluation and the fillings of the element table, each in steps when
    // begun while a kv::PiecedRefresh lives (a window opened over a large run's results).
    kvgui::RefreshSteps climateSteps_, elementSteps_;
    // The report composed anew, and put into its view where it shows, in steps likewise.
    kvgui::RefreshSteps reportSteps_;
    // The zone results' charts fitted and sums shown, after the table.
    kvgui::RefreshSteps zoneSteps_;
    void ShowZoneSums(const kv::ZoneResultSummary &sums);
    // The element table is filled with the first results shown, in pieces where they are.
    bool elementTableDue_ = false;
    std::shared_ptr<kv::ResultTable> elementTable_;
    std::shared_ptr<kv::ClimateYearTable> climateTable_;
    // The evaluation under way in pieces, and whether it showed the gauge itself.
    std::shared_ptr<kv::ClimateYearTable> climateEvaluating_;
    // The part of the evaluated year that EndClimateEvaluation shows next.
    enum class ClimateShowing { None, Table, Columns, Charts, Sums };
    ClimateShowing climateShowing_ = ClimateShowing::None;
    bool climateOwnGauge_ = false;
    std::shared_ptr<kv::ExtDataTable> extTable_;
    TExtTableModel *extModel_ = nullptr;
    void ExtTableChanged();
    void SetExtLabels(const QString &path);
    QBarSet *teSum_ = nullptr, *itotSum_ = nullptr;
    QValueAxis *teSumAxis_ = nullptr, *itotSumAxis_ = nullptr;
    // The live graph's lines, added to every hour and drawn a few times a second.
    kvgui::GrowingLine perfTeLine_, perfTzLine_;
    kv::WorkClock::Time perfDrawnAt_{};
    std::chrono::nanoseconds perfDrawTook_{};
    bool perfDrawn_ = false;
    void DrawProgress(const VariantProgress &p);
    void DrawPerformanceLines();
    // The live graph over the page's lower groups.
    void PlacePerformanceGraph();
    QGroupBox *generalBox_ = nullptr, *simulationBox_ = nullptr;
    QLineSeries *perfTe_ = nullptr, *perfTz_ = nullptr;
    QValueAxis *perfX_ = nullptr, *perfY_ = nullptr;
    qreal perfLo_ = 0, perfHi_ = 0;
};

// Registers the variant window with the editor factory.
void RegisterVariantForm();
