// Units shared by the tools model's items: the open network's scale, their rotation about a centre
// and the 3D export's question code. Read on the GUI thread.
#pragma once
#include <QPointF>
#include <QTransform>

#include "Configuration.h"
#include "Net.h"

namespace toolsitems {

// Metres per scene unit of the open network (1 without one).
inline double networkScale()
{
    const Configuration* config = gNet.config();
    return config && config->scale > 0 ? config->scale : 1.0;
}

// A rotation by angle degrees about the centre (scene units).
inline QTransform rotationAbout(const QPointF& centre, double angle)
{
    return QTransform().translate(centre.x(), centre.y()).rotate(angle).translate(-centre.x(), -centre.y());
}

// The 3D export asks an item for its outline with this number.
constexpr int kExtensionOutline = 1025;

} // namespace toolsitems
