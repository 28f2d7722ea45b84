#pragma once
// What the editors of the layered elements on the ground, inside a zone and between two zones
// share: the frame with its pages, help, the transfer to marked elements and its timer; the
// construction page (layer grid with its hooks, extended layer settings, values, layer
// temperatures, element data copy); the hc presets; the results page with its chart, table,
// time cursor and view buttons; the course of OK; and, over each kind's element and hour table,
// the working copy, the element in the tree, the profile read from its run and the library
// entry. Each editor builds its own general page and fills its own element.
#include <optional>
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/libraries/MaterialLibrary.h"
#include "core/opaque/LayerProfile.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/MessageList.h"
#include "core/shell/ShellProject.h"
#include "core/tree/LayerDivisionSum.h"
#include "core/tree/TreeElement.h"
#include "gui/EditorBase.h"
#include "gui/MarkedSiblingsWatch.h"
#include "gui/layers/LayeredHourChart.h"

class QChart;
class QChartView;
class QCheckBox;
class QScrollBar;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TData_Zone;
class QMenu;
class QAction;
class QVBoxLayout;
class TLayerGrid;
class TLayerSectionView;
class TRadioGroup;
class TResultChart;
class TResultPage;
struct TSchicht;
class TWandWDB;
struct LayerEditorLink;

class TLayeredEditor : public TEditorBase {
    Q_OBJECT
public:
    TLayeredEditor(TFElementeTree *owner, TTreeElement &element, kv::TreeNode *node,
                   const QString &className, QWidget *parent = nullptr);
    ~TLayeredEditor() override;

    void DataChanged();
    // Whether an element of the edited element's folder (itself included) is marked.
    bool HasMarkedElements() const;
    // The extended settings of a layer column into the panel, and back into the grid's hidden
    // rows (every take-over writes them first).
    void ShowLayerSettings(int column);
    void StoreLayerSettings();
    // Refills the two column boxes for a layer type, nothing chosen yet.
    void FillColumnBoxes(int type);
    // For gains and a forced temperature: the label over the column boxes says whether the
    // variant has its external file; without one the boxes offer no column.
    void ShowExtFileState();
    // Fewer than three sublayers in all are raised, and the window is changed then; more than
    // 100 get their box.
    void ApplyDivisionSum();
    // What every refresh of the window applies to the grid: a pending replacement of a layer
    // material in the variant, then the division sum.
    void RefreshLayerRules();

    // The library windows' ways into this editor.
    void ApplyMaterialToLayer(const TSchicht &layer);
    void SetLayerColor(const TSchicht &layer);
    virtual void TakeLibraryWall(const TWandWDB &entry) = 0;
    // A library wall into a marked element without an open editor; the entry from this editor.
    virtual void TakeLibraryWallInto(kv::TreeNode *target, const TWandWDB &entry) = 0;
    // FORM ---> LIB: the working copy's sections as the grid shows them, the name field's text
    // and the comment; false without a section.
    virtual bool FillLibraryEntry(TWandWDB &entry);
    LayerEditorLink LibraryLink();

    TLayerGrid *Grid() const { return gridSchichten; }

    // The fields and values every kind shows: the comment, the area and its calculated value,
    // the two faces' solar coefficients, and R, U and the reference U under the layers.
    QLineEdit *editComm = nullptr, *editBereichA = nullptr, *editFSI1 = nullptr,
              *editFSI2 = nullptr;
    QLabel *labelACalc = nullptr, *labelU = nullptr, *labelUmittel = nullptr,
           *labelRmittel = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QPushButton *btn_Help = nullptr, *btnUebernehmenAll = nullptr;

    TLayerGrid *gridSchichten = nullptr;
    TLayerSectionView *sectionView = nullptr;
    QCheckBox *chk_SaveSchichtTemp = nullptr;
    QPushButton *btn_StoreLayerTemp0 = nullptr, *btn_StoreLayerTemp1 = nullptr, *btn_WDB = nullptr;

