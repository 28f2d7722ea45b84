/*
 * Edits the layers of wall sections as a table: column 0 holds the titles, and layer i sits in
 * column i + 1. The sections belong to the caller and come in through Attach; ShowSection writes
 * the shown one into the cells and ReadLayerGrid parses the cells back. Between the two the cells
 * can be newer than the layers, so code that redraws has to read first. A mouse press sets
 * iSelLayer, on which the menu actions then work. While bBusy is set, cell changes made by code
 * raise no DataChanged and start no division rule.
 */
#include "gui/layers/LayerGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>

#include "core/base/Numbers.h"
#include "core/check/ZoneTotals.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "gui/CutCells.h"
#include "gui/FieldTextCells.h"

namespace {

// The layer grid's key filter: names lose ',' and '=' and stop after 50 characters, divisions
// take two digits, every other field digits and '.' (',' becomes '.') up to 8 characters.
class LayerKeyFilter : public QObject {
public:
    // `row` is the grid row under edit; it alone decides which of the three rules applies.
    LayerKeyFilter(int row, QObject *parent) : QObject(parent), row_(row) {}
    // Returning true swallows the key, false lets the line edit handle it as usual.
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(obj);
        auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        if (!edit || t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127)
            return false; // navigation, backspace, delete
        QChar c = t[0];
        // A typed character replaces the selected text: the length counts what stays.
        const int length = static_cast<int>(edit->text().length() - edit->selectedText().length());
        if (row_ == 1) {
            if (length > 50)
                return true;
            // The replacement is inserted by hand and the key swallowed; insert() also overwrites
            // a selection, as typing would.
            if (c == ',' || c == '=') {
                edit->insert(" ");
                return true;
            }
            return false;
        }
        // With one digit staying, a second passes; with two staying, length is 2 and the key is
        // refused.
        if (row_ == 6)
            return !c.isDigit() || length > 1;
        if (length > 7)
            return true;
        if (c == ',') {
            edit->insert(".");
            return true;
        }
        return !(c.isDigit() || c == '.');
    }

private:
    int row_;
};

// Supplies the filtered cell editors and paints the type tags over the layer cells. It has to be
// created with the grid as its parent, because paint() finds the layout and the look through it.
class LayerCellDelegate : public QStyledItemDelegate {
public:
    LayerCellDelegate(TLayerGrid *grid, QString *startText)
        : QStyledItemDelegate(grid), startText_(startText) {}
    // Also notes the cell's text as editing begins; onItemChanged compares against it, so that an
    // edit committed without a change raises no DataChanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setObjectName("gridSchichtenEditor");
            // The filter is a child of the editor and is deleted with it, so each edit gets one
            // for its own row.
            edit->installEventFilter(new LayerKeyFilter(index.row(), edit));
        }
        *startText_ = index.data().toString();
        return w;
    }

    // A layer's cells mark its type in yellow letters: " Q " on blue for layer gains, " C " on
    // green for phase change, " M " on black for a massless layer, and where the tags go on the
    // data cells, " T " on red for a forced temperature that has its column.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The base class fills the cell first; lines and tags drawn earlier would be covered.
        QStyledItemDelegate::paint(painter, option, index);
        const auto *grid = qobject_cast<const TLayerGrid *>(parent());
        if (grid && grid->LayeredLook())
            DrawCellLines(painter, option, index);
        const bool dataCells = grid && grid->TagsOnDataCells;
        if (index.column() < 1)
            return;
        // Without TagsOnDataCells only the header row carries a tag. With it the header stays
        // bare, and so does a selected or focused cell.
        if (dataCells ? index.row() == 0 || (option.state & QStyle::State_Selected) ||
                            (option.state & QStyle::State_HasFocus)
                      : index.row() != 0)
            return;
        // The first hidden row stores the layer's type and the one after it the column of a forced
        // temperature. Row 9 stands in when the parent is no layer grid.
        const int first = grid ? grid->Layout().FirstHiddenRow() : 9;
        auto stored = [&](int row) {
            return index.model()->index(row, index.column()).data().toString().trimmed();
        };
        // Empty or unreadable text gives 0, which leads to no tag.
        const int type = stored(first).toInt();
        static const char *marks[] = {nullptr, " Q ", " C ", " M ", " T "};
        static const QColor grounds[] = {QColor(), QColor(0, 0, 255), QColor(0, 128, 0),
                                         QColor(0, 0, 0), QColor(255, 0, 0)};
        // A column counts as chosen when its text is a whole number from 0 up; an empty text or -1
        // leaves a forced temperature without its tag.
        bool columnChosen = false;
        stored(first + 1).toInt(&columnChosen);
        columnChosen = columnChosen && stored(first + 1).toInt() >= 0;
        if (type < 1 || type > 4 || (type == 4 && !(dataCells && columnChosen)))
            return;
        painter->save();
        const QRect r(option.rect.left() + 48, option.rect.top() + 3,
                      painter->fontMetrics().horizontalAdvance(marks[type]),
                      painter->fontMetrics().height());
        painter->fillRect(r, grounds[type]);
        painter->setPen(QColor(255, 255, 0));
        painter->drawText(r, Qt::AlignCenter, marks[type]);
        painter->restore();
    }

