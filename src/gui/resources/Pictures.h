#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// The program's pictures, drawn in code (no picture files are shipped for them): the sun and
// daylight-saving symbols of the charts, the layer rotation faces, the calculator's shapes, the
// wall library's function buttons, the pictures of ground and between-zones elements, the zone
// window's building types and the main window's glyph sources. Each is named as the control that
// shows it; the layer hatchings are in PatternTiles.h.
namespace kvgui {

// Every name NamedPicture draws.
QStringList NamedPictureNames();

// The picture of that name, or a null image for a name outside the list. Pictures that exist in
// two windows under the same name (img_1 to img_3) are told apart by the window's prefix:
// "WallLib/img_1" is the wall library's first function button, "Ground/img_1" the ground
// editor's boundary picture.
QImage NamedPicture(const QString &name);

} // namespace kvgui
