/*
 * Keeps one picker window for a layer's colour and pattern and sends both to the bound editor.
 * OpenFor creates or reuses the window, binds it through SetOwnerEditor and shows it. Choosing a
 * colour only redraws the samples; ButtonClick is the step that sends, with the colour held at
 * that moment. The numbers in color_ and pattern_ outlive a change of editor, so the next editor
 * gets the same colour until another is chosen.
 */
#include "gui/libraries/LayerColorForm.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/FormLook.h"
#include "gui/libraries/LibraryWindowParts.h"
#include "gui/resources/PatternTiles.h"

namespace {

QPointer<TFormLayerColor> gFormLayerColor;

using kvgui::SettingColour;

struct Style {
    const char *Name;
    int Id;
};
const Style kStyles[8] = {{"btn_bsSolid", 0},    {"btn_bsClear", 1},     {"btn_bsHorizontal", 2},
                          {"btn_bsVertical", 3}, {"btn_bsFDiagonal", 4}, {"btn_bsBDiagonal", 5},
                          {"btn_bsCross", 6},    {"btn_bsDiagCross", 7}};
// The sample shapes in their order: solid, clear, then the hatched styles.
const Qt::BrushStyle kSamples[8] = {Qt::SolidPattern, Qt::NoBrush,         Qt::BDiagPattern,
                                    Qt::FDiagPattern, Qt::HorPattern,      Qt::VerPattern,
                                    Qt::CrossPattern, Qt::DiagCrossPattern};

} // namespace

// The function lives in a static local, so whoever assigns through the returned reference replaces
// it for the whole program; while it is empty, btn_ColorClick opens Qt's own dialog.
std::function<std::optional<QColor>(const QColor &)> &TFormLayerColor::ColourDialog() {
    static std::function<std::optional<QColor>(const QColor &)> dialog;
    return dialog;
}

TFormLayerColor *TFormLayerColor::Instance() { return gFormLayerColor.data(); }

TFormLayerColor *TFormLayerColor::OpenFor(TFElementeTree *owner, const LayerEditorLink &editor) {
    // The constructor sets gFormLayerColor itself, which is why w is not assigned here and the
    // lines below can use the pointer.
    if (!gFormLayerColor) {
        auto *w = new TFormLayerColor(owner);
        kvgui::PlaceLibraryWindow(w, owner);
    }
    gFormLayerColor->SetOwnerEditor(editor);
    kvgui::ShowLibraryWindow(gFormLayerColor);
    return gFormLayerColor.data();
}

TFormLayerColor::TFormLayerColor(TFElementeTree * /*owner*/, QWidget *parent) : QWidget(parent) {
    gFormLayerColor = this;
    setObjectName("FormLayerColor");
    setWindowTitle("Color & Pattern");
    resize(305, 355);
    auto *lay = new QVBoxLayout(this);

    auto *lines = new QGroupBox(" Color / Lines ", this);
    lines->setObjectName("gb_Lines");
    auto *lg = new QGridLayout(lines);
    btn_Color = new QPushButton("Color", lines);
    btn_Color->setObjectName("btn_Color");
    btn_Color->setToolTip(" Set color ");
    lg->addWidget(btn_Color, 0, 0, 2, 1);
    for (int i = 0; i < 8; ++i) {
        auto *sample = new QLabel(lines);
        sample->setObjectName(QString("Muster%1").arg(i + 1));
        sample->setFixedSize(24, 16);
        Muster.push_back(sample);
        lg->addWidget(sample, 0, i + 1);
        auto *b = new QPushButton(lines);
        b->setObjectName(kStyles[i].Name);
        b->setFixedSize(24, 16);
        b->setCheckable(true);
        const int id = kStyles[i].Id;
        connect(b, &QPushButton::clicked, this, [this, b, id] { ButtonClick(b, id); });
        btnStyles.push_back(b);
        lg->addWidget(b, 1, i + 1);
    }
    lay->addWidget(lines);

    auto *patterns = new QGroupBox(" Pattern ", this);
    patterns->setObjectName("gb_Pattern");
    auto *pg = new QGridLayout(patterns);
    pg->setSpacing(2);
    for (int k = 1; k <= 32; ++k) {
        auto *cell = new QWidget(patterns);
        auto *cl = new QVBoxLayout(cell);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(1);
        auto *bg = new QLabel(cell);
        bg->setObjectName(QString("BG_Img%1").arg(k));
        bg->setFixedSize(30, 30);
        auto *im = new QLabel(bg);
        im->setObjectName(QString("img%1").arg(k));
        im->setGeometry(0, 0, 30, 30);
        auto *b = new QPushButton(cell);
        b->setObjectName(QString("btn%1").arg(k));
        b->setFixedSize(30, 10);
        b->setCheckable(true);
        // Ids 0 to 7 belong to the brush styles; the hatches run from 10 (k = 1) to 41 (k = 32),
        // the same k + 9 that Redraw hands to LayerPatternBrush.
        const int id = k + 9;
        connect(b, &QPushButton::clicked, this, [this, b, id] { ButtonClick(b, id); });
        cl->addWidget(bg);
        cl->addWidget(b);
        BG_Img.push_back(bg);
        img.push_back(im);
        btn.push_back(b);
        pg->addWidget(cell, (k - 1) / 8, (k - 1) % 8);
    }
    lay->addWidget(patterns);
    connect(btn_Color, &QPushButton::clicked, this, [this] { btn_ColorClick(); });
    Redraw();
}