private:
    // Header, selected and focused cells get a white and a grey line at their right edge, the
    // white one a pixel outside the cell; the others get black lines at the right and bottom.
    static void DrawCellLines(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) {
        const QRect r = option.rect;
        painter->save();
        if (index.column() >= 1 && (index.row() == 0 || (option.state & QStyle::State_Selected) ||
                                    (option.state & QStyle::State_HasFocus))) {
            painter->setPen(Qt::white);
            painter->drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
            painter->setPen(QColor(192, 192, 192));
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom() + 1);
        } else {
            painter->setPen(Qt::black);
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom() + 1);
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        painter->restore();
    }

    QString *startText_;
};

// The height of a row of the grid: 19 pixels, more for a font that needs it.
constexpr int LayeredRowHeight = 19;

// Blank text is no number, whatever ParseReal makes of it, so the division rule can tell a missing
// value from a zero.
std::optional<Real> Number(const QString &text) {
    const std::optional<Real> v = kv::ParseReal(text.trimmed().toStdString());
    if (!v || text.trimmed().isEmpty())
        return std::nullopt;
    return v;
}

} // namespace

// Builds the rows, titles and menu once. There are no layers yet: Attach and then ShowSection
// bring them in.
TLayerGrid::TLayerGrid(const kv::LayerGridLayout &layout, const std::vector<QString> &titles,
                       QWidget *parent)
    : QTableWidget(parent), layout_(layout) {
    setObjectName("gridSchichten");
    setToolTip(" Use right mouse-button for further options ");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Hidden rows are created too. They carry layer values without a place on screen, and Column()
    // reads them along with the visible ones, so they survive a round trip through the grid.
    setRowCount(layout_.RowCount());
    setColumnCount(2);
    setColumnWidth(0, 149);
    // A title and its unit on one line; a cell cut where room runs out tells its whole text.
    setWordWrap(false);
    kvgui::TipCutCells(this);
    // Row 0 is the header and has no title, so titles[0] belongs to row 1. The title cells are
    // enabled only, which keeps them from being selected or edited.
    for (int r = 0; r < rowCount(); ++r) {
        auto *item = new QTableWidgetItem(r >= 1 && r - 1 < static_cast<int>(titles.size())
                                              ? titles[static_cast<std::size_t>(r - 1)]
                                              : QString());
        item->setFlags(Qt::ItemIsEnabled);
        setItem(r, 0, item);
        setRowHidden(r, r >= layout_.VisibleRows());
    }
    FitTitles();
    // More layers than the width shows bring the scroll bar, and the grid grows by it: every
    // shown row stays whole.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { setFixedHeight(FittingHeight()); });
    setItemDelegate(new LayerCellDelegate(this, &editStartText_));
    kvgui::KeepFieldTexts(this, [](int row, int column) { return row == 1 && column >= 1; });
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(this, &QTableWidget::itemChanged, this, &TLayerGrid::onItemChanged);

    SchichtPopup = new QMenu(this);
    SchichtPopup->setObjectName("SchichtPopup");
    auto add = [&](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    add(SchichtPopup, "LayerSettings1", "Layer-Settings");
    SchichtPopup->addSeparator();
    MenuNewRight = add(SchichtPopup, "MenuNewRight", "Add new layer (RIGHT from selected layer)");
    MenuNewLeft = add(SchichtPopup, "MenuNewLeft", "Add new layer (LEFT from selected layer)");
    MenuCut = add(SchichtPopup, "MenuCut", "Delete layer");
    SchichtPopup->addSeparator();
    QMenu *db = SchichtPopup->addMenu("Layer materials and library");
    db->menuAction()->setObjectName("miSchichtDB");
    mi_SchichtDB = add(db, "mi_SchichtDB", "Open material library  . . .");
    db->addSeparator();
    add(db, "Usedlayerinproject1", "Layers in project:")->setEnabled(false);
    // The fifteen entries are created once and stay hidden until BuildProjectLayerMenu gives them
    // a text. Each captures its k by value, which is also its index in the project's layer
    // collection.
    for (int k = 0; k < 15; ++k) {
        const std::string name = "LayDB" + std::to_string(k + 1);
        QAction *a = add(db, name.c_str(), QString());
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { TakeProjectLayer(k); });
        LayDB.push_back(a);
    }
    SchichtPopup->addSeparator();
    miColor = add(SchichtPopup, "miColor", "Colors and pattern ...");
    SchichtPopup->addSeparator();
    MenuCopy = add(SchichtPopup, "MenuCopy", "Copy selected layer");
    MenuInsertCopy = add(SchichtPopup, "MenuInsertCopy", " Insert layer");
    MenuCopyTabData = add(SchichtPopup, "MenuCopyTabData", "Copy all layers");
    MenuInsertTabData = add(SchichtPopup, "MenuInsertTabData", " Insert all layers");
    SchichtPopup->addSeparator();
    MenueChange_uWert =
        add(SchichtPopup, "MenueChange_uWert", "Interchange diffusion restistances   (u-Diff.)");
    MenueChange_uWert->setVisible(layout_.DiffusionRows);

    // ShowSection, at the end of InsertNewLayer, rewrites the cells from the stored layers. Texts
    // typed since the last read would be lost without the read first.
    connect(MenuNewRight, &QAction::triggered, this, [this] {
        ReadShown();
        InsertNewLayer(1);
    });
    connect(MenuNewLeft, &QAction::triggered, this, [this] {
        ReadShown();
        InsertNewLayer(0);
    });
    connect(MenuCut, &QAction::triggered, this, [this] {
        ReadShown();
        DeleteLayer();
    });
    connect(mi_SchichtDB, &QAction::triggered, this, [this] { emit MaterialLibraryRequested(); });
    connect(miColor, &QAction::triggered, this, [this] { emit ColourWindowRequested(); });
    // ElementName is an optional callback; without one the copy is made with an empty name.
    connect(MenuCopy, &QAction::triggered, this,
            [this] { CopyToBuffer(false, ElementName ? ElementName() : std::string()); });
    connect(MenuCopyTabData, &QAction::triggered, this,
            [this] { CopyToBuffer(true, ElementName ? ElementName() : std::string()); });
    connect(MenuInsertCopy, &QAction::triggered, this, [this] { InsertFromBuffer(false); });
    connect(MenuInsertTabData, &QAction::triggered, this, [this] { InsertFromBuffer(true); });
    connect(MenueChange_uWert, &QAction::triggered, this, [this] { ExchangeDiffusion(); });
}

