// What a look at a project leaves behind: nothing. Every view and page of a zone window shown,
// then an unrelated change taken over, keeps every comfort limit the zone holds; Cancel and the
// window's X in every kind of window, its element locked or not, leave the project unmarked and
// its saved file byte for byte as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneFormRules.h"
#include "gui/EditorBase.h"
#include "gui/zone/ZoneForm.h"

namespace {

using windowwalk::ChangedLines;

using kv::MsgAnswer;

struct ALookChangesNothing : windowwalk::EveryWindow {
    static QByteArray Bytes(const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    // Opens a copy of `source` under `name` in the test's folder.
    void OpenCopy(const QString &source, const QString &name) {
        const QString file = dir.filePath(name);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(source, file)) << source.toStdString();
        if (Tree() && Tree()->Commands().Modified())
            ui.Script({MsgAnswer::No});
        ASSERT_TRUE(form->OpenProjectFile(file));
        ui.Clear();
    }
    std::vector<kv::TreeNode *> Zones() {
        std::vector<kv::TreeNode *> zones;
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (AsZone(NodeElement(n)))
                zones.push_back(n);
        return zones;
    }
    // Runs the first variant over one day: the result views then have something to show.
    void RunADay() {
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        TVariantData &v = *FindVariantData(variant);
        v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
        RunFirstVariant();
    }
};

// The comfort limits of each zone block of a saved project, by key, in the order of the zones.
std::vector<std::map<std::string, std::string>> ComfortLimitsOf(const QByteArray &file) {
    static const QRegularExpression limit(
        R"re(^\s*((?:Tup|Tlow)_(?:HP|CP)_Cat(?:I|II|III)|TYPE_DIN|RLT_DIN|CATEGORY_HP|CATEGORY_CP))re"
        R"re(\s*=\s*(.*?)\s*$)re");
    EXPECT_TRUE(limit.isValid());
    std::vector<std::map<std::string, std::string>> zones;
    for (const QByteArray &line : file.split('\n')) {
        const QString text = QString::fromLatin1(line);
        if (text.trimmed() == "BEGIN NODE_ZONE")
            zones.emplace_back();
        const QRegularExpressionMatch m = limit.match(text);
        if (m.hasMatch() && !zones.empty())
            zones.back()[m.captured(1).toStdString()] = m.captured(2).toStdString();
    }
    return zones;
}

struct ATemplatesZoneWindow : ALookChangesNothing, ::testing::WithParamInterface<int> {};

// Each zone of the template: every page and view of its window shown, its name changed, OK, the
// project saved: the comfort limits in the file are those of the template, and they are the limits
// of the zone's own room type.
TEST_P(ATemplatesZoneWindow, ShowsEveryViewAndAfterANameChangeOkKeepsEveryComfortLimit) {
    const QString source = Template(GetParam());
    OpenCopy(source, "shown.kvd");
    RunADay();
    const auto before = ComfortLimitsOf(Bytes(source));
    ASSERT_EQ(before.size(), Zones().size());

    for (kv::TreeNode *node : Zones()) {
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        ui.Clear();
        auto *zone =
            dynamic_cast<TForm_Zone *>(dynamic_cast<TEditorBase *>(NodeElement(node)->Editor));
        ASSERT_NE(zone, nullptr);
        const std::string name = NodeElement(node)->GetName();
        ForEachView(zone, name, [&](QWidget *, const std::string &where) {
            EXPECT_FALSE(zone->IsModified()) << where;
        });
        auto *edit = zone->findChild<QLineEdit *>("edit_Name");
        ASSERT_NE(edit, nullptr);
        edit->setText(edit->text() + " renamed");
        ASSERT_TRUE(zone->IsModified());
        zone->findChild<QPushButton *>("btnUebernehmen")->click();
        Flush();
        EXPECT_TRUE(ui.Boxes.empty()) << name << ": " << ui.Texts().front();
        ui.Clear();
        EXPECT_EQ(NodeElement(node)->GetName(), name + " renamed");
        NodeElement(node)->CloseForm();
        Flush();
    }
    const QString saved = dir.filePath("saved.kvd");
    ASSERT_TRUE(form->SaveProjectAs(saved));
    const auto after = ComfortLimitsOf(Bytes(saved));
    EXPECT_EQ(after, before);

    // What the file holds is what the room type's evaluation shows: a free-running zone's room
    // type fixes the heating period's limits (a living room's all four), one with a cooling system
    // all four.
    for (const auto &zone : after) {
        ComfortPresetRow preset;
        ASSERT_TRUE(ComfortPresetOf(std::stoi(zone.at("TYPE_DIN")), preset));
        const bool all = std::stoi(zone.at("RLT_DIN")) <= 0 || zone.at("TYPE_DIN") == "1";
        const std::array<const std::array<std::string, 3> *, 4> columns = {
            &preset.LowerHP, &preset.UpperHP, &preset.LowerCP, &preset.UpperCP};
        const char *const keys[4] = {"Tlow_HP_Cat", "Tup_HP_Cat", "Tlow_CP_Cat", "Tup_CP_Cat"};
        const char *const categories[3] = {"I", "II", "III"};
        for (int column = 0; column < (all ? 4 : 2); ++column)
            for (int c = 0; c < 3; ++c) {
                const std::string key = std::string(keys[column]) + categories[c];
                EXPECT_DOUBLE_EQ(std::stod(zone.at(key)), std::stod((*columns[column])[c])) << key;
            }
    }
}

// The user's pick of a room type writes its limits into the fields, a change OK stores; with a
// cooling system picked next, the room type gives the cooling period's limits too.
TEST_F(ALookChangesNothing, PickingARoomTypeWritesItsLimitsForOkToStore) {
    OpenCopy(Template(2), "picked.kvd");
    kv::TreeNode *node = Zones().front();
    Tree()->Commands().OpenNodeDialog(node);
    Flush();
    ui.Clear();
    auto *zone = dynamic_cast<TForm_Zone *>(dynamic_cast<TEditorBase *>(NodeElement(node)->Editor));
    ASSERT_NE(zone, nullptr);
    zone->findChild<QPushButton *>("bt_Result6")->click();
    Flush();
    ASSERT_FALSE(zone->IsModified());
    auto field = [zone](int column, int category) {
        return zone->findChild<QLineEdit *>(ComfortLimitEditNames[column][category])
            ->text()
            .toStdString();
    };
    const std::string coolingLower = field(2, 0);
    zone->findChild<QComboBox *>("combo_DINType")->setCurrentIndex(9);
    EXPECT_TRUE(zone->IsModified());
    ComfortPresetRow kindergarten;
    ASSERT_TRUE(ComfortPresetOf(9, kindergarten));
    EXPECT_EQ(field(0, 0), kindergarten.LowerHP[0]);
    EXPECT_EQ(field(1, 2), kindergarten.UpperHP[2]);
    // Free running (the template's): the cooling period keeps its limits.
    EXPECT_EQ(field(2, 0), coolingLower);
    zone->findChild<QComboBox *>("combo_DINRLT")->setCurrentIndex(0);
    EXPECT_EQ(field(2, 0), kindergarten.LowerCP[0]);
    zone->findChild<QPushButton *>("btnUebernehmen")->click();
    Flush();
    EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    const TData_Zone &held = *AsZone(NodeElement(node));
    EXPECT_EQ(held.TYPE_DIN, 9);
    EXPECT_EQ(held.Tlow_HP_CatI, kindergarten.LowerHP[0]);
    EXPECT_EQ(held.Tlow_CP_CatI, kindergarten.LowerCP[0]);
}

INSTANTIATE_TEST_SUITE_P(Templates, ATemplatesZoneWindow, ::testing::Range(1, 9),
                         [](const auto &info) { return "template" + std::to_string(info.param); });

struct EveryWindowClosedUnchanged : ALookChangesNothing,
                                    ::testing::WithParamInterface<const char *> {
    QString Source() const { return ProjectNamed(GetParam()); }
};

// Every window the tree opens (each element of the project), shut by Cancel and by its X, with
// nothing typed: no question, the project unmarked, the saved file byte for byte as before.
// Once as the file comes, once with every zone and the variant locked (their elements below
// locked with them), the locks saved and the project opened anew, so that no locked element was
// ever computed in this session.
TEST_P(EveryWindowClosedUnchanged, ByCancelOrItsXLeavesTheProjectUnmarkedAndItsFileAsItWas) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        OpenCopy(Source(), "opened.kvd");
        if (locked) {
            std::vector<kv::TreeNode *> lock = Zones();
            lock.push_back(Tree()->Tree().GetFirstNode()->Item(0));
            for (kv::TreeNode *node : lock) {
                Tree()->SelectNode(node);
                ASSERT_TRUE(Tree()->Commands().NodeLockClick());
                ASSERT_TRUE(NodeElement(node)->IsLocked());
            }
            ASSERT_TRUE(form->SaveProjectAs(dir.filePath("locked.kvd")));
            OpenCopy(dir.filePath("locked.kvd"), "opened.kvd");
        }
        ASSERT_FALSE(Tree()->Commands().Modified());
        // A file written by hand may come back in the writer's own form: the windows are judged
        // against the project saved before any of them opened.
        ASSERT_TRUE(form->SaveProjectAs(dir.filePath("unlooked.kvd")));
        const QByteArray unlooked = Bytes(dir.filePath("unlooked.kvd"));
        int windows = 0;
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (!element || !element->HasEditor)
                continue;
            for (const bool byX : {false, true}) {
                const std::string where = element->GetName() + (byX ? ", its X" : ", Cancel");
                Tree()->Commands().OpenNodeDialog(node);
                Flush();
                auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
                if (!editor)
                    continue; // an element without a window of its own
                EXPECT_TRUE(ui.Boxes.empty()) << where << ": " << ui.Texts().front();
                ui.Clear();
                if (byX && editor->SubWindow())
                    editor->SubWindow()->close();
                else
                    editor->findChild<QPushButton *>("btnCancel")->click();
                Flush();
                EXPECT_TRUE(ui.Boxes.empty()) << where << ": " << ui.Texts().front();
                ui.Clear();
                EXPECT_EQ(element->Editor, nullptr) << where;
                EXPECT_FALSE(Tree()->Commands().Modified()) << where;
                ++windows;
            }
        }
        EXPECT_GT(windows, 0);
        const QString saved = dir.filePath("saved.kvd");
        ASSERT_TRUE(form->SaveProjectAs(saved));
        EXPECT_TRUE(Bytes(saved) == unlooked) << "the saved file differs from the one opened";
    }
}

