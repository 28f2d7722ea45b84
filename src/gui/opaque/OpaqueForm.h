#pragma once
// The editor window of an external opaque element: general settings, the layers of its wall
// sections with their cross-section, shading with the sun view, the results of the last run and
// the condensation check. It edits a working copy (`localBT`); OK validates a temporary element
// built from the controls, takes the controls over and recalculates the element.
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/opaque/GlaserResults.h"
#include "core/opaque/OpaqueElement.h"
#include "gui/EditorBase.h"
#include "gui/RadioGroup.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;
class QVBoxLayout;
class QChartView;
namespace kvgui {
struct ProjectionFields;
}
class QLineSeries;
class QMenu;
class QScatterSeries;
class TLayerGrid;
class TLayerSectionView;
class TResultPage;
class TResultChart;
class TWandWDB;
namespace kv {
class OpakHourTable;
}

// The windows of the libraries belong to the libraries' own windows; the editor reaches them
// through these hooks (none installed: the buttons do nothing).
struct OpakEditorHooks {
    std::function<void(class TFormVarBTopak *)> OpenWallLibrary;
    std::function<void(class TFormVarBTopak *)> OpenMaterialLibrary;
    std::function<void(class TFormVarBTopak *)> OpenColourWindow;
    std::function<void(class TFormVarBTopak *, QLineEdit *)> OpenCalculator;
};
OpakEditorHooks &OpakHooks();

// Shared by every open opaque editor: the layer-temperature view plays while it is set.
extern bool LayerTempPlay;

class TFormVarBTopak : public TEditorOf<TEditorBase, IOpakEditor> {
    Q_OBJECT
public:
    TFormVarBTopak(TFElementeTree *owner, TBTopak &element, kv::TreeNode *node,
                   QWidget *parent = nullptr);
    ~TFormVarBTopak() override;

    // IOpakEditor
    void StoreToElement(TBTopak &element) override;
    void LoadFromElement(TBTopak &element) override;
    void UpdateForm() override { UpdateBTopakForm(); }
    void ShowResults() override;
    void FillWindowGrid() override;

    // The window's own operations.
    bool ApplyData() { return AcceptData(); }
    void UpdateBTopakForm();
    void UpdateSectionalView();
    void UpdateCaption();
    void PropagateOrientation(int kind, int index, const std::string &text);
    void ShowHourResults();
    // The values of the slider's row in the chart's legend and the hour in its time axis.
    void ShowValuesAtSlider(int position);
    void ShowSunGeometry();
    void DataChanged();
    // Wall library and transfers.
    void TakeLibraryWall(const TWandWDB &entry);
    // R, U and the reference U of the working copy's construction, before OK.
    void ShowConstructionValues();
    // "FORM ---> LIB": the working copy's sections as they stand, its name and comment.
    void StoreWallInLibraryEntry(TWandWDB &entry) const;
    bool TransferToForm(const TBTopak &source);
    void btnUebernehmenAllClick();
    void ApplyMaterialToLayer(const TSchicht &layer);
    void SetLayerColor(const TSchicht &layer);

    const TBTopak &WorkData() const { return localBT; }
    TLayerGrid *Grid() const { return gridSchichten; }
    const kv::OpakHourTable *HourTable() const { return hourTable_.get(); }

    // Controls named as the form has them.
    QTabWidget *PageControl = nullptr;
    QLineEdit *editBTName = nullptr, *editComm = nullptr, *edit_Orient = nullptr,
              *edit_Slope = nullptr, *editBereichA = nullptr, *editHci = nullptr,
              *editHce = nullptr, *editFSI = nullptr, *editAE = nullptr, *editEI = nullptr,
              *editEE = nullptr, *edit_Fsky = nullptr, *editBereichName = nullptr;
    QMenu *BereichPopup = nullptr, *Popup_EQ = nullptr;
    QComboBox *comboOrient = nullptr, *comboNeigung = nullptr, *comboBereich = nullptr,
              *combo_extFile_Hce = nullptr;
    QCheckBox *chk_hce = nullptr;
    QLabel *label_Neigung = nullptr, *labelACalc = nullptr, *lb_ElementArea = nullptr,
           *label_AWall = nullptr, *label_AFges = nullptr, *label_f = nullptr,
           *label_AAWges = nullptr, *lb_GeoSurf = nullptr, *lb_hce = nullptr,
           *labelBereichID = nullptr, *img_Orient = nullptr, *img_Slope = nullptr;
    QWidget *panel_win = nullptr, *panel_orient = nullptr, *panel_slope = nullptr,
            *panel_Info_hc = nullptr;
    QPushButton *btn_Info_hc = nullptr;
    QScrollBar *ScrollBar_Orient = nullptr, *ScrollBar_Slope = nullptr;
    QTableWidget *gridFenster = nullptr;

