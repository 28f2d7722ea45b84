#pragma once
// The editor window of an inner element (a wall, floor or ceiling inside one zone): general
// settings of its two faces, its layers with the extended layer settings and the cross-section,
// and the results of the last run. It edits a working copy (`localBT`).
#include <memory>

#include "core/inner/InnerElement.h"
#include "gui/layers/LayeredEditor.h"

class QAction;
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
class TResultPage;
class TResultChart;
namespace kv {
class InnerHourTable;
} // namespace kv

class TForm_InnenBT : public TLayeredEditor, public IInnenBTEditor {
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
    void TakeLibraryWall(const TWandWDB &entry) override;
    void TakeLibraryWallInto(kv::TreeNode *target, const TWandWDB &entry) override;
    bool FillLibraryEntry(TWandWDB &entry) override;
    // The data of another inner element into this editor, keeping this element's identity.
    bool TakeElementConstruction(const TData_InnenBT &source);

    const TData_InnenBT &WorkData() const { return localBT; }

    // The results page's hour table.
    const kv::InnerHourTable *HourTable() const;

    QLineEdit *editBTName = nullptr, *editComm = nullptr, *editBereichA = nullptr,
              *editHc1 = nullptr, *editHc2 = nullptr, *editFSI1 = nullptr, *editFSI2 = nullptr,
              *editE1 = nullptr, *editE2 = nullptr;
    QLabel *labelACalc = nullptr, *labelU = nullptr, *labelUmittel = nullptr,
           *labelRmittel = nullptr, *lb_GeoSurf = nullptr, *lb_Cwirk = nullptr;

protected:
    bool ValidateAndAccept() override;
    void AfterAccept() override {}

    void LayerTempsSwitched() override;
    void TransferInto(kv::TreeNode *target) override;
    const S_Var_WandBereich *ProfileSection() const override;
    std::vector<kv::LayerProfilePoint> TableProfileAt(int dataRow) const override;
    void Rotated() override { UpdateSectionalView(); }
    void DrawSectionView() override { UpdateSectionalView(); }
    QStringList ElementDataLines() const override;
    QString CopyName() const override;

private:
    void BuildGeneralPage(QWidget *page);
    void BuildLayerPage(QWidget *page);
    TData_InnenBT *TreeElement() const;

    void ShowHourlyResults(const TData_InnenBT &element);

    TData_InnenBT localBT;
};

// The time chart of the inner element: its ten series, their colours, the menu's items and
// groups and the cursor's flag texts.
TLayeredHourChart::Layout InnenBTChartLayout();

void RegisterInnenBTForm();
