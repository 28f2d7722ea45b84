/*
 * Builds and runs the editor window of one zone: controls made from a keyword table, two
 * temperature schedules with charts, a comfort page and a results page. Signals of the controls
 * end in handlers that mark the data as modified; check boxes and lists also run UpdateZoneForm,
 * which collects the state of the controls, lets ZoneFormRules judge it and writes the answer
 * back. While loading_ is set these handlers stay silent, so code that fills controls raises it
 * first. ValidateAndAccept takes the entries over and then shows the zone's data anew.
 */
#include "gui/zone/ZoneForm.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QXYSeries>
#include <cstring>
#include <utility>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/ScheduleCopyBuffer.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/variant/ZoneResults.h"
#include "core/zone/ZoneEngine.h"
#include "core/zone/ZoneEvaluation.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "core/zone/ZoneKeywordRows.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/TreeWindow.h"
#include "gui/libraries/EquationForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/zoneloads/ZoneLoadEditor.h"

namespace {

// The never shown radio group of the climate region: a hidden list keeps its index.
class KwQtRadio : public KwRadioGroup {
public:
    explicit KwQtRadio(QComboBox *c) : c_(c) {}
    int ItemIndex() const override { return c_->currentIndex(); }
    void SetItemIndex(int index) override {
        // An index outside the list selects nothing (-1). With the three climate regions 0 to 2
        // are accepted, and a stored 3 leaves the list without a choice.
        c_->setCurrentIndex(index >= 0 && index < c_->count() ? index : -1);
    }

private:
    // Not owned: the list is deleted with its parent widget.
    QComboBox *c_;
};

// Each side has one buffer for the whole program run, created at the first call. The heating grids
// of two open zone windows therefore work with the same buffer, while heating and cooling stay
// apart.
std::shared_ptr<TScheduleLineBuffer> LineBuffer(ZoneScheduleKind kind) {
    static auto heating = std::make_shared<TScheduleLineBuffer>();
    static auto cooling = std::make_shared<TScheduleLineBuffer>();
    return kind == ZoneScheduleKind::Heating ? heating : cooling;
}

// The set-temperature cells: digits, '.' and '-' in every column (',' typed as '.'), at most two
// characters in a bound and eight in the temperature.
bool SetPointCellKey(int column, const QLineEdit &field, QChar &key) {
    // The key is changed through the reference, so the caller goes on with the dot and not with
    // the comma that was typed.
    if (key == ',')
        key = '.';
    if (!key.isDigit() && key != '.' && key != '-')
        return false;
    // Column 6 holds the temperature, columns 0 to 5 the bounds of hour, day and week.
    const int limit = column == 6 ? 8 : 2;
    // Selected characters don't count, because the new key replaces them: in a bound "12" with the
    // "2" selected one character counts, so another digit is accepted.
    return field.text().size() - field.selectedText().size() < limit;
}

// Hidden is no tab. Its controls exist so that their keyword rows have something to read and
// write, but they sit in a panel that the constructor hides.
enum class Page { General, HeatCool, Comfort, Results, Hidden };

// Ties a keyword row to its place and look, matched by Name. A MaxLength of 0 sets no limit.
// Filter and MaxLength matter for line edits alone, and the filter is left out for text rows, so
// what stands there for a check box or a list has no effect.
struct ControlLook {
    const char *Name;
    Page Where;
    const char *Caption; // label of an edit, text of a check box
    KeyFilter Filter;
    int MaxLength;
};

// clang-format off
const ControlLook Looks[] = {
    {"edit_Name", Page::General, "Zone name", KeyFilter::Expression, 60},
    {"edit_Tinit", Page::General, "Initial zone temperature [°C]", KeyFilter::Signed, 5},
    {"edit_Vz", Page::General, "Zone volume Vz [m³]", KeyFilter::Expression, 100},
    {"edit_ANz", Page::General, "Effective area AN [m²]", KeyFilter::Expression, 100},
    {"chk_RhoC", Page::General, "Fixed air capacitance ", KeyFilter::Float, 0},
    {"edit_Cair", Page::General, "Air capacitance cp·ρair [Wh/(m³K)]", KeyFilter::Float, 5},
    {"combo_ZoneType", Page::General, "Zone type", KeyFilter::Float, 0},
    {"chk_GeoSurf", Page::General, "Automatic solar distribution ", KeyFilter::Float, 0},
    {"edit_fsol", Page::General, "Solar distribution factor fsol [-]", KeyFilter::Float, 5},
    {"chk_HL", Page::HeatCool, "HEATING", KeyFilter::Float, 0},
    {"chk_LHL", Page::HeatCool, "Limited heating power  ", KeyFilter::Float, 0},
    {"edit_Qzh", Page::HeatCool, "Heating power [kW]", KeyFilter::Float, 5},
    {"chk_TTH", Page::HeatCool, "Constant zone temperature ", KeyFilter::Float, 0},
    {"edit_Tzh", Page::HeatCool, "Th,zone [°C]", KeyFilter::Signed, 5},
    {"chk_HFile", Page::HeatCool, "Zone temperature from ext. file ", KeyFilter::Float, 0},
    {"combo_HFile", Page::HeatCool, "Column", KeyFilter::Float, 0},
    {"chk_HPFile", Page::HeatCool, "Additional power from ext. file [W]", KeyFilter::Float, 0},
    {"combo_HPFile", Page::HeatCool, "Column", KeyFilter::Float, 0},
    {"edit_RadiativePart", Page::HeatCool, "Radiative part [%]", KeyFilter::Float, 4},
    {"chk_CL", Page::HeatCool, "COOLING", KeyFilter::Float, 0},
    {"chk_LCL", Page::HeatCool, "Limited cooling power ", KeyFilter::Float, 0},
    {"edit_Qzc", Page::HeatCool, "Cooling power [kW]", KeyFilter::Float, 5},
    {"chk_TTC", Page::HeatCool, "Constant zone temperature ", KeyFilter::Float, 0},
    {"edit_Tzc", Page::HeatCool, "Tc,zone [°C]", KeyFilter::Signed, 5},
    {"chk_CFile", Page::HeatCool, "Zone temperature from ext. file ", KeyFilter::Float, 0},
    {"combo_CFile", Page::HeatCool, "Column", KeyFilter::Float, 0},
    {"chk_TcTe", Page::HeatCool, "Zone temperature depends on ambient temperature ", KeyFilter::Float, 0},
    {"edit_Temax", Page::HeatCool, "Te,max [°C]", KeyFilter::Float, 6},
    {"edit_dT", Page::HeatCool, "dT [K]", KeyFilter::Float, 6},
    {"chk_Comfort", Page::Hidden, "Thermal comfort", KeyFilter::Float, 0},
    {"edit_clo", Page::Comfort, "Standard clothing [clo]", KeyFilter::Float, 5},
    {"edit_TzHP", Page::Comfort, "Below Tz [°C]", KeyFilter::Signed, 4},
    {"edit_cloHP", Page::Comfort, "clothing [clo]", KeyFilter::Float, 5},
    {"edit_TzCP", Page::Comfort, "Above Tz [°C]", KeyFilter::Signed, 4},
    {"edit_cloCP", Page::Comfort, "clothing [clo]", KeyFilter::Float, 5},
    {"edit_met", Page::Comfort, "Metabolic rate [met]", KeyFilter::Float, 5},
    {"edit_wme", Page::Comfort, "External work [met]", KeyFilter::Float, 5},
    {"edit_vel", Page::Comfort, "Indoor air velocity [m/s]", KeyFilter::Float, 5},
    {"edit_RH", Page::Comfort, "Humidity [%]", KeyFilter::Float, 5},
    {"edit_ZT", Page::Comfort, "Zone temperature [°C]", KeyFilter::Float, 5},
    {"edit_RT", Page::Comfort, "Mean radiant temperature [°C]", KeyFilter::Float, 5},
    {"edit_a", Page::Comfort, "Weighting factor a [-]", KeyFilter::Float, 5},
    {"edit_maxOTH", Page::Results, "Max. over-temperature degree hours [Kh]", KeyFilter::Integer, 4},
    {"edit_ClimateRefValue", Page::Results, "Reference temperature [°C]", KeyFilter::Float, 4},
    {"edit_aTrm", Page::Results, "Constant a (running mean)", KeyFilter::Float, 4},
    {"combo_DINType", Page::Results, "Room type", KeyFilter::Float, 0},
    {"combo_DINRLT", Page::Results, "Cooling system", KeyFilter::Float, 0},
    {"combo_DINCategory_HP", Page::Results, "Category heating period", KeyFilter::Float, 0},
    {"combo_DINCategory_CP", Page::Results, "Category cooling period", KeyFilter::Float, 0},
    {"combo_StartDD", Page::Results, "Cooling period from day", KeyFilter::Float, 0},
    {"combo_StartMM", Page::Results, "month", KeyFilter::Float, 0},
    {"combo_EndDD", Page::Results, "to day", KeyFilter::Float, 0},
    {"combo_EndMM", Page::Results, "month", KeyFilter::Float, 0},
};
// clang-format on

const ControlLook *LookOf(const char *name) {
    // A row without an entry gives null. BuildControls then puts its control on the hidden page
    // and uses the row's own label as the caption.
    for (const ControlLook &l : Looks)
        if (std::strcmp(l.Name, name) == 0)
            return &l;
    return nullptr;
}

// The position in a list carries the meaning, not the text: ApplyZoneTypePresets takes index 1 as
// residential and 2 as non-residential. Reordering entries would change what a stored index says.
// A name without a case gives an empty list, as for the column lists of the external file, which
// CheckClicked fills.
QStringList ComboItems(const QString &name) {
    if (name == "combo_ZoneType")
        return {"No evaluation ", "Residential zone (apartment, ...)",
                "Non-residential zone (office, ...)"};
    if (name == "combo_DINType")
        return {"Own limits (border lines by user settings) ",
                "1   : Residential zone: Living room ",
                "2   : Residential zone: Other rooms (corridors ...) ",
                "3   : Single office ",
                "4   : Large office ",
                "5   : Conference room ",
                "6   : Auditorium ",
                "7   : Cafeteria / restaurant ",
                "8   : Classroom ",
                "9   : Kindergarten ",
                "10 : Store "};
    if (name == "combo_DINRLT")
        return {"Zone WITH mechanical cooling system ", "NO mechanical cooling system (No Fan) ",
                "NO mechanical cooling system (Fan: v-vent = 0.5 m/s) ",
                "NO mechanical cooling system (Fan: v-vent = 1.0 m/s) ",
                "NO mechanical cooling system (Fan: v-vent = 1.5 m/s) "};
    if (name.startsWith("combo_DINCategory"))
        return {" Category I ", " Category II ", " Category III "};
    // Serves the start and the end day alike. Index 0 is day 1, and 31 days are offered whatever
    // month is chosen.
    if (name.endsWith("DD")) {
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            days << QString::number(d);
        return days;
    }
    if (name.endsWith("MM"))
        return {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    if (name == "combo_NotUsed") {
        QStringList items;
        for (int i = 0; i <= 10; ++i)
            items << QString::number(i);
        return items;
    }
    if (name == "rg_ClimateRegion")
        return {"A", "B", "C"};
    return {};
}

// Hands the widget back, so that it can be created and named in one expression. The names are more
// than labels: the window looks its widgets up by them and eventFilter tells them apart by them.
QWidget *Named(QWidget *w, const char *name) {
    w->setObjectName(name);
    return w;
}

} // namespace

TForm_Zone::TForm_Zone(TFElementeTree *owner, TData_Zone &zone, kv::TreeNode *node, QWidget *parent)
    : TEditorOf(owner, zone, node, "TForm_Zone", parent), work_(std::make_unique<TData_Zone>()) {
    // The destructor counts down again, so this has to stay the one increment for each window.
    ++OpenZoneWindows;
    SelectNodeWhenActivated();
    setWindowTitle(" Zone");
    btnCancel->setText("X");
    btnCancel->setToolTip("Close form");
    kvgui::ColourButtonText(btnCancel, QColor(44, 123, 188));
    // Cancel also closes the calculator, whichever window it serves.
    connect(btnCancel, &QPushButton::clicked, this, [] {
        if (Tform_equation *calc = Tform_equation::Instance())
            calc->close();
    });
    btnUebernehmen->setToolTip("Accept data");
    kvgui::ColourButtonText(btnUebernehmen, Qt::red, true);
    btn_Help = new QPushButton("?", this);
    btn_Help->setObjectName("btn_Help");
    btn_Help->setToolTip("Help");
    connect(btn_Help, &QPushButton::clicked, this, &TForm_Zone::btn_HelpClick);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    QWidget *generalPage = Named(new QWidget(PageControl1), "ts_General");
    // A zone type's pictures and note make the page taller than the window's smallest size; in
    // a narrow window the summary of the surfaces goes below the zone's values.
    QWidget *general = kvgui::ScrolledPage(generalPage, "scroll_General", kvgui::Scrolls::Height);
    QWidget *heatCool = Named(new QWidget(PageControl1), "ts_HeatCool");
    QWidget *comfortPage = Named(new QWidget(PageControl1), "ts_Comfort");
    // Twelve settings above the comfort scales are taller than the window's default height.
    QWidget *comfort = kvgui::ScrolledPage(comfortPage, "scroll_Comfort");
    QWidget *results = Named(new QWidget(PageControl1), "ts_Results");
    QWidget *hidden = Named(new QWidget(this), "panel_Hidden");
    // The keyword controls without a page of their own are created in this panel; hiding the panel
    // hides them together.
    hidden->setVisible(false);
    BuildControls(general, heatCool, comfort, results, hidden);
    PageControl1->addTab(generalPage, " General Settings ");
    PageControl1->addTab(heatCool, " Heating = OFF | Cooling = OFF ");
    PageControl1->addTab(comfortPage, " Comfort = OFF ");
    PageControl1->addTab(results, " Results | Evaluation ");

    auto *box = new QWidget(this);
    auto *bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(PageControl1, 1);
    auto *corner = new QHBoxLayout;
    corner->addStretch(1);
    corner->addWidget(btn_Help);
    corner->addWidget(AddResizeGrip(box), 0, Qt::AlignBottom);
    bl->addLayout(corner);
    bl->addWidget(hidden);
    SetContent(box);
}

TForm_Zone::~TForm_Zone() {
    // The charts still signal while the children go; their cursor texts are no longer placed.
    dinCursorTime_[0] = dinCursorTime_[1] = nullptr;
    // The check keeps the counter from falling below zero.
    if (OpenZoneWindows > 0)
        --OpenZoneWindows;
}

// Works in two passes. The first walks the keyword rows, creates each control and puts it into the
// form of its page; the second lets the page builders set those forms into layouts and add the
// rest. The builders look controls up by name, for example chk_RhoC or chk_HL, so all rows must be
// done before the first page is built.
void TForm_Zone::BuildControls(QWidget *general, QWidget *heatCool, QWidget *comfort,
                               QWidget *results, QWidget *hidden) {
    auto *generalForm = new QFormLayout;
    auto *heatForm = new QFormLayout;
    auto *coolForm = new QFormLayout;
    auto *comfortForm = new QFormLayout;
    auto *hiddenLay = new QVBoxLayout(hidden);
    // Turns true at the row of chk_CL and stays so. The order of the rows therefore decides the
    // side: settings of the heating and cooling page before that row go to the heating form, that
    // row and those after it to the cooling form.
    bool cooling = false;
    for (const ZoneKeywordRowText &row : ZoneKeywordRows) {
        // A row with an empty control name has no control in this window.
        if (!*row.Control)
            continue;
        const ControlLook *look = LookOf(row.Control);
        const Page where = look ? look->Where : Page::Hidden;
        if (std::strcmp(row.Control, "chk_CL") == 0)
            cooling = true;
        QWidget *parent = where == Page::General    ? general
                          : where == Page::HeatCool ? heatCool
                          : where == Page::Comfort  ? comfort
                          : where == Page::Results  ? results
                                                    : hidden;
        // The evaluation settings find their places on the results page's panels.
        QFormLayout *form = where == Page::General    ? generalForm
                            : where == Page::HeatCool ? (cooling ? coolForm : heatForm)
                            : where == Page::Comfort  ? comfortForm
                                                      : nullptr;
        const QString caption = look ? QString::fromUtf8(look->Caption) : QString(row.Label);
        QWidget *control = MakeKeywordControl(row, caption, parent);
        // Controls of the results page get a parent but no layout yet; BuildResultsPage follows
        // below. A check box carries its caption itself and takes the whole row, while edits and
        // lists get the caption as the label beside them. That label is a widget of its own, which
        // UpdateZoneForm has to hide separately.
        if (where == Page::Results)
            ;
        else if (!form)
            hiddenLay->addWidget(control);
        else if (row.Type == KW_BOOL)
            form->addRow(control);
        else
            form->addRow(caption, control);
    }
    // The window is built unseen, its pages one piece each: opened as a large building's window
    // (OpenNodeDialog) the others repaint between them.
    BuildGeneralPage(general, generalForm);
    // Comes between pages, where one page is complete and the next not begun, so the window is
    // left in a consistent state at each pause.
    kv::PieceOfWorkDone();
    BuildHeatCoolPage(heatCool, heatForm, coolForm);
    kv::PieceOfWorkDone();
    BuildComfortPage(comfort, comfortForm);
    kv::PieceOfWorkDone();
    BuildResultsPage(results);
    kv::PieceOfWorkDone();
    // A view that needs more height than a low window gives scrolls rather than squeezes.
    kvgui::ScrollWhatItHolds(results, "scroll_Results", kvgui::Scrolls::Height);
    BuildGeneralSummary(general);
    // The cast holds because BuildGeneralPage gives this page a QHBoxLayout. A page layout that is
    // no box layout would break this line without a compile error.
    kvgui::SideBySideWhereTheyFit(static_cast<QBoxLayout *>(general->layout()));
}

// The control of a keyword row, named after it and wired to the window's checks.
QWidget *TForm_Zone::MakeKeywordControl(const ZoneKeywordRowText &row, const QString &caption,
                                        QWidget *parent) {
    // The row's type picks the widget, and an adapter round it goes into controls_ under the row's
    // name. Through that map Control() hands the adapters out and ZoneShown reaches them, so code
    // that works with keyword rows needs no knowledge of Qt widgets.
    const ControlLook *look = LookOf(row.Control);
    QWidget *control = nullptr;
    switch (row.Type) {
    case KW_BOOL: {
        auto *c = new QCheckBox(caption, parent);
        controls_[row.Control] = std::make_unique<KwQtCheck>(c, Shown);
        connect(c, &QCheckBox::toggled, this, [this, c] { CheckClicked(c); });
        control = c;
        break;
    }
    case KW_LISTINDEX:
    case KW_OPTIONINDEX: {
        auto *c = new QComboBox(parent);
        // Filled before the signal is connected. The first item added moves the current index from
        // -1 to 0, which would otherwise run CheckClicked while the window is still incomplete.
        c->addItems(ComboItems(row.Control));
        // Option rows get the small radio adapter defined above, which reads and sets nothing but
        // the index. List rows get KwQtCombo, which also takes part in the record of what was
        // shown.
        if (row.Type == KW_OPTIONINDEX)
            controls_[row.Control] = std::make_unique<KwQtRadio>(c);
        else
            controls_[row.Control] = std::make_unique<KwQtCombo>(c, Shown);
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { CheckClicked(c); });
        control = c;
        break;
    }
    default: {
        auto *e = new QLineEdit(parent);
        controls_[row.Control] = std::make_unique<KwQtEdit>(e, Shown);
        if (look) {
            if (look->MaxLength > 0)
                e->setMaxLength(look->MaxLength);
            if (row.Type != KW_TEXT) {
                // The property and the event filter belong together: eventFilter judges keys only
                // in edits that carry "keyFilter". Text rows such as a name get neither here and
                // accept any character.
                e->setProperty("keyFilter", static_cast<int>(look->Filter));
                e->installEventFilter(this);
            }
        }
        const QString name = row.Control;
        connect(e, &QLineEdit::textChanged, this, [this, name] {
            if (loading_)
                return;
            // These two fields make the figures on the results page out of date.
            // EvaluationInputChanged clears them, refreshes the summary and marks the data itself,
            // hence the return.
            if (name == "edit_ClimateRefValue" || name == "edit_maxOTH") {
                EvaluationInputChanged(name);
                return;
            }
            DataChanged();
            // A comfort limit or the running mean's constant changes the evaluation.
            if (name.startsWith("edit_uGW") || name.startsWith("edit_oGW") || name == "edit_aTrm")
                ShowSummaryKeepingResults();
        });
        control = e;
        break;
    }
    }
    // The name has to be set before a signal can arrive, because CheckClicked decides by the
    // sender's object name.
    control->setObjectName(row.Control);
    return control;
}

