#pragma once
// The look every window takes from the main window's colour settings: the form and bottom bar
// colours, header and information panels, the fixed cells of grids, the flat page tabs and the
// marked button of the shown result view.
#include <QColor>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kvgui {

// A colour setting (0x00BBGGRR) as a Qt colour, and back.
QColor SettingColour(std::uint32_t bgr);
std::uint32_t SettingValue(const QColor &colour);

// How a page control's tabs are painted: the active tab and the others each get a fill and a
// caption colour; the caption starts `dx`, `dy` pixels inside the tab's top-left corner.
struct TabLook {
    QColor activeFill;
    QColor activeText = Qt::white;
    QColor inactiveFill;
    QColor inactiveText = QColor(96, 96, 96);
    int dx = 3;
    int dy = 2;
};

// The common look of an editor's pages: active in the main window's tab colour with a white
// caption, the others in the form's colour with a grey caption.
TabLook PageTabLook();

// Paints the tabs of `control` in `look` from now on (again with a new look).
void DrawPageTabs(QTabWidget *control, const TabLook &look);

// Which named children of a form take which colour. Names not found are skipped, so one list
// can serve a window whose pages are built later.
struct FormLookNames {
    std::vector<QString> headers;     // panel_HeaderColor
    std::vector<QString> infos;       // panel_InfoBGColor
    std::vector<QString> formGrids;   // fixed cells in the form colour
    std::vector<QString> resultGrids; // fixed cells in panel_fixedColColor
};

// The form in panel_FormColor, its `panel_Bottom` in panel_FormBottomColor and the named
// children as `names` says; its fields as ShowFieldsFromStart shows them.
void ApplyFormLook(QWidget *form, const FormLookNames &names = {});

// The fields of `form`, whenever the program fills them, show a text longer than themselves from
// its start.
void ShowFieldsFromStart(QWidget *form);
// The same for one field; each field is bound once.
void KeepFieldFromStart(QLineEdit *field);

// Gives the button of the shown view the active colour and the others the form's colour.
void MarkViewButtons(const std::vector<QAbstractButton *> &buttons, QAbstractButton *active);

// Gives view buttons the pictures the main window's own buttons carry: {button, picture name}.
void SetViewGlyphs(const std::vector<std::pair<QAbstractButton *, const char *>> &glyphs);

// Draws a button's text in `colour` (and bold) while it acts, and as the style draws a disabled
// button otherwise: a colour set for the text alone keeps it in every state, and a disabled OK or
// STOP then looks as ready as an enabled one.
void ColourButtonText(QAbstractButton *button, const QColor &colour, bool bold = false);

// The colour a button got from MarkViewButtons (its palette's button colour).
QColor ButtonColour(const QAbstractButton *button);

// A view button on a small panel of its own; the shown view's button sits 6 pixels lower.
QWidget *ViewPanel(QWidget *parent, const char *name, QPushButton *button);
// The shown view's button and its panel in the active colour, lowered; the others raised.
void MarkViews(const std::vector<QPushButton *> &buttons, QPushButton *active);

} // namespace kvgui
