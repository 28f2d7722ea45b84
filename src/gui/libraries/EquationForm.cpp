/*
 * Runs the calculator window, of which one at a time is registered in gForm_equation, and hands
 * its equation or result to a form's input field. OpenFor finds or builds the window and ties it
 * to a field; keypad and typing then go through state_, which holds equation, caret, result,
 * memory and the enabled flags. ShowState copies state_ back to the widgets, so a method that
 * changes it calls ShowState afterwards or updates the field itself. A geometry panel computes a
 * length, area or volume from up to three dimensions and adds it to the equation. Transfer writes
 * to the form's field and closes the window.
 */
#include "gui/libraries/EquationForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/base/Expression.h"
#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/libraries/LibraryWindowParts.h"
#include "gui/resources/Pictures.h"

using kv::CalcKey;

namespace {

// A QPointer turns null by itself when the window is destroyed, so a test for null is enough
// before use.
QPointer<Tform_equation> gForm_equation;

// Both roles are set because the function serves labels, which draw with WindowText, as well as
// buttons, which draw with ButtonText.
void SetTextColor(QWidget *w, int tcolor) {
    QPalette p = w->palette();
    const QColor c = kvgui::SettingColour(static_cast<std::uint32_t>(tcolor));
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// One keypad button: the key it sends, its object name, its UTF-8 caption and its tooltip, where
// an empty hint means no tooltip.
struct KeyDef {
    CalcKey Key;
    const char *Name;
    const char *Caption;
    const char *Hint;
};
// The order here is the layout, five keys to a row: btn_Back is entry 9 and so lands in row 1,
// column 4, counted from 0. A row inserted in the middle shifts all keys after it.
const KeyDef kKeys[] = {
    {CalcKey::D7, "btn_7", "7", ""},
    {CalcKey::D8, "btn_8", "8", ""},
    {CalcKey::D9, "btn_9", "9", ""},
    {CalcKey::Div, "btn_div", "\u00f7", ""},
    {CalcKey::Clr, "btn_CLR", "CLR", "clear equation"},
    {CalcKey::D4, "btn_4", "4", ""},
    {CalcKey::D5, "btn_5", "5", ""},
    {CalcKey::D6, "btn_6", "6", ""},
    {CalcKey::Mult, "btn_mult", "*", ""},
    {CalcKey::Back, "btn_Back", "<--", "clear last character"},
    {CalcKey::D1, "btn_1", "1", ""},
    {CalcKey::D2, "btn_2", "2", ""},
    {CalcKey::D3, "btn_3", "3", ""},
    {CalcKey::Minus, "btn_min", "-", ""},
    {CalcKey::Sto, "btn_STO", "STO", "save to memory : <STO> + <0> ... <9> "},
    {CalcKey::D0, "btn_0", "0", ""},
    {CalcKey::Point, "btn_punkt", ".", ""},
    {CalcKey::BracketL, "btn_KlammerL", "(", ""},
    {CalcKey::Plus, "btn_plus", "+", ""},
    {CalcKey::Rcl, "btn_RCL", "RCL", "recall from memory : <RCL> + <0> ... <9> "},
    {CalcKey::BracketR, "btn_KlammerR", ")", ""},
    {CalcKey::Sqrt, "btn_sqrt", "sqrt", ""},
    {CalcKey::Exp, "btn_exp", "exp", ""},
    {CalcKey::Log, "btn_log", "log", ""},
    {CalcKey::Clrm, "btn_CLRM", "CLRM", "clear memory"},
    {CalcKey::Log10, "btn_log10", "log10", ""},
    {CalcKey::Sin, "btn_sin", "sin°", ""},
    {CalcKey::Cos, "btn_cos", "cos°", ""},
    {CalcKey::Tan, "btn_tan", "tan°", ""},
    {CalcKey::Asin, "btn_asin", "asin°", ""},
    {CalcKey::Acos, "btn_acos", "acos°", ""},
    {CalcKey::Atan, "btn_atan", "atan°", ""},
    {CalcKey::Sinh, "btn_sinh", "sinh°", ""},
    {CalcKey::Cosh, "btn_cosh", "cosh°", ""},
    {CalcKey::Tanh, "btn_tanh", "tanh°", ""},
};

// The comparison relies on the digits standing first in CalcKey, up to D9; a key declared before
// D9 would count as a digit too.
bool IsDigitKey(CalcKey k) { return k <= CalcKey::D9 || k == CalcKey::Point; }

// Volume has five pictures while the spin box runs to 6, so position 6 gives img_V5 there but
// img_A6 for an area.
QString PictureName(kv::GeoLibrary library, int position) {
    const char *prefix = library == kv::GeoLibrary::Distance ? "img_D"
                         : library == kv::GeoLibrary::Area   ? "img_A"
                                                             : "img_V";
    const int n = library == kv::GeoLibrary::Volume ? std::min(position, 5) : position;
    return QString("%1%2").arg(prefix).arg(n);
}

} // namespace

Tform_equation *Tform_equation::Instance() { return gForm_equation.data(); }

// Reuses the open window if there is one, so owner matters only when a new window is placed.
Tform_equation *Tform_equation::OpenFor(TFElementeTree *owner, QWidget *editor, QLineEdit *target) {
    if (!gForm_equation) {
        auto *w = new Tform_equation;
        kvgui::PlaceLibraryWindow(w, owner);
    }
    Tform_equation *w = gForm_equation.data();
    // Attaching comes before the text is set, because it calls ShowState, which writes the
    // equation held in state_ into the input and would overwrite the form's text.
    w->AttachToForm(editor, target, true);
    std::string text;
    if (target) {
        // The field's text is taken over only if it evaluates to something other than zero: "2*3"
        // appears as typed, while "0" or text that makes the evaluation throw leaves the input
        // empty.
        try {
            if (EvalExpression(target->text().toStdString()) != 0)
                text = target->text().toStdString();
        } catch (...) {
            text.clear();
        }
    }
    w->edit_Input->setText(QString::fromStdString(text));
    w->edit_Input->setCursorPosition(static_cast<int>(w->edit_Input->text().size()));
    kvgui::ShowLibraryWindow(w);
    w->edit_Input->setFocus();
    return w;
}

// The build steps come before ConnectButtons, which needs the buttons to exist, and before
// ShowState, which writes to widgets from all of them. The order of the calls also sets the
// columns from left to right: equation and keypad, memory, geometry.
Tform_equation::Tform_equation(QWidget *parent) : QWidget(parent) {
    gForm_equation = this;
    setObjectName("form_equation");
    setWindowTitle("Calculator");
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);
    BuildEquationRows(left);
    BuildKeyPad(left);
    BuildMemory(top);
    BuildGeometryPanel(top);
    ConnectButtons();
    // The memory outlives the window: a new window shows what is stored.
    state_.Press(CalcKey::Clr);
    state_.StoEnabled = false;
    ChooseGeoLibrary(kv::GeoLibrary::Distance);
    ShowState();
    // ShowState has just set both buttons from TransferEnabled, so switching them off must follow
    // it.
    btn_EnterEQ->setEnabled(false);
    btn_EnterResult->setEnabled(false);
    resize(475, 345);
}