// General page: the form, the zone-type pictures and the remarks.
// The inputs at the left, the summary of the zone's surfaces at the right.
void TForm_Zone::BuildGeneralPage(QWidget *general, QFormLayout *generalForm) {
    auto *columns = new QHBoxLayout(general);
    auto *gl = new QVBoxLayout;
    columns->addLayout(gl, 3);
    auto *header = new QLabel("Zone", general);
    header->setObjectName("panel_1");
    gl->addWidget(header);
    gl->addLayout(generalForm);
    // Without a fixed air capacitance the note says what the zone uses instead.
    if (QWidget *rhoC = W<QWidget>("chk_RhoC")) {
        // Stays -1 if the form doesn't hold the check box, and the note is then not inserted.
        // Otherwise the note takes the row right below: a check box in row 4 puts it into row 5.
        int row = -1;
        QFormLayout::ItemRole role;
        generalForm->getWidgetPosition(rhoC, &row, &role);
        auto *note = new QLabel("(air capacitance depends on zone temperature) ", general);
        note->setObjectName("lb_cr4");
        if (row >= 0)
            generalForm->insertRow(row + 1, note);
    }
    BuildZoneTypePictures(general, gl);
    BuildRemarks(general, gl);
}

// The zone type's pictures.
void TForm_Zone::BuildZoneTypePictures(QWidget *general, QVBoxLayout *gl) {
    auto *pictures = new QHBoxLayout;
    // One frame holds the zone type's two pictures; only the first switches the type.
    auto *bevel = new QFrame(general);
    bevel->setObjectName("Bevel8");
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    auto *framed = new QHBoxLayout(bevel);
    framed->setContentsMargins(4, 4, 4, 4);
    // Each name serves twice: it picks the picture and becomes the object name by which
    // eventFilter recognises the double click. Renaming one of them here needs the same change
    // there.
    for (const char *name : {"img_WG", "img_NWG"}) {
        auto *img = new QLabel(bevel);
        img->setPixmap(QPixmap::fromImage(kvgui::NamedPicture(name)));
        img->setObjectName(name);
        img->setToolTip("Double-click to change zone type");
        img->setFrameShape(QFrame::Box);
        img->installEventFilter(this);
        framed->addWidget(img);
    }
    // These two get no event filter, so a double click on them changes nothing.
    for (const char *name : {"img_WG2", "img_NWG2"}) {
        auto *img = new QLabel(bevel);
        img->setPixmap(QPixmap::fromImage(kvgui::NamedPicture(name)));
        img->setObjectName(name);
        framed->addWidget(img);
    }
    pictures->addWidget(bevel);
    pictures->addStretch(1);
    gl->addLayout(pictures);
}