    QLabel *lb_SelLayer = nullptr, *lb_SelLayerNo = nullptr, *lb_masslessWarning = nullptr,
           *lb_extFileGain = nullptr;
    TRadioGroup *rg_LayerType = nullptr;
    QWidget *panel_MassiveLayer = nullptr, *panel_TempLayer = nullptr, *panel_PCM = nullptr,
            *panel_Massless = nullptr, *panel_SetGain = nullptr;
    QLineEdit *edit_Tset_H = nullptr, *edit_Gain_H = nullptr, *edit_Tset_C = nullptr,
              *edit_Gain_C = nullptr, *edit_PCM_L = nullptr, *edit_PCM_dT = nullptr,
              *edit_PCM_Tm = nullptr;
    QComboBox *combo_extFileGain_H = nullptr, *combo_extFileGain_C = nullptr;

    QPushButton *btn_Info_hc = nullptr, *btn_hci1 = nullptr, *btn_hci2 = nullptr,
                *btn_hci3 = nullptr;
    QWidget *panel_Info_hc = nullptr;

    TResultPage *resultPage = nullptr;
    TResultChart *transGraph = nullptr;
    // The chart's item MenuItemTQn and the sublayer selector of the hour chart.
    QAction *MenuItemTQ(int n) const;
    QComboBox *combo_TQlayer = nullptr;
    QPushButton *bt_Result1 = nullptr, *bt_Result2 = nullptr, *bt_Result3 = nullptr;
    QLabel *lb_Loop = nullptr;
    // A row above the chart and the table for an editor's own captions; the profile view hides it.
    QWidget *panel_resultCaptions = nullptr;
    // The layer-temperature view: the profile through the first section at one step.
    QWidget *panel_transGraphS = nullptr;
    QChartView *transGraphS = nullptr;
    QScrollBar *scrollBar_ST = nullptr;
    QLabel *lb_Time = nullptr, *lb_BigTime = nullptr;
    QPushButton *btn_PlayLayer = nullptr;
    QTimer *Timer2 = nullptr;
    // The view's menu: its background, the values at the profile's points and its copy.
    QMenu *ChartSPopup = nullptr;
    QAction *btn_BG2 = nullptr, *MenuItemTS0 = nullptr, *MenuItemTS1 = nullptr;
    // The profile at the position of `scrollBar_ST` (the view's hour refresh).
    void ShowHourResults();
    // True while the profiles play. One flag per kind of editor: a play started in one editor
    // steps every open editor of its kind (not those of the other kinds) until one of them
    // reaches its last step; the view buttons, OK and Cancel of any of them stop it.
    bool &LayerProfilePlaying() const;
    // The texts at the profile's upper corners and under them, by name; their ground follows
    // the view's.
    QLabel *ProfileCaption(const QString &name) const;

