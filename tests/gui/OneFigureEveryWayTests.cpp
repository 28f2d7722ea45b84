// One project file gives one set of figures however it is run: kv_run's, a START in the windows
// right after opening, a START after an untouched OK in each kind of window, after Cancel in every
// kind, and after a click on every node of the tree agree in every zone figure to the last digit
// and in every result series; and a START writes no input: the file saved after it is the file
// saved before it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/run/ExactFigures.h"

namespace {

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

// The lines of `after` that differ from those of `before` at the same place, with the line
// numbers.
std::string ChangedLines(const QByteArray &before, const QByteArray &after) {
    const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
    std::string out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray was = i < a.size() ? a[i].trimmed() : "(none)";
        const QByteArray is = i < b.size() ? b[i].trimmed() : "(none)";
        if (was != is)
            out += "\n  line " + std::to_string(i + 1) + ": " + was.toStdString() + " -> " +
                   is.toStdString();
    }
    return out;
}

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
    QString file;   // the case's project, as written
    int opened = 0; // copies opened so far

    // kv_run --exact of the case's project: the exact figures of each variant that ran, in order.
    std::vector<std::string> KvRunFigures() {
        QProcess run;
        run.setWorkingDirectory(KV_SOURCE_DIR);
        run.start(KV_RUN_PROGRAM, {"--exact", file, KV_SOURCE_DIR});
        EXPECT_TRUE(run.waitForFinished(-1));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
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
    QByteArray Saved() {
        const QString saved = dir.filePath(QString("saved%1.kvd").arg(opened));
        EXPECT_TRUE(form->SaveProjectAs(saved));
        ui.Clear();
        QFile f(saved);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // START on each variant in turn after `what`: each gives kv_run's figures, and the file saved
    // after the runs is the file saved before them.
    void StartEachVariant(const std::vector<std::string> &expected, const std::string &what) {
        const QByteArray before = Saved();
        const std::vector<kv::TreeNode *> variants = Variants();
        ASSERT_EQ(variants.size(), expected.size()) << what;
        for (std::size_t v = 0; v < variants.size(); ++v) {
            if (expected[v].empty())
                continue; // refused by kv_run's check too
            Tree()->SelectNode(variants[v]);
            Click("btn_StartSim");
            Flush();
            ui.Clear();
            TVariantData *data = FindVariantData(variants[v]);
            ASSERT_EQ(data->VarData.ResultsValid, 1) << what;
            EXPECT_EQ(kv::ExactFigures(*data), expected[v])
                << "START after " << what << ", variant " << data->NAME;
        }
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
// kind of element, its first element in each project gets every key its block holds set to an
// expression, to a text longer than any field, or to a value that disagrees with the keys beside
// it (a stored copy and its source); the editors' rules get values they act on; each layered kind
// gets a second section of other thicknesses. Each such project gives one figure by kv_run,
// START after opening, START after an untouched OK in the element's window and START after a
// click, and the untouched OK writes no line but those listed with their rules.

// Templates of one zone, of two zones with ground and coupling, of a tilted roof, and the test
// project holding every kind.
const char *const KeyProjects[] = {"Templates/template1.kvd", "Templates/template3.kvd",
                                   "Templates/template8.kvd", "tests/data/variant/everykind.kvd"};

enum class KeyValues { Expression, Long, DisagreeEven, DisagreeOdd, Rule, TwoSections };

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

// The values the editors' rules act on, on showing or on OK, by kind; a key of the parent
// element's block where the rule looks at the parent.
struct RuleValues {
    const char *kind;
    const char *what;
    std::vector<std::pair<const char *, const char *>> keys, parentKeys;
};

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
         {}},
        {"VARIANT",
         "location_by_user",
         {{"USER_LOC", "1"}, {"LAT", "30.0"}, {"LONG", "12.5"}, {"L0", "30.0"}},
         {}},
        {"VARIANT",
         "day_the_month_lacks",
         {{"STARTM", "1"}, {"STARTD", "30"}, {"STOPM", "2"}, {"STOPD", "4"}},
         {}},
        {"VARIANT", "region_of_another_file", {{"REGION", "0"}}, {}},
        {"VARIANT", "climate_file_missing", {{"TRYORT", "not installed.try"}}, {}},
    };
}

