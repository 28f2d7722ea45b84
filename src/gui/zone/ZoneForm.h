#pragma once
// The zone window: a working copy of one zone, its controls bound to the zone keyword table by
// their names, the heating and cooling set-temperature schedules, and OK, close question and
// help from the editor frame.
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/zone/ZoneCarpet.h"
#include "core/zone/ZoneEditor.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEvaluation.h"
#include "gui/EditorBase.h"
#include "gui/RefreshSteps.h"
#include "gui/ScheduleDialog.h"

class QCheckBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class TScheduleGrid;
class TResultPage;
class TResultChart;
class QPushButton;
class QScrollBar;
class QChartView;
class QGraphicsSimpleTextItem;
class ZoneHourlyTable;
struct ZoneKeywordRowText;
struct ZoneFormState;
struct S_Variant_Data;
class ZoneRows;

class THourlyChart;
namespace kvgui {
class WholeSeriesWalk;
}

class TForm_Zone : public TEditorOf<TEditorBase, IZoneEditor>, public ScheduleDialogTarget {
    Q_OBJECT
public:
    TForm_Zone(TFElementeTree *owner, TData_Zone &zone, kv::TreeNode *node,
               QWidget *parent = nullptr);
    ~TForm_Zone() override;

    // IZoneEditor
    TData_Zone &WorkingCopy() override { return *work_; }
    kv::TreeNode *ZoneTreeNode() const override { return Node(); }
    void SetSuppressChanges(bool suppress) override { loading_ = suppress; }
    bool OkVisible() const override { return IsModified(); }
    void SetOkVisible(bool visible) override { SetModified(visible); }
    void SetCaption(const std::string &caption) override;
    KwControl *Control(const std::string &name) override;
    void ZoneShown() override;
    std::string ScheduleCell(ZoneScheduleKind kind, int col, int row) const override;
    void FillScheduleGrid(ZoneScheduleKind kind, const std::vector<TScheduleLine> &lines) override;
    kv::STRVECTOR_T RemarkLines() const override;
    void SetRemarkLines(const kv::STRVECTOR_T &lines) override;
    void UpdateZoneForm() override;
    // The results of the last run on the results page (table, chart) from the tree element.
    void ShowGeneralSummary() override;
    // The same after a change of the window's own fields, which changes no result: the hourly
    // table and chart stay as they are, the evaluations follow the fields.
    void ShowSummaryKeepingResults();
    // Draws the carpet of the chosen quantity into imgPlott (660 x 150).
    void ShowCarpetPlot() override;
    // Results after a run or update pass: the tree element's, whatever the window holds.
    void RefreshZoneWindow() override;
    // A refresh of the results begun in pieces (kv::PiecedRefresh): its next step.
    bool NextRefreshPiece() override { return refresh_.Next() || TEditorBase::NextRefreshPiece(); }

