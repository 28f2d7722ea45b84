// One project file gives one set of figures however it is run: kv_run's, a START in the windows
// right after opening, a START after an untouched OK in each kind of window, after Cancel in every
// kind, and after a click on every node of the tree agree in every zone figure to the last digit
// and in every result series; and a START writes no input: the file saved after it is the file
// saved before it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/run/ExactFigures.h"
#include "core/zone/ZoneElement.h"

namespace {

using windowwalk::ChangedLines;

#ifdef KV_RUN_PROGRAM

// A project of the table: a file of the checkout, or template 1 with lines set to other values.
struct FigureCase {
    const char *name;
    const char *source; // relative to the checkout
    // {key, occurrence of the key in the file from 1, value}
    std::vector<std::tuple<const char *, int, const char *>> lines;
};

// Sets the value of the `occurrence`-th line `key = ...` of the file, its indentation and key kept.
void SetLine(QByteArray &bytes, const char *key, int occurrence, const char *value) {
    QList<QByteArray> lines = bytes.split('\n');
    int seen = 0;
    for (QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.startsWith(key))
            continue;
        const QByteArray rest = trimmed.mid(static_cast<int>(qstrlen(key))).trimmed();
        if (!rest.startsWith('=') || ++seen != occurrence)
            continue;
        const int equals = static_cast<int>(line.indexOf('='));
        line = line.left(equals + 1) + " " + value + "\r";
        bytes = lines.join('\n');
        return;
    }
    ADD_FAILURE() << "no line " << occurrence << " " << key;
}

void PrintTo(const FigureCase &c, std::ostream *os) { *os << c.name; }

const FigureCase Cases[] = {
    {"template1", "Templates/template1.kvd", {}},
    {"template2", "Templates/template2.kvd", {}},
    {"template3", "Templates/template3.kvd", {}},
    {"template4", "Templates/template4.kvd", {}},
    {"template5", "Templates/template5.kvd", {}},
    {"template6", "Templates/template6.kvd", {}},
    {"template7", "Templates/template7.kvd", {}},
    {"template8", "Templates/template8.kvd", {}},
    {"twozones", "tests/data/adjacent/twozones.kvd", {}},
    {"box", "tests/data/engine/box.kvd", {}},
    {"threeadjacent", "tests/data/report/threeadjacent.kvd", {}},
    {"everykind", "tests/data/variant/everykind.kvd", {}},
    {"box600", "tests/data/window/box600.kvd", {}},
    {"unreadable_schedule_line", "tests/data/zone/unreadable_schedule_line.kvd", {}},
    // The window's overhang on a wall tilted to 45 degrees, the window following the wall's slope
    // and with a slope of its own.
    {"overhang_tilted_following",
     "Templates/template1.kvd",
     {{"DEG_SLOPE", 1, "45"}, {"OVERH", 2, "1"}, {"FS_OP", 2, "1.0"}, {"FS_Oa", 2, "0.3"}}},
    {"overhang_tilted_own",
     "Templates/template1.kvd",
     {{"DEG_SLOPE", 1, "45"},
      {"ORDIFF", 1, "1"},
      {"DEG_SLOPE", 2, "45"},
      {"OVERH", 2, "1"},
      {"FS_OP", 2, "1.0"},
      {"FS_Oa", 2, "0.3"}}},
    // An office zone whose area and volume formulas disagree with their stored values.
    {"office_area_differs",
     "Templates/template1.kvd",
     {{"ZONE_TYPE", 1, "2"}, {"AN", 1, "5.0*8.0"}}},
    {"office_volume_differs",
     "Templates/template1.kvd",
     {{"ZONE_TYPE", 1, "2"}, {"VZ_data", 1, "100.00"}}},
    // The area formula against its stored value under the zone's standard gains.
    {"area_differs", "Templates/template1.kvd", {{"AN", 1, "5.0*8.0"}}},
    // A glazing by its index, the window's lines those of that glazing.
    {"glazing_index", "Templates/template1.kvd", {{"CHOICE", 1, "0"}}},
    // The basement floor linked to the basement walls, its boundary coefficient one the link's
    // rule replaces.
    {"ground_linked",
     "Templates/template6.kvd",
     {{"BOUND", 1, "12"}, {"TC_BOUND", 1, "1"}, {"HSE", 1, "2.5"}}},
};

// The paths a project's figures take: kv_run, and the windows' START after what a test does.
struct FigurePaths : windowwalk::EveryWindow {
    QString file;                   // the case's project, as written
    int opened = 0;                 // copies opened so far
    std::unique_ptr<QProcess> each; // the kv_run of KvRunEachFigures, once started

    // kv_run --exact of the case's project, or of `project`: the exact figures of each variant
    // that ran, in order, an empty text for one its check refused.
    std::vector<std::string> KvRunFigures(const QString &project = {}) {
        QProcess run;
        run.setWorkingDirectory(KV_SOURCE_DIR);
        run.start(KV_RUN_PROGRAM, {"--exact", project.isEmpty() ? file : project, KV_SOURCE_DIR});
        EXPECT_TRUE(run.waitForFinished(-1));
        return FiguresIn(QString::fromLocal8Bit(run.readAllStandardOutput()));
    }
    // As KvRunFigures of the case's project, by one kv_run --each that runs every project asked
    // of it in turn: a search that tries a hundred texts of a project starts one process, and
    // its kv_run reads the climate once.
    std::vector<std::string> KvRunEachFigures() {
        if (!each) {
            each = std::make_unique<QProcess>();
            each->setWorkingDirectory(KV_SOURCE_DIR);
            each->setStandardErrorFile(QProcess::nullDevice());
            each->start(KV_RUN_PROGRAM, {"--exact", "--each", KV_SOURCE_DIR});
        }
        each->write(file.toLocal8Bit() + "\n");
        QString out;
        for (;;) {
            while (!each->canReadLine())
                if (!each->waitForReadyRead(-1)) {
                    ADD_FAILURE() << "kv_run --each ended: " << out.toStdString();
                    return {};
                }
            const QString line = QString::fromLocal8Bit(each->readLine());
            if (line.startsWith("end of project, status "))
                return FiguresIn(out);
            out += line;
        }
    }
    void TearDown() override {
        if (each) {
            each->closeWriteChannel();
            EXPECT_TRUE(each->waitForFinished(-1));
            each.reset();
        }
        windowwalk::EveryWindow::TearDown();
    }
    static std::vector<std::string> FiguresIn(const QString &out) {
        std::vector<std::string> figures;
        bool ran = false;
        for (const QString &line : out.split('\n')) {
            if (line.startsWith("Variant: ")) {
                figures.emplace_back();
                ran = false;
            } else if (!figures.empty() && line.startsWith("  exact zone")) {
                ran = true;
            }
            if (ran && (line.startsWith("  exact zone") || line.startsWith("    ")))
                figures.back() += line.toStdString() + "\n";
        }
        return figures;
    }

