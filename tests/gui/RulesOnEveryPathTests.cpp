// The rules on values that run, taken where the run prepares the element: kv_run of a file, START
// after opening it, START after an untouched OK (or a value typed) in the element's window and
// kv_run of the file saved after that OK all give the figures of the file with the rule applied
// by hand. An OK that leaves the window as it was writes no line.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <string>
#include <utility>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/run/ExactFigures.h"

namespace {

#ifdef KV_RUN_PROGRAM

using Replaced = std::vector<std::pair<QByteArray, QByteArray>>;

struct RuleCase {
    const char *name;
    const char *source; // relative to the checkout
    Replaced file;      // the case's file: the source with these replaced
    Replaced byHand;    // the rule applied by hand to the case's file (none: no rule)
    const char *element;                // the name of the element whose window takes the OK
    const char *field = nullptr;        // a field typed into before the OK
    const char *typed = nullptr;        // what is typed there
};

void PrintTo(const RuleCase &c, std::ostream *os) { *os << c.name; }

const QByteArray Insulation = "LAYER = Insulation,   1.003,   10,   0.04,   840,   1,   1,"
                              "   16777215,   7,   ";

const RuleCase Cases[] = {
    // A floor of two layers of one division each runs three sublayers.
    {"floor_of_two_sublayers", "tests/data/window/box600.kvd", {},
     {{Insulation + "1,", Insulation + "2,"}}, "Floor"},
    // A frame U above 5.88 runs as 5.88, read from the file or typed.
    {"frame_u_in_the_file", "Templates/template1.kvd", {{"UFRM  = 1.3", "UFRM  = 8.0"}},
     {{"UFRM  = 8.0", "UFRM  = 5.88"}}, "Window south"},
    {"frame_u_typed", "Templates/template1.kvd", {}, {{"UFRM  = 1.3", "UFRM  = 5.88"}},
     "Window south", "edit_Uf", "8.0"},
    // A glazing U of a window between zones above 6.0 runs as 6.0.
    {"glazing_u_between_zones", "tests/data/adjacent/twozones.kvd",
     {{"UGLAS = 1.1", "UGLAS = 8.0"}}, {{"UGLAS = 8.0", "UGLAS = 6.0"}}, "Glass door"},
    // One pane beside a second pane's data runs one pane.
    {"one_pane_beside_two_panes_data", "Templates/template1.kvd", {{"NPANE = 2", "NPANE = 1"}},
     {}, "Window south"},
};

QByteArray WithReplaced(QByteArray bytes, const Replaced &replaced) {
    for (const auto &[from, to] : replaced) {
        EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
        bytes.replace(from, to);
    }
    return bytes;
}

// Every variant of the file run over the first fortnight of January.
QByteArray Fortnight(QByteArray bytes) {
    for (const auto &[key, value] : {std::pair{"STARTD", "0"}, std::pair{"STARTM", "0"},
                                     std::pair{"STOPD", "13"}, std::pair{"STOPM", "0"}}) {
        const QRegularExpression line(QString("(\\n\\s*%1\\s*=)[^\\r\\n]*").arg(key));
        bytes = QString::fromLatin1(bytes)
                    .replace(line, QString("\\1 %1").arg(value))
                    .toLatin1();
    }
    return bytes;
}

struct RulesOnEveryPath : windowwalk::EveryWindow, ::testing::WithParamInterface<RuleCase> {
    // kv_run --exact of `file`: the exact figures of its first variant.
    static std::string KvRun(const QString &file) {
        QProcess run;
        run.setWorkingDirectory(KV_SOURCE_DIR);
        run.start(KV_RUN_PROGRAM, {"--exact", file, KV_SOURCE_DIR});
        EXPECT_TRUE(run.waitForFinished(-1));
        std::string figures;
        int variants = 0;
        bool ran = false;
        for (const QString &line : QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("Variant: "))
                ++variants;
            ran = variants == 1 && (line.startsWith("  exact zone") || (ran && line.startsWith("    ")));
            if (ran)
                figures += line.toStdString() + "\n";
        }
        return figures;
    }
    QString Written(const QString &name, const QByteArray &bytes) {
        const QString file = dir.filePath(name);
        WriteFile(file, bytes);
        return file;
    }
    void Open(const QString &file) {
        if (Tree() && Tree()->Commands().Modified())
            ui.Script({kv::MsgAnswer::No});
        ASSERT_TRUE(form->OpenProjectFile(file));
        ui.Clear();
    }
    std::string StartFigures() {
        RunFirstVariant();
        return kv::ExactFigures(*FindVariantData(Tree()->Tree().GetFirstNode()->Item(0)));
    }
    kv::TreeNode *Named(const std::string &name) {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (TTreeElement *e = NodeElement(n); e && e->HasEditor && e->GetName() == name)
                return n;
        ADD_FAILURE() << "no element " << name;
        return nullptr;
    }
};

TEST_P(RulesOnEveryPath, KvRunStartAndAnOkGiveTheRulesFigure) {
    const RuleCase &c = GetParam();
    QFile source(QString(KV_SOURCE_DIR) + "/" + c.source);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = WithReplaced(Fortnight(source.readAll()), c.file);
    const QString file = Written("case.kvd", bytes);
    const std::string rule = KvRun(c.byHand.empty() ? file
                                                    : Written("by_hand.kvd",
                                                              WithReplaced(bytes, c.byHand)));
    ASSERT_NE(rule.find("exact zone"), std::string::npos) << rule;
    if (!c.field) {
        EXPECT_EQ(KvRun(file), rule) << "kv_run";
    }

    Open(Written("opened.kvd", bytes));
    if (!c.field) {
        EXPECT_EQ(StartFigures(), rule) << "START after opening";
    }

    Open(Written("oked.kvd", bytes));
    const QString unlooked = dir.filePath("unlooked.kvd");
    ASSERT_TRUE(form->SaveProjectAs(unlooked));
    kv::TreeNode *node = Named(c.element);
    ASSERT_NE(node, nullptr);
    Tree()->Commands().OpenNodeDialog(node);
    Flush();
    auto *editor = dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    ASSERT_NE(editor, nullptr);
    ui.Clear();
    if (c.field) {
        auto *field = C<QLineEdit>(editor, c.field);
        field->selectAll();
        field->insert(c.typed);
    }
    ASSERT_TRUE(editor->AcceptData()) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    Flush();
    ui.Clear();
    NodeElement(node)->CloseForm();
    Flush();
    EXPECT_EQ(StartFigures(), rule) << "START after the OK";
    const QString saved = dir.filePath("saved.kvd");
    ASSERT_TRUE(form->SaveProjectAs(saved));
    EXPECT_EQ(KvRun(saved), rule) << "kv_run of the file saved after the OK";
    if (!c.field) {
        QFile a(unlooked), b(saved);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << "the untouched OK wrote a line";
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RulesOnEveryPath, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<RuleCase> &i) {
                             return std::string(i.param.name);
                         });

#endif

} // namespace