void Tform_equation::BuildEquationRows(QVBoxLayout *left) {
    auto *eqTitle = new QLabel(" EQUATION ", this);
    left->addWidget(eqTitle);
    edit_Input = new QLineEdit(this);
    edit_Input->setObjectName("edit_Input");
    edit_Input->setToolTip("Enter equation (last characters can be text also) ");
    // The filter lets a mouse click into the equation close the geometry panel.
    edit_Input->installEventFilter(this);
    left->addWidget(edit_Input);
    auto *resultRow = new QHBoxLayout;
    btn_istgleich2 = new QPushButton("=", this);
    btn_istgleich2->setObjectName("btn_istgleich2");
    // The window's buttons take no focus, so a click leaves the caret and the focus in the field
    // being edited.
    btn_istgleich2->setFocusPolicy(Qt::NoFocus);
    lb_Result = new QLabel(this);
    lb_Result->setObjectName("lb_Result");
    resultRow->addWidget(btn_istgleich2);
    resultRow->addWidget(lb_Result, 1);
    left->addLayout(resultRow);
    lb_Error = new QLabel(this);
    lb_Error->setObjectName("lb_Error");
    SetTextColor(lb_Error, 255);
    lb_Error->hide();
    left->addWidget(lb_Error);
    Panel1 = new QLabel("CALCULATOR", this);
    Panel1->setObjectName("Panel1");
    left->addWidget(Panel1);
}