    // A fresh copy of the case's project opened in the windows.
    void OpenCopy() {
        const QString copy = dir.filePath(QString("open%1.kvd").arg(++opened));
        ASSERT_TRUE(QFile::copy(file, copy));
        if (Tree() && Tree()->Commands().Modified())
            ui.Script({kv::MsgAnswer::No});
        ASSERT_TRUE(form->OpenProjectFile(copy));
        ui.Clear();
    }
    std::vector<kv::TreeNode *> Variants() {
        std::vector<kv::TreeNode *> variants;
        for (std::size_t r = 0; r < Tree()->Tree().Count(); ++r) {
            kv::TreeNode *project = Tree()->Tree().Item(r);
            for (std::size_t i = 0; i < project->Count(); ++i)
                if (FindVariantData(project->Item(i)))
                    variants.push_back(project->Item(i));
        }
        return variants;
    }
    // The file the last Saved() wrote.
    QString SavedPath() const { return dir.filePath(QString("saved%1.kvd").arg(opened)); }
    QByteArray Saved() {
        const QString saved = SavedPath();
        EXPECT_TRUE(form->SaveProjectAs(saved));
        ui.Clear();
        QFile f(saved);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // START on each variant in turn after `what`: each gives kv_run's figures, or is refused
    // where kv_run refused it; and the file saved after the runs is the file saved before them
    // (unless `saves` is false: a save would take over an open window).
    void StartEachVariant(const std::vector<std::string> &expected, const std::string &what,
                          bool saves = true) {
        const QByteArray before = saves ? Saved() : QByteArray();
        const std::vector<kv::TreeNode *> variants = Variants();
        ASSERT_EQ(variants.size(), expected.size()) << what;
        for (std::size_t v = 0; v < variants.size(); ++v) {
            Tree()->SelectNode(variants[v]);
            Click("btn_StartSim");
            Flush();
            ui.Clear();
            TVariantData *data = FindVariantData(variants[v]);
            if (expected[v].empty()) {
                EXPECT_NE(data->VarData.ResultsValid, 1)
                    << "START after " << what << " ran a variant kv_run refuses";
                continue;
            }
            ASSERT_EQ(data->VarData.ResultsValid, 1) << what;
            EXPECT_EQ(kv::ExactFigures(*data), expected[v])
                << "START after " << what << ", variant " << data->NAME;
        }
        if (!saves)
            return;
        const QByteArray after = Saved();
        EXPECT_TRUE(after == before)
            << "the file saved after START after " << what
            << " differs from the one saved before:" << ChangedLines(before, after);
    }
};

struct OneFigureEveryWay : FigurePaths, ::testing::WithParamInterface<FigureCase> {
    void SetUp() override {
        FigurePaths::SetUp();
        const FigureCase &c = GetParam();
        QFile f(QString(KV_SOURCE_DIR) + "/" + c.source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.source;
        QByteArray bytes = f.readAll();
        for (const auto &[key, occurrence, value] : c.lines)
            SetLine(bytes, key, occurrence, value);
        file = dir.filePath(QString(c.name) + ".kvd");
        WriteFile(file, bytes);
    }
};

TEST_P(OneFigureEveryWay, KvRunAndStartAfterOpeningOkCancelOrClickGiveTheSameFigures) {
    const std::vector<std::string> expected = KvRunFigures();
    ASSERT_FALSE(expected.empty());
    OpenCopy();
    StartEachVariant(expected, "opening");

    // The kinds of window, by the place of their first node among all nodes.
    OpenCopy();
    std::vector<std::size_t> kinds;
    ForEachWindowNode([&](kv::TreeNode *node, TEditorBase *) {
        const std::vector<kv::TreeNode *> all = Tree()->Tree().AllNodes();
        kinds.push_back(
            static_cast<std::size_t>(std::find(all.begin(), all.end(), node) - all.begin()));
    });
    ASSERT_FALSE(kinds.empty());
    for (std::size_t k : kinds) {
        OpenCopy();
        kv::TreeNode *node = Tree()->Tree().AllNodes()[k];
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        ui.Clear();
        auto *editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
        ASSERT_NE(editor, nullptr) << node->Text();
        const std::string what = "an untouched OK in " + editor->objectName().toStdString();
        editor->AcceptData();
        NodeElement(node)->CloseForm();
        Flush();
        ui.Clear();
        StartEachVariant(expected, what);
    }

    OpenCopy();
    ForEachWindowNode([&](kv::TreeNode *, TEditorBase *editor) {
        editor->findChild<QPushButton *>("btnCancel")->click();
        Flush();
    });
    StartEachVariant(expected, "Cancel in every kind of window");

    OpenCopy();
    for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
        Tree()->SelectNode(node);
        Flush();
        ui.Clear();
    }
    StartEachVariant(expected, "a click on every node");
}

INSTANTIATE_TEST_SUITE_P(Projects, OneFigureEveryWay, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FigureCase> &i) {
                             return std::string(i.param.name);
                         });

// ---------------------------------------------------------------- every key of every kind
//
// Generated from the projects' own element blocks, as the writer puts each kind's keys: for each
// kind of element, one element after another of the kind in each project gets every key its
// block holds set to an expression, to a text longer than any field, or to a value that
// disagrees with the keys beside it (a stored copy and its source), every number of its comma
// lists (layers, optics rows, schedules, thermal bridges) changed, and the keys its kind has
// elsewhere that it lacks; the rules get values they act on; each layered kind gets a second
// section of other thicknesses. Each such project, run over a winter or a summer week, gives one
// figure by kv_run, START after opening, START with the element's window open, START after an
// untouched OK in it, kv_run of the file saved after that OK, START in the variant's window,
// START after an OK of the partner zone's window, and START after a click; the untouched OK
// writes no line but those listed with their rules; an OK after a real edit runs as kv_run runs
// the file it saves; and a rule's case gives the figure of the same project with the rule
// applied by hand. A variant kv_run refuses fails the case unless the case is a refusal.

// Templates of one zone, of two zones with ground and coupling, of a tilted roof, and the test
// project holding every kind.
const char *const KeyProjects[] = {"Templates/template1.kvd", "Templates/template3.kvd",
                                   "Templates/template8.kvd", "tests/data/variant/everykind.kvd"};

enum class KeyValues {
    Expression,
    Long,
    DisagreeEven,
    DisagreeOdd,
    Rule,
    TwoSections
};