// Keeps both pointers without taking ownership, so the sections and the index must outlive their
// use here. Nothing is drawn until ShowSection runs.
void TLayerGrid::Attach(std::vector<TWand> *sections, int *shown) {
    sections_ = sections;
    shown_ = shown;
}

// Null when no sections are attached or the list is empty; callers test for it. The pointer leads
// into the sections' vector and is valid only while that vector is not resized.
std::vector<TSchicht> *TLayerGrid::FirstLayers() {
    return sections_ && !sections_->empty() ? &(*sections_)[0].Layers : nullptr;
}

std::vector<TSchicht> *TLayerGrid::ShownLayers() {
    if (!sections_ || sections_->empty())
        return nullptr;
    // A shown index outside the list is clamped, so 5 with three sections gives the last one,
    // index 2.
    const int s = std::clamp(Shown(), 0, static_cast<int>(sections_->size()) - 1);
    return &(*sections_)[static_cast<std::size_t>(s)].Layers;
}

// Takes column before row, the reverse of Qt's item(row, column). A cell without an item reads as
// empty.
QString TLayerGrid::Text(int c, int r) const {
    const QTableWidgetItem *i = item(r, c);
    return i ? i->text() : QString();
}

// Creates the item where the cell has none yet. Unless bBusy is set, the change runs through
// onItemChanged like a user's edit.
void TLayerGrid::SetText(int c, int r, const QString &text) {
    QTableWidgetItem *i = item(r, c);
    if (!i) {
        i = new QTableWidgetItem;
        setItem(r, c, i);
    }
    // Keeps the header cells from being edited or selected by the user.
    if (r == 0)
        i->setFlags(Qt::ItemIsEnabled);
    i->setText(text);
}

kv::LayerColumn TLayerGrid::Column(int c) const {
    kv::LayerColumn col;
    for (int r = 0; r < rowCount(); ++r)
        col.push_back(Text(c, r).toStdString());
    return col;
}

