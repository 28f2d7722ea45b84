#pragma once
// The window editor: general settings (orientation, glazing from the library or own optics,
// frame), shading (blind with its schedule, horizon, overhang, side fins, sun view) and the
// results of the last run (chart, table, layer profile). Every rule it applies to its inputs is
// the core's; the window copies texts into controls and back.
#include <QString>
#include <memory>
#include <vector>

#include "core/window/WindowElement.h"
#include "gui/EditorBase.h"
#include "gui/RefreshSteps.h"
#include "gui/ScheduleDialog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTableView;
class QTimer;
class QVBoxLayout;
class QWidget;
class QChartView;
namespace kvgui {
struct ProjectionFields;
}
class QLineSeries;
class QScatterSeries;
class QValueAxis;
namespace WinParts {
struct GridRows;
}
class TResultChart;
class TResultTableModel;
class WindowResultTable;
class TWindowPicture;

// One flag for all window editors: the layer player runs while it is set.
extern bool LayerPlayActive;
// The last copied or deleted schedule line of any window editor.
extern TDataTTwin ScheduleLineClipboard;
extern bool ScheduleLineCopied;

class TFormVarBTtrans : public TEditorOf<TEditorBase, IWindowEditor>, public ScheduleDialogTarget {
    Q_OBJECT
public:
    TFormVarBTtrans(TFElementeTree *owner, TBTWindow &element, kv::TreeNode *node,
                    QWidget *parent = nullptr);
    ~TFormVarBTtrans() override;

    // IWindowEditor
    void StoreToElement(TBTWindow &element) override;
    void LoadFromElement(TBTWindow &element) override;
    std::vector<TDataTTwin> GridToScheduleLines() override;
    void UpdateForm() override { UpdateBTWindowForm(); }
    void ShowResults() override;
    // A refresh of the results begun in pieces (kv::PiecedRefresh): its next step.
    bool NextRefreshPiece() override { return refresh_.Next() || TEditorBase::NextRefreshPiece(); }
    bool SetOrientation(int index, const std::string &degrees) override;
    bool SetSlope(int index, const std::string &degrees) override;

    // ScheduleDialogTarget
    ScheduleCaller ScheduleCallerKind() const override { return ScheduleCaller::WindowEditor; }
    QString ScheduleCallerCaption() const override { return windowTitle(); }
    void SetScheduleCell(int schedule, int row, int column, const QString &text) override;
    void ShowAcceptButton() override { DataChanged(); }

    // Validates and takes the window's data over into the element in the tree.
    bool ApplyData();
    // Marks the window changed unless it fills its own controls.
    void DataChanged();
    void UpdateBTWindowForm();
    void ShowSunGeometry();
    void ShowHourView();
    // The transfer button's timer tick, and the transfer.
    void btnUebernehmenAllClick();
    // Copies the source into the working copy, keeping this window's own fields, and shows it.
    bool TransferToForm(const TBTWindow &source);

    const TBTWindow &WorkData() const { return work_; }
    bool Busy() const { return busy_; }
    int SelectedScheduleLine = -1;
    const WindowResultTable *ResultTable() const { return table_.get(); }

    // Schedule line commands (the line menu).
    void InsertScheduleLine(int offset, int mode, int bufferRow);
    void DeleteScheduleLine(bool copied);
    void CopyScheduleLine();
    void InsertCopiedScheduleLine();
    void DeleteScheduleTable();
    void CopyScheduleTable();
    void InsertScheduleTable();
    void OpenScheduleLineDialog();
    // The optics grid's commands.
    void OpticMenuDelTableClick();
    void OpticMenuCopyTableClick();
    void mi_InsertTableClick();
    void mi_ClearHorShadeTableClick();
    void comboRahmenGruppeChange(QObject *sender);
    // Result page.
    void bt_ResultClick(int view);
    void SetResultRow(int position);
    // The hour cursor's range: the time steps of the time window the chart shows.
    void TimeSliderRange();
    void Timer2Timer();
    void FollowSideCaptions();
    // A key on the hour cursor (zoom, axes, background, legend); false when it does nothing.
    bool TimeKey(QChar key);
    // The background switch of the hourly chart (mi_Background) or of the layer view (btn_BG2).
    void btn_BGClick(QObject *sender);
    // A press on the result table: the evaluation items follow the column under the mouse, and
    // a right press selects that column.
    void transGridMouseDown(const QPoint &pos, Qt::MouseButton button);
    // The calculator for the area field.
    void ItemEQClick();
    // The compass line of the sun view shows only while the window is narrow.
    void FormResize();
    // The window's default size (the resize grip's double click and every show).
    void SetClientSize();
    // Size and the colours of the main window's settings, before the window is first seen and
    // whenever it is shown again.
    void FormShow();