void TForm_Zone::BuildRemarks(QWidget *general, QVBoxLayout *gl) {
    gl->addWidget(new QLabel("Remarks", general));
    auto *memoRow = new QHBoxLayout;
    memo_AnmZone = new QPlainTextEdit(general);
    memo_AnmZone->setObjectName("memo_AnmZone");
    connect(memo_AnmZone, &QPlainTextEdit::textChanged, this, [this] { DataChanged(); });
    auto *clear = new QPushButton("X", general);
    clear->setObjectName("ClearMemo");
    clear->setToolTip("Clear remarks");
    connect(clear, &QPushButton::clicked, this, [this] {
        memo_AnmZone->clear();
        DataChanged();
    });
    memoRow->addWidget(memo_AnmZone, 1);
    memoRow->addWidget(clear, 0, Qt::AlignTop);
    gl->addLayout(memoRow, 1);
}

// Heating and cooling: the settings above the schedule of each side, each under the check
// box that switches it, the two sides sharing the width.
void TForm_Zone::BuildHeatCoolPage(QWidget *heatCool, QFormLayout *heatForm,
                                   QFormLayout *coolForm) {
    // Row 0 is left for the two check boxes that switch the sides. Row 1 holds the sides and takes
    // the spare height, and equal column stretches share the width.
    auto *hl = new QGridLayout(heatCool);
    hl->setColumnStretch(0, 1);
    hl->setColumnStretch(1, 1);
    hl->setRowStretch(1, 1);
    for (ZoneScheduleKind kind : {ZoneScheduleKind::Heating, ZoneScheduleKind::Cooling}) {
        const bool heating = kind == ZoneScheduleKind::Heating;
        QWidget *side = BuildSetPointSide(kind, heatCool, heating ? heatForm : coolForm);
        hl->addWidget(side, 1, heating ? 0 : 1);
    }
    // Needs both charts, so it comes after the loop has built the two sides.
    LinkSetPointCharts();
    // The check boxes that switch a side stay reachable while the side's panel is hidden.
    for (const char *name : {"chk_HL", "chk_CL"}) {
        QWidget *c = W<QWidget>(name);
        // Taking the check box out of its side's panel lets the user switch the side on again
        // after the panel was hidden. Qt hides a widget when its parent changes, so show() has to
        // follow.
        c->setParent(heatCool);
        c->show();
        // The fifth character tells the sides apart: 'H' in chk_HL goes to the left column, 'C' in
        // chk_CL to the right one.
        hl->addWidget(c, 0, name[4] == 'H' ? 0 : 1);
    }
}

// One side of the heating and cooling page: its settings, the schedule's help, grid and chart.
QWidget *TForm_Zone::BuildSetPointSide(ZoneScheduleKind kind, QWidget *heatCool,
                                       QFormLayout *form) {
    const bool heating = kind == ZoneScheduleKind::Heating;
    auto *side = Named(new QWidget(heatCool), heating ? "panel_SetHeating" : "panel_SetCooling");
    auto *sl = new QVBoxLayout(side);
    sl->addLayout(form);
    auto *noFile = new QLabel("ERROR: No external file !!!", side);
    noFile->setObjectName(heating ? "lb_NoExtFileH" : "lb_NoExtFileC");
    noFile->setStyleSheet("color: red;");
    noFile->hide();
    sl->addWidget(noFile);
    QWidget *panel = Named(new QWidget(side), heating ? "panel_TTH" : "panel_TTC");
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    auto *helpRow = new QHBoxLayout;
    auto *help = new QPushButton("?", panel);
    help->setObjectName(heating ? "btn_ScheduleHelp1" : "btn_ScheduleHelp2");
    help->setFixedWidth(24);
    auto *sun = new QLabel(panel);
    sun->setObjectName(heating ? "img_Sun1" : "img_Sun2");
    sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture(heating ? "img_Sun1" : "img_Sun2")));
    sun->setToolTip("Daylight saving time");
    helpRow->addWidget(help);
    helpRow->addWidget(sun);
    helpRow->addStretch(1);
    pl->addLayout(helpRow);
    auto *info = new QLabel(
        "One line gives the zone temperature for the hours, days of the week (1 = Monday) and "
        "weeks of the year it names. Where lines overlap, their temperatures add up; an hour "
        "that no line names has 0 °C. Use the right mouse button in a line for further "
        "options.",
        panel);
    info->setObjectName(heating ? "panel_ScheduleHelp1" : "panel_ScheduleHelp2");
    info->setWordWrap(true);
    info->hide();
    pl->addWidget(info);
    connect(help, &QPushButton::clicked, this, [help, info] {
        // isHidden tells whether the text was hidden on purpose, so the first call turns the state
        // round. The second call reads the new state, and the button shows "X" as long as the text
        // is open.
        info->setVisible(info->isHidden());
        help->setText(info->isHidden() ? "?" : "X");
    });
    // The grid above, the chart below; the grid keeps at least two lines in view.
    auto *splitter = new QSplitter(Qt::Vertical, panel);
    splitter->setObjectName(heating ? "Splitter1" : "Splitter2");
    splitter->setChildrenCollapsible(false);
    TScheduleGrid *grid = MakeGrid(kind, panel);
    grid->setMinimumHeight(44);
    splitter->addWidget(grid);
    const QString word = heating ? "heating" : "cooling";
    auto *chart = new THourlyChart(
        heating ? "chartTTH" : "chartTTC", heating ? "scrollBarH" : "scrollBarC",
        [word](const QString &span, int n) {
            // The chart calls this for its title. A year needs no number; any other span is
            // followed by one, so "week" and 12 end in "(week: 12)".
            return span == "year" ? "Set-temperature " + word + " [°C]  (year)"
                                  : "Set-temperature " + word + " [°C]  (" + span + ": " +
                                        QString::number(n) + ")";
        },
        panel);
    chart->AddSeries(heating ? "Th-zone" : "Tc-zone", false);
    chart->AddSeries("", false);
    (heating ? chartTTH : chartTTC) = chart;
    splitter->addWidget(chart);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // The headings stand above the splitter and not in it, so moving the handle between grid and
    // chart leaves them in place. A grid without a strip gets none.
    if (QWidget *strip = grid->HeadingStrip())
        pl->addWidget(strip);
    pl->addWidget(splitter, 1);
    sl->addWidget(panel, 1);
    return side;
}

