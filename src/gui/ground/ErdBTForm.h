#pragma once
// The editor window of a ground element: general settings with the boundary panel, the layers of
// its sections with their cross-section, and the results of the last run. It edits a working
// copy (`localBT`); OK validates a temporary element built from the controls, takes them over
// and recalculates the element.
#include <QString>
#include <memory>
#include <vector>

#include "core/ground/GroundElement.h"
#include "gui/ChartViews.h"
#include "gui/RefreshSteps.h"
#include "gui/layers/LayeredEditor.h"
#include "gui/layers/LayeredHourChart.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QWidget;
class THourlyChart;
class TResultPage;
class TResultChart;
namespace kv {
class GroundHourTable;
} // namespace kv

class TForm_ErdBT : public TLayeredKindEditor<IErdBTEditor, TData_ErdBT, kv::GroundHourTable> {
    Q_OBJECT
public:
    TForm_ErdBT(TFElementeTree *owner, TData_ErdBT &element, kv::TreeNode *node,
                QWidget *parent = nullptr);
    ~TForm_ErdBT() override;

    // IErdBTEditor
    void StoreToElement(TData_ErdBT &element) override;
    void LoadFromElement(TData_ErdBT &element) override;
    void UpdateInfo() override { UpdateErdBTInfo(); }
    void ShowResults() override;
    // A refresh of the results begun in pieces (kv::PiecedRefresh): its next step.
    bool NextRefreshPiece() override {
        return boundaryChart_.Next() || TLayeredKindEditor<IErdBTEditor, TData_ErdBT,
                                                           kv::GroundHourTable>::NextRefreshPiece();
    }

    void UpdateErdBTInfo();
    void FillBoundaryElementList();
    void RefreshSectionView();
    void TakeLibraryWall(const TWandWDB &entry) override;
    // Only from the construction page.
    bool FillLibraryEntry(TWandWDB &entry) override;

    QLineEdit *edit_Name = nullptr, *edit_TreeName = nullptr, *editHci = nullptr,
              *editHce = nullptr, *editEI = nullptr, *edit_TSet = nullptr, *edit_m1 = nullptr,
              *edit_b1 = nullptr, *edit_m2 = nullptr, *edit_b2 = nullptr, *edit_Fx = nullptr,
              *edit_Tmean = nullptr, *edit_TAmpl = nullptr, *edit_TPhase = nullptr,
              *edit_zGround = nullptr, *edit_kGround = nullptr, *edit_rGround = nullptr,
              *edit_cGround = nullptr, *edit_TzMean = nullptr, *edit_w_extWall = nullptr,
              *edit_P_Perimeter = nullptr, *edit_k_Perimeter = nullptr, *edit_d_Perimeter = nullptr,
              *edit_H_Perimeter = nullptr;
    QComboBox *combo_BoundTemp = nullptr, *combo_BoundaryBT = nullptr, *combo_extFile = nullptr,
              *comboBereich = nullptr;
    QRadioButton *rb_Tc1 = nullptr, *rb_Tc2 = nullptr;
    QLabel *labelRse = nullptr, *lb_CheckHcb = nullptr, *lb_ae1 = nullptr, *lb_ae2 = nullptr,
           *lb_ae3 = nullptr, *lb_BText = nullptr, *lb_dtText = nullptr,
           *lb_Tbound_identical = nullptr, *label_BereichID_BP = nullptr, *lb_GeoSurf = nullptr,
           *lb_Cwirk = nullptr, *lb_NoExtFile = nullptr;
    QWidget *panel_Te = nullptr, *panel_Tground = nullptr, *panel_extFile = nullptr,
            *panel_Fx = nullptr, *panel_BC_Tsurf = nullptr, *panel_Tgroundplate1 = nullptr,
            *panel_Tgroundplate2 = nullptr;

