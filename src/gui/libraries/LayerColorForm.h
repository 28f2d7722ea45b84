#pragma once
// The colour and pattern picker of the layered editors: a colour, then every click on one of the
// eight brush styles or the 32 hatches sends colour and pattern to the bound editor's selected
// layer at once.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "gui/libraries/LibraryOwner.h"

class QLabel;
class QPushButton;

class TFormLayerColor : public QWidget {
    Q_OBJECT
public:
    explicit TFormLayerColor(TFElementeTree *owner, QWidget *parent = nullptr);
    ~TFormLayerColor() override;

    static TFormLayerColor *Instance();
    static TFormLayerColor *OpenFor(TFElementeTree *owner, const LayerEditorLink &editor);
    // The colour dialog; tests replace it (none: cancelled).
    static std::function<std::optional<QColor>(const QColor &initial)> &ColourDialog();

    void SetOwnerEditor(const LayerEditorLink &editor);
    void ButtonClick(QPushButton *button, int id);
    void btn_ColorClick();
    int CurrentColor() const { return color_; }
    int CurrentPattern() const { return pattern_; }

    QPushButton *btn_Color = nullptr;
    std::vector<QLabel *> Muster;         // Muster1 .. Muster8
    std::vector<QPushButton *> btnStyles; // btn_bsSolid .. btn_bsDiagCross
    std::vector<QLabel *> img, BG_Img;    // img1 .. img32, BG_Img1 .. BG_Img32
    std::vector<QPushButton *> btn;       // btn1 .. btn32

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Redraw();
    void Unmark();
    LayerEditorLink owner_;
    int color_ = 16777215;
    int pattern_ = 0;
};