void TForm_Zone::LinkSetPointCharts() {
    // Both set-point charts show the same period.
    for (const auto &pair : {std::pair{chartTTH, chartTTC}, std::pair{chartTTC, chartTTH}}) {
        // Named copies: the lambdas below capture them.
        auto *from = pair.first;
        auto *to = pair.second;
        // Each direction gets its own connection. The comparison ends the exchange: once both bars
        // have the same value, the echo from the other chart does nothing.
        connect(from->Bar(), &QScrollBar::valueChanged, to, [to](int v) {
            if (to->Bar()->value() != v)
                to->SetPosition(v);
        });
        // Links the actions that the popup holds now. The copy items are added below, after this
        // loop, so choosing one of them doesn't move the other chart. The span is matched before
        // the position is set, because the position belongs to a span.
        for (QAction *a : from->Popup()->actions())
            connect(a, &QAction::triggered, to, [from, to] {
                if (to->Span() != from->Span())
                    to->SetSpan(from->Span());
                to->SetPosition(from->Bar()->value());
            });
    }
    // One menu for both charts: each copies either chart; the cooling chart's copy is for its
    // schedule only (the form update enables it).
    for (THourlyChart *chart : {chartTTH, chartTTC}) {
        chart->AddCopyItem("TThCopyClipboard", "Copy schedule-chart <heating> to clpboard",
                           chartTTH);
        chart
            ->AddCopyItem("TTcCopyClipboard", "Copy schedule-chart <cooling> to clpboard", chartTTC)
            ->setEnabled(false);
    }
}

// The comfort page: the form, the comfort switch, the PMV and PPD of the design point, the
// slider of a field and the page's explanation.
void TForm_Zone::BuildComfortPage(QWidget *comfort, QFormLayout *comfortForm) {
    auto *cl = new QVBoxLayout(comfort);
    cl->addLayout(comfortForm);
    auto *pmv = new QPushButton("Comfort", comfort);
    pmv->setObjectName("bt_PMV");
    pmv->setCheckable(true);
    // The click changes only the hidden check box. Its signal runs CheckClicked, and
    // UpdateZoneForm then sets the button to the check box's state. setChecked there doesn't emit
    // clicked, so no loop arises, and the check box remains the one place that holds the choice.
    connect(pmv, &QPushButton::clicked, this, [this] {
        // The button switches the comfort calculation; the form update places it.
        W<QCheckBox>("chk_Comfort")->setChecked(!W<QCheckBox>("chk_Comfort")->isChecked());
    });
    cl->addWidget(pmv, 0, Qt::AlignLeft);
    QWidget *panelComfort = Named(new QWidget(comfort), "panel_Comfort");
    auto *pcl = new QFormLayout(panelComfort);
    for (const auto &[name, caption] : {std::pair{"lb_opTemp", "Operative temperature [°C]"},
                                        std::pair{"lb_PMV", ""}, std::pair{"lb_PPD", ""}}) {
        auto *l = new QLabel(panelComfort);
        l->setObjectName(name);
        pcl->addRow(caption, l);
    }
    BuildComfortCharts(panelComfort, pcl);
    auto *explanation =
        new QLabel("PMV and PPD of the zone temperature, radiant temperature and humidity above "
                   "(EN ISO 7730); the results page shows them for every hour of a run.",
                   comfort);
    explanation->setObjectName("StaticText25");
    explanation->setWordWrap(true);
    pcl->addRow(explanation);
    cl->addWidget(panelComfort);
    BuildPmvSlider(comfort, cl);
    BuildComfortInfo(comfort, cl);
    // The same three names stand in eventFilter, which catches the double click, and in
    // ShowPmvSlider, which holds their ranges. Another field with a slider needs an entry in all
    // three places.
    for (const char *field : {"edit_ZT", "edit_RT", "edit_RH"})
        if (QWidget *w = W<QWidget>(field))
            w->setToolTip("Double-click: slider");
}

// The slider that a double click on a field of the design point opens.
void TForm_Zone::BuildPmvSlider(QWidget *comfort, QVBoxLayout *cl) {
    QWidget *slider = Named(new QWidget(comfort), "panel_sbPMV");
    auto *sll = new QHBoxLayout(slider);
    auto *sliderLabel = new QLabel(slider);
    sliderLabel->setObjectName("lb_sbPMV");
    auto *sb = new QScrollBar(Qt::Horizontal, slider);
    sb->setObjectName("sb_PMV");
    auto *closeSlider = new QPushButton("X", slider);
    closeSlider->setObjectName("btn_ClosePMVSlider");
    sll->addWidget(sliderLabel);
    sll->addWidget(sb, 1);
    sll->addWidget(closeSlider);
    slider->hide();
    connect(sb, &QScrollBar::valueChanged, this, &TForm_Zone::PmvSliderMoved);
    connect(closeSlider, &QPushButton::clicked, slider, &QWidget::hide);
    // The accept button closes the slider too. PmvSliderMoved calls AcceptData directly and
    // doesn't press the button, so the slider stays open while the user drags it.
    connect(btnUebernehmen, &QPushButton::clicked, slider, &QWidget::hide);
    cl->addWidget(slider);
}

void TForm_Zone::BuildComfortInfo(QWidget *comfort, QVBoxLayout *cl) {
    auto *infoButton = new QPushButton("?", comfort);
    infoButton->setObjectName("btn_InfoThermalComfort");
    infoButton->setFixedWidth(24);
    cl->addWidget(infoButton, 0, Qt::AlignLeft);
    QWidget *info = Named(new QWidget(comfort), "panel_InfoThermalComfort");
    auto *il = new QVBoxLayout(info);
    auto *memo = new QPlainTextEdit(info);
    memo->setObjectName("memo_Comfort");
    memo->setReadOnly(true);
    il->addWidget(memo);
    info->hide();
    connect(infoButton, &QPushButton::clicked, this, [infoButton, info] {
        // Works like the help of the schedules: the text is turned round first, and the button
        // then follows its new state.
        info->setVisible(info->isHidden());
        infoButton->setText(info->isHidden() ? "?" : "X");
    });
    cl->addWidget(info, 1);
}