    QPushButton *btn_hce1 = nullptr, *btn_hce2 = nullptr, *btn_InfoDIN13370 = nullptr;
    QWidget *panel_InfoDIN13370 = nullptr;
    // lb_B, lb_dt, lb_U0, lb_Delta, lb_Hg, lb_Hpe, lb_d_, lb_DY, lb_beta
    std::vector<QLabel *> dinLabels;
    THourlyChart *chart_BCTemp = nullptr;
    // The boundary as it lies by the element's orientation: kinds 3 to 5 (img_1 to img_3, "b"
    // a floor, "a" a ceiling), the linked element of kind 12 with its faces' labels, and the
    // ground plate of kinds 7 to 11.
    std::vector<QLabel *> boundaryPictures;
    // Under the extended layer settings while identical conditions rule them out.
    QLabel *lb_WarningBoundaryIdentical = nullptr;
    // The texts of the boundary panels, which read by the kind and the law's temperature.
    QLabel *lb_FxTfix = nullptr, *lb_Tb1 = nullptr, *lb_Tb2 = nullptr, *lb_Tmean = nullptr,
           *lb_TAmpl = nullptr, *lb_TPhase = nullptr, *lb_zGround = nullptr,
           *lb_P_Perimeter = nullptr, *lb_H_Perimeter = nullptr;
    QLabel *img_BCwall = nullptr, *img_BCground = nullptr, *img_BCceiling = nullptr,
           *lb_BC_top = nullptr, *lb_BC_bottom = nullptr, *lb_BC_left = nullptr,
           *lb_BC_right = nullptr, *lb_BC_Conditions = nullptr, *img_Groundplate = nullptr;
    std::vector<QPushButton *> fxButtons; // btn_Fx1, btn_Fx05, btn_Fx035, btn_Fx08, btn_Fx06

protected:
    // The boundary chart is drawn before the window is first seen: a year's two lines are short
    // work, and a window opened is never painted with an empty chart that fills a moment later.
    void BeforeFirstShow() override { boundaryChart_.Finish(); }
    // The faults are named by the element's name in the tree.
    QLineEdit *AcceptNameField() const override { return edit_TreeName; }
    // The boundary's panels follow the fields taken over.
    void TakeOverWorkingCopy() override;
    // The area shown is that of the section chosen, or of the last one when fewer remain.
    void RecalculateAccepted() override;

    void LayerTempsSwitched() override;
    const S_Var_WandBereich *ProfileSection() const override;
    std::vector<kv::LayerProfilePoint> TableProfileAt(int dataRow) const override;
    // Olive up to the boundary temperature, blue down to the ambient air beyond it: the light blue
    // the result charts draw cool things in, readable on the black ground and the white one.
    std::vector<QColor> ProfileEndColours() const override {
        return {QColor(128, 128, 0), kvgui::BlueOnBlack};
    }
    void Rotated() override;
    void DrawSectionView() override { RefreshSectionView(); }
    // Only while the construction page is shown: the layer chosen there is the one meant.
    bool TakesLayerMaterial() const override;
    ElementDataCaptions ElementDataTexts() const override;

private:
    void BuildGeneralPage(QWidget *tab);
    // The general page: the element's fields beside the boundary kind's panels over the chart
    // of the boundary temperature.
    QFormLayout *BuildElementFields(QWidget *page);
    // The boundary side's hce presets in the hc notes, beside the zone side's hci.
    void AddBoundarySidePresets();
    QComboBox *BuildBoundKindList(QWidget *page);
    QWidget *BuildBoundaryPanels(QWidget *page);
    QGridLayout *BuildBoundaryPictures(QWidget *page);
    QWidget *BuildLawPanel(QWidget *page);
    QWidget *BuildFxPanel(QWidget *page);
    QWidget *BuildExtFilePanel(QWidget *page);
    QWidget *BuildGroundPanel(QWidget *page);
    QWidget *BuildPlateDimensions(QWidget *parent);
    QWidget *BuildPerimeterInsulation(QWidget *parent);
    QWidget *BuildLinkedSurfacePanel(QWidget *page);
    void BuildDinValues(QWidget *page, QVBoxLayout *into);
    QWidget *BuildBoundaryChart(QWidget *page);
    QSplitter *SplitAboveChart(QWidget *page, QWidget *panels, QWidget *chart);
    void ConnectGeneralPage();
    void BuildLayerPage(QWidget *page);
    void BoundKindChosen();
    // The refresh of the boundary kind's panels: all hidden and the boundary side's fields as
    // most kinds have them, the chart of the boundary temperature, the pictures hidden, then
    // the chosen kind's own panel.
    void ResetBoundaryPanels();
    // The boundary side's solar coefficient and emission texts, shown only for identical
    // conditions.
    void ShowBoundarySideRadiation(bool shown);
    void ShowBoundaryChart(int kind, bool extFile);
    void HideBoundaryPictures();
    void ShowGroundSine();
    void ShowLinearLaw();
    void ShowIdenticalConditions(bool hcbHigh);
    // The linked element's list refilled and its face beside this one's boundary side; the
    // boundary coefficient greyed with the link's value.
    void ShowLinkedElement(int rot);
    // The boundary coefficient the element is given: while the link's value is shown, the value
    // the field held before it (the element's, or what the user typed), `held` where untouched.
    std::string GivenHce(const std::string &held);
    // The ground plates and basement kinds after DIN 13370: the texts and the plate's picture.
    void ShowGroundPlate(int kind);
    void ShowBoundaryValues(const S_Var_BT_ErdBT &record);

    void ShowHourlyResults(const TData_ErdBT &element);

    // The boundary chart's fill, a piece of its own in a refresh in pieces.
    kvgui::RefreshSteps boundaryChart_;
    // While a link is shown, editHce shows the link's coefficient and this holds the field's own
    // text, shown again for another kind.
    bool hceOfLink_ = false;
    QString hceOwn_;
};

// The time chart of the ground element: its ten series, their colours, the menu's items and
// groups and the cursor's flag texts.
TLayeredHourChart::Layout ErdBTChartLayout();

void RegisterErdBTForm();
