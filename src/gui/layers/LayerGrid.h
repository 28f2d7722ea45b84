#pragma once
// The layer grid of the layered-element editors: one column per layer of the shown wall section
// (column 0 the row titles, row 0 the " Layer n" headers), the layer fields in rows, the hidden
// rows below them, and the layer menu with its operations: new and deleted layers in every
// section, project layers, the library's material and colour, the copy buffer between the
// editors, the exchange of the diffusion numbers and the inversion. Colour and pattern live in
// the section records the editor owns; the grid holds every other text.
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/opaque/LayerGridRules.h"
#include "core/tree/Walls.h"

class QMenu;
namespace kv {
class TreeNode;
}
class QAction;

class TLayerGrid : public QTableWidget {
    Q_OBJECT
public:
    // `titles` are the row titles of rows 1 to the last visible row.
    TLayerGrid(const kv::LayerGridLayout &layout, const std::vector<QString> &titles,
               QWidget *parent = nullptr);

    // The sections the grid edits (owned by the editor's working copy) and the shown one.
    void Attach(std::vector<TWand> *sections, int *shown);
    // Fills the grid from the shown section.
    void ShowSection();
    // Reads the grid into a section; every empty tested cell takes its default with its box.
    void ReadLayerGrid(int section);
    void ReadShown() { ReadLayerGrid(Shown()); }
    int Shown() const { return shown_ ? *shown_ : 0; }
    int LayerCount() const { return columnCount() - 1; }
    const kv::LayerGridLayout &Layout() const { return layout_; }

    int SelectedLayer() const { return iSelLayer; }
    void SetSelectedLayer(int layer) { iSelLayer = layer; }
    // The layer column of grid column c, as texts (rows 0 to the last hidden row).
    kv::LayerColumn Column(int c) const;
    void SetColumn(int c, const kv::LayerColumn &rows, int fromRow);
    QString Text(int c, int r) const;
    void SetText(int c, int r, const QString &text);

    // The layer menu's operations.
    void InsertNewLayer(int side); // 1 right of the selected layer, 0 left
    void DeleteLayer();
    void InvertLayers();
    // A layer material replaced in the variant of `elementNode` reaches every section of the
    // working copy, the shown one through its grid texts (no edit), each layer index keeping one
    // thickness across the sections.
    void ApplyPendingReplacement(kv::TreeNode *elementNode);
    void ExchangeDiffusion();
    void CopyToBuffer(bool all, const std::string &elementName);
    void InsertFromBuffer(bool all);
    // A library material over the selected layer: its own thickness, colour and pattern stay.
    void ApplyMaterialToLayer(const TSchicht &material);
    void SetLayerColor(const TSchicht &layer);
    // Project layer k of the main window's list over the selected layer (with its thickness).
    void TakeProjectLayer(int k);
    // Prepares the menu (project layers, enabled items) before it opens.
    void BuildProjectLayerMenu();
    // The division rule of the first and the last layer after a change of rows 2 to 5.
    void ApplyDivisionRule(int column, int row);

    QMenu *SchichtPopup = nullptr;
    QAction *MenuNewRight = nullptr, *MenuNewLeft = nullptr, *MenuCut = nullptr;
    QAction *mi_SchichtDB = nullptr, *miColor = nullptr;
    QAction *MenuCopy = nullptr, *MenuInsertCopy = nullptr, *MenuCopyTabData = nullptr,
            *MenuInsertTabData = nullptr, *MenueChange_uWert = nullptr;
    std::vector<QAction *> LayDB; // LayDB1 .. LayDB15

    // What the rules need of the editor: the film coefficients of the faces as texts and the
    // variant's time step in minutes; the element's name for the buffer.
    std::function<QString()> InsideCoefficientText, OutsideCoefficientText;
    std::function<int()> StepMinutes;
    std::function<std::string()> ElementName;

    bool bBusy = false;
    // The layer-type tags in every data cell of a layer column that is neither selected nor
    // focused, " T " for a forced temperature with its column chosen among them; otherwise in
    // the column's header cell only.
    bool TagsOnDataCells = false;
    // The look of the layered editors' grid: the cells' own lines (black on the right and bottom
    // edges; a layer's header, selected or focused cell white beside a silver right edge). Every
    // grid has rows of 19 pixels that show their cells on one line, is as high as its shown
    // rows and its horizontal scroll bar, and widens its columns to their texts.
    void UseLayeredLook();
    bool LayeredLook() const { return layeredLook_; }

signals:
    // An edit the user made (the editor shows its OK button).
    void DataChanged();
    // The layers changed: the editor redraws its cross-section.
    void LayersChanged();
    // A press on a layer column (0: none), for the extended settings.
    void LayerPressed(int column);
    void MaterialLibraryRequested();
    void ColourWindowRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    std::vector<TSchicht> *FirstLayers();
    std::vector<TSchicht> *ShownLayers();
    void onItemChanged(QTableWidgetItem *item);

    kv::LayerGridLayout layout_;
    std::vector<TWand> *sections_ = nullptr;
    int *shown_ = nullptr;
    int iSelLayer = -1;
    QString editStartText_;
    bool layeredLook_ = false;
    // The height of the shown rows, the frame and the horizontal scroll bar when it is needed.
    int FittingHeight() const;
    // Rows of 19 pixels, the titles' column as wide as its titles, the grid as high as its rows.
    void FitTitles();
    void FitRows();
};