// Makes one schedule grid from a configuration and then replaces part of the grid's own menu
// behaviour by the zone's. The menu actions exist once the grid is constructed, so all changes to
// them come after that.
TScheduleGrid *TForm_Zone::MakeGrid(ZoneScheduleKind kind, QWidget *parent) {
    const bool heating = kind == ZoneScheduleKind::Heating;
    const QString side = heating ? "TTh" : "TTc";
    TScheduleGrid::Config c;
    c.Shape = ZoneScheduleShape;
    c.Kind = std::string(TScheduleCopyBuffer::KindSetTemperature);
    c.TableHeadings = {heating ? "Schedule Heating:" : "Schedule Cooling:", " ",
                       "from:\t to:\t from:\t to:\t from:\t to:\t Tset-Zone:",
                       "Hour\t Hour\t Day\t Day\t Week\t Week\t [°C]"};
    c.Widths = {33, 33, 33, 33, 33, 33, 70};
    c.Signed = {true};
    c.MenuPrefix = side;
    const QString tail = heating ? "H" : "C";
    // On the left are the grid's own keys, the ones Item() is called with below. On the right are
    // this side's names, which keep the actions of the heating and cooling menus apart.
    c.ItemNames = {{"OpenSchedule", heating ? "TTheat_OpenSchedule" : "TTcool_OpenSchedule"},
                   {"DelTable", "CutTable" + tail},
                   {"AddLine", side + "MenuNewRight"},
                   {"DelLine", side + "MenuCut"},
                   {"CopyTable", "CopyTableToClipboard" + tail},
                   {"InsertTable", "InsertTable" + tail},
                   {"CopyLine", side + "MenuCopy"},
                   {"InsertLine", side + "MenuInsertCopy"}};
    c.DialogItem = heating ? "Open schedule heating . . ." : "Open schedule cooling . . .";
    c.NothingCopiedNote = " Option impossible!  Copy Schedule first!";
    const QString tag = heating ? "TTH" : "TTC";
    // The last two numbers of each entry are the first and the last column under that heading:
    // hours 0 to 1, days 2 to 3, weeks 4 to 5 and the temperature in 6. They have to agree with
    // the seven widths above.
    c.Headings = {
        {"panel_" + tag + "_Hours", "", "    Day-Hours    [1 ... 24]", 0, 1},
        {"panel_" + tag + "_Days", "", "         Day          [1 ... 7]", 2, 3},
        {"panel_" + tag + "_Weeks", "", "       Week       [1 ... 53)", 4, 5},
        {"panel_" + tag + "_Temp", "", heating ? "Th-zone  [°C]" : "Tc-zone  [°C]", 6, 6}};
    auto *grid = new TScheduleGrid(heating ? "grid_TTH" : "grid_TTC", c, LineBuffer(kind), parent);
    // Typing into a schedule without lines gets the zone's own note.
    grid->installEventFilter(this);
    grid->setToolTip(" Use right mouse-click in line for further options ");
    auto *cells = new kvgui::KeyFilterCellDelegate(grid, SetPointCellKey);
    grid->setItemDelegate(cells);
    // In Qt a delegate set for a column goes before the one set for the whole table. Setting it on
    // each column makes this key rule hold even where the grid has a column delegate of its own.
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setItemDelegateForColumn(c, cells);
    (heating ? grid_TTH : grid_TTC) = grid;
    // A new line and an emptied table start from the side's usual set temperature.
    QAction *add = grid->Item("AddLine");
    // Removes what the grid connected to this action. Without it a click would run the grid's own
    // handler as well as the one below.
    add->disconnect();
    connect(add, &QAction::triggered, this,
            [grid, kind] { grid->InsertLine(PresetLine(kind, 0)); });
    // The zone's "Delete table" stays available; an emptied table cannot be copied until a
    // table is inserted again.
    QAction *del = grid->Item("DelTable");
    del->disconnect();
    connect(del, &QAction::triggered, this, [this, grid, kind] {
        // The old lines are taken away first, then preset 0 gives the table one line again: 20.0
        // °C for heating or 24.0 °C for cooling in all hours. The menu states are set after both
        // calls, so that they hold whatever the grid did to them.
        grid->DeleteTable();
        grid->ReplaceLines({PresetLine(kind, 0)});
        grid->Item("DelTable")->setEnabled(true);
        grid->Item("CopyTable")->setEnabled(false);
        UpdateZoneForm();
    });
    // Here the grid's own handler stays connected. Qt calls handlers in the order of their
    // connection, so this one runs afterwards and has the last word on the menu state.
    connect(grid->Item("DelLine"), &QAction::triggered, this,
            [grid] { grid->Item("DelTable")->setEnabled(true); });
    connect(grid->Item("InsertTable"), &QAction::triggered, this, [this, grid] {
        grid->Item("DelTable")->setEnabled(true);
        // With an empty copy buffer nothing was inserted, so the copy item keeps its state and the
        // form needs no refresh.
        if (ScheduleCopyBuffer.Count > 0) {
            grid->Item("CopyTable")->setEnabled(true);
            UpdateZoneForm();
        }
    });
    // The example replaces the table: its lines go through the line buffer, as "Delete table"
    // takes them, and the six preset lines follow.
    QAction *example = grid->AddMenuItem(side + "Add3Lines", "Insert example");
    connect(example, &QAction::triggered, this, [grid, kind] {
        grid->DeleteTable();
        std::vector<TScheduleLine> lines;
        // Preset 0 is left out: it covers the whole week, and its temperature would be added to
        // those of the six lines.
        for (int preset = 1; preset <= 6; ++preset)
            lines.push_back(PresetLine(kind, preset));
        grid->ReplaceLines(lines);
        grid->Item("DelTable")->setEnabled(true);
    });
    connect(grid->DialogAction(), &QAction::triggered, this,
            [this, kind] { OpenScheduleDialog(kind); });
    connect(grid, &TScheduleGrid::edited, this, [this, kind] { GridEdited(kind); });
    return grid;
}

TScheduleLine TForm_Zone::PresetLine(ZoneScheduleKind kind, int preset) {
    // Rows 1 to 6 cover each hour of the week once for either side, which matters because
    // overlapping lines add up. On workdays heating has the hours 1-6, 7-21 and 22-24, cooling
    // 1-6, 7-18 and 19-24. Row 0 is the single line for the whole week. Changing an hour here
    // means changing its neighbour too.
    struct P {
        const char *H1, *H2, *D1, *D2, *Heat, *Cool1, *Cool2, *Cool;
    };
    // Heating hours and temperature, then cooling hours and temperature; days by row.
    static const P Presets[] = {
        {"1", "24", "1", "7", "20.0", "1", "24", "24.0"},
        {"1", "6", "1", "5", "15.0", "1", "6", "30.0"},
        {"7", "21", "1", "5", "20.0", "7", "18", "24.0"},
        {"22", "24", "1", "5", "15.0", "19", "24", "30.0"},
        {"1", "8", "6", "7", "13.0", "1", "8", "30.0"},
        {"9", "22", "6", "7", "18.0", "9", "16", "28.0"},
        {"23", "24", "6", "7", "13.0", "17", "24", "30.0"},
    };
    // A number outside 0 to 6 falls back to the line for the whole week.
    const P &p = Presets[preset >= 0 && preset <= 6 ? preset : 0];
    const bool heating = kind == ZoneScheduleKind::Heating;
    TScheduleLine line;
    line.HourFrom = heating ? p.H1 : p.Cool1;
    line.HourTo = heating ? p.H2 : p.Cool2;
    line.DayFrom = p.D1;
    line.DayTo = p.D2;
    line.WeekFrom = "1";
    line.WeekTo = "53";
    line.Value1 = heating ? p.Heat : p.Cool;
    return line;
}

void TForm_Zone::GridEdited(ZoneScheduleKind kind) {
    // FillScheduleGrid sets the flag while it puts lines into the grid, so showing a zone doesn't
    // count as an edit.
    if (loading_)
        return;
    // The line count of the working copy tells the take-over how many rows hold lines.
    (kind == ZoneScheduleKind::Heating ? work_->TThLines : work_->TTcLines) = Grid(kind)->Lines();
    DrawSetPointCharts();
    DataChanged();
}

// The handlers mark the data through this method, so that one check keeps values set by the
// program from turning the window into a modified one.
void TForm_Zone::DataChanged() {
    if (!loading_)
        SetModified(true);
}

// Receives each change of a check box or list made from a keyword row. The order matters: column
// lists and presets come first, because UpdateZoneForm reads the controls as they then stand;
// charts and summary follow, since they build on the refreshed form.
void TForm_Zone::CheckClicked(QObject *sender) {
    if (loading_)
        return;
    const QString name = sender->objectName();
    if (name == "chk_HFile" || name == "chk_HPFile" || name == "chk_CFile") {
        auto *check = qobject_cast<QCheckBox *>(sender);
        QComboBox *combo = W<QComboBox>(name == "chk_HFile"    ? "combo_HFile"
                                        : name == "chk_HPFile" ? "combo_HPFile"
                                                               : "combo_CFile");
        if (check && check->isChecked() && combo) {
            // Clearing and filling a list changes its index and would call this method again.
            // Setting the flag to false afterwards is enough, because the method returns at its
            // start when the flag was already set.
            loading_ = true;
            combo->clear();
            // Without a variant, or with one that has no external file, the list stays empty. The
            // second bound keeps the index inside the title array even if the stored count is
            // larger.
            if (TVariantData *variant = FindVariantData(Node()); variant && !variant->NoExtFile)
                for (int i = 0; i < variant->ExtColumnCount && i < MaxExtColumns; ++i)
                    combo->addItem(QString::fromStdString(
                        variant->ExtColumnTitles[static_cast<std::size_t>(i)]));
            loading_ = false;
        }
    }
    if (name == "combo_ZoneType") {
        const int type = W<QComboBox>("combo_ZoneType")->currentIndex();
        // Type 0, no evaluation, leaves the heating and cooling settings as they are.
        if (type == 1 || type == 2)
            ApplyZoneTypePresets(type);
    }
    // True only during this one refresh, when the user picked the room type or the cooling system.
    // UpdateZoneForm passes it on to the rules, which can so tell a choice just made from one that
    // was merely there; hence it is cleared right after.
    roomTypePicked_ = name == "combo_DINType" || name == "combo_DINRLT";
    UpdateZoneForm();
    roomTypePicked_ = false;
    // A schedule switched on shows its chart drawn.
    if (name == "chk_TTH" || name == "chk_TTC" || name == "chk_HFile" || name == "chk_CFile")
        DrawSetPointCharts();
    // The cooling system's choice swaps the comfort charts: the one it shows has its limit lines
    // before the refresh below paints it halfway.
    if (name == "combo_DINRLT")
        if (TData_Zone *zone = AsZone(NodeElement(Node())))
            DrawLimitLines(*zone);
    DataChanged();
    if (name == "combo_DINType" || name == "combo_DINRLT" || name.startsWith("combo_DINCategory") ||
        name.startsWith("combo_Start") || name.startsWith("combo_End"))
        ShowSummaryKeepingResults();
}

// Called while the user types a reference temperature or a limit of degree hours. It empties the
// old figures at once and then has the summary made anew, so that no figure stands beside an input
// it wasn't calculated with.
void TForm_Zone::EvaluationInputChanged(const QString &name) {
    // The figures shown always belong to the reference and the limit shown.
    loading_ = true;
    for (const char *label : {"lb_Kh_Top", "lb_h_Top", "lb_Kh_Tz", "lb_h_Tz"})
        if (auto *l = W<QLabel>(label))
            l->setText("");
    for (const char *label : {"lb_Kh_Top", "lb_Kh_Tz"})
        if (auto *l = W<QLabel>(label)) {
            QPalette p = l->palette();
            // The background goes back to grey, so that no colour set for an earlier figure
            // outlasts the emptied text.
            p.setColor(QPalette::Window, QColor(214, 214, 214));
            l->setPalette(p);
        }
    if (name == "edit_ClimateRefValue") {
        // Only a whole number moves the bar: "26" sets it to 26, while "26.5" or a half-typed
        // entry leaves it where it is.
        bool whole = false;
        const int v = W<QLineEdit>("edit_ClimateRefValue")->text().trimmed().toInt(&whole);
        if (whole)
            W<QScrollBar>("scrollBar_TRef")->setValue(v);
    }
    // Has to come before the last call, because DataChanged does nothing while the flag is set.
    loading_ = false;
    ShowSummaryKeepingResults();
    DataChanged();
}