// The week a case runs: the second of January, or the second of July, when the sun acts most.
enum class Season { Winter, Summer };

// The lines of the tree's own state: no editor reads them.
bool TreeStateKey(const QByteArray &key) {
    return key == "EXPND" || key == "FLAGS" || key == "SELECT";
}

// A block of the file: its BEGIN and END lines.
struct Span {
    qsizetype begin = -1, end = -1;
};

// The blocks "BEGIN kind" to "END kind" of the file, in the order they begin.
std::vector<Span> BlocksOf(const QList<QByteArray> &lines, const QByteArray &kind) {
    std::vector<Span> out;
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines[i].trimmed();
        if (t == "BEGIN " + kind) {
            open.push_back(i);
        } else if (t == "END " + kind && !open.empty()) {
            out.push_back({open.back(), i});
            open.pop_back();
        }
    }
    std::sort(out.begin(), out.end(), [](Span a, Span b) { return a.begin < b.begin; });
    return out;
}

struct KeyLine {
    qsizetype line;
    QByteArray key, value;
};

// The key lines of the block itself, not of the blocks within it.
std::vector<KeyLine> OwnKeys(const QList<QByteArray> &lines, Span block) {
    std::vector<KeyLine> out;
    int depth = 0;
    for (qsizetype i = block.begin + 1; i < block.end; ++i) {
        const QByteArray t = lines[i].trimmed();
        if (t.startsWith("BEGIN ")) {
            ++depth;
        } else if (t.startsWith("END ")) {
            --depth;
        } else if (depth == 0 && !t.startsWith("//")) {
            const qsizetype equals = t.indexOf('=');
            if (equals <= 0)
                continue;
            const QByteArray key = t.left(equals).trimmed();
            if (key.contains(' ') || TreeStateKey(key))
                continue;
            out.push_back({i, key, t.mid(equals + 1).trimmed()});
        }
    }
    return out;
}