// Stops at the shorter of the grid and `rows`. A `fromRow` of 1 leaves the header text alone.
void TLayerGrid::SetColumn(int c, const kv::LayerColumn &rows, int fromRow) {
    for (int r = fromRow; r < rowCount() && r < static_cast<int>(rows.size()); ++r)
        SetText(c, r, QString::fromStdString(rows[static_cast<std::size_t>(r)]));
}

void TLayerGrid::ShowSection() {
    std::vector<TSchicht> *layers = ShownLayers();
    // The former value is put back at the end instead of false, so a caller that is itself busy
    // stays so.
    const bool was = bBusy;
    bBusy = true;
    const int n = layers ? static_cast<int>(layers->size()) : 0;
    // Surplus columns of a section with more layers disappear here; three layers give four
    // columns, the titles being column 0.
    setColumnCount(n + 1);
    for (int i = 1; i <= n; ++i) {
        setColumnWidth(i, 70);
        SetColumn(i, kv::LayerToColumn((*layers)[static_cast<std::size_t>(i - 1)], i, layout_), 0);
    }
    // A layer's column as wide as its name and values; the rows keep their height whatever
    // look the window gave the grid since.
    kvgui::FitColumns(this, layout_.VisibleRows());
    FitRows();
    setFixedHeight(FittingHeight());
    bBusy = was;
}

// Rebuilds the layers of `section` from the cells, whichever section is shown. An index outside
// the list changes nothing.
void TLayerGrid::ReadLayerGrid(int section) {
    if (!sections_ || section < 0 || section >= static_cast<int>(sections_->size()))
        return;
    const bool was = bBusy;
    bBusy = true;
    // Colour and pattern are not taken from the cells but from the shown section's layers. They
    // are copied before the clear below, since the shown section is often the one being rebuilt.
    std::vector<TSchicht> before;
    if (std::vector<TSchicht> *shown = ShownLayers())
        before = *shown;
    std::vector<TSchicht> &layers = (*sections_)[static_cast<std::size_t>(section)].Layers;
    const std::vector<TSchicht> own = layers;
    layers.clear();
    for (int c = 1; c < columnCount(); ++c) {
        kv::LayerColumn col = Column(c);
        std::vector<std::string> messages;
        TSchicht l = kv::LayerFromColumn(col, layout_, messages);
        // Each complaint is shown, but reading goes on, so every column still yields a layer.
        for (const std::string &m : messages)
            kv::CurrentUi().MessageBox("ERROR", layout_.ErrorLead() + m, kv::MsgIcon::Error,
                                       kv::MsgButtons::Ok);
        // The column goes back from row 1 on as the parser left it; the header cell is not
        // touched.
        SetColumn(c, col, 1);
        const std::size_t p = static_cast<std::size_t>(c - 1);
        // Column 1 is layer 0. A column beyond the former layers has no colour to inherit and gets
        // the defaults.
        if (p < before.size()) {
            l.color = before[p].color;
            l.pattern = before[p].pattern;
        } else {
            l.color = 16777215;
            l.pattern = 7;
        }
        // A layout without the diffusion rows keeps the layer's own numbers.
        if (!layout_.DiffusionRows && p < own.size()) {
            l.umin = own[p].umin;
            l.umax = own[p].umax;
        }
        layers.push_back(std::move(l));
    }
    bBusy = was;
}

// `side` is 0 for left and 1 for right. Layers are inserted only while the first section is shown,
// and then into every section at the same place, so that their layers stay aligned.
void TLayerGrid::InsertNewLayer(int side) {
    if (Shown() != 0 || !sections_) {
        iSelLayer = -1;
        return;
    }
    const int n = static_cast<int>((*sections_)[0].Layers.size());
    if (iSelLayer >= 0 && iSelLayer < n) {
        for (TWand &w : *sections_) {
            // With layer 1 selected, right gives index 2 and left gives index 1, which moves the
            // selected layer along. The minimum puts the new layer at the end of a section that is
            // too short.
            const std::size_t at = std::min<std::size_t>(iSelLayer + side, w.Layers.size());
            w.Layers.insert(w.Layers.begin() + static_cast<std::ptrdiff_t>(at),
                            kv::DefaultNewLayer());
        }
        ShowSection();
        emit DataChanged();
        emit LayersChanged();
    }
    // The selection is spent; a further action needs a new press on a layer.
    iSelLayer = -1;
}