    // The orientation of the element's drawing (0 wall, 1 floor, 2 ceiling), kept in a hidden
    // group. The rotate buttons of the general and the construction page turn it to the next
    // one and take the data over at once.
    TRadioGroup *rg_RotLayer = nullptr;
    QPushButton *btn_RotLayer = nullptr, *btn_RotLayer1 = nullptr;
    // " Invert layer structure ": the layers in reverse order, taken over at once.
    QPushButton *btn_RotateLayer = nullptr;
    void InvertLayerStructure();
    // Shown while the variant holds no valid results; the grip restores the default size.
    QLabel *lb_NoValidData = nullptr, *img_Resizable = nullptr;
    QLabel *lb_Orientation = nullptr;
    void RotateElement();
    // The orientation text and the rotate buttons' pictures by the group's item.
    void ShowRotation();
    int Rotation() const;

protected:
    // The effective storage capacity after DIN 4108-2 on the construction page; shown only for
    // zones that are evaluated (a zone type above 0).
    QWidget *panel_Cwirk = nullptr;
    QWidget *BuildCwirkPanel(QWidget *page, const std::vector<QLabel *> &labels);
    static QString CwirkText(const QString &lead, Real cwirk, Real dwirk, const QString &tail);
    static bool ZoneEvaluated(const TData_Zone *zone);
    // "<lead>" and the zone's sum of solar distribution factors; hidden while the zone distributes
    // the radiation itself. Dark grey when the sum is 1 at four decimals, else red.
    static void ShowFsiSum(QLabel *label, const QString &lead, const TData_Zone *zone);
    // The header over the faces' radiation values; it makes room for the sums while a zone
    // distributes the radiation by the user's factors.
    QLabel *Panel2 = nullptr;
    QLabel *BuildRadiationHeader(QWidget *page);
    void ShowRadiationHeader(std::initializer_list<const TData_Zone *> zones);
    struct Frame {
        QWidget *content = nullptr;
        std::vector<QWidget *> pages; // general, construction, results
    };
    // The window's pages " General Settings ", " Construction ", " Results " and the bottom
    // row; help opens the manual at `generalPage` or `otherPage`.
    Frame BuildFrame(const QString &title, int generalPage, int otherPage);
    // The layer grid of `layerKind` over the working copy's sections, with its library, colour
    // and settings hooks and no wheel.
    TLayerGrid *BuildLayerGrid(QWidget *page, const char *layerKind, std::vector<TWand> *sections,
                               int *shown, QLineEdit *inside, QLineEdit *outside, QLineEdit *name);
    // The panel of the extended layer settings (hidden until a layer column is pressed).
    QWidget *BuildLayerSettings(QWidget *page);
    // What a kind's construction page holds of its own around the shared parts.
    struct LayerPage {
        QWidget *title = nullptr; // over the grid, before the two turn buttons
        // The grid's layer kind, the working copy's sections and the one shown, and the fields
        // of the two coefficients and the name (see BuildLayerGrid).
        const char *layerKind = "";
        std::vector<TWand> *sections = nullptr;
        int *shown = nullptr;
        QLineEdit *inside = nullptr, *outside = nullptr, *name = nullptr;
        // Built under the extended layer settings (none: nothing).
        std::function<QWidget *()> underSettings;
        QString uWith, uReference;             // the captions of U and of the reference U
        const char *sectionLabel = nullptr;    // the label of the "Section" row (none: no row)
        const char *wallLibraryName = nullptr; // btn_WDB's name here (none: its own)
        std::vector<const char *> cwirkLabels;
    };
    struct LayerPageLabels {
        QLabel *section = nullptr;
        std::vector<QLabel *> cwirk;
    };
    // The construction page: the title row, the layer grid, and under it the extended settings,
    // the values, the layer-temperature switch, the library and copy buttons and the effective
    // capacity beside the cross-section.
    LayerPageLabels BuildConstructionPage(QWidget *page, const LayerPage &parts);
    // The hidden check box and the two buttons that switch the storing of layer temperatures;
    // a switch is taken over at once.
    void BuildLayerTempButtons(QWidget *page, QFormLayout *into);
    // The "?" button with the three hc values written into `targets`.
    QWidget *BuildHcPresets(QWidget *page, std::vector<QLineEdit *> targets);
    // The results page: the view buttons over the chart and table, and the layer profile view
    // with its clock, player and menu.
    void BuildResultPage(QWidget *page);
    // "Calculator ..." on the area field: the calculator writes its result back into it.
    void AttachCalculator(QLineEdit *area);
    // The colours of the main window's settings on the built pages.
    void ApplyLook();
    // The time chart over the editor's hour table, in the editor's layout.
    void AddHourChart(TLayeredHourChart::Layout layout);
    // An hour table into the page and its chart; the time cursor and the layer view's clock
    // read their times from it.
    void ShowHourTable(std::shared_ptr<const kv::LayeredHourTable> table);
    // The layer view steps through the hour table's rows, the start state first (none while
    // the table holds no sublayer columns), and reads each profile back from its row.
    int TableProfileRows() const;
    virtual std::vector<kv::LayerProfilePoint> TableProfileAt(int dataRow) const = 0;
    // The section whose sublayer temperatures the run kept (none: no profile).
    virtual const S_Var_WandBereich *ProfileSection() const = 0;
    // The colours of the profile's last segments, the last segment last; none keeps one colour.
    virtual std::vector<QColor> ProfileEndColours() const { return {}; }
    void ShowResultView(int view);
    // A text at the profile's upper left (`right` false) or right corner, in row 0 or under it
    // in row 1.
    QLabel *AddProfileCaption(const char *name, const QString &text, bool right, int row = 0,
                              const QColor &colour = QColor());
    // Whether the first section's sublayers can be shown (2 to 100): the result refresh writes
    // nothing for other counts, as the run steps no such element.
    bool SublayersShowable() const;
    // " Copy element data to clipboard ": "Element:" with the name, the editor's own lines, then
    // the layer grid's rows but the last, every cell followed by a tab.
    QPushButton *btn_CopyTableClipboard = nullptr;
    QPushButton *BuildElementDataCopy(QWidget *page);
    // The captions of the copy's lines that name the kind's area, coefficients, reference U and
    // what follows them.
    struct ElementDataCaptions {
        QString area, inside, outside, reference;
        QStringList tail;
    };
    virtual ElementDataCaptions ElementDataTexts() const = 0;
    QStringList ElementDataLines() const;
    // The element's name as its name field holds it, heading the result table's copy.
    QString CopyName() const;
    // A library wall into the working copy through `take` (false when nothing was taken). The
    // shown section's area and layers are stored first, so the take changes the construction
    // and leaves the areas as typed, unless it sets them anew. The grid then shows the first
    // section (`range` 0), the area field its area and `sectionNo` "1 / " and the count; OK
    // shows.
    void TakeLibraryWallIntoCopy(const std::function<bool()> &take, std::int32_t &range,
                                 QLabel *sectionNo);
    // The cross-section of the working copy, converted as the run converts it (`record` is the
    // converted copy's numeric record); a text the conversion refuses keeps the last drawing,
    // as the check at OK names it.
    template <class Error, class Element, class Convert, class Record>
    void DrawSectionOf(const Element &work, Convert convert, Record record,
                       const kv::SectionSides &sides) {
        Element copy = work;
        copy.Editor = nullptr;
        try {
            convert(copy);
        } catch (const Error &) {
            return;
        }
        const auto &sections = record(copy).Sections;
        DrawFirstSection(sections.empty() ? nullptr : &sections.front(), sides);
    }
    void DrawFirstSection(const S_Var_WandBereich *first, const kv::SectionSides &sides);
    // While it lives the controls are being filled: the window and its grid count nothing as a
    // change. At its end the window's busy state is as it was before, the grid's is off, and no
    // change is shown.
    class FillingControls {
    public:
        // `reshow`: the working copy shown again, whose controls are no new note of the element.
        explicit FillingControls(TLayeredEditor &editor, bool reshow = false);
        ~FillingControls();
        FillingControls(const FillingControls &) = delete;
        FillingControls &operator=(const FillingControls &) = delete;