void Tform_equation::BuildKeyPad(QVBoxLayout *left) {
    auto *pad = new QGridLayout;
    int i = 0;
    for (const KeyDef &k : kKeys) {
        auto *b = new QPushButton(QString::fromUtf8(k.Caption), this);
        b->setObjectName(k.Name);
        b->setFocusPolicy(Qt::NoFocus);
        if (*k.Hint)
            b->setToolTip(k.Hint);
        const CalcKey key = k.Key;
        connect(b, &QPushButton::clicked, this, [this, key] { KeyPressed(key); });
        // ShowState looks up Sto, Rcl, Clrm and Point here and uses the buttons without a test, so
        // these keys must stay in kKeys.
        keys[key] = b;
        pad->addWidget(b, i / 5, i % 5);
        ++i;
    }
    btn_istgleich = new QPushButton("=", this);
    btn_istgleich->setObjectName("btn_istgleich");
    btn_istgleich->setFocusPolicy(Qt::NoFocus);
    // After the 35 table keys i is 35, which puts this button in row 7, column 0.
    pad->addWidget(btn_istgleich, i / 5, i % 5);
    left->addLayout(pad);
    auto *bottom = new QHBoxLayout;
    btn_EnterEQ =
        kvgui::Button(this, "btn_EnterEQ", "Equation to Form", " Transmit equation to form ");
    btn_EnterResult =
        kvgui::Button(this, "btn_EnterResult", "Result to Form", " Transmit result to form ");
    btn_GeoOpen = kvgui::Button(this, "btn_GeoOpen", "GEO", "open geometry-calculator");
    btn_Help = kvgui::Button(this, "btn_Help", "?", "Open manual for help");
    for (QPushButton *b : {btn_EnterEQ, btn_EnterResult, btn_GeoOpen, btn_Help}) {
        b->setFocusPolicy(Qt::NoFocus);
        bottom->addWidget(b);
    }
    left->addLayout(bottom);
}

void Tform_equation::BuildMemory(QHBoxLayout *top) {
    auto *right = new QVBoxLayout;
    top->addLayout(right);
    right->addWidget(new QLabel("MEMORY", this));
    memo_Mem = new QPlainTextEdit(this);
    memo_Mem->setObjectName("memo_Mem");
    memo_Mem->setReadOnly(true);
    memo_Mem->setFixedWidth(150);
    right->addWidget(memo_Mem, 1);
}

