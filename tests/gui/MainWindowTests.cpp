#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

#include "gui/MainWindow.h"

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST(MainWindow, ShowsTitleAndMdiArea) {
    TMainForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Kalvendor-MORAVEL");
    EXPECT_NE(form.findChild<QMdiArea *>("mdiArea"), nullptr);
}
