// The shipped templates in the main window: the start window offers eight templates, each with
// its picture, and each template comes back byte for byte after the way a user takes it: opened
// by the main window (with the refresh it gives an opened project), run by START and saved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "EveryWindowWalk.h"
#include "MainTestFixture.h"
#include "core/platform/SettingsStore.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/variant/VariantElement.h"
#include "gui/StartForm.h"

TEST(ShippedTemplatesStart, OffersEightTemplatesWithTheirPictures) {
    const QString folder = QDir(KV_SOURCE_DIR).filePath("Templates");
    MemorySettingsStore store;
    StartForm form(store, folder);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        auto *b = form.findChild<QToolButton *>(QString("btn_Template%1").arg(n));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->icon().isNull());
        // The pictures are 4:3, so the 120 x 90 preview fills its button.
        const QSize size = QImageReader(StartForm::TemplateImagePath(folder, n)).size();
        EXPECT_EQ(size.width() * 3, size.height() * 4);
    }
}

namespace {

struct ShippedTemplatesInTheMainWindow : maintest::MainFixture {
    void SetUp() override {
        MainFixture::SetUp();
        // RUN and the update passes reach the engine as in the program.
        kv::InstallRunEntry();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
    }
    void TearDown() override {
        kv::SetRunEntryHook({});
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    static QByteArray Bytes(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A template holds the values the program derives from its other inputs (standard gains,
// sunscreen thresholds, node names): neither the open nor the run changes them, so the user's
// first save writes what was shipped.
TEST_F(ShippedTemplatesInTheMainWindow, OpenRunAndSaveKeepEveryByte) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("template " + std::to_string(n));
        const QString shipped =
            QDir(KV_SOURCE_DIR).filePath(QString("Templates/template%1.kvd").arg(n));
        ui.Clear();
        ASSERT_TRUE(form->OpenProjectFile(shipped));
        kv::TreeNode *variant = Tree()->Tree().GetFirstNode()->Item(0);
        Tree()->SelectNode(variant);
        Click("btn_StartSim");
        for (const auto &box : ui.Boxes)
            ADD_FAILURE() << box.Title << ": " << box.Text;
        EXPECT_EQ(FindVariantData(variant)->VarData.ResultsValid, 1);
        const QString saved = dir.filePath(QString("template%1.kvd").arg(n));
        ASSERT_TRUE(form->SaveProjectAs(saved));
        EXPECT_TRUE(Bytes(saved) == Bytes(shipped))
            << "regenerate with: python3 tools/make_templates.py build/kv_resave Templates";
    }
}

} // namespace

namespace {

using TemplateEditors = windowwalk::EveryWindow;

// The floors and ceilings of the templates open as they lie in the building (the editors say so
// and draw the section lying), every other element of the ground, inside the zone and between
// zones as a wall; the roofs' sections lie with the outside on top.
TEST_F(TemplateEditors, FloorsOpenAsFloorsCeilingsAsCeilingsAndRoofsLie) {
    const std::map<std::string, std::string> lying = {
        {"Ground slab", "horizontal element (floor)"},
        {"Basement floor", "horizontal element (floor)"},
        {"Floor and ceiling", "horizontal element (floor)"},
        {"Floor to the storey below", "horizontal element (floor)"},
        {"Floor between the storeys", "horizontal element (ceiling)"},
        {"Basement ceiling", "horizontal element (ceiling)"}};
    std::set<std::string> seen;
    int roofs = 0;
    for (int n = 1; n <= 8; ++n) {
        const QString file = dir.filePath(QString("template%1.kvd").arg(n));
        ASSERT_TRUE(QFile::copy(Template(n), file));
        ASSERT_TRUE(form->OpenProjectFile(file));
        for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
            TTreeElement *element = NodeElement(node);
            if (auto *opaque = dynamic_cast<TBTopak *>(element)) {
                const bool roof = std::stoi(opaque->DEG_SLOPE) < 90;
                EXPECT_EQ(opaque->ROTLAY, roof ? 1 : 0) << n << " " << node->Text();
                roofs += roof;
                continue;
            }
            if (!dynamic_cast<TData_ErdBT *>(element) && !dynamic_cast<TData_InnenBT *>(element) &&
                !dynamic_cast<TBTadj *>(element))
                continue;
            Tree()->Commands().OpenNodeDialog(node);
            Flush();
            auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
            ASSERT_NE(editor, nullptr) << node->Text();
            const auto found = std::find_if(lying.begin(), lying.end(), [&](const auto &l) {
                return node->Text().rfind(l.first, 0) == 0;
            });
            const std::string expected =
                found == lying.end() ? "vertical element (wall)" : found->second;
            EXPECT_EQ(editor->findChild<QLabel *>("lb_Orientation")->text().toStdString(), expected)
                << "template " << n << " " << node->Text();
            if (found != lying.end())
                seen.insert(found->first);
            element->CloseForm();
            Flush();
        }
        ui.Clear();
    }
    EXPECT_EQ(seen.size(), lying.size());
    EXPECT_EQ(roofs, 4); // the flat roofs of templates 3 and 6, the two of template 8
}

} // namespace
