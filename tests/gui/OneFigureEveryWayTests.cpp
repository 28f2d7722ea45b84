// One project file gives one set of figures however it is run: kv_run's, a START in the windows
// right after opening, a START after an untouched OK in each kind of window, after Cancel in every
// kind, and after a click on every node of the tree agree in every zone figure to the last digit
// and in every result series; and a START writes no input: the file saved after it is the file
// saved before it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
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
};

struct OneFigureEveryWay : windowwalk::EveryWindow, ::testing::WithParamInterface<FigureCase> {
    QString file;   // the case's project, as written
    int opened = 0; // copies opened so far

    void SetUp() override {
        EveryWindow::SetUp();
        const FigureCase &c = GetParam();
        QFile f(QString(KV_SOURCE_DIR) + "/" + c.source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.source;
        QByteArray bytes = f.readAll();
        for (const auto &[key, occurrence, value] : c.lines)
            SetLine(bytes, key, occurrence, value);
        file = dir.filePath(QString(c.name) + ".kvd");
        WriteFile(file, bytes);
    }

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

#endif

} // namespace