void Tform_equation::BuildGeometryPanel(QHBoxLayout *top) {
    panel_Geo = new QWidget(this);
    panel_Geo->setObjectName("panel_Geo");
    auto *geo = new QVBoxLayout(panel_Geo);
    auto *libs = new QHBoxLayout;
    btn_GeoD = kvgui::Button(panel_Geo, "btn_GeoD", "DIST.", "Distance-Library");
    btn_GeoA = kvgui::Button(panel_Geo, "btn_GeoA", "AREA", "Area-Library");
    btn_GeoV = kvgui::Button(panel_Geo, "btn_GeoV", "VOL.", "Volume-Library");
    UpDownGeo = new QSpinBox(panel_Geo);
    UpDownGeo->setObjectName("UpDownGeo");
    // The range serves all three libraries; ChooseGeoShape brings 6 down to 5 for volumes.
    UpDownGeo->setRange(1, 6);
    UpDownGeo->setWrapping(false);
    for (QWidget *b : {static_cast<QWidget *>(btn_GeoD), static_cast<QWidget *>(btn_GeoA),
                       static_cast<QWidget *>(btn_GeoV), static_cast<QWidget *>(UpDownGeo)}) {
        b->setFocusPolicy(Qt::NoFocus);
        libs->addWidget(b);
    }
    geo->addLayout(libs);
    lb_Geomety = new QLabel(panel_Geo);
    lb_Geomety->setObjectName("lb_Geomety");
    lb_Geomety->setStyleSheet("color: lime; background: black;");
    geo->addWidget(lb_Geomety);
    image_Geo = new QLabel(panel_Geo);
    image_Geo->setObjectName("image_Geo");
    geo->addWidget(image_Geo);
    auto *dims = new QGridLayout;
    // Makes one dimension row and returns its field, handing the label back through l; "edit_a"
    // gives a label named "lb_a". Any change of a dimension clears the result and locks
    // btn_UseGeo, so a result that no longer fits the dimensions cannot be added.
    auto field = [this, dims](const char *label, const char *name, int row, QLabel *&l) {
        l = new QLabel(label, panel_Geo);
        l->setObjectName(QString(name).replace("edit_", "lb_"));
        auto *e = new QLineEdit(panel_Geo);
        e->setObjectName(name);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] {
            lb_GeoResult->clear();
            btn_UseGeo->setEnabled(false);
        });
        dims->addWidget(l, row, 0);
        dims->addWidget(e, row, 1);
        return e;
    };
    // These two are made ahead of the fields because the fields' change handlers use them.
    btn_UseGeo = new QPushButton("ADD TO EQUATION", panel_Geo);
    lb_GeoResult = new QLabel(panel_Geo);
    edit_a = field("r = ", "edit_a", 0, lb_a);
    edit_b = field("a° = ", "edit_b", 1, lb_b);
    edit_c = field("c = ", "edit_c", 2, lb_c);
    lb_a->setText(QString::fromUtf8("r = "));
    lb_b->setText(QString::fromUtf8("a° = "));
    geo->addLayout(dims);
    auto *calc = new QHBoxLayout;
    btn_CalcGeo = new QPushButton("=", panel_Geo);
    btn_CalcGeo->setObjectName("btn_CalcGeo");
    btn_CalcGeo->setFocusPolicy(Qt::NoFocus);
    lb_GeoResult->setObjectName("lb_GeoResult");
    calc->addWidget(btn_CalcGeo);
    calc->addWidget(lb_GeoResult, 1);
    geo->addLayout(calc);
    btn_UseGeo->setObjectName("btn_UseGeo");
    btn_UseGeo->setToolTip("add to equation");
    btn_UseGeo->setFocusPolicy(Qt::NoFocus);
    btn_UseGeo->setEnabled(false);
    geo->addWidget(btn_UseGeo);
    panel_Geo->hide();
    top->addWidget(panel_Geo);
}