    TLayerGrid *gridSchichten = nullptr;
    TLayerSectionView *sectionView = nullptr;
    QPushButton *btn_RotateLayer = nullptr, *btn_RotLayer = nullptr, *btn_WDB = nullptr;
    TRadioGroup *rg_RotLayer = nullptr, *rg_LayerType = nullptr;
    QLabel *labelRmittel = nullptr, *labelU = nullptr, *labelUmittel = nullptr, *lb_Cwirk = nullptr,
           *lb_SelLayer = nullptr, *lb_SelLayerNo = nullptr, *lb_extFileGain = nullptr,
           *lb_masslessWarning = nullptr;
    QWidget *panel_Cwirk = nullptr, *panel_MassiveLayer = nullptr, *panel_PCM = nullptr,
            *panel_Massless = nullptr;
    QLineEdit *edit_Tset_H = nullptr, *edit_Gain_H = nullptr, *edit_Tset_C = nullptr,
              *edit_Gain_C = nullptr, *edit_PCM_L = nullptr, *edit_PCM_dT = nullptr,
              *edit_PCM_Tm = nullptr;
    QComboBox *combo_extFileGain_H = nullptr, *combo_extFileGain_C = nullptr;

    QTabWidget *pc_Shading = nullptr;
    QCheckBox *chk_Horizont = nullptr, *chk_H_DirRad_only = nullptr, *chk_Overhang = nullptr,
              *chk_Sidewing = nullptr;
    QTableWidget *grid_FsHorizontal = nullptr;
    QLineEdit *edit_H = nullptr, *edit_L = nullptr, *edit_OP = nullptr, *edit_Oa = nullptr,
              *edit_Ob1 = nullptr, *edit_Ob2 = nullptr, *edit_SP1 = nullptr, *edit_Sa1 = nullptr,
              *edit_Sa11 = nullptr, *edit_Sb1 = nullptr, *edit_SP2 = nullptr, *edit_Sa2 = nullptr,
              *edit_Sa22 = nullptr, *edit_Sb2 = nullptr;
    QWidget *panel_HL = nullptr, *panel_Fh1 = nullptr, *panel_Fh2 = nullptr, *panel_Fo1 = nullptr,
            *panel_Fo2 = nullptr, *panel_Fs1 = nullptr, *panel_Fs2 = nullptr;
    QLabel *lb_OriHor = nullptr, *lb_OriSA = nullptr, *lb_OriSU = nullptr, *lb_OriOver = nullptr,
           *lb_OriSide1 = nullptr, *lb_OriSide2 = nullptr, *lb_NoHorizontShading = nullptr,
           *lb_NoOverShading = nullptr, *lb_NoSideShading = nullptr, *lb_ON_h = nullptr,
           *lb_ON_o = nullptr, *lb_ON_s = nullptr, *lb_VF_H = nullptr, *lb_VF_O = nullptr,
           *lb_VF_L = nullptr, *lb_VF_R = nullptr, *lb_VF_S = nullptr, *lb_VF_G = nullptr;
    std::vector<QLabel *> lb_HS; // lb_HS1 .. lb_HS9
    // Sun view.
    QComboBox *combo_Day = nullptr, *combo_Mon = nullptr;
    QScrollBar *scrollBar_SolPos = nullptr;
    QChartView *chart_SolPos = nullptr;
    QWidget *pb_Win = nullptr;
    QLabel *lb_geoPos = nullptr, *lb_Sunrise = nullptr, *lb_Sunset = nullptr, *lb_CET = nullptr,
           *lb_Alt = nullptr, *lb_Azimut = nullptr, *lb_Slope = nullptr, *lb_gamma = nullptr,
           *lb_Fh = nullptr, *lb_Fo = nullptr, *lb_Fs = nullptr, *lb_Fges = nullptr,
           *lb_Fc = nullptr;

    // Results.
    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    QScrollBar *scrollBarTime = nullptr;
    QCheckBox *chk_SaveSchichtTemp = nullptr;
    QComboBox *combo_TQlayer = nullptr;
    QChartView *transGraphS = nullptr;
    QScrollBar *scrollBar_ST = nullptr;
    QLabel *lb_Time = nullptr, *lb_BigTime = nullptr, *lb_Radiation = nullptr, *lb_Ftot = nullptr,
           *lb_Ftotc = nullptr, *lb_Tlayer = nullptr, *img_sun = nullptr;
    QWidget *shape_Ftot = nullptr;
    QPushButton *bt_Result1 = nullptr, *bt_Result2 = nullptr, *bt_Result3 = nullptr,
                *btn_PlayLayer = nullptr, *btn_StoreLayerTemp0 = nullptr,
                *btn_StoreLayerTemp1 = nullptr, *btn_CopyTableClipboard = nullptr,
                *chk_Legende = nullptr;
    QLabel *panel_Legende = nullptr;
    QWidget *panel_res1 = nullptr, *panel_res2 = nullptr, *panel_res3 = nullptr,
            *panel_transGraphS = nullptr;
    QMenu *ChartSPopup = nullptr;

