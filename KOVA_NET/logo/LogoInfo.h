// One placed road-work sign or broach marker of a zone: the zone owns the records of its sign
// list, the logo manager reads them to place the picture items. Plain value.
//
// Units: corners in scene pixels; angle and slope in degrees; height as the road's z (pixels).
#pragma once
#include <QPointF>
#include <QString>

struct LogoInfo
{
    QString name;        // the sign key, or "broach_%1" with the marker index
    QPointF topLeft;     // corner of the sign's axis-aligned rectangle
    QPointF bottomRight; // the opposite corner
    double angle = 0;    // rotation about the rectangle's centre (direction of the lane there)
    QString picture;     // resource path of the picture
    double height = 0;   // z of the 3D line at the sign
    double slope = 0;    // angle between the 3D line at the sign and the horizontal plane
};