void Tform_equation::ConnectButtons() {
    connect(btn_istgleich, &QPushButton::clicked, this, [this] { Evaluate(); });
    connect(btn_istgleich2, &QPushButton::clicked, this, [this] { Evaluate(); });
    connect(btn_EnterEQ, &QPushButton::clicked, this, [this] { Transfer(false); });
    connect(btn_EnterResult, &QPushButton::clicked, this, [this] { Transfer(true); });
    connect(btn_GeoOpen, &QPushButton::clicked, this, [this] { GeoOpenClick(); });
    connect(btn_GeoD, &QPushButton::clicked, this,
            [this] { ChooseGeoLibrary(kv::GeoLibrary::Distance); });
    connect(btn_GeoA, &QPushButton::clicked, this,
            [this] { ChooseGeoLibrary(kv::GeoLibrary::Area); });
    connect(btn_GeoV, &QPushButton::clicked, this,
            [this] { ChooseGeoLibrary(kv::GeoLibrary::Volume); });
    connect(UpDownGeo, &QSpinBox::valueChanged, this, [this](int v) { ChooseGeoShape(v); });
    connect(btn_CalcGeo, &QPushButton::clicked, this, [this] { CalcGeo(); });
    connect(btn_UseGeo, &QPushButton::clicked, this, [this] { UseGeo(); });
    // textEdited comes only from the user's editing, not from setText, so the write in ShowState
    // does not call this handler again.
    connect(edit_Input, &QLineEdit::textEdited, this, [this](const QString &t) {
        QString text = t;
        // A decimal comma typed becomes the decimal point.
        text.replace(',', '.');
        state_.Typed(text.toStdString(), edit_Input->cursorPosition());
        // ShowState moves the caret to the one in state_, so the user's position is kept and put
        // back. It still fits, since replacing a comma by a point leaves the length unchanged.
        const int caret = edit_Input->cursorPosition();
        ShowState();
        edit_Input->setCursorPosition(caret);
    });
    connect(btn_Help, &QPushButton::clicked, this, [] {
        ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", 90);
    });
}

Tform_equation::~Tform_equation() {
    // A closed window may be destroyed after a new one has been registered, so only its own entry
    // is cleared.
    if (gForm_equation == this)
        gForm_equation = nullptr;
}

void Tform_equation::AttachToForm(QWidget *editor, QLineEdit *target, bool attach) {
    // Detaching closes the window only for the editor it now serves; an editor that attached
    // earlier and was replaced leaves it open.
    if (!attach) {
        if (owner_ == editor)
            close();
        return;
    }
    owner_ = editor;
    target_ = target;
    setWindowTitle("Calculator : Area " + (editor ? editor->windowTitle() : QString()));
    // An error or result from the previous field is dropped and both transfer buttons are locked,
    // so it cannot be sent to the new target. The equation in state_ is left as it is.
    state_.ErrorVisible = false;
    state_.Result.clear();
    state_.TransferEnabled = false;
    ShowState();
    btn_GeoOpen->setEnabled(true);
    resize(475, 345);
}

// Finds the dimension field the keypad should serve, or null when the panel is closed. The
// remembered field counts as well as the focused one, so the keypad keeps its destination when the
// focus has gone elsewhere. isVisibleTo asks about the panel itself and holds even before the
// window is on screen.
QLineEdit *Tform_equation::FocusedGeoField() const {
    if (!panel_Geo->isVisibleTo(this))
        return nullptr;
    for (QLineEdit *e : {edit_a, edit_b, edit_c})
        if (e->hasFocus() || e == lastGeoField_)
            return e;
    return nullptr;
}

void Tform_equation::KeyPressed(CalcKey key) {
    // While a dimension field of the shown geometry panel has the focus, the keypad serves it.
    if (QLineEdit *geoField = FocusedGeoField()) {
        // Digits and the point go to the end of the field, wherever its caret stands. Clr empties
        // all three dimensions, and other keys do nothing here.
        if (IsDigitKey(key)) {
            lb_GeoResult->clear();
            geoField->setText(geoField->text() + QString::fromStdString(kv::CalcKeyText(key)));
        } else if (key == CalcKey::Clr) {
            edit_a->clear();
            edit_b->clear();
            edit_c->clear();
            lb_GeoResult->clear();
            btn_UseGeo->setEnabled(false);
        }
        return;
    }
    // The field is copied into state_ before the key acts, since text placed by setText does not
    // pass through the textEdited handler and state_ may not hold it yet.
    state_.Caret = edit_Input->cursorPosition();
    state_.Equation = edit_Input->text().toStdString();
    state_.Press(key);
    ShowState();
    if (key == CalcKey::Clr && panel_Geo->isVisibleTo(this)) {
        edit_a->clear();
        edit_b->clear();
        edit_c->clear();
        lb_GeoResult->clear();
        btn_UseGeo->setEnabled(false);
    }
}

