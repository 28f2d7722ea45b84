// The report view of the variant window's summary page after a run, found by object name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "MainTestFixture.h"
#include "core/run/RunVariant.h"
#include "core/variant/VariantElement.h"
#include "gui/variant/VariantForm.h"

using maintest::MainFixture;

namespace {

struct SummaryPage : MainFixture {
    TFormVariant *w = nullptr;

    void SetUp() override {
        MainFixture::SetUp();
        RegisterVariantForm();
        kv::InstallRunEntry();
    }
    void TearDown() override {
        kv::RegisterEditorFactory("TFormVariant", {});
        kv::SetRunTargetResolver({});
        SetRunVariantSimulationHook(nullptr);
        MainFixture::TearDown();
    }
    kv::TreeNode *VariantNode() { return Tree()->Tree().GetFirstNode()->Item(0); }
};

TEST_F(SummaryPage, RunComposesTheReportWithBoldLines) {
    ASSERT_TRUE(form->OpenProjectFile(QString(KV_TEST_DATA) + "/engine/box.kvd"));
    Tree()->Commands().OpenNodeDialog(VariantNode());
    w = dynamic_cast<TFormVariant *>(
        static_cast<TEditorBase *>(FindVariantData(VariantNode())->Editor));
    ASSERT_NE(w, nullptr);
    auto *memo = w->findChild<QTextEdit *>("memo_Summary");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());

    // A run of two days (1 to 2 January) composes the report at its end.
    for (auto [n, v] : {std::pair{"combo_StopDay", 1}, {"combo_StopMon", 0}})
        w->findChild<QComboBox *>(n)->setCurrentIndex(v);
    w->findChild<QPushButton *>("sbtn_Calc")->click();
    ASSERT_EQ(FindVariantData(VariantNode())->VarData.ResultsValid, 1);

    const QTextDocument *doc = memo->document();
    ASSERT_GT(doc->blockCount(), 40);
    EXPECT_TRUE(doc->findBlockByNumber(0).text().startsWith(QString(10, '\t')));
    const QTextBlock settings = doc->findBlockByNumber(1);
    EXPECT_EQ(settings.text(), "SIMULATION SETTINGS");
    EXPECT_EQ(settings.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextBlock program = doc->findBlockByNumber(3);
    EXPECT_TRUE(program.text().startsWith("Program:\t\t"));
    EXPECT_NE(program.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(memo->toPlainText().contains("ZONE 1:\tBox"));
    EXPECT_TRUE(memo->toPlainText().contains("Simulation Period:\t1.1 - 2.1   (48 hours)"));
    EXPECT_FALSE(memo->toPlainText().contains("aborted")); // the run was completed
    EXPECT_TRUE(memo->toPlainText().contains("\t\tEXTERNAL ELEMENTS:"));
    // Half-inch tab stops carry the alignment.
    EXPECT_DOUBLE_EQ(memo->tabStopDistance(), memo->logicalDpiX() / 2.0);
}

} // namespace
