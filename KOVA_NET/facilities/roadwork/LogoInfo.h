// One placed road-work sign or broach marker of a road-work zone: the picture, its rectangle
// and rotation, and the height and slope of the road under it for the 3D view. The zone owns the
// records of its sign list; the logo manager only reads them while it handles the zone's
// sigAdjustLogo. GUI thread. Corners in scene pixels, angles in degrees.
#pragma once
#include <QPointF>
#include <QString>

struct LogoInfo
{
    QString name;        // the sign key ("roadWorkZoneStart", ...) or "broach_<index>"
    QPointF topLeft;     // pixels
    QPointF bottomRight; // pixels
    double angle = 0;    // degrees, about the rectangle's centre (bearing of the road at the sign)
    QString picture;     // resource path of the SVG picture
    double height = 0;   // z of the road at the sign, pixels
    double slope = 0;    // degrees between the road and the horizontal plane
};