void Tform_equation::Evaluate() {
    // The field's present text is what counts, so it replaces the equation in state_ before the
    // calculation.
    state_.Equation = edit_Input->text().toStdString();
    state_.Evaluate();
    ShowState();
}

void Tform_equation::ShowState() {
    showing_ = true;
    // Text is written only when it differs, because setText also drops the selection and the undo
    // history. The caret follows the text, as setText moves it to the end.
    if (edit_Input->text().toStdString() != state_.Equation)
        edit_Input->setText(QString::fromStdString(state_.Equation));
    edit_Input->setCursorPosition(state_.Caret);
    lb_Result->setText(QString::fromStdString(state_.Result));
    lb_Error->setText(QString::fromStdString(state_.Error));
    lb_Error->setVisible(state_.ErrorVisible);
    btn_EnterEQ->setEnabled(state_.TransferEnabled);
    btn_EnterResult->setEnabled(state_.TransferEnabled);
    keys[CalcKey::Sto]->setEnabled(state_.StoEnabled);
    keys[CalcKey::Rcl]->setEnabled(state_.RclEnabled);
    keys[CalcKey::Clrm]->setEnabled(state_.ClrmEnabled);
    const bool geo = panel_Geo->isVisibleTo(this);
    // The memory keys have flags of their own, set above, and digits and Back are left untouched.
    // With the panel open the four operators are off even when KeysEnabled is set, while a key
    // such as "(" stays on.
    for (auto &[k, b] : keys) {
        if (k == CalcKey::Sto || k == CalcKey::Rcl || k == CalcKey::Clrm || IsDigitKey(k) ||
            k == CalcKey::Back)
            continue;
        const bool operatorKey =
            k == CalcKey::Div || k == CalcKey::Mult || k == CalcKey::Plus || k == CalcKey::Minus;
        b->setEnabled(state_.KeysEnabled && !(geo && operatorKey));
    }
    // IsDigitKey counts the point as a digit, so the loop skips it and it is set here.
    keys[CalcKey::Point]->setEnabled(state_.KeysEnabled);
    QStringList memory;
    for (const std::string &l : state_.MemoryLines)
        memory << QString::fromStdString(l);
    memo_Mem->setPlainText(memory.join('\n'));
    showing_ = false;
}

// The text comes from the widgets and is trimmed, so " 12.5 " arrives as "12.5". Without a target
// nothing is written, but the window still closes.
void Tform_equation::Transfer(bool result) {
    const QString text = result ? lb_Result->text() : edit_Input->text();
    if (target_)
        target_->setText(text.trimmed());
    btn_EnterEQ->setEnabled(false);
    btn_EnterResult->setEnabled(false);
    close();
}

// Toggles the panel, so callers that mean to close it must first check that it is open.
void Tform_equation::GeoOpenClick() {
    const bool open = !panel_Geo->isVisibleTo(this);
    Panel1->setText(open ? "GEOMETRY - CALCULATOR" : "CALCULATOR");
    panel_Geo->setVisible(open);
    SetTextColor(btn_GeoOpen, open ? 255 : 16711680);
    if (open) {
        edit_a->setFocus();
        // The field is remembered here directly, so the keypad serves it even if no FocusIn event
        // arrives. Null on closing gives the keypad back to the equation.
        lastGeoField_ = edit_a;
    } else {
        edit_Input->setFocus();
        lastGeoField_ = nullptr;
    }
    btn_istgleich->setEnabled(!open);
    // Must follow setVisible, since ShowState reads the panel's visibility to switch the operator
    // keys.
    ShowState();
}

void Tform_equation::ChooseGeoLibrary(kv::GeoLibrary library) {
    library_ = library;
    SetTextColor(btn_GeoD, library == kv::GeoLibrary::Distance ? 16711680 : 0);
    SetTextColor(btn_GeoA, library == kv::GeoLibrary::Area ? 16711680 : 0);
    SetTextColor(btn_GeoV, library == kv::GeoLibrary::Volume ? 16711680 : 0);
    {
        // Without the block, a change to 1 would load the shape through the signal and again
        // below. The explicit call is needed because a spin box already at 1 sends no signal, yet
        // the library has changed.
        const QSignalBlocker block(UpDownGeo);
        UpDownGeo->setValue(1);
    }
    ChooseGeoShape(1);
}

