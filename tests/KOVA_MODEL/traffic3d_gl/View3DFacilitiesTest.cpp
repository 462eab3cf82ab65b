// The facilities that lie on the ground of the 3D view, drawn for real: pedestrian areas and
// crosswalks in their colours over the crossroads, each kind taken away by its display switch.
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include "GraphicsScene.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsRectItem.h"
#include "View3DFrames.h"

namespace view3d_facilities_test {

using namespace view3d_test;

QVector3D colourOf(const QColor& c)
{
    return QVector3D(c.red(), c.green(), c.blue()) / 255.0f;
}

TEST_F(View3DFixture, PedestrianAreasAndCrosswalksShowInTheirColoursWhileTheirSwitchesAreOn)
{
    // Beside and across the junction in the middle of the view.
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    const QColor areaColour(40, 200, 200), walkColour(230, 230, 40);
    auto* area = new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(40, 40)));
    area->setPosition(middle + QPointF(-45, 45), UnitOfMeasure::Default);
    area->setRegionColor(areaColour);
    gpScene->mlRectRegion.append(area);
    gpScene->scene()->addItem(area);
    auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, -12), QPointF(0, 12)));
    walk->setPosition(middle + QPointF(25, 0), UnitOfMeasure::Default);
    walk->setRegionColor(walkColour);
    gpScene->mlCrossWalkRegion.append(walk);
    gpScene->scene()->addItem(walk);
    EXPECT_EQ(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0) << "made after the view's set-up";

    view().reloadScene();
    ASSERT_EQ(view().pedestrianSurfaces().size(), 2);
    const QImage both = frame();
    const double areaShare = share(both, colourOf(areaColour), QRect(), 0.1f);
    const double walkShare = share(both, colourOf(walkColour), QRect(), 0.1f);
    EXPECT_GT(areaShare, 0.005) << "the area";
    EXPECT_GT(walkShare, 0.001) << "the crosswalk over the road";

    KovaRiPedestriansSet& switches = net().state().pedestrians;
    switches.pedestrianAreas = false;
    const QImage noAreas = frame();
    EXPECT_EQ(share(noAreas, colourOf(areaColour), QRect(), 0.1f), 0);
    EXPECT_NEAR(share(noAreas, colourOf(walkColour), QRect(), 0.1f), walkShare, 1e-9);
    switches.crossings = false;
    EXPECT_EQ(share(frame(), colourOf(walkColour), QRect(), 0.1f), 0);
    // An obstacle goes with the barrier switch, whatever its kind.
    area->setObstacle(true);
    switches.pedestrianAreas = true;
    view().reloadScene();
    EXPECT_GT(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0.005);
    switches.barriers = false;
    EXPECT_EQ(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0);
    // The road network's switch leaves them.
    switches.barriers = true;
    net().state().switches.roadNetwork = false;
    EXPECT_GT(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0.005);
}

} // namespace view3d_facilities_test
