// The shipped templates in the main window: the start window offers eight templates, each with
// its picture, and each template comes back byte for byte after the way a user takes it: opened
// by the main window (with the refresh it gives an opened project), run by START and saved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QToolButton>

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