void Tform_equation::ChooseGeoShape(int position) {
    // The spin box may still show 6 for volumes; shape 5 is then used, so shape_ rather than the
    // box is what CalcGeo must read.
    if (library_ == kv::GeoLibrary::Volume && position > 5)
        position = 5;
    shape_ = position;
    const kv::GeoShape &s = kv::GeoShapeOf(library_, position);
    lb_Geomety->setText(QString::fromUtf8(s.Title));
    // A shape without a label leaves the previous text standing. The first dimension stays enabled
    // for each shape, and only the second and third can be switched off.
    if (s.LabelA)
        lb_a->setText(QString::fromUtf8(s.LabelA));
    if (s.LabelB)
        lb_b->setText(QString::fromUtf8(s.LabelB));
    if (s.LabelC)
        lb_c->setText(QString::fromUtf8(s.LabelC));
    edit_b->setEnabled(s.EditB);
    edit_c->setEnabled(s.EditC);
    image_Geo->setPixmap(QPixmap::fromImage(kvgui::NamedPicture(PictureName(library_, position))));
    lb_GeoResult->clear();
    btn_UseGeo->setEnabled(false);
}

void Tform_equation::CalcGeo() {
    const std::string r = kv::GeoResult(library_, shape_, edit_a->text().toStdString(),
                                        edit_b->text().toStdString(), edit_c->text().toStdString());
    lb_GeoResult->setText(QString::fromStdString(r));
    btn_UseGeo->setEnabled(r != " ??? " && !r.empty());
}

void Tform_equation::UseGeo() {
    const std::string eq =
        kv::GeoAddToEquation(edit_Input->text().toStdString(), lb_GeoResult->text().toStdString());
    edit_Input->setText(QString::fromStdString(eq));
    // setText does not emit textEdited, so state_ is brought up to date by hand, with the caret
    // behind the added part; otherwise the next ShowState would restore the old equation.
    state_.Equation = eq;
    state_.Caret = static_cast<int>(eq.size());
}

// Returning true swallows an event, while false lets the field handle it. Clicks and focus changes
// are only observed and go on to the base class.
bool Tform_equation::eventFilter(QObject *obj, QEvent *event) {
    if (obj == edit_Input && event->type() == QEvent::MouseButtonPress &&
        panel_Geo->isVisibleTo(this))
        GeoOpenClick();
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit *e : {edit_a, edit_b, edit_c})
            if (obj == e)
                lastGeoField_ = e;
    // The dimension fields take digits and one kind of decimal point, at most 12 characters.
    if (event->type() == QEvent::KeyPress)
        for (QLineEdit *e : {edit_a, edit_b, edit_c})
            if (obj == e) {
                auto *ke = static_cast<QKeyEvent *>(event);
                if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
                    return false;
                // Keys that produce no text, such as the arrows, pass through so the caret can be
                // moved.
                QString t = ke->text();
                if (t.isEmpty())
                    return false;
                if (e->text().size() > 12)
                    return true;
                // The point is inserted at the caret in place of the comma, and the key itself is
                // swallowed so the comma does not follow.
                if (t == ",") {
                    e->insert(".");
                    return true;
                }
                // A single digit or point passes, so "7" is entered, while "x" is swallowed.
                return !(t.size() == 1 && (t[0].isDigit() || t[0] == '.'));
            }
    return QWidget::eventFilter(obj, event);
}

void Tform_equation::closeEvent(QCloseEvent *event) {
    // The entry is dropped on closing and not only on destruction, so Instance returns null at
    // once and the next OpenFor builds a new window.
    if (gForm_equation == this)
        gForm_equation = nullptr;
    QWidget::closeEvent(event);
}