    // ScheduleDialogTarget: the schedule-line dialog writes into grid_TTH ("1") or grid_TTC ("2").
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::ZoneWindow; }
    QString ScheduleCallerCaption() const override { return windowTitle(); }
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override;
    void ShowAcceptButton() override { SetModified(true); }
    void OpenScheduleDialog(ZoneScheduleKind kind);

    bool Loading() const { return loading_; }
    // Shows OK unless the window itself writes into its controls.
    void DataChanged();
    // The zone-type presets of residential (1) and non-residential (2) zones, with the NOTE.
    void ApplyZoneTypePresets(int type);
    // The set-temperature lines of a preset (0 a new line, 1..6 the example) of one side.
    static TScheduleLine PresetLine(ZoneScheduleKind kind, int preset);
    // The help page of the page in front.
    QString HelpPage() const;
    void btn_HelpClick();
    TScheduleGrid *Grid(ZoneScheduleKind kind) const {
        return kind == ZoneScheduleKind::Heating ? grid_TTH : grid_TTC;
    }

    QTabWidget *PageControl1 = nullptr;
    TScheduleGrid *grid_TTH = nullptr;
    TScheduleGrid *grid_TTC = nullptr;
    QPlainTextEdit *memo_AnmZone = nullptr;
    QPushButton *btn_Help = nullptr;
    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    QLabel *lb_NoValidData = nullptr;
    QTableWidget *grid_QhQc = nullptr;
    QChartView *chart_QhQc = nullptr;
    QChartView *chart_DIN4108 = nullptr;
    QChartView *chart_DIN16798 = nullptr;
    QChartView *chart_DIN16798a = nullptr;
    QChartView *chartTStd = nullptr;
    QScrollBar *scrollBar_TStd = nullptr;
    THourlyChart *chartTTH = nullptr;
    THourlyChart *chartTTC = nullptr;

    // The result views: 1 chart, 2 table, 3 monthly summary, 4 carpet, 5 DIN 4108-2,
    // 6 DIN EN 15251, 7 frequency distribution; false when the view is refused.
    bool bt_ResultClick(int view);
    int ShownView() const { return view_; }
    // Writes a state of the rules into the controls of the same names.
    void ApplyState(const ZoneFormState &state);
    // The cooling period and its operating hours as the last form update left them.
    int CoolingStartHour() const { return coolingStart_; }
    int CoolingEndHour() const { return coolingEnd_; }

protected:
    bool ValidateAndAccept() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ReleaseOnClose() override;
    void showEvent(QShowEvent *event) override;
    // The window opens on its general page with the carpet's first quantity, in its look.
    void BeforeFirstShow() override;

