// The manual against the windows it describes: the typeset Help/Manual.pdf is read with pdftotext
// and compared with the real editors and library windows, opened offscreen as a user opens them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "MainTestFixture.h"
#include "core/opaque/OpaqueElement.h"
#include "core/tree/NodeDescr.h"
#include "core/window/WindowEditorRules.h"
#include "gui/layers/LayerGrid.h"
#include "gui/libraries/EquationForm.h"
#include "gui/libraries/LayerColorForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"
#include "gui/adjacent/WinAdjForm.h"
#include "core/adjacent/AdjWindow.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/variant/VariantForm.h"
#include "core/variant/VariantElement.h"

using maintest::MainFixture;

namespace {

namespace fs = std::filesystem;

const fs::path kManual = fs::path(KV_BUILD_DIR) / "Help" / "Manual.pdf";

bool HaveProgram(const char *name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The text of pages first..last as a viewer shows it, whitespace run together: a name the
// typesetter broke over two lines reads as one.
QString PdfPages(int first, int last) {
    const std::string command = "pdftotext -q -f " + std::to_string(first) + " -l " +
                                std::to_string(last) + " '" + kManual.string() + "' - 2>/dev/null";
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return QString::fromUtf8(text).simplified();
}

// A caption as the user reads it: no mnemonic '&', no markup, blanks run together.
QString Readable(QString text) {
    text.remove(QRegularExpression("<[^>]*>"));
    text.remove('&');
    return text.simplified();
}

// Every name a user can find a control by in `roots` and their children: object names and the
// captions of buttons, labels, menu items, group boxes and table cells.
QSet<QString> NamesIn(const QList<QObject *> &roots) {
    QSet<QString> names;
    auto take = [&names](QObject *o) {
        names.insert(o->objectName());
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            names.insert(Readable(b->text()));
        if (auto *l = qobject_cast<QLabel *>(o))
            names.insert(Readable(l->text()));
        if (auto *a = qobject_cast<QAction *>(o))
            names.insert(Readable(a->text()));
        if (auto *m = qobject_cast<QMenu *>(o))
            names.insert(Readable(m->title()));
        if (auto *g = qobject_cast<QGroupBox *>(o))
            names.insert(Readable(g->title()));
        if (auto *tabs = qobject_cast<QTabWidget *>(o))
            for (int i = 0; i < tabs->count(); ++i)
                names.insert(Readable(tabs->tabText(i)));
        if (auto *t = qobject_cast<QTableWidget *>(o))
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (t->item(r, c))
                        names.insert(Readable(t->item(r, c)->text()));
    };
    for (QObject *root : roots) {
        take(root);
        for (QObject *o : root->findChildren<QObject *>())
            take(o);
    }
    // A caption read with its colon, as a form's label shows it, is named without it in a sentence.
    for (const QString &n : QSet<QString>(names))
        if (n.endsWith(':'))
            names.insert(n.chopped(1).trimmed());
    names.remove(QString());
    return names;
}

struct ManualWindows : MainFixture {
    TFormVarBTopak *editor = nullptr;

    void SetUp() override {
        if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
            GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
        ASSERT_TRUE(fs::is_regular_file(kManual)) << kManual << " was not built";
        MainFixture::SetUp();
        RegisterOpakForm();
        RegisterLibraryWindows();
        const std::string lib = std::string(KV_SOURCE_DIR) + "/Lib/";
        store.Write(kv::SetLayerLibPath, lib + "Layer_Lib/");
        store.Write(kv::SetWallLibPath, lib + "Wall_Lib/");
        ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
        kv::TreeNode *folder = nullptr;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (!folder && dynamic_cast<TBTopak *>(NodeElement(n)))
                folder = n->Parent();
        ASSERT_NE(folder, nullptr);
        Tree()->Commands().TVDblClick(folder->Item(0));
        editor = dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(
            dynamic_cast<TBTopak *>(NodeElement(folder->Item(0)))->Editor));
        ASSERT_NE(editor, nullptr);
        ui.Clear();
    }
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(OpakEditorClass, {});
        OpakHooks() = {};
        MainFixture::TearDown();
    }
    // Each window opened the way the manual tells: the layer menu, the library button and the
    // area field's menu of the editor.
    QList<QObject *> OpenEveryLibraryWindow() {
        QList<QObject *> roots{editor};
        auto trigger = [](QObject *in, const char *name) {
            QAction *a = in->findChild<QAction *>(name);
            EXPECT_NE(a, nullptr) << name;
            if (a)
                a->trigger();
        };
        trigger(editor->Grid(), "mi_SchichtDB");
        trigger(editor->Grid(), "miColor");
        if (QAbstractButton *b = editor->findChild<QAbstractButton *>("btn_WDB"))
            b->click();
        trigger(editor, "mi_Calculator");
        for (QObject *w : std::initializer_list<QObject *>{
                 TFormDB_Mat::Instance(), Tform_WDB::Instance(), TFormLayerColor::Instance(),
                 Tform_equation::Instance()}) {
            EXPECT_NE(w, nullptr);
            if (w)
                roots << w;
        }
        return roots;
    }
};

