// Metre/pixel conversions. Read from the simulation threads as well; they only read.
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {
// Metres per scene pixel of the running application. Before the application or its network
// interface exists, or for a scale that is not positive, the scale counts as 1 so that the
// conversions never dereference null or divide by zero.
double kovaCurrentSceneScale()
{
    KovaInterface* app = gpKovaInterface;
    if (!app) {
        return 1;
    }
    NetInterface* net = app->netInterface();
    if (!net) {
        return 1;
    }
    const double scale = net->sceneScale();
    return scale > 0 ? scale : 1;
}
} // namespace

qreal m2p(qreal value)
{
    return value / kovaCurrentSceneScale();
}

qreal p2m(qreal value)
{
    return kovaCurrentSceneScale() * value;
}