// Opens the one slider for one of three fields, with a range that suits it: 10 to 30 for the zone
// temperature, 10 to 40 for the radiant temperature and 0 to 100 for the humidity. Any other field
// name does nothing.
void TForm_Zone::ShowPmvSlider(const QString &field) {
    struct Place {
        const char *Field;
        int Top, Min, Max;
    };
    static const Place Places[] = {
        {"edit_ZT", 100, 10, 30}, {"edit_RT", 124, 10, 40}, {"edit_RH", 172, 0, 100}};
    for (const Place &p : Places)
        if (field == p.Field) {
            QWidget *panel = W<QWidget>("panel_sbPMV");
            auto *slider = W<QScrollBar>("sb_PMV");
            loading_ = true;
            // Remembers on the panel which field the slider belongs to; PmvSliderMoved reads it
            // back from there.
            panel->setProperty("field", field);
            static const std::map<QString, QString> Captions = {
                {"edit_ZT", "Zone temperature [°C]"},
                {"edit_RT", "Mean radiant temperature [°C]"},
                {"edit_RH", "Humidity [%]"}};
            W<QLabel>("lb_sbPMV")->setText(Captions.at(field));
            // A new range can push the slider to another value, and that signal would write into
            // the field. With loading_ set PmvSliderMoved ignores it. The position then set is the
            // whole part of the entry, so 21.7 puts the slider at 21 while the field keeps 21.7
            // until the slider is moved.
            slider->setRange(p.Min, p.Max);
            // A text that is no number leaves the slider where it stands.
            if (const auto v = kv::ParseReal(W<QLineEdit>(p.Field)->text().toStdString()))
                slider->setValue(static_cast<int>(*v));
            panel->show();
            loading_ = false;
        }
}

void TForm_Zone::PmvSliderMoved(int position) {
    if (loading_)
        return;
    const QString field = W<QWidget>("panel_sbPMV")->property("field").toString();
    auto *edit = W<QLineEdit>(field.toUtf8().constData());
    if (!edit)
        return;
    // The slider knows whole numbers only, so a decimal place typed before is lost with the first
    // move.
    edit->setText(QString::number(position));
    // Taken over at once, so that the recalculation shows the comfort page's PMV and PPD; the
    // take-over refuses during a run.
    if (Node())
        AcceptData();
}

// Schedule 2 is cooling and any other number heating, in line with the "1" and "2" that
// OpenScheduleDialog hands over. Columns 0 to 5 are the bounds and 6 the temperature; a higher
// column is ignored.
void TForm_Zone::SetScheduleCell(int schedule, int row, int column, const QString &text) {
    if (column > 6)
        return;
    TScheduleGrid *grid =
        Grid(schedule == 2 ? ZoneScheduleKind::Cooling : ZoneScheduleKind::Heating);
    grid->SetCellText(row, column, text);
}

void TForm_Zone::OpenScheduleDialog(ZoneScheduleKind kind) {
    const bool heating = kind == ZoneScheduleKind::Heating;
    Tform_schedule::ShowLine(Owner(), this, *Grid(kind),
                             {heating ? "Th-zone [°C]" : "Tc-zone [°C]",
                              {},
                              heating ? "Schedule Heating:" : "Schedule Cooling:",
                              heating ? "1" : "2"});
}

void TForm_Zone::BeforeFirstShow() {
    PageControl1->setCurrentIndex(0);
    if (auto *carpet = W<QComboBox>("comboCP"))
        carpet->setCurrentIndex(0);
    FormShow();
}

void TForm_Zone::showEvent(QShowEvent *event) {
    TEditorBase::showEvent(event);
    // std::exchange gives the former value, so the first showing only sets the flag:
    // BeforeFirstShow does that FormShow call. Each later one refreshes the form. A spontaneous
    // event, such as restoring the minimised window, ends the test early and leaves the flag
    // alone.
    if (!event->spontaneous() && std::exchange(shown_, true))
        FormShow();
}

// The schedule dialog and the calculator can still refer to this window, so both are told to let
// go of it. Without an open calculator there is nothing to detach.
void TForm_Zone::ReleaseOnClose() {
    Tform_schedule::Release(this);
    if (Tform_equation *calc = Tform_equation::Instance())
        calc->AttachToForm(this, nullptr, false);
}

void TForm_Zone::DrawSetPointCharts() {
    // From the lines on screen, not from the zone's last calculation: a schedule just switched on
    // or edited shows what it gives.
    const TVariantData *variant = FindVariantData(Node());
    // Without a variant the schedule is drawn without daylight saving time.
    const bool daylight = variant && variant->VarData.DaylightSaving == 1;
    auto draw = [this, daylight](ZoneScheduleKind kind, bool constant, bool file) {
        // With a constant temperature or one from the external file the schedule isn't in use, and
        // the chart keeps what it showed.
        if (constant || file)
            return;
        THourlyChart *chart = kind == ZoneScheduleKind::Heating ? chartTTH : chartTTC;
        // The lines on screen are converted to the form the calculation uses and spread over the
        // hours, so overlapping lines appear added up as they do there.
        const std::vector<Real> v =
            ZoneScheduleHours(ConvertZoneSchedule(Grid(kind)->Lines()), daylight);
        // The steps replace what the chart showed (the same steps stay as they are).
        chart->Clear(1);
        chart->SetSteps(0, v);
        // The scale stops following the data: 0 to 1.2 times the largest set point, at least 20.
        Real top = 20;
        for (Real x : v)
            top = std::max(top, x);
        // A schedule up to 24 °C gets a scale to 28.8. One that stays at 15 °C gets 24, from the
        // minimum of 20.
        chart->SetLeftRange(0, 1.2L * top);
    };
    draw(ZoneScheduleKind::Heating, W<QCheckBox>("chk_TTH")->isChecked(),
         W<QCheckBox>("chk_HFile")->isChecked());
    draw(ZoneScheduleKind::Cooling, W<QCheckBox>("chk_TTC")->isChecked(),
         W<QCheckBox>("chk_CFile")->isChecked());
}

// Sets a usual heating and no cooling for the chosen type and tells the user what else to check.
// It doesn't refresh the form: both callers run UpdateZoneForm afterwards and mark the data.
void TForm_Zone::ApplyZoneTypePresets(int type) {
    const bool keep = loading_;
    // Each of the changes below would run CheckClicked with a form update of its own. With the
    // flag set they stay silent, and the caller refreshes once.
    loading_ = true;
    W<QCheckBox>("chk_HL")->setChecked(true);
    W<QCheckBox>("chk_LHL")->setChecked(false);
    W<QCheckBox>("chk_TTH")->setChecked(true);
    W<QCheckBox>("chk_HFile")->setChecked(false);
    W<QCheckBox>("chk_HPFile")->setChecked(false);
    W<QCheckBox>("chk_CL")->setChecked(false);
    const QString t = type == 1 ? "20.0" : "21.0";
    W<QLineEdit>("edit_Tzh")->setText(t);
    // The initial temperature gets the same value as the set temperature, so the two agree at the
    // start.
    W<QLineEdit>("edit_Tinit")->setText(t);
    loading_ = keep;
    kv::CurrentUi().MessageBox(
        "NOTE",
        std::string("After making this selection, check the settings in the following "
                    "forms:\r\n\r\n") +
            (type == 1 ? "<Zone>|<Heating>  : Constant set-temperature = 20°C\r\n"
                       : "<Zone>|<Heating>  : Constant set-temperature = 21°C\r\n") +
            "<Infiltration>\t    : Set infiltration according to DIN 4108-2\r\n"
            "<Internal Gains>\t    : Set int. gains according to DIN 4108-2\r\n"
            "\t\t    : Check operating hours\r\n"
            "<Window-Shading>: Set sunscreen-control according to\r\n\t\t      DIN 4108-2\r\n",
        kv::MsgIcon::Information, kv::MsgButtons::Ok);
}