std::vector<RuleValues> Rules() {
    std::vector<RuleValues> rules = VariantAndProjectRules();
    RuleValues wall{"OPAK_ELEMENT", "tilted_projections", TiltedProjections, {}};
    // The standard's moisture settings in force over other values in the fields.
    wall.keys.insert(wall.keys.end(), {{"GL_NORM", "1"}, {"GL_Tt", "100"}, {"GL_T_Ta", "3.0"}});
    rules.push_back(wall);
    RuleValues window{"TRANS_ELEMENT", "tilted_projections", TiltedProjections, {}};
    window.keys.insert(window.keys.begin(), {"ORDIFF", "1"});
    rules.push_back(window);
    rules.push_back(
        {"TRANS_ELEMENT", "glazing_u_above_its_maximum", {{"UGLAS", "6.5"}, {"FIX_U", "1"}}, {}});
    // A link's boundary coefficient in force over the element's own.
    rules.push_back({"BOUNDARY_ELEMENT",
                     "linked_with_a_coefficient_of_its_own",
                     {{"BOUND", "12"}, {"TC_BOUND", "1"}, {"HSE", "2.5"}},
                     {}});
    rules.push_back({"TRANS_ELEMENT",
                     "following_a_wall_of_refused_direction",
                     {{"ORDIFF", "0"}},
                     {{"ORIENT", "-1"}}});
    return rules;
}

struct KeyCase {
    std::string name;
    std::string source;
    QByteArray kind;
    KeyValues values;
    std::string rule; // the rule's name for KeyValues::Rule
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

std::vector<KeyCase> KeyCases() {
    std::vector<KeyCase> cases;
    const std::pair<KeyValues, const char *> generated[] = {
        {KeyValues::Expression, "expression"},
        {KeyValues::Long, "long"},
        {KeyValues::DisagreeEven, "disagree_even"},
        {KeyValues::DisagreeOdd, "disagree_odd"}};
    for (const char *source : KeyProjects) {
        const QList<QByteArray> lines = LinesOf(source);
        std::string project = QFileInfo(source).baseName().toStdString();
        for (const QByteArray &kind : ElementKinds(lines)) {
            const std::string k = kind.toStdString();
            for (const auto &[values, name] : generated)
                cases.push_back({project + "_" + k + "_" + name, source, kind, values, ""});
            if (Layered(kind))
                cases.push_back({project + "_" + k + "_two_sections", source, kind,
                                 KeyValues::TwoSections, ""});
            for (const RuleValues &r : Rules())
                if (kind == r.kind)
                    cases.push_back(
                        {project + "_" + k + "_" + r.what, source, kind, KeyValues::Rule, r.what});
        }
    }
    return cases;
}

// The set key lines of a case, {line, value}, as the generator makes them for the kind's first
// element of the file.
std::vector<std::pair<qsizetype, QByteArray>> CaseLines(const KeyCase &c,
                                                        const QList<QByteArray> &lines) {
    std::vector<std::pair<qsizetype, QByteArray>> out;
    const std::vector<Span> blocks = BlocksOf(lines, c.kind);
    if (blocks.empty())
        return out;
    const Span block = blocks.front();
    const std::vector<KeyLine> keys = OwnKeys(lines, block);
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
        if (const std::optional<QByteArray> v = VariedValue(c.values, k.value, alternate))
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

// The file with the first element of the kind given a second section: the first section again,
// with an area of its own and each layer's thickness doubled.
QByteArray WithSecondSection(const QList<QByteArray> &lines, const QByteArray &kind) {
    QList<QByteArray> out = lines;
    const std::vector<Span> blocks = BlocksOf(lines, kind);
    if (blocks.empty())
        return out.join('\n');
    for (Span wall : BlocksOf(lines, "OBJ_WALL")) {
        if (wall.begin < blocks.front().begin || wall.end > blocks.front().end)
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
                fields[1] = QByteArray::number(fields[1].toDouble() * 2, 'g', 6);
                line = WithValue(line, fields.join(", "));
            }
        }
        for (qsizetype i = copy.size() - 1; i >= 0; --i)
            out.insert(wall.end + 1, copy[i]);
        break;
    }
    return out.join('\n');
}