TFormLayerColor::~TFormLayerColor() {
    // A closed window may be deleted only after a successor has been opened; the test keeps it
    // from clearing the successor's pointer.
    if (gFormLayerColor == this)
        gFormLayerColor = nullptr;
}

void TFormLayerColor::SetOwnerEditor(const LayerEditorLink &editor) {
    owner_ = editor;
    setWindowTitle(owner_.Valid() ? owner_.Editor->windowTitle() : QString("Color & Pattern"));
}

void TFormLayerColor::Unmark() {
    for (QPushButton *b : btnStyles)
        b->setChecked(false);
    for (QPushButton *b : btn)
        b->setChecked(false);
}

// The marks work like one radio group over all 40 buttons. Clicking a marked button would toggle
// it off, so the mark is set again by hand; setChecked does not emit clicked, so this does not
// call itself.
void TFormLayerColor::ButtonClick(QPushButton *button, int id) {
    Unmark();
    button->setChecked(true);
    pattern_ = id;
    if (!owner_.Valid() || !owner_.SetLayerColor)
        return;
    TSchicht layer;
    layer.color = color_;
    layer.pattern = pattern_;
    owner_.SetLayerColor(layer);
}

void TFormLayerColor::btn_ColorClick() {
    std::optional<QColor> chosen;
    if (ColourDialog()) {
        chosen = ColourDialog()(SettingColour(color_));
    } else {
        const QColor c = QColorDialog::getColor(SettingColour(color_), this);
        if (c.isValid())
            chosen = c;
    }
    if (!chosen)
        return;
    color_ = static_cast<int>(kvgui::SettingValue(*chosen));
    // The new colour has not gone to the layer yet; no button stays marked until a pattern is
    // clicked and both are sent.
    Unmark();
    Redraw();
}

void TFormLayerColor::Redraw() {
    const QColor colour = SettingColour(color_);
    for (int i = 0; i < 8; ++i) {
        QPixmap p(24, 16);
        p.fill(palette().color(QPalette::Window));
        QPainter painter(&p);
        const QColor ink = i == 0   ? colour
                           : i == 1 ? palette().color(QPalette::Window)
                                    : QColor(128, 128, 128);
        // A hatch brush paints just its lines, so the ground gets the layer colour first and the
        // grey lines go over it. Index 1 uses Qt::NoBrush, which paints nothing and leaves the
        // window colour.
        if (i >= 2)
            painter.fillRect(p.rect(), colour);
        painter.fillRect(p.rect(), QBrush(ink, kSamples[i]));
        painter.setPen(Qt::black);
        painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
        Muster[static_cast<std::size_t>(i)]->setPixmap(p);
    }
    for (int k = 1; k <= 32; ++k) {
        QPixmap bg(30, 30);
        bg.fill(colour);
        BG_Img[static_cast<std::size_t>(k - 1)]->setPixmap(bg);
        QPixmap p(30, 30);
        p.fill(colour);
        QPainter painter(&p);
        // Leaves a rim one pixel wide in the plain colour: 28 by 28 of the 30 by 30 pixels carry
        // the pattern.
        painter.fillRect(p.rect().adjusted(1, 1, -1, -1), kvgui::LayerPatternBrush(k + 9));
        img[static_cast<std::size_t>(k - 1)]->setPixmap(p);
    }
}

void TFormLayerColor::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    btnStyles[0]->setFocus();
}

void TFormLayerColor::closeEvent(QCloseEvent *event) {
    // Deletion on close comes later through the event loop; clearing now makes an OpenFor in
    // between create a new window rather than show the closing one.
    if (gFormLayerColor == this)
        gFormLayerColor = nullptr;
    QWidget::closeEvent(event);
}