    private:
        TLayeredEditor &editor_;
        const bool wasBusy_;
        std::optional<kvgui::ShownFields::Hold> hold_;
    };
    // The editor's own redraw of its cross-section.
    virtual void DrawSectionView() = 0;
    QString ElementDataText() const;
    // `lb_NoValidData` by the variant's results-valid mark.
    void ShowResultsValid();
    // The run's R of the construction (without surface resistances), its U with the element's
    // coefficients, and the reference U with the standard surface resistances 0.13 and
    // 0.04 m²K/W.
    void ShowConstructionValues(Real r, Real u);
    // The area field and the layer grid into the working copy's section shown (if it has one).
    void StoreShownSection();
    // The section shown for the element's RANGE `held` among `count` sections: the first where
    // it names none. `fresh`: the element's own RANGE, not the working copy shown again. An OK
    // stores the element's RANGE (SectionStored) unless the user showed another section.
    int SectionShown(int held, int count, bool fresh);
    int SectionStored(int shown) const { return shown == firstShownSection_ ? heldSection_ : shown; }
    // An OK is taking over changes of the user's (the window was changed when it was given).
    bool TakingOverChanges() const { return takingOverChanges_; }

    // The hidden group, the two buttons and the text; `okFirst` shows OK before the take-over
    // of a rotation, so that a refused one stays pending.
    void BuildRotation(QWidget *page, bool okFirst);
    // The editor redraws what follows the orientation (its cross-section, its pictures).
    virtual void Rotated() {}
    // Whether a material or a colour from the library windows may change the selected layer now.
    virtual bool TakesLayerMaterial() const { return true; }

    // OK: the selected layer's extended settings go into their hidden grid rows and the play
    // stops; a working copy that fails its check names its faults under `AcceptNameField()`'s
    // text. Else the copy takes over the controls' data and shows it again, the tree takes the
    // element, which is calculated, and the results and the variant's run follow.
    bool ValidateAndAccept() override;
    virtual QLineEdit *AcceptNameField() const = 0;
    virtual void ShowResults() = 0;
    // The working copy's check; its faults go into ValidationMessages.
    virtual bool CheckWorkingCopy() = 0;
    // The controls' data into the working copy, shown again.
    virtual void TakeOverWorkingCopy() = 0;
    // After the tree took the element: the kind's own refresh of the tree.
    virtual void Accepted() {}
    // The tree's element calculated unless its results are kept, and its calculated area shown.
    virtual void RecalculateAccepted() = 0;