// The kinds of element blocks a file holds, in the order they first appear. The variant and the
// project have cases of their own (VariantAndProjectCases); sections and folders are no
// elements.
std::vector<QByteArray> ElementKinds(const QList<QByteArray> &lines) {
    std::vector<QByteArray> kinds;
    for (const QByteArray &line : lines) {
        const QByteArray t = line.trimmed();
        if (!t.startsWith("BEGIN "))
            continue;
        const QByteArray kind = t.mid(6).trimmed();
        if (kind == "PROJECT" || kind == "VARIANT" || kind == "OBJ_WALL" || kind == "NODE_SpBT" ||
            kind.endsWith("_FOLDER"))
            continue;
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    return kinds;
}

bool IsWhole(const QByteArray &v) {
    static const QRegularExpression whole("^[+-]?\\d+$");
    return whole.match(QString::fromLatin1(v)).hasMatch();
}
bool IsDecimal(const QByteArray &v) {
    static const QRegularExpression decimal("^[+-]?\\d+\\.\\d*$");
    return decimal.match(QString::fromLatin1(v)).hasMatch();
}

// The value of a key line under `values`, or none where that value has no form for it (a list
// of values, a text where a number is meant).
std::optional<QByteArray> VariedValue(KeyValues values, const QByteArray &v, bool alternate) {
    const bool number = IsWhole(v) || IsDecimal(v);
    switch (values) {
    case KeyValues::Expression:
        return number ? std::optional<QByteArray>("1*" + v) : std::nullopt;
    case KeyValues::Long: {
        if (IsDecimal(v))
            return v + QByteArray(40, '0');
        if (IsWhole(v)) {
            const bool sign = v.startsWith('-') || v.startsWith('+');
            return v.left(sign ? 1 : 0) + QByteArray(40, '0') + v.mid(sign ? 1 : 0);
        }
        if (v.contains(','))
            return std::nullopt;
        QByteArray text = v;
        while (text.size() < 160)
            text += " a text longer than its field";
        return text;
    }
    case KeyValues::DisagreeEven:
    case KeyValues::DisagreeOdd:
        if (!number || !alternate)
            return std::nullopt;
        if (v == "0" || v == "1")
            return QByteArray(v == "0" ? "1" : "0");
        if (IsWhole(v))
            return QByteArray::number(v.toLongLong() + 1);
        return QByteArray::number(v.toDouble() == 0 ? 0.5 : v.toDouble() * 1.5, 'g', 6);
    default:
        return std::nullopt;
    }
}

// The values the rules act on, on showing, on OK or in the run, by kind; a key of the parent
// element's block where the rule looks at the parent. `byHand`: the keys of the element that
// give the same project with the rule applied by hand, a null value the source file's own; its
// run must give the case's figure. A case of `refused` inputs is refused on every path.
struct RuleValues {
    const char *kind;
    const char *what;
    std::vector<std::pair<const char *, const char *>> keys, parentKeys;
    std::vector<std::pair<const char *, const char *>> byHand = {};
    bool refused = false;
    Season season = Season::Summer;
};

// Projections on a face that is not upright: none.
const std::vector<std::pair<const char *, const char *>> NoProjections = {
    {"HORIZ", "0"}, {"OVERH", "0"}, {"SIDEW", "0"}};

const std::vector<std::pair<const char *, const char *>> TiltedProjections = {
    {"DEG_SLOPE", "45"}, {"SLOPE", "1"},     {"HORIZ", "1"},    {"OVERH", "1"},
    {"SIDEW", "1"},      {"FS_OP", "1.0"},   {"FS_Oa", "0.3"},  {"FS_SP1", "1.0"},
    {"FS_SP2", "1.0"},   {"FS_Dh1", "10.0"}, {"FS_Hh1", "6.0"}, {"FS_Dh5", "10.0"},
    {"FS_Hh5", "6.0"}};

// The variant window's rules: without an external data file its switches show unticked and its
// column lists empty; a location by user; a day the month lacks shown as the month's last; a
// region other than the one whose file the variant names; the missing climate's marks.
std::vector<RuleValues> VariantAndProjectRules() {
    return {
        {"VARIANT",
         "no_external_file_with_its_switches",
         {{"CHKTSKY", "1"},
          {"CALCTSKY", "2"},
          {"CALCTAMB", "1"},
          {"CHK_TE", "1"},
          {"CHK_RAD", "1"},
          {"TSKY_FILE", "0"},
          {"TAMB_FILE", "1"},
          {"TE_FILE", "2"},
          {"IDIR_FILE", "3"},
          {"IDIF_FILE", "4"}},
         {},
         {},
         true},
        {"VARIANT",
         "location_by_user",
         {{"USER_LOC", "1"}, {"LAT", "30.0"}, {"LONG", "12.5"}, {"L0", "15.0"}},
         {}},
        // Without the user's location the climate file's holds, whatever the lines say.
        {"VARIANT",
         "location_of_the_climate_file",
         {{"USER_LOC", "0"}, {"LAT", "30.0"}, {"LONG", "12.5"}, {"L0", "30.0"}},
         {},
         {{"LAT", nullptr}, {"LONG", nullptr}, {"L0", nullptr}}},
        {"VARIANT",
         "day_the_month_lacks",
         {{"STARTM", "1"}, {"STARTD", "30"}, {"STOPM", "2"}, {"STOPD", "4"}},
         {}},
        {"VARIANT", "region_of_another_file", {{"REGION", "0"}}, {}},
        {"VARIANT", "climate_file_missing", {{"TRYORT", "not installed.try"}}, {}, {}, true},
    };
}

std::vector<RuleValues> Rules() {
    std::vector<RuleValues> rules = VariantAndProjectRules();
    // Shading by projections only on an upright face.
    RuleValues wall{"OPAK_ELEMENT", "tilted_projections", TiltedProjections, {}, NoProjections};
    // The standard's moisture settings in force over other values in the fields.
    wall.keys.insert(wall.keys.end(), {{"GL_NORM", "1"}, {"GL_Tt", "100"}, {"GL_T_Ta", "3.0"}});
    rules.push_back(wall);
    RuleValues window{"TRANS_ELEMENT", "tilted_projections", TiltedProjections, {}, NoProjections};
    window.keys.insert(window.keys.begin(), {"ORDIFF", "1"});
    rules.push_back(window);
    rules.push_back(
        {"TRANS_ELEMENT", "glazing_u_above_its_maximum", {{"UGLAS", "6.5"}, {"FIX_U", "1"}}, {}});
    // A link's boundary coefficient in force over the element's own: linked to the element after
    // it in its folder (one is made where it stands alone), which holds the surface temperature.
    rules.push_back({"BOUNDARY_ELEMENT",
                     "linked_with_a_coefficient_of_its_own",
                     {{"BOUND", "12"}, {"TC_BOUND", "1"}, {"HSE", "2.5"}},
                     {},
                     {{"HSE", "1000"}},
                     false,
                     Season::Winter});
    rules.push_back({"TRANS_ELEMENT",
                     "following_a_wall_of_refused_direction",
                     {{"ORDIFF", "0"}},
                     {{"ORIENT", "-1"}},
                     {},
                     true});
    return rules;
}

struct KeyCase {
    std::string name;
    std::string source;
    QByteArray kind;
    KeyValues values;
    std::string rule; // the rule's name for KeyValues::Rule
    int element = 0;  // which element of the kind, counted over the file's
    Season season = Season::Winter;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

QList<QByteArray> LinesOf(const std::string &source) {
    QFile f(QString(KV_SOURCE_DIR) + "/" + QString::fromStdString(source));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

bool Layered(const QByteArray &kind) {
    return kind == "OPAK_ELEMENT" || kind == "BOUNDARY_ELEMENT" || kind == "ADJOPAK_ELEMENT";
}

// The generated values of each kind, each on the next element of the kind in the file (the
// first again after the last), in turn in a winter and a summer week. The expressions come with
// the keys the block lacks; the disagreeing values with every other number of the comma lists,
// the even fields in one case and the odd in the other.
const std::pair<KeyValues, const char *> Generated[] = {
    {KeyValues::Expression, "expression"},
    {KeyValues::Long, "long"},
    {KeyValues::DisagreeEven, "disagree_even"},
    {KeyValues::DisagreeOdd, "disagree_odd"}};

Season SeasonOf(std::size_t i) { return i % 2 == 0 ? Season::Winter : Season::Summer; }

std::vector<KeyCase> KeyCases() {
    std::vector<KeyCase> cases;
    for (const char *source : KeyProjects) {
        const QList<QByteArray> lines = LinesOf(source);
        std::string project = QFileInfo(source).baseName().toStdString();
        for (const QByteArray &kind : ElementKinds(lines)) {
            const std::string k = kind.toStdString();
            for (std::size_t i = 0; i < std::size(Generated); ++i)
                cases.push_back({project + "_" + k + "_" + Generated[i].second, source, kind,
                                 Generated[i].first, "", static_cast<int>(i), SeasonOf(i)});
            if (Layered(kind))
                cases.push_back({project + "_" + k + "_two_sections", source, kind,
                                 KeyValues::TwoSections, "", 0, Season::Winter});
            for (const RuleValues &r : Rules())
                if (kind == r.kind)
                    cases.push_back({project + "_" + k + "_" + r.what, source, kind,
                                     KeyValues::Rule, r.what, 0, r.season});
        }
    }
    return cases;
}

// The case's element: the kind's element at its place among the file's, counted round.
Span CaseBlock(const KeyCase &c, const QList<QByteArray> &lines) {
    const std::vector<Span> blocks = BlocksOf(lines, c.kind);
    return blocks.empty() ? Span{} : blocks[static_cast<std::size_t>(c.element) % blocks.size()];
}

// A comma list with its numbers of even (`parity` 0) or odd places changed: a decimal one half
// more, a whole number one less (one more from 0 and 1), as the lists' whole numbers are hours,
// days, months and counts that end where their range ends; its texts kept.
QByteArray VariedList(const QByteArray &value, int parity) {
    QList<QByteArray> fields = value.split(',');
    for (int i = 0; i < fields.size(); ++i) {
        if (i % 2 != parity)
            continue;
        const QByteArray f = fields[i].trimmed();
        if (IsWhole(f))
            fields[i] = " " + QByteArray::number(f.toLongLong() > 1 ? f.toLongLong() - 1
                                                                    : f.toLongLong() + 1);
        else if (IsDecimal(f))
            fields[i] = " " + *VariedValue(KeyValues::DisagreeEven, f, true);
    }
    QByteArray out = fields.join(',');
    return out.trimmed();
}

// The key lines the kind's blocks hold elsewhere in the projects and this block lacks, each
// with the first value found for it, added after the block's own key lines one by one: {line,
// the line's value and the added line after it}.
std::vector<std::pair<qsizetype, QByteArray>> LackedKeyLines(const KeyCase &c,
                                                             const QList<QByteArray> &lines,
                                                             Span block) {
    const std::vector<KeyLine> own = OwnKeys(lines, block);
    std::vector<std::pair<QByteArray, QByteArray>> lacked;
    for (const char *source : KeyProjects) {
        const QList<QByteArray> other = LinesOf(source);
        for (Span b : BlocksOf(other, c.kind))
            for (const KeyLine &k : OwnKeys(other, b)) {
                const auto same = [&k](const auto &o) { return o.key == k.key; };
                if (std::none_of(own.begin(), own.end(), same) &&
                    std::none_of(lacked.begin(), lacked.end(),
                                 [&k](const auto &l) { return l.first == k.key; }))
                    lacked.emplace_back(k.key, k.value);
            }
    }
    std::vector<std::pair<qsizetype, QByteArray>> out;
    for (std::size_t i = 0; i < lacked.size() && i < own.size(); ++i) {
        QByteArray lead;
        for (char ch : lines[own[i].line]) {
            if (ch != ' ' && ch != '\t')
                break;
            lead += ch;
        }
        out.emplace_back(own[i].line, own[i].value + "\r\n" + lead + lacked[i].first + " = " +
                                          lacked[i].second);
    }
    return out;
}

// The set key lines of a case, {line, value}, as the generator makes them for the case's element
// of the file.
std::vector<std::pair<qsizetype, QByteArray>> CaseLines(const KeyCase &c,
                                                        const QList<QByteArray> &lines) {
    std::vector<std::pair<qsizetype, QByteArray>> out;
    const Span block = CaseBlock(c, lines);
    if (block.begin < 0)
        return out;
    const std::vector<KeyLine> keys = OwnKeys(lines, block);
    if (c.values == KeyValues::DisagreeEven || c.values == KeyValues::DisagreeOdd) {
        const int parity = c.values == KeyValues::DisagreeEven ? 0 : 1;
        std::vector<KeyLine> lists = keys;
        // The lists of the sections within the element: layers.
        for (Span wall : BlocksOf(lines, "OBJ_WALL"))
            if (wall.begin > block.begin && wall.end < block.end)
                for (const KeyLine &k : OwnKeys(lines, wall))
                    lists.push_back(k);
        for (const KeyLine &k : lists)
            if (k.value.contains(','))
                if (const QByteArray v = VariedList(k.value, parity); v != k.value)
                    out.emplace_back(k.line, v);
    }
    if (c.values == KeyValues::Expression)
        out = LackedKeyLines(c, lines, block);
    if (c.values == KeyValues::Rule) {
        for (const RuleValues &r : Rules()) {
            if (c.rule != r.what || c.kind != r.kind)
                continue;
            auto set = [&](const std::vector<KeyLine> &in, const char *key, const char *value) {
                for (const KeyLine &k : in)
                    if (k.key == key)
                        out.emplace_back(k.line, QByteArray(value));
            };
            for (const auto &[key, value] : r.keys)
                set(keys, key, value);
            // The parent: the innermost block of another kind around the element.
            Span parent;
            for (const QByteArray &line : lines) {
                const QByteArray t = line.trimmed();
                if (!t.startsWith("BEGIN "))
                    continue;
                for (Span b : BlocksOf(lines, t.mid(6).trimmed()))
                    if (b.begin < block.begin && b.end > block.end &&
                        (parent.begin < 0 || b.begin > parent.begin))
                        parent = b;
            }
            if (parent.begin >= 0)
                for (const auto &[key, value] : r.parentKeys)
                    set(OwnKeys(lines, parent), key, value);
        }
        return out;
    }
    int numbers = 0;
    for (const KeyLine &k : keys) {
        const bool number = IsWhole(k.value) || IsDecimal(k.value);
        const bool alternate =
            number && (numbers++ % 2 == (c.values == KeyValues::DisagreeEven ? 0 : 1));
        std::optional<QByteArray> v = VariedValue(c.values, k.value, alternate);
        // A line that carries a lacked key after it keeps it after its own new value.
        for (auto &[line, value] : out)
            if (line == k.line && value.contains('\n')) {
                value = v.value_or(k.value) + value.mid(value.indexOf('\r'));
                v.reset();
            }
        if (v)
            out.emplace_back(k.line, *v);
    }
    return out;
}

// The line with its key kept and `value` after the '='.
QByteArray WithValue(const QByteArray &line, const QByteArray &value) {
    const qsizetype equals = line.indexOf('=');
    return line.left(equals + 1) + " " + value + (line.endsWith('\r') ? "\r" : "");
}

// The fields of a layer line after its '=', trimmed.
QList<QByteArray> LayerFields(const QByteArray &line) {
    QList<QByteArray> fields = line.mid(line.indexOf('=') + 1).split(',');
    for (QByteArray &f : fields)
        f = f.trimmed();
    return fields;
}

// The file with the case's element given a second section: the first section again, with an
// area of its own and each layer's thickness `factor` times the first's.
QByteArray WithSecondSection(const QList<QByteArray> &lines, const KeyCase &c, double factor) {
    QList<QByteArray> out = lines;
    const Span block = CaseBlock(c, lines);
    if (block.begin < 0)
        return out.join('\n');
    for (Span wall : BlocksOf(lines, "OBJ_WALL")) {
        if (wall.begin < block.begin || wall.end > block.end)
            continue;
        QList<QByteArray> copy = lines.mid(wall.begin, wall.end - wall.begin + 1);
        for (QByteArray &line : copy) {
            const QByteArray t = line.trimmed();
            if (t.startsWith("AREA"))
                line = WithValue(line, "1.0");
            else if (t.startsWith("NAME"))
                line = WithValue(line, "Second section");
            else if (t.startsWith("LAYER")) {
                QList<QByteArray> fields = LayerFields(line);
                if (factor != 1)
                    fields[1] = QByteArray::number(fields[1].toDouble() * factor, 'g', 6);
                line = WithValue(line, fields.join(", "));
            }
        }
        for (qsizetype i = copy.size() - 1; i >= 0; --i)
            out.insert(wall.end + 1, copy[i]);
        break;
    }
    return out.join('\n');
}

// A run of a week: every variant of the file runs from the 8th to the 14th of January, or of
// July.
void ShortPeriod(QList<QByteArray> &lines, Season season) {
    const QByteArray month = season == Season::Winter ? "0" : "6";
    for (const Span v : BlocksOf(lines, "VARIANT"))
        for (const KeyLine &k : OwnKeys(lines, v)) {
            if (k.key == "STARTM" || k.key == "STOPM")
                lines[k.line] = WithValue(lines[k.line], month);
            else if (k.key == "STARTD")
                lines[k.line] = WithValue(lines[k.line], "7");
            else if (k.key == "STOPD")
                lines[k.line] = WithValue(lines[k.line], "13");
        }
}

// A ground element's tree name written as its editor works it out: the element's own name, and
// for a linked element " -> linked with <...>" after it. No run reads it.
std::string WorkedOutTreeName(const QList<QByteArray> &before, qsizetype i,
                              const QByteArray &after) {
    if (!before[i].trimmed().startsWith("NAME") || !after.trimmed().startsWith("NAME"))
        return {};
    for (Span ground : BlocksOf(before, "BOUNDARY_ELEMENT")) {
        const std::vector<KeyLine> keys = OwnKeys(before, ground);
        // The element's own NAME line, not a section's.
        if (std::none_of(keys.begin(), keys.end(), [&](const KeyLine &k) { return k.line == i; }))
            continue;
        for (const KeyLine &k : keys)
            if (k.key == "BTNAME") {
                const QByteArray is = after.mid(after.indexOf('=') + 1).trimmed();
                return is == k.value || is.startsWith(k.value + " -> linked with <")
                           ? "the tree's name: the element's name and its link"
                           : "";
            }
    }
    return {};
}

// Why a line written by an untouched OK changes no figure, or an empty text where it is not
// one of the listed lines: the layer line of a section after the first, which takes the first
// section's thickness of the layer and nothing else (the sections are one build-up of layers,
// and the run takes the first section's thicknesses too).
std::string ListedLine(const QList<QByteArray> &before, qsizetype i, const QByteArray &after) {
    if (const std::string name = WorkedOutTreeName(before, i, after); !name.empty())
        return name;
    if (!before[i].trimmed().startsWith("LAYER") || !after.trimmed().startsWith("LAYER"))
        return {};
    // The section of the line and the element's first section: the sections of an element
    // follow each other, blank lines between them.
    const std::vector<Span> walls = BlocksOf(before, "OBJ_WALL");
    Span section, first;
    for (Span wall : walls)
        if (wall.begin < i && wall.end > i)
            section = wall;
    if (section.begin < 0)
        return {};
    first = section;
    for (bool earlier = true; earlier;) {
        earlier = false;
        qsizetype j = first.begin - 1;
        while (j >= 0 && before[j].trimmed().isEmpty())
            --j;
        for (Span wall : walls)
            if (wall.end == j) {
                first = wall;
                earlier = true;
            }
    }
    if (first.begin == section.begin)
        return {};
    const qsizetype layer = [&] {
        qsizetype n = 0;
        for (qsizetype j = section.begin; j < i; ++j)
            n += before[j].trimmed().startsWith("LAYER") ? 1 : 0;
        return n;
    }();
    QByteArray firstLayer;
    for (qsizetype j = first.begin, n = 0; j < first.end; ++j)
        if (before[j].trimmed().startsWith("LAYER") && n++ == layer)
            firstLayer = before[j];
    QList<QByteArray> was = LayerFields(before[i]), is = LayerFields(after);
    if (firstLayer.isEmpty() || was.size() != is.size() || was.size() < 2)
        return {};
    if (is[1] != LayerFields(firstLayer)[1])
        return {};
    was[1] = is[1];
    return was == is ? "one build-up of layers: the first section's thickness" : "";
}

// The rule of a case, if it is one.
const RuleValues *RuleOf(const KeyCase &c) {
    static const std::vector<RuleValues> rules = Rules();
    static const std::vector<RuleValues> variantRules = VariantAndProjectRules();
    if (c.values != KeyValues::Rule)
        return nullptr;
    for (const std::vector<RuleValues> *list : {&rules, &variantRules})
        for (const RuleValues &r : *list)
            if (c.rule == r.what && c.kind == r.kind)
                return &r;
    return nullptr;
}

// The file with a second element in the folder of the case's element where it stands alone: a
// copy of it under another name, for a link to find an element beside it.
QList<QByteArray> WithElementBeside(const QList<QByteArray> &lines, const KeyCase &c) {
    const Span block = CaseBlock(c, lines);
    if (block.begin < 0)
        return lines;
    for (Span other : BlocksOf(lines, c.kind)) {
        if (other.begin == block.begin)
            continue;
        // Another element of the kind in the same folder: nothing between the two but elements
        // of the kind and blank lines.
        const Span first = other.begin < block.begin ? other : block;
        const Span second = other.begin < block.begin ? block : other;
        bool beside = true;
        for (qsizetype i = first.end + 1; i < second.begin && beside; ++i) {
            const QByteArray t = lines[i].trimmed();
            beside = t.isEmpty() || t == "BEGIN " + c.kind || t == "END " + c.kind;
        }
        if (beside)
            return lines;
    }
    QList<QByteArray> copy = lines.mid(block.begin, block.end - block.begin + 1);
    for (const KeyLine &k : OwnKeys(copy, {0, copy.size() - 1}))
        if (k.key == "NAME" || k.key == "BTNAME")
            copy[k.line] = WithValue(copy[k.line], "Element beside");
    QList<QByteArray> out = lines.mid(0, block.end + 1);
    out += copy;
    out += lines.mid(block.end + 1);
    return out;
}

struct OneFigureForEveryKey : FigurePaths, ::testing::WithParamInterface<KeyCase> {
    QList<QByteArray> base;                                // the project, its run made short
    std::vector<std::pair<qsizetype, QByteArray>> changes; // the case's key lines
    std::vector<std::string> dropped;                      // keys kv_run refuses alone
    QByteArray byHand; // the project with the case's rule applied by hand, if it has one
    // kv_run's figures of each text of the case's file run by a kv_run of its own: the text of
    // all the case's changes, run to see whether a search is needed, is the text the test runs
    // when kv_run takes it whole.
    std::map<QByteArray, std::vector<std::string>> ran;

    QByteArray Project(const std::vector<std::pair<qsizetype, QByteArray>> &set,
                       double thickness = 2) const {
        if (GetParam().values == KeyValues::TwoSections)
            return WithSecondSection(base, GetParam(), thickness);
        QList<QByteArray> lines = base;
        for (const auto &[line, value] : set)
            lines[line] = WithValue(lines[line], value);
        return lines.join('\n');
    }
    // Adds to `kept` the changes of `set` that kv_run runs with those kept: all at once where it
    // runs them so, else each half in turn. `refused`: kv_run is known to refuse them with those
    // kept (the second half, when the first was kept whole, is the project just refused).
    void KeepWhatRuns(const std::vector<std::pair<qsizetype, QByteArray>> &set,
                      std::vector<std::pair<qsizetype, QByteArray>> &kept, bool refused = false) {
        if (set.empty())
            return;
        std::vector<std::pair<qsizetype, QByteArray>> with = kept;
        with.insert(with.end(), set.begin(), set.end());
        if (!refused && Runs(Project(with))) {
            kept = with;
            return;
        }
        // Where kv_run refused most of the changes settled so far (a kind whose keys take no
        // expression, say), the halves would be refused down to each change, twice the runs of
        // trying each change alone.
        if (set.size() > 1 && 2 * dropped.size() > kept.size() + dropped.size()) {
            for (const auto &change : set)
                KeepWhatRuns({change}, kept);
            return;
        }
        if (set.size() > 1) {
            const auto half = set.begin() + static_cast<std::ptrdiff_t>(set.size() / 2);
            const std::size_t before = kept.size();
            KeepWhatRuns({set.begin(), half}, kept);
            KeepWhatRuns({half, set.end()}, kept,
                         kept.size() == before + static_cast<std::size_t>(half - set.begin()));
            return;
        }
        const auto &[line, value] = set.front();
        dropped.push_back(base[line].trimmed().toStdString() + " -> " + value.toStdString());
    }
    // The paths of a window left open, of an edit and of the other windows are taken in the
    // cases of the expressions, the rules and the second sections; the rest take the others.
    bool EveryPath() const {
        return GetParam().values == KeyValues::Expression ||
               GetParam().values == KeyValues::Rule ||
               GetParam().values == KeyValues::TwoSections;
    }
    bool Generated() const {
        return GetParam().values != KeyValues::Rule &&
               GetParam().values != KeyValues::TwoSections;
    }
    bool Refused() const {
        const RuleValues *r = RuleOf(GetParam());
        return r && r->refused;
    }
    // The case's lines with the rule's own applied after them.
    std::vector<std::pair<qsizetype, QByteArray>> ByHand(const RuleValues &r) const {
        std::vector<std::pair<qsizetype, QByteArray>> set = changes;
        const QList<QByteArray> source = LinesOf(GetParam().source);
        const Span block = CaseBlock(GetParam(), base);
        const Span sourceBlock = CaseBlock(GetParam(), source);
        for (const auto &[key, value] : r.byHand) {
            for (const KeyLine &k : OwnKeys(base, block)) {
                if (k.key != key)
                    continue;
                QByteArray v = value ? QByteArray(value) : QByteArray();
                if (!value)
                    for (const KeyLine &s : OwnKeys(source, sourceBlock))
                        if (s.key == key)
                            v = s.value;
                set.emplace_back(k.line, v);
            }
        }
        return set;
    }
    // kv_run's figures of the case's file holding `bytes` (the file is written).
    std::vector<std::string> FiguresOf(const QByteArray &bytes) {
        WriteFile(file, bytes);
        const auto known = ran.find(bytes);
        return known != ran.end() ? known->second : ran[bytes] = KvRunFigures();
    }
    // Whether kv_run runs every variant of the case's file holding `bytes`, asked of the search's
    // kv_run --each (the file is written): the search only picks the changes a case checks, by
    // the figures of a kv_run of their own.
    bool Runs(const QByteArray &bytes) {
        WriteFile(file, bytes);
        return AllRan(KvRunEachFigures());
    }
    static bool AllRan(const std::vector<std::string> &figures) {
        return !figures.empty() && std::none_of(figures.begin(), figures.end(),
                                                [](const std::string &f) { return f.empty(); });
    }

    void SetUp() override {
        FigurePaths::SetUp();
        base = LinesOf(GetParam().source);
        ASSERT_FALSE(base.isEmpty()) << GetParam().source;
        ShortPeriod(base, GetParam().season);
        const RuleValues *rule = RuleOf(GetParam());
        if (rule && std::any_of(rule->keys.begin(), rule->keys.end(), [](const auto &k) {
                return std::string(k.first) == "TC_BOUND";
            }))
            base = WithElementBeside(base, GetParam());
        changes = CaseLines(GetParam(), base);
        file = dir.filePath(QString::fromStdString(GetParam().name) + ".kvd");
        // A key whose value kv_run refuses would leave the other keys of the element untried:
        // the generated keys are kept where kv_run takes them with those kept before, found by
        // halves (a half that runs is kept whole). The rules' values go as they are: a refusal
        // is one of their cases.
        if (Generated() && Runs(Project({})) && !AllRan(FiguresOf(Project(changes)))) {
            std::vector<std::pair<qsizetype, QByteArray>> kept;
            KeepWhatRuns(changes, kept, true);
            changes = kept;
        }
        if (rule && !rule->byHand.empty())
            byHand = Project(ByHand(*rule));
        else if (GetParam().values == KeyValues::TwoSections)
            byHand = Project(changes, 1);
        WriteFile(file, Project(changes));
    }

    // The node of the open project whose element writes the case's block of its kind.
    kv::TreeNode *ElementNode() {
        const std::size_t count = BlocksOf(base, GetParam().kind).size();
        std::size_t seen = 0;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element)
                continue;
            TTextList list;
            element->WriteToList(list, 0);
            for (const std::string &line : list) {
                const QByteArray t = QByteArray::fromStdString(line).trimmed();
                if (t.startsWith("BEGIN ")) {
                    if (t == "BEGIN " + GetParam().kind &&
                        seen++ == static_cast<std::size_t>(GetParam().element) % count)
                        return node;
                    break;
                }
            }
        }
        return nullptr;
    }
};

// The zone of the partner side of an element between zones (its second zone), for the element
// or a window in it; none for other elements.
kv::TreeNode *PartnerZoneNode(kv::TreeNode *node, kv::ProjectTree &tree) {
    for (kv::TreeNode *n = node; n; n = n->Parent())
        if (auto *adj = dynamic_cast<TBTadj *>(NodeElement(n))) {
            TData_Zone *zone = GetZoneByIndex(adj->ZONE2, n);
            for (kv::TreeNode *z : tree.AllNodes())
                if (zone && NodeElement(z) == zone)
                    return z;
            return nullptr;
        }
    return nullptr;
}

// Types into the first number field of the window that the user may edit a new value, a tenth
// more than it showed (a whole number one more), as the keyboard does. False when the window has
// none.
bool EditANumber(QWidget *window, std::string &edited) {
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!edit->isVisibleTo(window) || !edit->isEnabled() || edit->isReadOnly())
            continue;
        const QByteArray was = edit->text().trimmed().toLatin1();
        if (!IsWhole(was) && !IsDecimal(was))
            continue;
        const double v = was.toDouble();
        const QByteArray is = IsWhole(was) ? QByteArray::number(was.toLongLong() + 1)
                                           : QByteArray::number(v == 0 ? 0.5 : v * 1.1, 'f', 3);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(is));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        edited = edit->objectName().toStdString() + " " + was.toStdString() + " -> " +
                 is.toStdString();
        return true;
    }
    return false;
}