// The library and calculator chapters, from "Material Library" to "Calculator".
constexpr int kLibraryFirstPage = 84;
constexpr int kCalculatorPage = 90;

TEST_F(ManualWindows, EveryControlTheLibraryAndCalculatorChaptersNameExists) {
    const QString text = PdfPages(kLibraryFirstPage, kCalculatorPage);
    ASSERT_FALSE(text.isEmpty());
    const QSet<QString> names = NamesIn(OpenEveryLibraryWindow());
    // The chapters set each control's name in quotes as its window shows it.
    QStringList quoted;
    const QRegularExpression quote(QString::fromUtf8("\u201c([^\u201d]*)\u201d"));
    for (auto it = quote.globalMatch(text); it.hasNext();)
        quoted << it.next().captured(1).simplified();
    // The controls a user needs most, so that a chapter that stops quoting them is noticed.
    const char *const required[] = {
        "Open material library . . .", "Colors and pattern ...", "Calculator ...",
        "Category",                    "Library path:",          "Selected material:",
        "Edit",                        "Save",                   "Close",
        "EXTERNAL",                    "GROUND/ CEILING",        "LIB ---> FORM",
        "FORM ---> LIB",               "LIB ---> FORMS",         "DELETE",
        "SAVE LIB",                    "Equation to Form",       "Result to Form",
        "STO",                         "RCL",                    "CLRM",
        "GEO",                         "DIST.",                  "AREA",
        "VOL.",                        "ADD TO EQUATION",
    };
    for (const char *r : required)
        EXPECT_TRUE(quoted.contains(QString::fromUtf8(r)))
            << "the chapters do not name \"" << r << "\"";
    for (const QString &q : quoted)
        EXPECT_TRUE(names.contains(q)) << "the manual names \"" << q.toStdString()
                                       << "\", which no library or calculator window shows";
}

// The convention the units page gives is the one the orientation lists offer: every fixed
// direction of the external wall editor and of the window editor appears on it with its angle.
TEST_F(ManualWindows, OrientationConventionIsTheEditorsLists) {
    const QString text = PdfPages(11, 11);
    ASSERT_TRUE(text.contains("Units and Conventions"));
    auto *combo = editor->findChild<QComboBox *>("comboOrient");
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    for (const char *item : WindowOrientItems)
        items << QString::fromUtf8(item);
    const QRegularExpression direction(QString::fromUtf8("^(\\d+)\u00b0\\s+(\\S+)$"));
    int fixed = 0;
    for (const QString &item : items) {
        const QRegularExpressionMatch m = direction.match(item.simplified());
        if (!m.hasMatch())
            continue;
        ++fixed;
        const QString said = m.captured(1) + QString::fromUtf8("\u00b0 ") + m.captured(2);
        EXPECT_TRUE(text.contains(said))
            << "the units page does not give \"" << said.toStdString() << "\"";
    }
    EXPECT_EQ(fixed, 16) << "eight fixed directions in each of the two lists";
}