    // Moisture.
    QCheckBox *chk_GlaserUser = nullptr;
    QComboBox *combo_GlaserWallRoof = nullptr;
    QLineEdit *edit_Tt = nullptr, *edit_T_Ti = nullptr, *edit_T_Ta = nullptr,
              *edit_T_Phii = nullptr, *edit_T_Phia = nullptr, *edit_Vt = nullptr,
              *edit_hsi_Glaser = nullptr, *edit_hse_Glaser = nullptr, *edit_V_T = nullptr,
              *edit_V_Phi = nullptr, *edit_V_To = nullptr;
    QRadioButton *rg_Period_1 = nullptr, *rg_Period_0 = nullptr;
    QTableWidget *grid_Glaser1 = nullptr, *grid_Glaser2 = nullptr;
    QLabel *lb_Pi = nullptr, *lb_Pe = nullptr, *lb_PiPe = nullptr, *lb_Mc1 = nullptr,
           *lb_Mc2 = nullptr, *lb_Mc = nullptr, *lb_Mev1 = nullptr, *lb_Mev2 = nullptr,
           *lb_Mev = nullptr, *lb_Text_Mc1 = nullptr, *lb_Text_Mc2 = nullptr, *lb_Text_Mc = nullptr,
           *lb_Text_Mev1 = nullptr, *lb_Text_Mev2 = nullptr, *lb_Text_Mev = nullptr,
           *lb_RemNoGlaser = nullptr, *lb_Period1 = nullptr, *lb_Period2 = nullptr,
           *memo_Assessment = nullptr;
    QWidget *panel_GlaserMain = nullptr, *panel_GlaserWT_WV = nullptr;
    QChartView *chart_TP = nullptr, *chart_tempTP = nullptr, *chart_VP = nullptr,
               *chart_tempVP = nullptr, *chart_GlaserWT_WV = nullptr;
    QMenu *ZA_PopupGlaser = nullptr;
    QTextEdit *memo_Hinweis = nullptr;
    QLabel *imgGerFlag = nullptr, *imgGBFlag = nullptr;
    // The moisture page's views (inputs, table, diagrams, assessment) and periods.
    QPushButton *bt_Glaser1 = nullptr, *bt_Glaser2 = nullptr, *bt_Glaser3 = nullptr,
                *bt_Glaser4 = nullptr, *bt_Glaser5 = nullptr, *bt_Glaser6 = nullptr;
    QWidget *panel_res4 = nullptr, *panel_res5 = nullptr, *panel_res6 = nullptr,
            *panel_res7 = nullptr, *panel_res8 = nullptr, *panel_res9 = nullptr,
            *panel_Glaser1 = nullptr, *panel_Glaser2 = nullptr, *panel_Glaser3 = nullptr,
            *panel_Glaser4 = nullptr, *panel_GlaserResults = nullptr;
    // The pickers' close marks.
    QLabel *StaticText13 = nullptr, *StaticText68 = nullptr;
    // The window list's splitter, the compass line of the sun view and the resize mark.
    class QSplitter *Splitter1 = nullptr;
    QLabel *lb_Kompas = nullptr, *img_Resizable = nullptr;

