// A plug-in that paints items itself is asked only while the loaded network permits its drawing
// hooks (the loader's answer from isPermitForCustDraw); otherwise every item draws itself. One
// row per item kind that offers itself to the plug-in's paint on its own.
#include "NetItemFixture.h"
#include "PaintingFakes.h"

#include <functional>

#include "DeparturePoint.h"
#include "GDeparturePoint.h"
#include "GVertex.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"

using namespace nettest;

namespace {

class PluginDrawingTest : public NetItemFixture
{
protected:
    DrawingPlugin mPlugin;
};

struct DrawingRow
{
    const char* what;
    int itemType;
    // Makes the item on the link and paints it; answers the number of pixels drawn.
    std::function<int(GLink*, GraphicsScene*)> paintedOn;
};

} // namespace

TEST_F(PluginDrawingTest, ThePluginPaintsAnItemOnlyWhileItsDrawingIsPermitted)
{
    const DrawingRow rows[] = {
        {"departure point", GDeparturePoint::Type,
         [](GLink* link, GraphicsScene* scene) {
             auto* record = new DeparturePoint();
             record->departurePointID = 5;
             auto* point = new GDeparturePoint(link, record);
             scene->addItemToList(point);
             return paintedPixels(renderItem(point, QSize(40, 40), QPointF(10, 20), 4));
         }},
        {"vertex handle", GVertex::Type,
         [](GLink* link, GraphicsScene*) {
             return paintedPixels(renderItem(link->mlGVertex.first(), QSize(64, 64), QPointF(32, 32), 1));
         }},
    };
    long id = 1;
    for (const DrawingRow& row : rows) {
        SCOPED_TRACE(row.what);
        GLink* link = addLink(id++, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        gpKovaPlugin = &mPlugin;
        mPlugin.net.mlPaintedTypes.clear();
        EXPECT_GT(row.paintedOn(link, mScene.get()), 0); // the plug-in leaves it to the item

        mPlugin.net.mlPaintedTypes = {row.itemType};
        EXPECT_EQ(row.paintedOn(link, mScene.get()), 0); // the plug-in painted it

        gbIsPermittedToDraw = false;
        EXPECT_GT(row.paintedOn(link, mScene.get()), 0); // not asked: the item draws itself
        gbIsPermittedToDraw = true;
        gpKovaPlugin = nullptr;
    }
}