// The climate chapter says what ships and how a region's year comes in: every file of the
// shipped climate folder is named there, and the file type it tells the user to pick is one the
// variant window's climate file button offers.
struct ManualClimate : MainFixture {
    void SetUp() override {
        if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
            GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
        ASSERT_TRUE(fs::is_regular_file(kManual)) << kManual << " was not built";
        MainFixture::SetUp();
        RegisterVariantForm();
    }
    void TearDown() override {
        kv::RegisterEditorFactory("TFormVariant", {});
        MainFixture::TearDown();
    }
};

TEST_F(ManualClimate, ClimatePageNamesTheShippedFileAndTheImportTheWindowOffers) {
    const QString text = PdfPages(21, 21);
    ASSERT_TRUE(text.contains("Variant: Climate Data"));
    int shipped = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "Lib/ClimateData")) {
        ++shipped;
        const QString name = QString::fromStdString(entry.path().filename().string());
        EXPECT_TRUE(text.contains(name)) << "the climate page does not name " << name.toStdString();
    }
    EXPECT_GT(shipped, 0);
    const QString fileType = "Climate-Data (DWD-Format)";
    EXPECT_TRUE(text.contains(fileType));
    EXPECT_TRUE(text.contains("Klimaregion_B_DWD_2011"));

    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    kv::TreeNode *variantNode = Tree()->Tree().GetFirstNode()->Item(0);
    Tree()->Commands().OpenNodeDialog(variantNode);
    auto *window = dynamic_cast<TFormVariant *>(
        dynamic_cast<TEditorBase *>(FindVariantData(variantNode)->Editor));
    ASSERT_NE(window, nullptr);
    ui.Clear();
    ui.ScriptFiles({""});
    auto *button = window->findChild<QPushButton *>("button_TRY");
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(ui.FileChoices.size(), 1u);
    EXPECT_NE(ui.FileChoices[0].Filter.find(fileType.toStdString()), std::string::npos)
        << ui.FileChoices[0].Filter;
}

struct ManualWindowHelp : MainFixture {
    void TearDown() override {
        form.reset();
        kv::RegisterEditorFactory(ADJWindowEditorClass, {});
        MainFixture::TearDown();
    }
};

// The help document of the window-between-zones editor names its controls as the editor shows
// them.
TEST_F(ManualWindowHelp, NamesTheEditorsControls) {
    const fs::path help = fs::path(KV_BUILD_DIR) / "Help" / "window.pdf";
    if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
    ASSERT_TRUE(fs::is_regular_file(help)) << help << " was not built";
    std::string raw;
    if (FILE *pipe = popen(("pdftotext -q '" + help.string() + "' - 2>/dev/null").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            raw.append(buffer.data(), n);
        pclose(pipe);
    }
    const QString text = QString::fromUtf8(raw).simplified();
    RegisterWinAdjForm();
    ASSERT_TRUE(form->OpenProjectFile(QString::fromStdString(
        (fs::path(KV_TEST_DATA) / "adjacent/twozones.kvd").string())));
    kv::TreeNode *node = nullptr;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (!node && dynamic_cast<TADJWindow *>(NodeElement(n)))
            node = n;
    ASSERT_NE(node, nullptr);
    Tree()->Commands().TVDblClick(node);
    auto *editor = dynamic_cast<TFormWinAdj *>(
        dynamic_cast<TEditorBase *>(dynamic_cast<TADJWindow *>(NodeElement(node))->Editor));
    ASSERT_NE(editor, nullptr);
    const QSet<QString> names = NamesIn({editor});
    const char *const named[] = {"General Settings",
                                 "Optical Properties",
                                 "Results",
                                 "Window Indication",
                                 "Comment",
                                 "Different Orientation to External Element",
                                 "Orientation",
                                 "Slope",
                                 "Total Window Area",
                                 "Glazing-Type",
                                 "External Shading",
                                 "Copy to marked window elements",
                                 "Clear selected line",
                                 "Display Timing Diagram",
                                 "Display Table Form",
                                 "Display Monthly Results",
                                 "Data have been changed. Start new simulation !",
                                 "Accept",
                                 "Close"};
    for (const char *n : named) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(n))) << "the help does not name \"" << n << "\"";
        EXPECT_TRUE(names.contains(QString::fromUtf8(n))) << "the editor shows no \"" << n << "\"";
    }
}

} // namespace