void TLayerGrid::DeleteLayer() {
    if (Shown() != 0 || !sections_)
        return;
    const int n = static_cast<int>((*sections_)[0].Layers.size());
    // The last remaining layer is refused before anything is erased.
    if (n == 1) {
        kv::ShowMessage("Wall must have a minimum number of 1 layer !");
        return;
    }
    if (iSelLayer >= 0 && iSelLayer < n) {
        // A section without a layer at this index is passed over, as erasing past its end would be
        // undefined.
        for (TWand &w : *sections_)
            if (iSelLayer < static_cast<int>(w.Layers.size()))
                w.Layers.erase(w.Layers.begin() + iSelLayer);
        ShowSection();
        emit DataChanged();
        emit LayersChanged();
    }
    iSelLayer = -1;
    scrollToTop();
}

void TLayerGrid::InvertLayers() {
    std::vector<TSchicht> *first = FirstLayers();
    // Like new and deleted layers, only while the first section is shown: every section then
    // keeps the same layer order.
    if (!first || Shown() != 0)
        return;
    const int n = static_cast<int>(first->size());
    const bool was = bBusy;
    bBusy = true;
    // Swaps the columns in pairs from the outside in: with five layers 1 goes with 5 and 2 with 4,
    // and the middle one stays. Row 0 keeps its text, so the header does not move with the layer.
    for (int i = 1; i <= n / 2; ++i) {
        const int j = n - i + 1;
        if (j >= columnCount())
            continue;
        for (int r = 1; r < rowCount(); ++r) {
            const QString a = Text(i, r);
            SetText(i, r, Text(j, r));
            SetText(j, r, a);
        }
        // Colour and pattern live only in the layers, so they are swapped there; the other values
        // move as cell texts and reach the first section when the grid is next read.
        std::swap((*first)[static_cast<std::size_t>(i - 1)].color,
                  (*first)[static_cast<std::size_t>(n - i)].color);
        std::swap((*first)[static_cast<std::size_t>(i - 1)].pattern,
                  (*first)[static_cast<std::size_t>(n - i)].pattern);
    }
    bBusy = was;
    // The further sections are not on screen, so their stored layers are reversed directly.
    for (std::size_t s = 1; s < sections_->size(); ++s)
        std::reverse((*sections_)[s].Layers.begin(), (*sections_)[s].Layers.end());
    emit DataChanged();
}

void TLayerGrid::ApplyPendingReplacement(kv::TreeNode *elementNode) {
    if (!kv::LayerReplacementApplies(elementNode) || !sections_ || sections_->empty())
        return;
    // Every section of the working copy takes the replacement, so that OK never writes the old
    // material back; the shown section's layers are the grid's texts.
    std::vector<TWand> walls = *sections_;
    // Clamped as in ShownLayers, so that the section overlaid with the grid's texts is the one the
    // grid displays.
    const std::size_t shown =
        static_cast<std::size_t>(std::clamp(Shown(), 0, static_cast<int>(walls.size()) - 1));
    std::vector<TSchicht> &grid = walls[shown].Layers;
    const auto S = [](const QString &s) { return s.toStdString(); };
    // The smaller count guards both sides when cells and stored layers differ in number.
    const int columns = std::min(columnCount() - 1, static_cast<int>(grid.size()));
    for (int c = 1; c <= columns; ++c) {
        TSchicht &l = grid[static_cast<std::size_t>(c - 1)];
        l.Name = S(Text(c, 1));
        l.d = S(Text(c, 2));
        l.Conductivity = S(Text(c, 3));
        l.Density = S(Text(c, 4));
        l.Capacity = S(Text(c, 5));
    }
    // Up to here only the copy was changed, so without a match the sections and cells stay as they
    // are.
    if (!kv::ReplaceLayersInWalls(walls))
        return;
    // The shown section is left out: its replacement goes into the cells below and reaches the
    // layers with the next read.
    for (std::size_t s = 0; s < walls.size(); ++s)
        if (s != shown)
            (*sections_)[s].Layers = walls[s].Layers;
    const auto Q = [](const std::string &s) { return QString::fromStdString(s); };
    const bool was = bBusy;
    bBusy = true;
    for (int c = 1; c <= columns; ++c) {
        const TSchicht &l = grid[static_cast<std::size_t>(c - 1)];
        const std::string texts[] = {l.Name, l.d, l.Conductivity, l.Density, l.Capacity};
        // Row r takes texts[r - 1], from the name in row 1 to the capacity in row 5. Cells that
        // already match are not written again.
        for (int r = 1; r <= 5; ++r)
            if (Text(c, r) != Q(texts[r - 1]))
                SetText(c, r, Q(texts[r - 1]));
    }
    bBusy = was;
}

