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
class TResultPage;
class TResultChart;
namespace kv {
class InnerHourTable;
} // namespace kv

class TForm_InnenBT : public TLayeredKindEditor<IInnenBTEditor, TData_InnenBT, kv::InnerHourTable> {
    Q_OBJECT
public:
    TForm_InnenBT(TFElementeTree *owner, TData_InnenBT &element, kv::TreeNode *node,
                  QWidget *parent = nullptr);
    ~TForm_InnenBT() override;

    // IInnenBTEditor
    void StoreToElement(TData_InnenBT &element) override;
    void LoadFromElement(TData_InnenBT &element) override;
    void UpdateInfo() override { UpdateInnenBTInfo(); }
    void ShowResults() override;

    void UpdateInnenBTInfo();
    void UpdateSectionalView();
    void TakeLibraryWall(const TWandWDB &entry) override;

    QLineEdit *editBTName = nullptr, *editHc1 = nullptr, *editHc2 = nullptr, *editE1 = nullptr,
              *editE2 = nullptr;
    QLabel *lb_GeoSurf = nullptr, *lb_Cwirk = nullptr;

protected:
    QLineEdit *AcceptNameField() const override { return editBTName; }
    // The zone's refresh comes before the check.
    bool CheckWorkingCopy() override;
    // The layer chosen for the extended settings stays chosen.
    void TakeOverWorkingCopy() override;
    // The zone's folder learns of the changed element.
    void Accepted() override;
    void RecalculateAccepted() override;

    void LayerTempsSwitched() override;
    const S_Var_WandBereich *ProfileSection() const override;
    std::vector<kv::LayerProfilePoint> TableProfileAt(int dataRow) const override;
    void Rotated() override { UpdateSectionalView(); }
    void DrawSectionView() override { UpdateSectionalView(); }
    ElementDataCaptions ElementDataTexts() const override;

private:
    void BuildGeneralPage(QWidget *page);
    void BuildLayerPage(QWidget *page);

    void ShowHourlyResults(const TData_InnenBT &element);
};

// The time chart of the inner element: its ten series, their colours, the menu's items and
// groups and the cursor's flag texts.
TLayeredHourChart::Layout InnenBTChartLayout();

void RegisterInnenBTForm();