// Brings the whole window in line with its switches. It changes many controls on the way, so
// loading_ is set throughout and gets its earlier value back at the end; a caller that is loading
// itself isn't disturbed.
void TForm_Zone::UpdateZoneForm() {
    const bool keep = loading_;
    loading_ = true;
    auto on = [this](const char *name) { return W<QCheckBox>(name)->isChecked(); };
    auto index = [this](const char *name) { return W<QComboBox>(name)->currentIndex(); };
    TVariantData *variant = FindVariantData(Node());
    TData_Zone *zone = AsZone(NodeElement(Node()));
    ZoneFormInput in;
    in.RhoC = on("chk_RhoC");
    in.GeoSurf = on("chk_GeoSurf");
    in.Comfort = on("chk_Comfort");
    in.ZoneType = index("combo_ZoneType");
    in.HL = on("chk_HL");
    in.LHL = on("chk_LHL");
    in.TTH = on("chk_TTH");
    in.HFile = on("chk_HFile");
    in.HPFile = on("chk_HPFile");
    in.CL = on("chk_CL");
    in.LCL = on("chk_LCL");
    in.TTC = on("chk_TTC");
    in.CFile = on("chk_CFile");
    in.TcTe = on("chk_TcTe");
    // isHidden tells whether the panel itself was hidden. isVisible would also be false when
    // merely another tab is in front, and the rules would then get a wrong answer.
    in.EvaluationShown = !W<QWidget>("panel_DINa")->isHidden();
    in.Evaluation = evaluation_;
    in.RoomType = index("combo_DINType");
    in.RoomTypePicked = roomTypePicked_;
    in.CoolingSystem = index("combo_DINRLT");
    in.TopAgainst = index("combo_TopTrmTe");
    in.StartDD = index("combo_StartDD");
    in.StartMM = index("combo_StartMM");
    in.EndDD = index("combo_EndDD");
    in.EndMM = index("combo_EndMM");
    in.ReferenceText = W<QLineEdit>("edit_ClimateRefValue")->text().toStdString();
    // Without a variant the input keeps the default values of its type.
    if (variant) {
        const S_Variant_Data &v = variant->VarData;
        in.ClimateRegion = v.ClimateRegion;
        in.DaylightSaving = v.DaylightSaving != 0;
        in.ExtFile = !variant->NoExtFile;
        for (int i = 0; i < variant->ExtColumnCount && i < MaxExtColumns; ++i)
            in.ExtColumnTitles.push_back(variant->ExtColumnTitles[static_cast<std::size_t>(i)]);
        // At least one step, so that a stored 0 doesn't reach the rules.
        in.StepsPerHour = std::max(1, v.StepsPerHour);
        in.RunStartHour = v.StartHour;
        in.RunEndHour = v.EndHour;
    }
    if (zone) {
        in.OperatingHoursDefined = zone->ZoneData.UsageMark == 1;
        // A pointer into the zone, not a copy: the zone has to stay alive until ZoneFormRules has
        // returned.
        in.OperatingHours = &zone->ZoneData.UsageHours;
    }
    const ZoneFormState state = ZoneFormRules(in);
    ApplyState(state);
    // Set once more after ApplyState, so that the rest runs under the flag whatever that call left
    // behind.
    loading_ = true;
    // Controls without a panel of their own follow their panel's state.
    auto follow = [this, &state](const char *panel, std::initializer_list<const char *> names) {
        // A panel the rules say nothing about leaves its controls as they are.
        auto it = state.Visible.find(panel);
        if (it == state.Visible.end())
            return;
        for (const char *name : names)
            if (QWidget *w = W<QWidget>(name)) {
                w->setVisible(it->second);
                // A form's caption is a separate label. Hiding the edit alone would leave its
                // caption standing, so the label is looked up and treated alike.
                if (auto *form = FormLayoutOf(w))
                    if (QWidget *l = form->labelForField(w))
                        l->setVisible(it->second);
            }
    };
    follow("panel_SetTempH", {"edit_Tzh"});
    follow("panel_SetTempC", {"edit_Tzc"});
    follow("panel_TcTe", {"edit_Temax", "edit_dT"});
    // Here the edit stands for its own panel: the entry under its name is applied to its caption
    // too.
    follow("edit_Cair", {"edit_Cair"});
    // The factor is an input only while the solar distribution isn't automatic, so edit and
    // caption go together with the opposite of that switch.
    W<QWidget>("edit_fsol")->setVisible(!in.GeoSurf);
    if (auto *form = FormLayoutOf(W<QWidget>("edit_fsol")))
        if (QWidget *l = form->labelForField(W<QWidget>("edit_fsol")))
            l->setVisible(!in.GeoSurf);
    // Has to follow the steps above, because it overrides them: with heating off these settings
    // are hidden, whatever was set before. It only hides; with heating on their state is left as
    // it stands.
    for (const char *name :
         {"chk_LHL", "chk_TTH", "chk_HFile", "chk_HPFile", "edit_Qzh", "edit_RadiativePart"})
        if (QWidget *w = W<QWidget>(name); w && !in.HL)
            w->setVisible(false);
    if (QWidget *caption = W<QWidget>("combo_DINType_caption"))
        caption->setVisible(!W<QWidget>("combo_DINType")->isHidden());
    // A hidden comfort chart takes its axis buttons with it.
    for (QChartView *v : {chart_DIN16798, chart_DIN16798a})
        if (v && v->parentWidget())
            v->parentWidget()->setVisible(!v->isHidden());
    W<QPushButton>("bt_PMV")->setChecked(in.Comfort);
    // The comfort button takes the colour of a shown view while the calculation is on.
    kvgui::MarkViewButtons({W<QPushButton>("bt_PMV")},
                           in.Comfort ? W<QPushButton>("bt_PMV") : nullptr);
    // Works in one direction: switching the comfort calculation off hides the two series,
    // switching it on doesn't show them here.
    if (!in.Comfort)
        for (int s : {3, 4})
            transGraph->SetSeriesVisible(s, false);
    if (QComboBox *carpet = W<QComboBox>("comboCP")) {
        // Clearing the list loses the choice, so it is kept by its position. With position 6
        // chosen and only five items in the new list, the first item is selected.
        const int keepIndex = carpet->currentIndex();
        carpet->clear();
        for (const std::string &item : state.CarpetItems)
            carpet->addItem(QString::fromStdString(item));
        carpet->setCurrentIndex(keepIndex >= 0 && keepIndex < carpet->count() ? keepIndex : 0);
    }
    if (state.SliderSet)
        if (auto *slider = W<QScrollBar>("scrollBar_TRef"))
            slider->setValue(state.SliderPosition);
    // Start, end and working hours are taken over together and only when the rules worked them
    // out; otherwise the four earlier values stay valid as a set.
    if (state.ComfortPeriodSet) {
        coolingStart_ = state.CoolingStartHour;
        coolingEnd_ = state.CoolingEndHour;
        coolingWork_ = state.CoolingPeriodWorkHours;
        heatingWork_ = state.HeatingPeriodWorkHours;
    }
    // Only a real change redraws the evaluation, because this method runs at nearly each click.
    if (state.Evaluation != evaluation_) {
        evaluation_ = state.Evaluation;
        W<QComboBox>("combo_DIN")->setCurrentIndex(evaluation_);
        // Views from 5 upwards belong to the evaluations, 5 plus the index: evaluation 2 is view
        // 7. A lower view is something else and stays in front.
        if (view_ >= 5)
            view_ = 5 + evaluation_;
        DrawShownEvaluation();
        MarkViews();
    }
    loading_ = keep;
}

void TForm_Zone::SetCaption(const std::string &caption) {
    // Qt replaces "[*]" by a star while the window counts as modified and by nothing otherwise.
    // The subwindow needs the same text, as it shows a title bar of its own.
    setWindowTitle(QString::fromStdString(caption) + "[*]");
    if (QMdiSubWindow *sub = SubWindow())
        sub->setWindowTitle(windowTitle());
    // Only the first 63 bytes of the name go into the title of the question; a shorter name is
    // taken whole.
    CloseQuestionTitle = QString::fromStdString(work_->NAME.substr(0, 63));
}

// Has each adapter note what it now displays. ValidateAndAccept later asks Shown whether a field
// is untouched, so this belongs after the zone's values were put into the controls. The radio
// adapter has no such note and is passed over.
void TForm_Zone::ZoneShown() {
    for (auto &[name, control] : controls_) {
        if (auto *e = dynamic_cast<KwQtEdit *>(control.get()))
            e->Note();
        else if (auto *c = dynamic_cast<KwQtCheck *>(control.get()))
            c->Note();
        else if (auto *l = dynamic_cast<KwQtCombo *>(control.get()))
            l->Note();
    }
}

// An unknown name gives null, so callers have to check the result.
KwControl *TForm_Zone::Control(const std::string &name) {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second.get();
}