    // Controls (names as the users' manual knows them).
    QTabWidget *PageControl = nullptr, *pc_Shading = nullptr;
    QWidget *ts_General = nullptr, *ts_Shading = nullptr, *ts_Result = nullptr;
    QWidget *ts_External = nullptr, *ts_Horizontal = nullptr, *ts_Overhang = nullptr,
            *ts_Sidewing = nullptr;
    QLineEdit *editName, *editComm, *editArea, *editFSI, *editHci, *editHce, *edit_Uf, *edit_Ff;
    QLabel *labelACalc, *lb_Ufix, *lb_g, *lb_Description, *lb_Win_ID, *lb_Anm, *lb_hce;
    QCheckBox *chk_hce, *chk_UserOptik, *chk_fixedU;
    QComboBox *combo_Auswahl, *combo_nPane;
    QTableWidget *grid_OP;
    QChartView *chart_opticalProp;
    QMenu *OpticsPopup;
    QAction *ShowGraphic, *Deletetable1, *mi_CopyTable, *mi_InsertTable;
    QCheckBox *chkOrientDiff;
    QComboBox *comboOrient, *comboNeigung;
    QLabel *label_Neigung;
    QLineEdit *edit_Orient, *edit_Slope, *edit_Fsky, *edit_ai;
    QWidget *panel_orient, *panel_slope;
    TWindowPicture *img_Orient, *img_Slope;
    QScrollBar *ScrollBar_Orient, *ScrollBar_Slope;
    QCheckBox *chk_Fixed_ai;
    QPushButton *btn_Info_hc;
    QWidget *panel_Info_hc;
    // Shading.
    QComboBox *combo_Shading, *combo_extFileFe, *combo_extFileRe;
    QLineEdit *edit_FcName, *edit_FeConst, *edit_ReShade, *edit_FeImax, *edit_ReImax, *edit_Imax,
        *edit_Imin, *edit_Tmax;
    QWidget *panel_extShade, *panel_T, *panel_Schedule, *panel_extFile, *panel_HL;
    QLabel *lb_NoExtFile, *lb_ON_ext, *lb_ON_h, *lb_ON_o, *lb_ON_s;
    QLabel *lb_NoHorizontShading, *lb_NoOverShading, *lb_NoSideShading;
    QLabel *lb_OriHor, *lb_OriSA, *lb_OriSU, *lb_OriOver, *lb_OriSide1, *lb_OriSide2;
    std::vector<QLabel *> lb_HS; // lb_HS1 .. lb_HS9
    QCheckBox *chk_Horizont, *chk_H_DirRad_only, *chk_Overhang, *chk_Sidewing;
    QTableWidget *grid_FsHorizontal;
    QLineEdit *edit_OP, *edit_Oa, *edit_Ob1, *edit_Ob2;
    QLineEdit *edit_SP1, *edit_Sa1, *edit_Sa11, *edit_Sb1, *edit_SP2, *edit_Sa2, *edit_Sa22,
        *edit_Sb2;
    QLineEdit *edit_H, *edit_L;
    QTableWidget *grid_TT;
    // The schedule's mark of the variant's daylight-saving time.
    QLabel *img_SZ;
    QMenu *TTPopup;
    QAction *Schedule1, *TTCutTable, *TTMenuNewRight, *TTMenuCut, *Copytabletoclipboard2,
        *InsertTable, *TTMenuCopy, *TTMenuInsertCopy;
    QChartView *chartTT, *chartExtFe;
    QScrollBar *scrollBarTT, *scrollBarExtFe;
    QMenu *PopupTTGraph;
    QAction *Daily, *Weekly, *Monthly, *Yearly;
    // Sun view.
    QComboBox *combo_Day, *combo_Mon;
    QScrollBar *scrollBar_SolPos;
    QLabel *lb_geoPos, *lb_Sunrise, *lb_Sunset, *lb_CET, *lb_Alt, *lb_Azimut, *lb_Incident,
        *lb_Slope, *lb_gamma, *lb_Fe, *lb_Fh, *lb_Fo, *lb_Fs, *lb_Fges, *lb_Fc;
    TWindowPicture *pb_Win;
    QChartView *chart_SolPos;
    QLabel *lb_Aglazing, *lb_Ag, *lb_Aframe, *lb_Fc1, *lb_Fc2, *lb_VF_H, *lb_VF_O, *lb_VF_L,
        *lb_VF_R, *lb_VF_S, *lb_VF_G, *lb_GeoSurf;
    // Bottom bar.
    QPushButton *btn_Help, *btnUebernehmenAll;
    QLabel *lb_NoValidData;
    QTimer *Timer2;
    // Results.
    QPushButton *bt_Result1, *bt_Result2, *bt_Result3;
    QWidget *panel_transGraph, *panel_transTab, *panel_transGraphS, *panel_Legende;
    TResultChart *transGraph;
    QScrollBar *scrollBarTime;
    QLabel *lb_SeriesValue, *Label59;
    QTableView *transGrid;
    QPushButton *chk_Legende;
    QMenu *ChartPopup, *TablePopup;
    QAction *MenuItemTQleftAxis, *MenuItemTQrightAxis, *MenuItemTQValues, *MenuItemLegend;
    std::vector<QAction *> MenuItemTQ;    // 0..13 (7 is the layer submenu's parent)
    std::vector<QAction *> MenuItemTQ7_n; // WinLayer 1..5
    QChartView *transGraphS;
    QScrollBar *scrollBar_ST;
    QPushButton *btn_PlayLayer;
    QLabel *StaticText27 = nullptr, *StaticText56 = nullptr;
    QLabel *lb_Time, *lb_BigTime, *lb_Ug, *lb_Itot, *lb_Itrans, *lb_Ftot, *lb_Ftotc, *lb_ai;
    QLabel *img_sun, *img_sun1, *img_sun2;
    QWidget *shape_Ftot;
    QMenu *ChartSPopup;
    QAction *btn_BG2, *MenuItemTS0, *MenuItemTS1;
    QAction *mi_Background, *CopyClipboard;
    // The table menu's items whose state follows the column pressed.
    QAction *MenuItem3, *MenuItem4, *MenuItem6, *Evaluation1;
    QAction *mi_MeanVal, *mi_MeanPositive, *mi_MeanNegative, *mi_SumPositive, *mi_SumNegative,
        *mi_Max, *mi_Min;
    // Calculator entry, compass line, resize grip, chart copies of the other pages.
    QMenu *Popup_EQ;
    QAction *ItemEQ;
    QLabel *lb_Kompas, *img_Resizable;
    QAction *TTCopyClipboard, *mi_CopyOpticalChartToClipboard;
    QMenu *PopupExtGraph;
    QAction *DailyExt, *WeeklyExt, *MonthlyExt, *YearlyExt;

protected:
    bool ValidateAndAccept() override;
    void CancelClick() override;
    void ReleaseOnClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void BeforeFirstShow() override { FormShow(); }

private:
    // The overhang's and the side fins' fields, shown from and read into the record together.
    kvgui::ProjectionFields Projection() const;
    void BuildGeneralPage();
    void BuildElementFields(WinParts::GridRows &rows);
    void BuildAreaCalculator();
    void BuildFilmCoefficientPanel(WinParts::GridRows &rows);
    void BuildOrientationAndSlope(WinParts::GridRows &rows);
    void BuildSkyAndIncidenceFields(WinParts::GridRows &rows);
    void BuildGlazing(WinParts::GridRows &rows);
    void BuildOpticalPropertiesChart();
    void BuildOpticsMenu();
    void ConnectOpticalTable();
    void BuildFrameFields(WinParts::GridRows &rows);
    void ConnectGeneralFields();
    void BuildShadingPage();
    void BuildShadingTabs(QWidget *page, QVBoxLayout *outer);
    void BuildExternalBlindTab();
    void BuildConstantBlindPanel(QWidget *p);
    void BuildRadiationControlledPanel(QWidget *p);
    void BuildSchedulePanel(QWidget *p);
    void BuildExternalFilePanel(QWidget *p);
    void BuildScheduleLineMenu();
    void BuildScheduleChartMenus();
    void BuildHorizonTab();
    void BuildProjectionSizeFields(QWidget *page, QVBoxLayout *outer);
    void BuildOverhangTab();
    void BuildSidewingTab();
    void BuildSunView(QWidget *page, QVBoxLayout *outer);
    void BuildSunPositionChart();
    void ConnectShadingFields();
    void BuildResultPage();
    void BuildResultButtons(QVBoxLayout *lay);
    void BuildResultChartPanel();
    void BuildResultChartMenu();
    void ConnectResultChart();
    void BuildResultTablePanel();
    void BuildResultLegend(QVBoxLayout *v);
    void BuildResultTableMenu();
    int SelectedResultColumn() const;
    void BuildEvaluationMenu();
    void BuildLayerViewPanel();
    void BuildLayerChart();
    void BuildLayerValueLabels(QVBoxLayout *v);
    void BuildLayerChartMenu();
    void InitGrids();
    void FillGlazingList();
    void FillScheduleGrid(const TBTWindow &element);
    void EnableOrientationControls(bool own);
    void TakeWallOrientation();
    void UpdatePicker(QLineEdit *sender, bool open);
    void ApplyGlazingRules();
    // The steps of the form's refresh, panel by panel.
    void RefreshFilmCoefficients();
    void RefreshOrientationAndSlope();
    void RefreshFixedAngleOfIncidence();
    void RefreshShadingDirections();
    void RefreshShadingChoice(const TData_Zone *zone, const TVariantData *variant);
    void RefreshProjectionPanels();
    void RefreshShadingTab();
    void RefreshGlazing();
    void RefreshResultChartSeries();
    void PaintOpticsGrid(int panes);
    void ShowAreaLabel(bool fromRecord);
    void edit_UChange(QObject *sender);
    void ScheduleViewChanged(QChartView *chart, QScrollBar *bar, QAction *checked);
    void FillYearChart(QChartView *chart, const S_Var_BT_trans &record);
    // The shading of the file columns on screen, or beside the chart why there is none.
    void DrawExtFileShading();
    void FillOpticsChart();
    // The result page's labels and charts of the record's inputs, and the steps that fill its
    // table and hourly chart from valid results.
    std::vector<kvgui::RefreshSteps::Step> ShowBTWindowResults(const S_Var_BT_trans &record);
    void combo_TQlayerChange();
    void MenuItemTQValuesClick(QAction *item);
    void ChartGroundChanged();
    void btn_HelpClick();
    bool OpticsKeyAllowed(int row, int column, QChar ch, QString &refusal) const;
    int Panes() const; // 1..3, 0 for none
    TBTWindow *TreeElement() const;

    TBTWindow work_;
    bool busy_ = false;
    bool shown_ = false;
    // The glazing entry shown before the user's choice: a refused take-over goes back to it.
    int glazingChoice_ = -1;
    // The stored file columns of the shading, written back as stored while their lists show no
    // item (the variant reads no file, or one with fewer columns) until the user picks one.
    int heldColumnFe_ = -1, heldColumnRe_ = -1;
    // The glazing's U and g as the element holds them or a library choice gave them: their
    // labels also show a record's figures, which an OK never takes for input.
    std::string heldUglas_, heldGglas_;
    // The element as the window showed it last: what an untouched control gives an OK.
    TBTWindow held_;
    // The text fields and the keys they show.
    std::vector<std::pair<QLineEdit *, std::string TBTWindow::*>> TextFields() const;
    bool counted_ = false;
    void Uncount();
    bool deleteTableEnabled_ = true;
    std::shared_ptr<WindowResultTable> table_;
    kvgui::RefreshSteps refresh_;
    TResultTableModel *model_ = nullptr;
    QChartView *activeYearChart_ = nullptr;
};

// Registers the window editor's factory.
void RegisterWindowForm();