private:
    void BuildControls(QWidget *general, QWidget *heatCool, QWidget *comfort, QWidget *results,
                       QWidget *hidden);
    // The constructor's pieces, in the order it builds them.
    QWidget *MakeKeywordControl(const ZoneKeywordRowText &row, const QString &caption,
                                QWidget *parent);
    void BuildGeneralPage(QWidget *general, QFormLayout *generalForm);
    void BuildZoneTypePictures(QWidget *general, QVBoxLayout *gl);
    void BuildRemarks(QWidget *general, QVBoxLayout *gl);
    void BuildHeatCoolPage(QWidget *heatCool, QFormLayout *heatForm, QFormLayout *coolForm);
    QWidget *BuildSetPointSide(ZoneScheduleKind kind, QWidget *heatCool, QFormLayout *form);
    // Both set-point charts show the same period and copy either chart.
    void LinkSetPointCharts();
    void BuildComfortPage(QWidget *comfort, QFormLayout *comfortForm);
    void BuildPmvSlider(QWidget *comfort, QVBoxLayout *cl);
    void BuildComfortInfo(QWidget *comfort, QVBoxLayout *cl);
    TScheduleGrid *MakeGrid(ZoneScheduleKind kind, QWidget *parent);
    void GridEdited(ZoneScheduleKind kind);
    void BuildResultsPage(QWidget *results);
    // The results page's pieces, in the order the page builds them.
    QHBoxLayout *BuildViewButtons(QWidget *results);
    void BuildResultState(QWidget *results, QVBoxLayout *rl);
    void BuildColumnLegend(QWidget *tabPanel);
    void BuildHourlyChart(QWidget *graphPanel);
    void NameHourlyChartItems();
    void ConnectHourlyChart();
    void ConnectHourlyTable();
    void BuildCursorPmv(QWidget *graphPanel);
    QWidget *BuildMonthlySummary(QWidget *results);
    void BuildMonthTable(QWidget *tabQh, QHBoxLayout *ql);
    void BuildMonthChart(QWidget *tabQh, QHBoxLayout *ql);
    QWidget *BuildEvaluationViews(QWidget *results);
    QWidget *BuildDin4108Panel(QWidget *din);
    void BuildDin4108Chart(QWidget *d4108);
    QPushButton *BuildDin4108Settings(QWidget *d4108);
    void BuildDinReadout(QVBoxLayout *d4chart);
    QPushButton *BuildDinSettingsGrid(QVBoxLayout *d4chart);
    void BuildSimplifiedModel(QWidget *d4108);
    QWidget *BuildDin16798Panel(QWidget *din);
    void BuildDin16798Charts(QWidget *d16798, QVBoxLayout *d6l);
    void BuildComfortSettingLines(QWidget *d6content, QVBoxLayout *d6v);
    void BuildComfortLimits(QWidget *d6content, QVBoxLayout *d6v);
    QWidget *BuildFrequencyPanel(QWidget *din);
    void BuildDinChartMenu();
    void AddChartZoom();
    void BuildGeneralSummary(QWidget *general);
    // The comfort page's PMV and PPD scales with the design point on each.
    void BuildComfortCharts(QWidget *panel, QFormLayout *rows);
    // The steps that fill the results page from valid results, and the summary's close.
    struct ResultsRefresh;
    std::vector<kvgui::RefreshSteps::Step> ResultSteps(const TData_Zone &zone,
                                                       const S_Variant_Data &variant);
    void EndGeneralSummary(TData_Zone &zone, const S_Variant_Data &variant);
    // The hourly chart over new results: their points, Te, Tz, Qh and Qc shown on both axes, and
    // the walk of the shown series' rows, which the caller does before EndResultsChart.
    kvgui::WholeSeriesWalk &BeginResultsChart();
    void EndResultsChart();
    void FillMonthlySummary(const TData_Zone &zone, const ZoneMonthly &monthly);
    // The month table as wide as its texts, every row and column in view.
    void FitMonthTable();
    // Everything the evaluation pass reads besides the results' rows: the zone's settings, the
    // fields and choices as the window shows them, for each of its three parts.
    struct EvaluationInputs {
        struct OverTempPart { // DIN 4108-2
            int StepsPerHour = 1, StartHour = 0, Region = -1, ZoneType = 0;
            bool OperatingHoursDefined = false;
            Real Tref = 0, LimitKh = 0, AN = 0;
            bool operator==(const OverTempPart &) const = default;
        } Din;
        struct ComfortPart { // DIN EN 15251
            int StepsPerHour = 1, StartHour = 0;
            Real TrmMax = 0;
            int Mode = 0, CategoryHP = 0, CategoryCP = 0;
            ComfortFixedLimits Limits;
            int CoolingStart = 0, CoolingEnd = 0, CoolingWork = 0, HeatingWork = 0;
            bool AgainstTe = false, HeatingShown = false, CoolingShown = false;
            std::vector<std::uint8_t> OperatingHours;
            std::vector<Real> TeRunningMean;
            bool operator==(const ComfortPart &) const = default;
        } Comfort;
        struct CurvesPart { // the duration curves
            int StepsPerHour = 1;
            bool OperatingHoursDefined = false;
            bool operator==(const CurvesPart &) const = default;
        } Curves;
    };
    EvaluationInputs EvaluationInputsOf(const TData_Zone &zone, int n, int startHour) const;
    struct PartFilled;
    // The DIN 4108-2 figures, `walked` over the results shown when they are to be evaluated
    // anew; the part of the evaluation whose view is shown is drawn by DrawShownEvaluation after,
    // each other part when its view is shown. Over the same results (`resultsKept`) with the same
    // inputs as its last drawing a part is shown again as that drawing left it.
    void FillEvaluation(const EvaluationInputs &in, bool resultsKept, const ZoneOverTemp *walked);
    // Whether the DIN 4108-2 figures shown were evaluated over the results shown for these inputs.
    bool FiguresFilledFor(const EvaluationInputs::OverTempPart &in) const;
    // The evaluation view shown, drawn for the last refresh if that has not been shown on it.
    void DrawShownEvaluation();
    void DrawShownEvaluation(const ZoneRows &rows);
    PartFilled DrawDinChart(const EvaluationInputs::OverTempPart &in, const ZoneRows &rows);
    PartFilled DrawComfortCharts(const EvaluationInputs::ComfortPart &in, const ZoneRows &rows);
    PartFilled DrawDurationCurves(const EvaluationInputs::CurvesPart &in);
    void ShowWhyNoCurves();
    void DrawLimitLines(const TData_Zone &zone);
    void ShowPmvSummary(const TData_Zone &zone);
    void OnTimeSlider(int dataRow);
    void OnFrequencySlider(int position);
    void OnDinSlider(int position);
    // The overheating chart's cursor, its read-outs and PMV scales at row `position`.
    void PlaceDinCursor(int position);
    void PlaceDinCursorTimes();
    // After a mouse zoom on one of the evaluation charts.
    void On_Zoom();
    // The overheating chart above its settings, shortened while the simplified model is open.
    void PlaceDinChart();
    // The DIN 4108-2 panel's smallest width: what its settings strip and model panel need.
    void FitDinPanelWidth();
    void MarkViews();
    // The main window's colours, the drawn page tabs and the marked view button.
    void FormShow();
    void BuildCarpetPage(QWidget *carpet);
    QHBoxLayout *BuildCarpetChoice(QWidget *carpet);
    QWidget *BuildCarpetPicture(QWidget *carpet);
    void BuildDailyCourse(QWidget *carpet, QVBoxLayout *cl);
    QGridLayout *BuildCarpetColours(QWidget *carpet);
    void btnRepaintsClick(QObject *sender);
    void ScrollBarCPChange(int position);
    // The column of the external data file as the file holds it now: every drawing reads it, so
    // what the carpet shows is the file a START would read, whatever was written to it since.
    CarpetExternalColumn CarpetExternal(const std::filesystem::path &file, int column);
    void EvaluationInputChanged(const QString &name);
    void ShowPmvSlider(const QString &field);
    void PmvSliderMoved(int position);
    // The set temperatures of the schedules the window shows, as its lines give them.
    void DrawSetPointCharts();
    void CheckClicked(QObject *sender);
    template <class T> T *W(const char *name) const { return findChild<T *>(name); }

    QWidget *dinSettings_ = nullptr; // cursor, read-out and settings under chart_DIN4108
    std::unique_ptr<TData_Zone> work_;
    std::shared_ptr<const ZoneHourlyTable> results_;
    // The duration curves as evaluated: the slider reads its values here.
    // The curves' lines read them in place.
    std::shared_ptr<const ZoneDurationCurves> durationCurves_ =
        std::make_shared<const ZoneDurationCurves>();
    bool keepResults_ = false;
    // Set while the form follows the user's pick of a room type or cooling system.
    bool roomTypePicked_ = false;
    // The parts of the evaluation last filled over the results shown: their inputs, figures and
    // axes.
    struct EvaluationFilled;
    std::shared_ptr<EvaluationFilled> evaluationFilled_;
    // The monthly summary's sides (heating, cooling) last filled over the results shown; none
    // when it must be filled anew.
    std::optional<std::pair<int, int>> monthlyFilled_;
    int view_ = 1;
    int carpetQuantity_ = 0;
    CarpetLimits carpetLimits_; // the limits last drawn with
    Real dinReference_ = 0;
    // The time text at both ends of chart_DIN4108's cursor (owned by its chart).
    QGraphicsSimpleTextItem *dinCursorTime_[2] = {};
    int evaluation_ = 0; // combo_DIN
    int coolingStart_ = 0, coolingEnd_ = 0, coolingWork_ = 0, heatingWork_ = 0;
    std::map<std::string, std::unique_ptr<KwControl>> controls_;
    bool loading_ = false;
    kvgui::RefreshSteps refresh_;
    bool shown_ = false; // the first show finds the window prepared
};

// The form layout that holds a control in one of its rows, or none.
QFormLayout *FormLayoutOf(QWidget *control);

// Registers the zone window with the tree window's editor factories.
void RegisterZoneForm();
