// A roadside unit (table Rsu): a V2X device at the roadside of a link or connector that
// relays warnings to vehicles within its detection distance. Plain value; its scene item
// owns it. Positions and distances in scene px, the angle in radians.
#pragma once
#include <QString>

struct Rsu
{
    long rsuID = 0;
    QString name;
    long roadID = 0;
    QString roadName;
    QString roadType = QStringLiteral("link"); // "link", anything else a connector
    double x = 0;
    double y = 0;
    double z = 0;
    double angle = 0;      // radians
    double detectDist = 0; // px

    bool isOnLink() const { return roadType == QLatin1String("link"); }
};