// A run of a few days: every variant of the file starts on the 1st of January and stops on the
// 5th.
void ShortPeriod(QList<QByteArray> &lines) {
    for (const Span v : BlocksOf(lines, "VARIANT"))
        for (const KeyLine &k : OwnKeys(lines, v)) {
            if (k.key == "STARTD" || k.key == "STARTM" || k.key == "STOPM")
                lines[k.line] = WithValue(lines[k.line], "0");
            else if (k.key == "STOPD")
                lines[k.line] = WithValue(lines[k.line], "4");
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

// Why a line written while a window is open changes no figure, by the window: an element
// between zones' composed name; the thermal
// bridges' area `A` is the element's copy of the area the run used (the user's with "Chk. Area",
// else the envelope's), which the open window takes over after each pass; the run never reads
// A. Empty where no rule lists the line.
std::string ListedWindowLine(const QByteArray &window, const QList<QByteArray> &before,
                             qsizetype i) {
    const QByteArray line = before[i].trimmed();
    // The name of an element between zones is composed of its zones and its comment as the
    // window shows them; no run reads it.
    if (window == "TFormBTAdj" && line.left(line.indexOf('=')).trimmed() == "NAME")
        return "the name composed of the zones and the comment";
    if (window != "TForm_WB" || line.left(line.indexOf('=')).trimmed() != "A")
        return {};
    for (Span tb : BlocksOf(before, "NODE_TB"))
        if (tb.begin < i && tb.end > i)
            return "the thermal bridges' copy of the area the run used, taken over after a pass";
    return {};
}

struct OneFigureForEveryKey : FigurePaths, ::testing::WithParamInterface<KeyCase> {
    QList<QByteArray> base;                                // the project, its run made short
    std::vector<std::pair<qsizetype, QByteArray>> changes; // the case's key lines
    std::vector<std::string> dropped;                      // keys kv_run refuses alone

    QByteArray Project(const std::vector<std::pair<qsizetype, QByteArray>> &set) const {
        if (GetParam().values == KeyValues::TwoSections)
            return WithSecondSection(base, GetParam().kind);
        QList<QByteArray> lines = base;
        for (const auto &[line, value] : set)
            lines[line] = WithValue(lines[line], value);
        return lines.join('\n');
    }
    std::vector<std::string> FiguresOf(const QByteArray &bytes) {
        WriteFile(file, bytes);
        return KvRunFigures();
    }
    static bool AllRan(const std::vector<std::string> &figures) {
        return !figures.empty() && std::none_of(figures.begin(), figures.end(),
                                                [](const std::string &f) { return f.empty(); });
    }

    void SetUp() override {
        FigurePaths::SetUp();
        base = LinesOf(GetParam().source);
        ASSERT_FALSE(base.isEmpty()) << GetParam().source;
        ShortPeriod(base);
        changes = CaseLines(GetParam(), base);
        file = dir.filePath(QString::fromStdString(GetParam().name) + ".kvd");
        // A key whose value kv_run refuses would leave the other keys of the element untried:
        // the generated keys are kept where kv_run takes them one by one. The rules' values go
        // as they are: a refusal is one of their cases.
        if (GetParam().values != KeyValues::Rule && GetParam().values != KeyValues::TwoSections &&
            AllRan(FiguresOf(Project({}))) && !AllRan(FiguresOf(Project(changes)))) {
            std::vector<std::pair<qsizetype, QByteArray>> kept;
            for (const auto &change : changes) {
                if (AllRan(FiguresOf(Project({change}))))
                    kept.push_back(change);
                else
                    dropped.push_back(base[change.first].trimmed().toStdString() + " -> " +
                                      change.second.toStdString());
            }
            changes = kept;
        }
        WriteFile(file, Project(changes));
    }

    // The first node of the open project whose element writes a block of the case's kind.
    kv::TreeNode *ElementNode() {
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element)
                continue;
            TTextList list;
            element->WriteToList(list, 0);
            for (const std::string &line : list) {
                const QByteArray t = QByteArray::fromStdString(line).trimmed();
                if (t.startsWith("BEGIN ")) {
                    if (t == "BEGIN " + GetParam().kind)
                        return node;
                    break;
                }
            }
        }
        return nullptr;
    }
};

TEST_P(OneFigureForEveryKey, GivesOneFigureEveryWayAndAnUntouchedOkWritesOnlyListedLines) {
    for (const std::string &d : dropped)
        RecordProperty("refused_alone", d);
    if (GetParam().values != KeyValues::Rule && GetParam().values != KeyValues::TwoSections &&
        changes.empty())
        GTEST_SKIP() << "no key of the kind takes such a value alone";
    const std::vector<std::string> expected = KvRunFigures();
    ASSERT_FALSE(expected.empty());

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
                if (!ListedWindowLine(window, was, i).empty())
                    continue;
                EXPECT_NE(ListedLine(was, i, is[i]), "")
                    << what << " writes line " << i + 1 << ": " << was[i].trimmed().toStdString()
                    << " -> " << is[i].trimmed().toStdString();
            }
        }
        StartEachVariant(expected, what);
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
    const std::pair<KeyValues, const char *> generated[] = {
        {KeyValues::Expression, "expression"},
        {KeyValues::Long, "long"},
        {KeyValues::DisagreeEven, "disagree_even"},
        {KeyValues::DisagreeOdd, "disagree_odd"}};
    for (const char *source : KeyProjects) {
        const std::string project = QFileInfo(source).baseName().toStdString();
        for (const char *block : {"VARIANT", "PROJECT"}) {
            const QByteArray kind(block);
            const std::string k = kind.toStdString();
            for (const auto &[values, name] : generated)
                cases.push_back({project + "_" + k + "_" + name, source, kind, values, ""});
            for (const RuleValues &r : VariantAndProjectRules())
                if (kind == r.kind)
                    cases.push_back(
                        {project + "_" + k + "_" + r.what, source, kind, KeyValues::Rule, r.what});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(VariantAndProject, OneFigureForEveryKey,
                         ::testing::ValuesIn(VariantAndProjectCases()),
                         [](const ::testing::TestParamInfo<KeyCase> &i) { return i.param.name; });

#endif

} // namespace