// Swaps the texts of rows 7 and 8 in the selected layer's column. A layout without diffusion rows
// is turned away, since those rows would mean something else or be absent.
void TLayerGrid::ExchangeDiffusion() {
    std::vector<TSchicht> *layers = ShownLayers();
    if (!layout_.DiffusionRows || !layers || iSelLayer < 0 ||
        iSelLayer >= static_cast<int>(layers->size()))
        return;
    const int c = iSelLayer + 1;
    const QString a = Text(c, 7);
    SetText(c, 7, Text(c, 8));
    SetText(c, 8, a);
    emit DataChanged();
}

// Hands over the cell texts of every layer column, so values typed but not yet read are copied
// too. An index of -1 asks for all layers, otherwise the selected one is meant.
void TLayerGrid::CopyToBuffer(bool all, const std::string &elementName) {
    std::vector<kv::LayerColumn> cols;
    for (int c = 1; c < columnCount(); ++c)
        cols.push_back(Column(c));
    // A lasting empty list to refer to when no section is attached.
    static const std::vector<TSchicht> none;
    const std::vector<TSchicht> *first = FirstLayers();
    kv::CopyLayersToBuffer(kv::Shared(), layout_, cols, first ? *first : none, all ? -1 : iSelLayer,
                           elementName);
    iSelLayer = -1;
}

// Inserting overwrites: a single layer replaces the texts of the selected column, and all layers
// replace the whole grid.
void TLayerGrid::InsertFromBuffer(bool all) {
    const std::vector<kv::BufferedLayer> layers =
        kv::LayersFromBuffer(kv::Shared(), layout_, all, iSelLayer);
    if (layers.empty() || !sections_)
        return;
    if (!all && iSelLayer + 1 >= columnCount())
        return;
    const bool was = bBusy;
    bBusy = true;
    // The columns are matched to the buffer first, so a longer grid keeps none of its old layers.
    if (all)
        setColumnCount(static_cast<int>(layers.size()) + 1);
    // Target counts layers from 0, hence the + 1 past the titles. The header row is written only
    // when the buffered layer brings one.
    for (const kv::BufferedLayer &l : layers)
        SetColumn(l.Target + 1, l.Rows, l.WithHeader ? 0 : 1);
    bBusy = was;
    // The grid's layers go into the first section with the buffer's colours; with all layers,
    // every further section takes the same layers and keeps its name and area.
    const int shown = Shown();
    // ReadLayerGrid takes colours from the shown section, so the first one is made the shown one
    // for the read; the caller's index is put back afterwards.
    if (shown_)
        *shown_ = 0;
    ReadLayerGrid(0);
    std::vector<TSchicht> &first = (*sections_)[0].Layers;
    // Set after the read, which would otherwise overwrite the buffer's colours with the former
    // ones.
    for (const kv::BufferedLayer &l : layers)
        if (l.Target < static_cast<int>(first.size())) {
            first[static_cast<std::size_t>(l.Target)].color = l.Colour;
            first[static_cast<std::size_t>(l.Target)].pattern = l.Pattern;
        }
    if (all)
        for (std::size_t s = 1; s < sections_->size(); ++s)
            (*sections_)[s].Layers = first;
    if (shown_)
        *shown_ = shown;
    if (all)
        ShowSection();
    emit DataChanged();
    emit LayersChanged();
}

// Replaces the selected layer by the material but keeps the layer's own thickness, colour and
// pattern.
void TLayerGrid::ApplyMaterialToLayer(const TSchicht &material) {
    std::vector<TSchicht> *layers = ShownLayers();
    if (!layers || iSelLayer < 0 || iSelLayer >= static_cast<int>(layers->size()))
        return;
    // Saved because ShowSection lays the columns out anew; restored below so the view does not
    // jump.
    const int column = horizontalScrollBar() ? horizontalScrollBar()->value() : 0;
    // Has to come before `own` is taken: the read refills the layer list, and a thickness typed
    // just before must count.
    ReadShown();
    TSchicht m = material;
    const TSchicht &own = (*layers)[static_cast<std::size_t>(iSelLayer)];
    m.d = own.d;
    m.color = own.color;
    m.pattern = own.pattern;
    (*layers)[static_cast<std::size_t>(iSelLayer)] = m;
    ShowSection();
    if (horizontalScrollBar())
        horizontalScrollBar()->setValue(column);
    emit DataChanged();
    emit LayersChanged();
}

