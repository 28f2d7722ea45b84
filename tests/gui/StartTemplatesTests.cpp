// The start window over the shipped templates folder: eight templates, each with its picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QToolButton>

#include "core/platform/SettingsStore.h"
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