struct EveryWindowOkedUntouched : ALookChangesNothing,
                                  ::testing::WithParamInterface<const char *> {};

// Every window the tree opens, taken over by its OK with nothing changed, the pass it sets off
// run: the element keeps what it held, and the file saved after all of them is byte for byte
// the one saved before. A rule a window applies to what it shows (divisions raised, a limit, a
// name composed of the zones, the angle the run takes) is the run's, not the user's.
TEST_P(EveryWindowOkedUntouched, WritesNoLine) {
    OpenCopy(ProjectNamed(GetParam()), "opened.kvd");
    ASSERT_TRUE(form->SaveProjectAs(dir.filePath("unlooked.kvd")));
    const QByteArray unlooked = Bytes(dir.filePath("unlooked.kvd"));
    QByteArray before = unlooked;
    int windows = 0;
    for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
        TTreeElement *element = NodeElement(node);
        if (!element || !element->HasEditor)
            continue;
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
        if (!editor)
            continue; // an element without a window of its own
        ui.Clear();
        const std::string where = editor->objectName().toStdString() + " of " + element->GetName();
        EXPECT_FALSE(editor->IsModified()) << where;
        // An element whose own inputs the check refuses (a schedule without lines) is refused
        // by its OK too, with the check's box; it writes nothing either.
        if (!editor->AcceptData()) {
            EXPECT_FALSE(ui.Boxes.empty()) << where << " refused its OK without a word";
        }
        Flush();
        ui.Clear();
        element->CloseForm();
        Flush();
        ui.Clear();
        ++windows;
        // Each window against the file before it: a line is told once, by the window writing it.
        ASSERT_TRUE(form->SaveProjectAs(dir.filePath("oked.kvd")));
        const QByteArray oked = Bytes(dir.filePath("oked.kvd"));
        EXPECT_TRUE(oked == before)
            << "an untouched OK in " << where << " writes" << ChangedLines(before, oked);
        before = oked;
    }
    EXPECT_GT(windows, 0);
    EXPECT_TRUE(before == unlooked) << ChangedLines(unlooked, before);
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndTestProjects, EveryWindowOkedUntouched,
                         ::testing::Values("template1", "template2", "template3", "template4",
                                           "template5", "template6", "template7", "template8",
                                           "adjacent/twozones", "engine/box", "ground/broken",
                                           "report/report",
                                           "report/threeadjacent", "variant/everykind",
                                           "window/box600",
                                           "zone/unreadable_schedule_line"),
                         EveryWindowClosedUnchanged::ProjectCaseName);

INSTANTIATE_TEST_SUITE_P(TemplatesAndEveryKind, EveryWindowClosedUnchanged,
                         ::testing::Values("template1", "template3", "template5",
                                           "variant/everykind"),
                         EveryWindowClosedUnchanged::ProjectCaseName);

} // namespace