TEST_P(OneFigureForEveryKey, GivesOneFigureEveryWayAndAnUntouchedOkWritesOnlyListedLines) {
    for (const std::string &d : dropped)
        RecordProperty("refused_alone", d);
    if (Generated() && changes.empty())
        GTEST_SKIP() << "no key of the kind takes such a value alone";
    const std::vector<std::string> expected = FiguresOf(Project(changes));
    ASSERT_FALSE(expected.empty());
    if (Refused())
        EXPECT_FALSE(AllRan(expected)) << "the case's inputs ran";
    else
        ASSERT_TRUE(AllRan(expected)) << "kv_run refused a variant of the case";
    if (!byHand.isEmpty()) {
        const QString hand = dir.filePath("by hand.kvd");
        WriteFile(hand, byHand);
        EXPECT_EQ(KvRunFigures(hand), expected)
            << "the rule's figure: kv_run of the project with the rule applied by hand";
    }

    OpenCopy();
    StartEachVariant(expected, "opening");

    OpenCopy();
    const QByteArray before = Saved();
    kv::TreeNode *node = ElementNode();
    ASSERT_NE(node, nullptr) << GetParam().kind.toStdString();
    TTreeElement *element = NodeElement(node);
    if (element->HasEditor) {
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        ui.Clear();
        auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
        ASSERT_NE(editor, nullptr) << element->GetName();
        const QByteArray window = editor->objectName().toLatin1();
        // START with the window open and nothing typed: nothing to take over. The OK and the
        // START after it follow in the same project, so that they run after what this run left
        // in the element.
        if (EveryPath())
            StartEachVariant(expected, "START with " + window.toStdString() + " open", false);
        const std::string what = "an untouched OK in " + window.toStdString();
        // An OK the run's rules let through is taken over: a refused one would hide what it
        // would have written.
        const bool accepted = editor->AcceptData();
        if (AllRan(expected)) {
            EXPECT_TRUE(accepted) << what << " was refused: "
                                  << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        }
        Flush();
        ui.Clear();
        element->CloseForm();
        Flush();
        ui.Clear();
        const QByteArray after = Saved();
        const QList<QByteArray> was = before.split('\n'), is = after.split('\n');
        ASSERT_EQ(was.size(), is.size()) << what << ":" << ChangedLines(before, after);
        for (qsizetype i = 0; i < was.size(); ++i) {
            if (was[i].trimmed() != is[i].trimmed()) {
                EXPECT_NE(ListedLine(was, i, is[i]), "")
                    << what << " writes line " << i + 1 << ": " << was[i].trimmed().toStdString()
                    << " -> " << is[i].trimmed().toStdString();
            }
        }
        EXPECT_EQ(KvRunFigures(SavedPath()), expected) << "kv_run of the file saved after " << what;
        StartEachVariant(expected, what);

        if (EveryPath()) {
            // An OK after a number typed: START runs what kv_run runs of the file it saves.
            OpenCopy();
            node = ElementNode();
            Tree()->Commands().OpenNodeDialog(node);
            Flush();
            ui.Clear();
            editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
            ASSERT_NE(editor, nullptr);
            std::string edited;
            const bool typed = EditANumber(editor, edited) && editor->AcceptData();
            Flush();
            ui.Clear();
            NodeElement(node)->CloseForm();
            Flush();
            ui.Clear();
            if (typed) {
                Saved();
                StartEachVariant(KvRunFigures(SavedPath()),
                                 "an OK after " + edited + " in " + window.toStdString());
            }
        }
    }
    if (EveryPath()) {
        // START in the window of each variant.
        OpenCopy();
        const std::vector<kv::TreeNode *> variants = Variants();
        for (std::size_t v = 0; v < variants.size() && v < expected.size(); ++v) {
            if (expected[v].empty())
                continue;
            Tree()->Commands().OpenNodeDialog(variants[v]);
            Flush();
            ui.Clear();
            TVariantData *data = FindVariantData(variants[v]);
            auto *variantWindow = dynamic_cast<TEditorBase *>(data->Editor);
            ASSERT_NE(variantWindow, nullptr);
            variantWindow->findChild<QPushButton *>("sbtn_Calc")->click();
            Flush();
            ui.Clear();
            ASSERT_EQ(data->VarData.ResultsValid, 1) << "the variant window's START";
            EXPECT_EQ(kv::ExactFigures(*data), expected[v])
                << "the variant window's START, variant " << data->NAME;
            data->CloseForm();
            Flush();
            ui.Clear();
        }

        // An untouched OK in the window of the zone on the element's other side.
        if (GetParam().kind.startsWith("ADJ"))
            OpenCopy();
        if (kv::TreeNode *zone = GetParam().kind.startsWith("ADJ")
                                     ? PartnerZoneNode(ElementNode(), Tree()->Tree())
                                     : nullptr) {
            Tree()->Commands().OpenNodeDialog(zone);
            Flush();
            ui.Clear();
            auto *zoneWindow = dynamic_cast<TEditorBase *>(NodeElement(zone)->Editor);
            ASSERT_NE(zoneWindow, nullptr);
            EXPECT_TRUE(zoneWindow->AcceptData());
            Flush();
            ui.Clear();
            NodeElement(zone)->CloseForm();
            Flush();
            ui.Clear();
            StartEachVariant(expected, "an untouched OK in the partner zone's window");
        }
    }

    OpenCopy();
    for (kv::TreeNode *n : Tree()->Tree().AllNodes()) {
        Tree()->SelectNode(n);
        Flush();
        ui.Clear();
    }
    StartEachVariant(expected, "a click on every node");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OneFigureForEveryKey, ::testing::ValuesIn(KeyCases()),
                         [](const ::testing::TestParamInfo<KeyCase> &i) { return i.param.name; });

// The variant window and the project window, from the same projects: each key of their blocks
// an expression, a text longer than its field, a value beside others it disagrees with, and the
// variant window's rules.
std::vector<KeyCase> VariantAndProjectCases() {
    std::vector<KeyCase> cases;
    for (const char *source : KeyProjects) {
        const std::string project = QFileInfo(source).baseName().toStdString();
        for (const char *block : {"VARIANT", "PROJECT"}) {
            const QByteArray kind(block);
            const std::string k = kind.toStdString();
            for (std::size_t i = 0; i < std::size(Generated); ++i)
                cases.push_back({project + "_" + k + "_" + Generated[i].second, source, kind,
                                 Generated[i].first, "", static_cast<int>(i), SeasonOf(i)});
            for (const RuleValues &r : VariantAndProjectRules())
                if (kind == r.kind)
                    cases.push_back({project + "_" + k + "_" + r.what, source, kind,
                                     KeyValues::Rule, r.what, 0, r.season});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(VariantAndProject, OneFigureForEveryKey,
                         ::testing::ValuesIn(VariantAndProjectCases()),
                         [](const ::testing::TestParamInfo<KeyCase> &i) { return i.param.name; });

#endif

} // namespace
