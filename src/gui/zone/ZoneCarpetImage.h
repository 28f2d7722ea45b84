#pragma once
// The carpet as the zone window paints it: 660 x 150 pixels, the cells of the year with the hour
// and month ticks, and the legend of the colour scale below.
#include <QImage>
#include <QString>

#include "core/zone/ZoneCarpet.h"

struct CarpetPaint {
    bool White = false; // white ground with grey lines, else black with silver
    bool Grid = false;
    CarpetColours Colours;
    int Quantity = 0;
    QString Label;      // an external column's name
    QString Unit;       // and its unit
    bool Legend = true; // the legend bar below the carpet (not with the 3D view)
    QString MinText, MaxText;
};

QImage PaintCarpetImage(const Carpet &carpet, const CarpetPaint &paint);
