#pragma once
// The editor window of an inner element (a wall, floor or ceiling inside one zone): general
// settings of its two faces, its layers with the extended layer settings and the cross-section,
// and the results of the last run. It edits a working copy (`localBT`).
#include <memory>

#include "core/inner/InnerElement.h"
#include "gui/EditorBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TLayerGrid;
class TLayerSectionView;
class TRadioGroup;
class TResultPage;
class TResultChart;
namespace kv {
class SeriesResultTable;
}

class TForm_InnenBT : public TEditorBase, public IInnenBTEditor {
    Q_OBJECT
public:
    TForm_InnenBT(TFElementeTree *owner, TData_InnenBT &element, kv::TreeNode *node,
                  QWidget *parent = nullptr);
    ~TForm_InnenBT() override;

    std::string ClassName() const override { return TEditorBase::ClassName(); }
    std::string Caption() const override { return TEditorBase::Caption(); }
    bool IsModified() const override { return TEditorBase::IsModified(); }
    void BringToFront() override { TEditorBase::BringToFront(); }
    void Close() override { TEditorBase::Close(); }
    void RefreshData() override { TEditorBase::RefreshData(); }
    bool TakeOver() override { return TEditorBase::TakeOver(); }
    void StoreToElement(TData_InnenBT &element) override;
    void LoadFromElement(TData_InnenBT &element) override;
    void UpdateInfo() override { UpdateInnenBTInfo(); }
    void ShowResults() override;

    void UpdateInnenBTInfo();
    void UpdateSectionalView();
    void DataChanged();
    void ShowLayerSettings(int column);
    void StoreLayerSettings();

    const TData_InnenBT &WorkData() const { return localBT; }
    TLayerGrid *Grid() const { return gridSchichten; }
    const kv::SeriesResultTable *ResultTable() const { return table_.get(); }

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *editBTName = nullptr, *editComm = nullptr, *editBereichA = nullptr,
              *editHc1 = nullptr, *editHc2 = nullptr, *editFSI1 = nullptr, *editFSI2 = nullptr,
              *editE1 = nullptr, *editE2 = nullptr;
    QLabel *labelACalc = nullptr, *labelU = nullptr, *labelRmittel = nullptr;
    QPushButton *btn_Info_hc = nullptr, *btn_hci1 = nullptr, *btn_hci2 = nullptr,
                *btn_hci3 = nullptr;
    QWidget *panel_Info_hc = nullptr;
    TRadioGroup *rg_RotLayer = nullptr;
    QCheckBox *chk_SaveSchichtTemp = nullptr;

    TLayerGrid *gridSchichten = nullptr;
    TLayerSectionView *sectionView = nullptr;
    QPushButton *btn_StoreLayerTemp0 = nullptr, *btn_StoreLayerTemp1 = nullptr;
    QLabel *lb_SelLayer = nullptr, *lb_SelLayerNo = nullptr, *lb_masslessWarning = nullptr;
    TRadioGroup *rg_LayerType = nullptr;
    QWidget *panel_MassiveLayer = nullptr, *panel_TempLayer = nullptr, *panel_PCM = nullptr,
            *panel_Massless = nullptr, *panel_SetGain = nullptr;
    QLineEdit *edit_Tset_H = nullptr, *edit_Gain_H = nullptr, *edit_Tset_C = nullptr,
              *edit_Gain_C = nullptr, *edit_PCM_L = nullptr, *edit_PCM_dT = nullptr,
              *edit_PCM_Tm = nullptr;
    QComboBox *combo_extFileGain_H = nullptr, *combo_extFileGain_C = nullptr;

    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    QPushButton *bt_Result1 = nullptr, *bt_Result2 = nullptr;
    QLabel *lb_Loop = nullptr;

    QPushButton *btn_Help = nullptr, *btnUebernehmenAll = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    bool ValidateAndAccept() override;
    void AfterAccept() override {}

private:
    void BuildGeneralPage(QWidget *page);
    void BuildLayerPage(QWidget *page);
    void BuildResultPage(QWidget *page);
    void ShowLayerPanels(int type, int column);
    TData_InnenBT *TreeElement() const;

    TData_InnenBT localBT;
    bool bBusy = false;
    std::shared_ptr<kv::SeriesResultTable> table_;
};

void RegisterInnenBTForm();
