#pragma once
// The calculator: a formula composed on a keypad, evaluated and sent (as formula or value) into
// the area field of the editor that opened it, with ten memory places and the geometry panel of
// simple shapes.
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "core/libraries/Calculator.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TFElementeTree;

class Tform_equation : public QWidget {
    Q_OBJECT
public:
    explicit Tform_equation(QWidget *parent = nullptr);
    ~Tform_equation() override;

    static Tform_equation *Instance();
    // Creates the window when missing, attaches it to `editor` and its field `target`, takes
    // the field's text when its value is not 0, and shows it.
    static Tform_equation *OpenFor(TFElementeTree *owner, QWidget *editor, QLineEdit *target);

    void AttachToForm(QWidget *editor, QLineEdit *target, bool attach);
    void KeyPressed(kv::CalcKey key);
    void Evaluate();
    // false: "Equation to Form"; true: "Result to Form".
    void Transfer(bool result);
    void GeoOpenClick();
    void ChooseGeoLibrary(kv::GeoLibrary library);
    void ChooseGeoShape(int position);
    void CalcGeo();
    void UseGeo();
    QWidget *Owner() const { return owner_.data(); }

    QLineEdit *edit_Input = nullptr, *edit_a = nullptr, *edit_b = nullptr, *edit_c = nullptr;
    QLabel *lb_Result = nullptr, *lb_Error = nullptr, *Panel1 = nullptr, *lb_Geomety = nullptr,
           *image_Geo = nullptr, *lb_a = nullptr, *lb_b = nullptr, *lb_c = nullptr,
           *lb_GeoResult = nullptr;
    QPlainTextEdit *memo_Mem = nullptr;
    QPushButton *btn_istgleich = nullptr, *btn_istgleich2 = nullptr, *btn_EnterEQ = nullptr,
                *btn_EnterResult = nullptr, *btn_GeoOpen = nullptr, *btn_Help = nullptr,
                *btn_GeoD = nullptr, *btn_GeoA = nullptr, *btn_GeoV = nullptr,
                *btn_CalcGeo = nullptr, *btn_UseGeo = nullptr;
    QSpinBox *UpDownGeo = nullptr;
    QWidget *panel_Geo = nullptr;
    std::map<kv::CalcKey, QPushButton *> keys;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    // The equation field, its result and error, above the calculator's title.
    void BuildEquationRows(QVBoxLayout *left);
    // The calculator's keys and the buttons below them.
    void BuildKeyPad(QVBoxLayout *left);
    void BuildMemory(QHBoxLayout *top);
    void BuildGeometryPanel(QHBoxLayout *top);
    void ConnectButtons();
    void ShowState();
    QLineEdit *FocusedGeoField() const;
    QPointer<QWidget> owner_;
    QPointer<QLineEdit> target_;
    kv::CalculatorState state_;
    kv::GeoLibrary library_ = kv::GeoLibrary::Distance;
    int shape_ = 1;
    QPointer<QLineEdit> lastGeoField_;
    bool showing_ = false;
};
