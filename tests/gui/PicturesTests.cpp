// The program's pictures drawn in code: every name the windows ask for gives a picture with
// something drawn on it, and a name outside the list gives none.
#include <gtest/gtest.h>

#include "gui/resources/Pictures.h"

namespace {

// True when the picture holds a pixel that differs from its top-left corner.
bool HasDrawing(const QImage &image) {
    const QRgb ground = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                return true;
    return false;
}

} // namespace

TEST(Pictures, EveryNamedPictureIsDrawn) {
    QStringList wanted = {"img_Sun",
                          "img_sun",
                          "img_sun1",
                          "img_sun2",
                          "img_SZ",
                          "img_Sun1",
                          "img_Sun2",
                          "img_Rot1",
                          "img_Rot2",
                          "img_Rot0a",
                          "img_Rot1a",
                          "img_Rot2a",
                          "img_Resizable",
                          "img_horizontalCoupling",
                          "img_verticalCoupling",
                          "img_BCwall",
                          "img_BCground",
                          "img_BCceiling",
                          "img_Groundplate",
                          "img_Groundplate_noRD",
                          "img_Groundplate_horRD",
                          "img_Groundplate_vertRD",
                          "img_BasementWall",
                          "img_BasementGround",
                          "img_WG",
                          "img_NWG",
                          "img_WG2",
                          "img_NWG2",
                          "WinAdj/img_Fh",
                          "WinAdj/img_Fo",
                          "WinAdj/img_Ft"};
    for (int k = 1; k <= 6; ++k)
        wanted << QString("img_D%1").arg(k) << QString("img_A%1").arg(k);
    for (int k = 1; k <= 5; ++k)
        wanted << QString("img_V%1").arg(k) << QString("WallLib/img_%1").arg(k);
    for (const char *form : {"", "a", "b"})
        for (int k = 1; k <= 3; ++k)
            wanted << QString("Ground/img_%1%2").arg(k).arg(form);
    for (const char *glyph :
         {"bt_Open",       "btn_Map",         "bt_Chart1", "bt_Chart2",      "bt_Chart3",
          "bt_Chart4",     "bt_Table",        "bt_TLayer", "bt_DIN",         "btn_Sum",
          "btn_DewPeriod", "btn_EvapoPeriod", "btn_New",   "btn_Save",       "btn_X",
          "btn_Report",    "btn_Layer",       "btn_PMV",   "btn_CarpetPlot", "btn_SWS"})
        wanted << glyph;
    const QStringList names = kvgui::NamedPictureNames();
    for (const QString &name : wanted) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(names.contains(name));
        const QImage picture = kvgui::NamedPicture(name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(HasDrawing(picture));
    }
    EXPECT_TRUE(kvgui::NamedPicture("img_Unknown").isNull());
    // The building types are shown side by side, so the chosen and the plain form differ.
    EXPECT_NE(kvgui::NamedPicture("img_WG"), kvgui::NamedPicture("img_WG2"));
    EXPECT_NE(kvgui::NamedPicture("img_Groundplate_horRD"),
              kvgui::NamedPicture("img_Groundplate_vertRD"));
}

// The editors show img_Rot2 and img_Rot2a for a floor (the inside on top) and img_Rot1 and
// img_Rot1a for a ceiling (the inside below): the warm mark of the inside lies on that side.
TEST(Pictures, PositionPicturesMarkTheInsideWhereTheEditorsTextsPutIt) {
    const std::pair<const char *, bool> cases[] = {
        {"img_Rot2", true}, {"img_Rot2a", true}, {"img_Rot1", false}, {"img_Rot1a", false}};
    for (const auto &[name, insideOnTop] : cases) {
        SCOPED_TRACE(name);
        const QImage picture = kvgui::NamedPicture(name);
        long long rows = 0, count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The inside's mark: strong orange, drawn nowhere else.
                if (c.alpha() > 200 && c.red() > 200 && c.green() > 90 && c.green() < 150 &&
                    c.blue() < 80) {
                    rows += y;
                    ++count;
                }
            }
        ASSERT_GT(count, 0);
        EXPECT_EQ(2 * rows / count < picture.height(), insideOnTop) << rows / count;
    }
}