void TLayerGrid::SetLayerColor(const TSchicht &layer) {
    std::vector<TSchicht> *layers = ShownLayers();
    if (!layers || iSelLayer < 0 || iSelLayer >= static_cast<int>(layers->size()))
        return;
    // Without this read, ShowSection would replace newly typed cells with the older stored values.
    ReadShown();
    (*layers)[static_cast<std::size_t>(iSelLayer)].color = layer.color;
    (*layers)[static_cast<std::size_t>(iSelLayer)].pattern = layer.pattern;
    ShowSection();
    emit DataChanged();
    emit LayersChanged();
}

void TLayerGrid::TakeProjectLayer(int k) {
    const TLayerCollection &list = grid_CollectAllLayer();
    std::vector<TSchicht> *first = FirstLayers();
    const int c = iSelLayer + 1;
    if (!first || c < 1 || c >= columnCount() || k < 0 || k >= list.LayerCount())
        return;
    // Rows 1 to 5 take the entry's cells 0 to 4; the rows below keep their content. bBusy is not
    // set here, so for an outer layer the division rule follows the new values.
    for (int r = 1; r <= 5; ++r)
        SetText(c, r, QString::fromStdString(list.Cell(k, r - 1)));
    // The read comes before the colours are set, as it would put the layer's former ones back.
    ReadLayerGrid(0);
    if (iSelLayer < static_cast<int>(first->size())) {
        // Cuts off decimals; text that is no number gives 0.
        auto toInt = [](const std::string &t) {
            const std::optional<Real> v = kv::ParseReal(t);
            return v ? static_cast<int>(*v) : 0;
        };
        (*first)[static_cast<std::size_t>(iSelLayer)].color = toInt(list.Cell(k, 5));
        (*first)[static_cast<std::size_t>(iSelLayer)].pattern = toInt(list.Cell(k, 6));
    }
    emit DataChanged();
    emit LayersChanged();
}

// Runs on each right click before the menu opens, so the entries and enabled states fit the
// present project, section and buffer.
void TLayerGrid::BuildProjectLayerMenu() {
    // The layers of the variant prepared last, as the run's zone totals collected them.
    const TLayerCollection &list = grid_CollectAllLayer();
    for (QAction *a : LayDB)
        a->setVisible(false);
    // An entry without a name stays hidden instead of being closed up, so action k still means
    // collection entry k in TakeProjectLayer.
    for (int k = 0; k < 15 && k < list.LayerCount(); ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        if (list.Cell(k, 0).empty())
            continue;
        LayDB[kk]->setText(QString::fromStdString(
            "-  " + list.Cell(k, 1) + "m  " + list.Cell(k, 0) + " (" + list.Cell(k, 2) + " W/mK)"));
        LayDB[kk]->setVisible(true);
    }
    MenuCopy->setEnabled(true);
    // Adding and deleting are offered only for the first section, matching the checks in
    // InsertNewLayer and DeleteLayer.
    const bool first = Shown() < 1;
    MenuNewLeft->setEnabled(first);
    MenuNewRight->setEnabled(first);
    const std::vector<TSchicht> *f = FirstLayers();
    MenuCut->setEnabled(first && !(f && f->size() == 1));
    const kv::BufferMenuState m = kv::BufferMenu(kv::Shared());
    MenuInsertCopy->setEnabled(m.InsertLayer);
    MenuInsertTabData->setEnabled(m.InsertAll);
    MenuInsertTabData->setText(QString::fromStdString(m.InsertAllCaption));
}

// Recomputes the divisions in row 6 when thickness, conductivity, density or capacity of an outer
// layer changes. Without the StepMinutes callback nothing is computed.
void TLayerGrid::ApplyDivisionRule(int column, int row) {
    if (row < 2 || row > 5 || !StepMinutes)
        return;
    // With three layers, column 1 uses the inside coefficient, column 3 the outside one, and
    // column 2 keeps its divisions. A single layer is both first and last and uses the inside one.
    const int last = columnCount() - 1;
    QString hText;
    if (column == 1 && InsideCoefficientText)
        hText = InsideCoefficientText();
    else if (column == last && last > 1 && OutsideCoefficientText)
        hText = OutsideCoefficientText();
    else
        return;
    const std::optional<Real> h = Number(hText);
    std::optional<Real> v[4];
    for (int r = 2; r <= 5; ++r)
        v[r - 2] = Number(Text(column, r));
    // One missing or unreadable value leaves the present division number standing.
    if (!h || !v[0] || !v[1] || !v[2] || !v[3])
        return;
    const int n = kv::LayerDivisions(*v[0], *v[1], *v[2], *v[3], *h, StepMinutes());
    const bool was = bBusy;
    // Keeps the write to row 6 from coming back through onItemChanged.
    bBusy = true;
    SetText(column, 6, QString::number(n));
    bBusy = was;
}