    // The button pair follows the check box; the editor's own info refresh.
    virtual void LayerTempsSwitched();
    // The transfer of this editor's data into one marked element of the folder (and its open
    // editor); false when nothing was taken.
    virtual void TransferInto(kv::TreeNode *target) = 0;
    void TransferToMarked();
    void ReleaseOnClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window came to the front: its node is selected in the tree, and the open material
    // library and colour window serve this editor from now on.
    void Activated() override;
    void CancelClick() override;

    kv::MaterialTarget materialTarget_ = kv::MaterialTarget::Opaque;
    const char *layerKind_ = "";
    bool bBusy = false;
    std::shared_ptr<const kv::LayeredHourTable> hourTable_;
    TLayeredHourChart *hourChart_ = nullptr;

private:
    QHBoxLayout *BuildResultViewButtons(QWidget *page);
    void BuildResultChartAndTable(QWidget *page, QVBoxLayout *into);
    QWidget *BuildLayerProfileView(QWidget *page);
    // The construction's outlines, the profile and its two end segments on hidden horizontal
    // labels.
    static QChart *NewProfileChart();
    // "Switch background", "Display values on lines" and "Copy chart to clipboard".
    void BuildProfileMenu();
    // The timer that steps the profile while it plays, and its play button.
    void BuildProfilePlayer();
    void ConnectResultViews();
    // The clock of the layer view at a step of the run: the time text of the table's row of
    // that step.
    QString ProfileTime(int step) const;
    // Each open editor of this kind starts its play timer.
    void StartPlayOfKind();
    void ShowLayerPanels(int type, int column);
    void FollowProfileGround();
    QGridLayout *profileCaptions_ = nullptr;
    std::vector<QLabel *> captions_;
    bool rotationOkFirst_ = true;
    QLineEdit *areaField_ = nullptr;
    std::vector<TWand> *sections_ = nullptr;
    // The element's RANGE as it came and the section first shown for it.
    int heldSection_ = 0, firstShownSection_ = 0;
    bool takingOverChanges_ = false;
};

// An editor of the layered kinds that answers the kind's editor interface `Interface` by the
// window's own operations, edits a working copy of an `Element` and shows the run's hours in a
// `Table`.
template <class Interface, class Element, class Table>
class TLayeredKindEditor : public TEditorOf<TLayeredEditor, Interface> {
public:
    // What the kind's core does with its elements, and the kind's refresh of its editor.
    struct Kind {
        // The data of `source` into `target`, which keeps its identity; false when refused.
        bool (*copyKeepingIdentity)(Element &target, const Element &source);
        // The same into the element at `node` in the tree, which is recalculated.
        bool (*transfer)(Element &target, kv::TreeNode *node, const Element &source);
        // A library wall into the element at `node`, which is recalculated and unmarked.
        bool (*takeLibraryWall)(Element &element, kv::TreeNode *node, const TWandWDB &entry);
        // What follows the fields: sums, panels, pictures, the layer rules.
        void (Interface::*refresh)();
    };

    TLayeredKindEditor(TFElementeTree *owner, Element &element, kv::TreeNode *node,
                       const QString &className, QWidget *parent, const Kind &kind)
        : TEditorOf<TLayeredEditor, Interface>(owner, element, node, className, parent),
          kind_(kind) {}

    const Element &WorkData() const { return localBT; }
    // The results page's hour table.
    const Table *HourTable() const { return static_cast<const Table *>(this->hourTable_.get()); }