    // Bottom.
    QPushButton *btn_Help = nullptr, *btnUebernehmenAll = nullptr;
    QLabel *lb_NoValidData = nullptr;
    QTimer *Timer2 = nullptr;

protected:
    bool ValidateAndAccept() override;
    void AfterAccept() override {}
    void CancelClick() override;
    // Activated, the window selects its element in the project tree.
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    // The overhang's and the side fins' fields, shown from and read into the record together.
    // The moisture check's fields with the texts of `e` they show.
    std::vector<std::pair<QLineEdit *, std::string *>> GlaserFields(TBTopak &e) const;
    kvgui::ProjectionFields Projection() const;
    void BuildBottomBar(QWidget *content, QVBoxLayout *lay);
    void ConnectBottomBar();
    void StartTimers();
    void ApplyColours();
    void OpenFirstViews();
    void BuildGeneralPage(QWidget *page);
    void BuildElementFields(QWidget *page, QFormLayout *form);
    void BuildSectionSelector(QWidget *page);
    void BuildAreaCalculator();
    void BuildFilmCoefficientPanel(QWidget *page);
    void BuildOrientationAndSlopePickers(QWidget *page);
    QVBoxLayout *BuildRelatedWindows(QWidget *page);
    void ConnectGeneralFields();
    void ConnectSectionSelector();
    void ConnectRelatedWindows();
    void BuildLayerPage(QWidget *page);
    QHBoxLayout *BuildLayerTitleBar(QWidget *page);
    void BuildExtendedLayerSettings(QWidget *page, QVBoxLayout *left);
    QWidget *BuildLayerGainsPanel(QWidget *page);
    QWidget *BuildPcmPanel(QWidget *page);
    QWidget *BuildMasslessPanel(QWidget *page);
    void BuildConstructionValues(QWidget *page, QVBoxLayout *left);
    void ConnectLayerPage();
    void BuildShadingPage(QWidget *page);
    void BuildHorizonTab();
    void BuildOverhangTab();
    void BuildSidewingTab();
    void BuildFacadeSizeAndViewFactors(QWidget *page, QVBoxLayout *left);
    void SetDistanceKeyRules();
    QWidget *BuildSunView(QWidget *page);
    void ConnectShadingFields();
    void BuildResultPage(QWidget *page);
    void BuildResultButtons(QWidget *page, QVBoxLayout *lay);
    void BuildResultChartSeries();
    void ConnectResultChart();
    void BuildResultLegend(QWidget *page, QVBoxLayout *lay);
    void ConnectResultTable();
    void BuildLayerView(QWidget *page, QVBoxLayout *lay);
    void BuildLayerViewMenu();
    void ConnectLayerTemperatureChoice();
    void BuildGlaserPage(QWidget *page);
    QHBoxLayout *BuildGlaserViewButtons(QWidget *page, QVBoxLayout *lay);
    void BuildGlaserPeriodChoice(QWidget *page);
    void BuildGlaserInputs(QWidget *page, QVBoxLayout *lay);
    void BuildGlaserRemarks(QHBoxLayout *in);
    void BuildGlaserResults(QWidget *page, QVBoxLayout *lay);
    void BuildGlaserTables(QVBoxLayout *gm);
    void BuildGlaserDiagrams(QVBoxLayout *gm);
    void BuildGlaserAssessment(QVBoxLayout *gm);
    void ConnectGlaserFields();
    void ShowSection();
    // The section menu of the (hidden) section selector.
    void NewSection();
    void DeleteSection();
    void CopySection();
    void InsertSection();
    void ShadingRules();
    // The steps of the form's refresh, page by page.
    void RefreshOrientationAndSlope();
    void RefreshSurfaceFields(const TData_Zone *zone);
    void RefreshShadingChoices();
    void RefreshLayerTemperatureViews();
    // The division rule on the grid shown; where it raises divisions the window is changed.
    void RefreshSublayers();
    void RefreshLayerPanels(const TData_Zone *zone, const TVariantData *variant);
    void RefreshResultChartSeries();
    void RefreshGlaserInputs();
    void ShowLayerSettings(int column);
    void WriteBackLayerSettings();
    // The two gain column lists: "not used" and the external file's column titles.
    void FillGainColumnLists();
    void LayerTypeClicked();
    void RecalculateElement();
    void DrawOrientation();
    void DrawSlope();
    void ShowGlaser(const struct OpakResultRows &rows);
    // The parts of the Glaser page: the period tables, the two diagrams of the ticked period, the
    // condensed and evaporated masses with their bars, and the assessment.
    void ShowGlaserTables(const GlaserPeriodView &p);
    void ShowGlaserDiagrams(const GlaserPeriodView &p);
    void ShowGlaserMasses(const GlaserMassRows &m);
    void ShowGlaserAssessment(const std::vector<GlaserAssessmentLine> &lines);
    // A view button pressed: its view shown, the buttons marked, the play stopped.
    void ViewButtonClick(QPushButton *button);
    void MarkViewButtons();
    void ShowRemarks(bool german);
    // The element's data and layers as the text the copy button puts on the clipboard.
    QString ElementDataText() const;
    // A diagram of the moisture page or the layer view as a picture on the clipboard, drawn on
    // white.
    void CopyChartPicture(QChartView *chart);
    void FillResultCharts();
    int HelpPage() const;
    TBTopak *TreeElement() const;

    TBTopak localBT;
    TWand bufferWand;
    bool bBusy = false;
    std::vector<kv::TreeNode *> windowNodes;
    std::shared_ptr<kv::OpakHourTable> hourTable_;
    GlaserPeriod period_ = GlaserPeriod::Dew;
    QPushButton *resultView_ = nullptr, *glaserView_ = nullptr;
    bool profileBlack_ = true, profileValues_ = false;
};

void RegisterOpakForm();