// Takes every cell change, by the user or by code; changes made under bBusy and in the title
// column are dropped.
void TLayerGrid::onItemChanged(QTableWidgetItem *item) {
    if (bBusy || !item || item->column() < 1)
        return;
    // Compares with the text noted when the editor opened. The division rule below runs either way
    // and checks the row itself.
    if (item->row() <= 8 && item->text() != editStartText_)
        emit DataChanged();
    ApplyDivisionRule(item->column(), item->row());
}

// Refuses the header, the titles and hidden rows. Returning false opens no editor.
bool TLayerGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    if (!index.isValid() || index.row() == 0 || index.column() == 0)
        return false;
    // Qt also asks with triggers that open no editor; the refusal messages must appear only when
    // an edit would really start.
    if (trigger == QAbstractItemView::AllEditTriggers || (trigger & editTriggers()) ||
        trigger == QAbstractItemView::EditKeyPressed) {
        if (index.row() >= layout_.VisibleRows())
            return false;
        // Thickness, and divisions below, can be edited only while the first section is shown; for
        // another section the user gets a message instead of an editor.
        if (Shown() != 0 && index.row() == 2) {
            kv::ShowMessage(layout_.ThicknessRefusal(trigger == QAbstractItemView::EditKeyPressed));
            return false;
        }
        if (Shown() != 0 && index.row() == 6) {
            kv::ShowMessage(layout_.DivisionRefusal());
            return false;
        }
    }
    return QTableWidget::edit(index, trigger, event);
}

void TLayerGrid::mousePressEvent(QMouseEvent *event) {
    bBusy = true;
    const QModelIndex at = indexAt(event->position().toPoint());
    const int c = at.isValid() ? at.column() : -1;
    // A press on the titles gives -1 and one outside the cells -2; both fail the >= 0 checks of
    // the layer actions.
    iSelLayer = c - 1;
    if (event->button() == Qt::RightButton && c > 0 && c < columnCount()) {
        // A right press is not passed on to QTableWidget, so the whole column is selected by hand
        // to show which layer the menu concerns.
        clearSelection();
        setRangeSelected(QTableWidgetSelectionRange(0, c, rowCount() - 1, c), true);
        BuildProjectLayerMenu();
        // popup() returns at once, and the chosen action runs later with the iSelLayer set above.
        SchichtPopup->popup(mapToGlobal(event->position().toPoint() + QPoint(30, 30)));
    }
    bBusy = false;
    // Sends the grid column, so the first layer is 1 and 0 means no layer.
    emit LayerPressed(std::max(c, 0));
    if (event->button() != Qt::RightButton)
        QTableWidget::mousePressEvent(event);
}

// The delegate draws the cell lines from now on, so the table's own grid is switched off.
void TLayerGrid::UseLayeredLook() {
    layeredLook_ = true;
    setShowGrid(false);
}

void TLayerGrid::FitRows() {
    // A font 15 pixels high needs 17 and gets 19; one of 20 gets 22.
    const int row = std::max(LayeredRowHeight, fontMetrics().height() + 2);
    // The minimum is set first, since the header would otherwise not let rows go below its own.
    verticalHeader()->setMinimumSectionSize(row);
    verticalHeader()->setDefaultSectionSize(row);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, row);
}

void TLayerGrid::FitTitles() {
    FitRows();
    // The titles on one line need their whole width.
    int titles = columnWidth(0);
    // Starts from the present width, so the title column can grow here but never shrink.
    for (int r = 0; r < layout_.VisibleRows(); ++r)
        titles = std::max(titles, kvgui::CellNeeds(this, model()->index(r, 0)) + 1);
    setColumnWidth(0, titles);
    // Its rows are all shown: the grid is as high as they are.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(FittingHeight());
}

// Adds up the frame, the rows that are not hidden and the horizontal scroll bar. With a frame of 1
// and nine rows of 19 that is 2 + 171 = 173 pixels.
int TLayerGrid::FittingHeight() const {
    int height = 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r)
        if (!isRowHidden(r))
            height += rowHeight(r);
    // A range above 0 means the columns do not fit and the bar takes room; the rangeChanged
    // connection repeats the calculation when that changes.
    if (horizontalScrollBar()->maximum() > 0)
        height += horizontalScrollBar()->sizeHint().height();
    return height;
}