    // The data of another element of the kind into this editor, keeping this element's identity.
    bool TakeElementConstruction(const Element &source) {
        if (!kind_.copyKeepingIdentity(localBT, source))
            return false;
        this->LoadFromElement(localBT);
        (this->*kind_.refresh)();
        return true;
    }
    void TakeLibraryWallInto(kv::TreeNode *target, const TWandWDB &entry) override {
        if (auto *e = dynamic_cast<Element *>(NodeElement(target)))
            kind_.takeLibraryWall(*e, target, entry);
    }

protected:
    // The element in the tree this editor was opened for (none once the tree dropped it).
    Element *TreeElement() const { return dynamic_cast<Element *>(NodeElement(this->Node())); }
    // The first section of the tree element's run record `record` (none: no element or no
    // section): the one whose sublayers the profile shows.
    template <class Record>
    const S_Var_WandBereich *FirstRunSection(Record Element::*record) const {
        const Element *e = TreeElement();
        return e && !(e->*record).Sections.empty() ? &(e->*record).Sections.front() : nullptr;
    }
    // The layer profile of an hour table's row, read by the kind's `profile` from the tree
    // element's run record `record` (none without a table or an element).
    template <class Record>
    std::vector<kv::LayerProfilePoint> ProfileOfRow(
        int dataRow, Record Element::*record,
        std::vector<kv::LayerProfilePoint> (*profile)(const Table &, const Record &, int)) const {
        const Element *e = TreeElement();
        if (!this->hourTable_ || !e)
            return {};
        return profile(*HourTable(), e->*record, dataRow);
    }
    // The start of LoadFromElement: `element`'s inputs become the working copy unless it is that
    // copy, and the controls are filled while the returned guard lives. The run's series stay
    // with the element, where the result pages read them.
    [[nodiscard]] TLayeredEditor::FillingControls ShowWorkingCopy(Element &element) {
        if (&element != &localBT) {
            localBT = InputsOf(element);
            localBT.Editor = nullptr;
        }
        return TLayeredEditor::FillingControls(*this, &element == &localBT);
    }
    // An open editor of the element at `target` takes the working copy into its own; the element
    // takes it unless it is locked or its editor refused it.
    void TransferInto(kv::TreeNode *target) override {
        auto *e = dynamic_cast<Element *>(NodeElement(target));
        if (!e)
            return;
        bool taken = true;
        if (auto *editor =
                dynamic_cast<TLayeredKindEditor *>(dynamic_cast<TEditorBase *>(e->Editor)))
            taken = editor->TakeElementConstruction(localBT);
        if (!e->IsAnyLock() && taken)
            kind_.transfer(*e, target, localBT);
    }
    // The working copy's own check and take-over; a kind adds its refresh around them.
    bool CheckWorkingCopy() override {
        return localBT.DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this));
    }
    void TakeOverWorkingCopy() override {
        localBT.GetData(static_cast<TEditorBase *>(this));
        this->LoadFromElement(localBT);
    }
    // The division counts the rule raised in the grid go back to those the element holds where
    // the user changed none: the run raises them alike, and the element keeps what it held.
    void KeepHeldDivisions() {
        if (const Element *e = TreeElement())
            kv::KeepHeldDivisions(localBT.Walls, e->Walls);
    }

    Element localBT;

private:
    const Kind kind_;
};

// LIB ---> FORMS over the marked siblings of the element `form` edits that are `Element`s: an
// open editor of the kind `Form` takes the wall into its working copy and the mark goes here,
// any other takes it by `takeElement(element, node)` (which clears its mark). A locked element
// is counted and left alone. Returns the number counted.
template <class Form, class Element, class TakeElement>
int TakeIntoMarkedSiblings(Form *form, const TWandWDB &entry, TakeElement takeElement) {
    kv::TreeNode *folder = form->Node() ? form->Node()->Parent() : nullptr;
    int counted = 0;
    for (std::size_t i = 0; folder && i < folder->Count(); ++i) {
        kv::TreeNode *n = folder->Item(i);
        auto *target = dynamic_cast<Element *>(NodeElement(n));
        if (!target || !target->IsMarked())
            continue;
        ++counted;
        if (target->IsAnyLock())
            continue;
        if (auto *editor = dynamic_cast<Form *>(dynamic_cast<TEditorBase *>(target->Editor))) {
            editor->TakeLibraryWall(entry);
            target->ClearMark();
            if (form->Owner())
                form->Owner()->NodeChanged(n);
        } else {
            takeElement(*target, n);
        }
    }
    if (counted > 0) {
        kv::ShellRefreshStates();
        NoticeMarkChanges(folder->Tree());
    }
    return counted;
}