std::string TForm_Zone::ScheduleCell(ZoneScheduleKind kind, int col, int row) const {
    // The arguments change places: this method takes the column first, the table the row. A cell
    // that was never filled has no item and reads as empty text.
    const QTableWidgetItem *item = Grid(kind)->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

void TForm_Zone::FillScheduleGrid(ZoneScheduleKind kind, const std::vector<TScheduleLine> &lines) {
    const bool keep = loading_;
    loading_ = true;
    Grid(kind)->SetLines(lines);
    // No line is selected after filling, so a menu command can't meet a line chosen in the former
    // table.
    Grid(kind)->SetSelected(-1);
    loading_ = keep;
}

kv::STRVECTOR_T TForm_Zone::RemarkLines() const {
    kv::STRVECTOR_T lines;
    const QString text = memo_AnmZone->toPlainText();
    // Splitting an empty text would give one empty line; an empty memo is to give none.
    if (text.isEmpty())
        return lines;
    for (const QString &l : text.split('\n'))
        lines.push_back(l.toStdString());
    return lines;
}

// The reverse of RemarkLines. Setting the text emits textChanged, so a caller that only shows a
// zone has to hold loading_, or the window counts as modified.
void TForm_Zone::SetRemarkLines(const kv::STRVECTOR_T &lines) {
    QStringList l;
    for (const std::string &s : lines)
        l << QString::fromStdString(s);
    memo_AnmZone->setPlainText(l.join('\n'));
}

// Works in three steps: it evaluates the volume and the area, lets the base class check and take
// over all fields, and shows the zone's data anew. The first step has to come before the check,
// because the evaluated numbers are taken over together with the rest.
bool TForm_Zone::ValidateAndAccept() {
    if (!Node())
        return false;
    // The volume and area as plain numbers are the typed expressions evaluated, taken over with
    // them; an expression that gives no number is left to the check, which names it.
    for (auto [typed, plain] :
         {std::pair{"edit_Vz", "edit_VzData"}, std::pair{"edit_ANz", "edit_ANz_Data"}}) {
        auto *from = W<QLineEdit>(typed);
        auto *to = W<QLineEdit>(plain);
        // An expression the user left as it was keeps its stored number, as the zone holds it.
        if (!from || !to || Shown.Untouched(from))
            continue;
        try {
            // Throws before loading_ is touched, so a faulty expression can't leave the flag set.
            // A result of 70 is stored as "70.00".
            const Real value = EvalExpression(from->text().toStdString());
            const bool keep = loading_;
            loading_ = true;
            to->setText(QString::fromStdString(kv::FormatFixed(value, 2)));
            loading_ = keep;
        } catch (const kv::EvalError &) {
        }
    }
    if (!TEditorBase::ValidateAndAccept())
        return false;
    // Shows what the zone now holds instead of what was typed, so that fields and data agree after
    // a take-over.
    if (TData_Zone *zone = AsZone(Element()))
        ShowZoneData(*this, *zone);
    return true;
}

// One filter serves many widgets and tells them apart by pointer or object name. Returning true
// ends the event here; returning false hands it to the widget without asking the base class.
// Branches without a return fall through to the later checks, so their order decides which rule
// sees a key first.
bool TForm_Zone::eventFilter(QObject *watched, QEvent *event) {
    // The month table's widths follow the font it is drawn in.
    if (watched == grid_QhQc &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::Show))
        FitMonthTable();
    if (event->type() == QEvent::FocusOut && (watched == grid_TTH || watched == grid_TTC) &&
        !loading_) {
        // Leaving a schedule grid empties its selection; its own cell editor and its popup
        // are no leaving.
        auto *grid = static_cast<QTableWidget *>(watched);
        QWidget *now = QApplication::focusWidget();
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
            !(now && grid->isAncestorOf(now)))
            grid->clearSelection();
        return false;
    }
    // Keys that give no text, such as the arrows, pass. The others are stopped with a note, since
    // there is no line that could take the entry. The cast holds because the pointer was compared
    // with the two grids first.
    if (event->type() == QEvent::KeyPress && (watched == grid_TTH || watched == grid_TTC) &&
        static_cast<TScheduleGrid *>(watched)->LineCount() == 0 &&
        !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
        kv::CurrentUi().MessageBox(
            "NOTE", "NOTICE: \r\nInsert a new Schedule-line first (use right mouse-button)",
            kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        return true;
    }
    // This panel has its parts placed by hand, so each new size needs a new placement.
    if (event->type() == QEvent::Resize && watched->objectName() == "panel_Din_4108a") {
        PlaceDinChart();
        return false;
    }
    // The panel places its parts itself: it asks for the width they need, anew when a text in
    // them changed.
    if (event->type() == QEvent::LayoutRequest && watched->objectName() == "panel_Din_4108a") {
        FitDinPanelWidth();
        return false;
    }
    if (event->type() == QEvent::Resize && watched->objectName() == "panel_Din_16798b") {
        auto *panel = static_cast<QWidget *>(watched);
        // The content gets the panel's width but keeps the height it needs, at least 178 pixels,
        // even when the panel itself is lower.
        if (auto *content = W<QWidget>("panel_Din_16798b_content"))
            content->setGeometry(0, 0, panel->width(), std::max(178, content->sizeHint().height()));
        return false;
    }
    if (event->type() == QEvent::KeyPress && !watched->objectName().isEmpty()) {
        const QString name = watched->objectName();
        const QString key = static_cast<QKeyEvent *>(event)->text();
        if (name == "ScrollBarCP" && (key == "b" || key == "g")) {
            // The carpet's background and grid switches.
            if (QAction *a = findChild<QAction *>(key == "b" ? "MenuItemCarp4" : "MenuItemCarp1"))
                a->trigger();
            // The key is used up even if the action wasn't found, so the scroll bar doesn't see
            // it.
            return true;
        }
        if (name == "scrollBar_TStd" && key == "b") {
            if (results_)
                if (QAction *a = findChild<QAction *>("MenuItem_T_BG"))
                    a->trigger();
            return true;
        }
        auto *chart = W<QChartView>("chart_DIN4108");
        // value(0) gives null for a chart without a horizontal axis, and the cast below passes
        // null on, so the one test of timeAxis covers a missing chart as well.
        QAbstractAxis *time = chart ? chart->chart()->axes(Qt::Horizontal).value(0) : nullptr;
        auto *timeAxis = qobject_cast<QValueAxis *>(time);
        if (name == "ScrollBar_DIN4108" && results_ && timeAxis && timeAxis->max() != 0 &&
            static_cast<QScrollBar *>(watched)->value() >= 0) {
            if (key == " ") {
                // Time and temperatures first, then the degree hours.
                W<QPushButton>("UpDownUeT")->click();
                W<QPushButton>("UpDownOTH")->click();
                return true;
            }
            if (key == "b") {
                if (QAction *a = chart->findChild<QAction *>("MenuItem_DIN_BG"))
                    a->trigger();
                return true;
            }
            if (key.size() == 1 && key[0].isDigit()) {
                // Digits zoom the time axis round the cursor, as on the hourly chart.
                const double half = TResultChart::ZoomHalfWidth(key[0].digitValue());
                // The cursor is found by its place as the sixth series, so the order in which the
                // series are added to this chart matters. With the cursor at 100 and a half width
                // of 12 the axis runs from 88 to 112. Fewer series or an empty cursor bring back
                // the whole chart.
                const QList<QAbstractSeries *> all = chart->chart()->series();
                auto *cursor = all.size() > 5 ? qobject_cast<QXYSeries *>(all[5]) : nullptr;
                QAbstractAxis *x = chart->chart()->axes(Qt::Horizontal).value(0);
                if (cursor && cursor->count() > 0 && x)
                    x->setRange(cursor->at(0).x() - half, cursor->at(0).x() + half);
                else // no cursor to zoom round: the whole chart again
                    W<QPushButton>("UpDownUeT")->click();
                return true;
            }
        }
    }
    // A chart view receives its mouse events in its viewport, so that is what gets compared. The
    // position comes from the shared main time text; if that holds no number the bar stays where
    // it is. The event itself goes on.
    if (event->type() == QEvent::MouseButtonRelease && results_ &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A click on the overheating chart brings its cursor to the main time position.
        auto *chart = W<QChartView>("chart_DIN4108");
        if (chart && watched == chart->viewport())
            if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
                W<QScrollBar>("ScrollBar_DIN4108")->setValue(*loop);
    }
    if (event->type() == QEvent::MouseButtonDblClick && !loading_) {
        const QString name = watched->objectName();
        if (name == "edit_ZT" || name == "edit_RT" || name == "edit_RH") {
            ShowPmvSlider(name);
            return true;
        }
        if (name == "img_WG" || name == "img_NWG") {
            // The picture shows the present type: a double-click switches to the other one.
            const int type = name == "img_NWG" ? 1 : 2;
            // Without the flag the new index would run CheckClicked, which applies the presets
            // too, and the user would get the note twice. The steps that CheckClicked would do are
            // therefore called here one by one.
            loading_ = true;
            W<QComboBox>("combo_ZoneType")->setCurrentIndex(type);
            loading_ = false;
            ApplyZoneTypePresets(type);
            UpdateZoneForm();
            DataChanged();
            return true;
        }
    }
    // Empties the figure beside the field at the first key that gives text and lets the key go on
    // to the checks below. Arrow keys give no text and leave the figure standing.
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        auto *k = static_cast<QKeyEvent *>(event);
        // The evaluated volume and area beside their fields no longer hold once typed over.
        if (edit && !k->text().isEmpty() &&
            (edit->objectName() == "edit_Vz" || edit->objectName() == "edit_ANz"))
            if (auto *shown = W<QLabel>(edit->objectName() == "edit_Vz" ? "lb_Vz" : "lb_ANz"))
                shown->clear();
    }
    // Stands last, so the special cases above come first. Edits without the property, such as text
    // rows, skip the test. A key that is refused ends here and doesn't reach the field.
    if (auto *edit = qobject_cast<QLineEdit *>(watched);
        edit && edit->property("keyFilter").isValid() &&
        kvgui::JudgeFieldEvent(edit, event, TZoneLoadEditorBase::FilterRule(edit)))
        return true;
    return TEditorBase::eventFilter(watched, event);
}

// Gives the page of the manual for the open tab as text; btn_HelpClick turns it into a number.
// Results normally lead to 37, with view 3 in front to 38. Without a current tab the first page,
// 32, is used.
QString TForm_Zone::HelpPage() const {
    static const char *const Pages[] = {"32", "34", "36", "37"};
    const int page = PageControl1->currentIndex();
    // The monthly summary has a page of its own.
    if (page == 3 && view_ == 3)
        return "38";
    return page >= 0 && page < 4 ? Pages[page] : "32";
}

void TForm_Zone::btn_HelpClick() {
    ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf",
                     HelpPage().toInt());
}

// Finds the form that holds a control, so that its caption label can be reached. A control without
// a parent, or one that stands in no form, gives null, which the callers have to check.
QFormLayout *FormLayoutOf(QWidget *control) {
    if (!control || !control->parentWidget())
        return nullptr;
    // The page's layout holds its forms as inner layouts.
    for (QFormLayout *form : control->parentWidget()->findChildren<QFormLayout *>())
        if (form->indexOf(control) >= 0)
            return form;
    return nullptr;
}

// Has to be called once before a zone is opened, as it tells the program how to make this window.
// The function registered here is run for each window to be opened.
void RegisterZoneForm() {
    kv::RegisterEditorFactory(
        "TForm_Zone",
        [](TFElementeTree *owner, TTreeElement &element,
           kv::TreeNode *node) -> kv::IEditorWindow * {
            auto *zone = dynamic_cast<TData_Zone *>(&element);
            // An element that is no zone, or a missing owner, gives no window instead of one
            // without data.
            if (!zone || !owner)
                return nullptr;
            return owner->AddEditorWindow(new TForm_Zone(owner, *zone, node), {716, 529});
        });
}
