// Pillars the user places under a road: one placed through the pillar window on a link 4 m up
// (too low for the piers the view places along elevated links by itself) stands as a pier in 3D,
// its blue on screen, and goes when the settings' "高架立柱" switch is off; a pillar whose link
// is gone, or that was deleted in 2D, gives no pier at the next set-up.
#include <QCheckBox>
#include <QLineEdit>
#include <cmath>

#include "CreatViable.h"
#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "NetInterface.h"
#include "View3DFrames.h"
#include "gviable.h"
#include "setup3Dinterface.h"

namespace view3d_pillars_test {

using namespace view3d_test;

const QVector3D kPierColour(0.45f, 0.55f, 0.80f);

TEST_F(View3DFixture, APillarPlacedThroughItsWindowStandsAsAPierUntilItsSwitchIsOff)
{
    ILink* link = gpKovaInterface->netInterface()->createLink3D({{100, -400, 4}, {320, -400, 4}}, 2,
                                                                QStringLiteral("low viaduct"));
    ASSERT_TRUE(link);
    GLink* glink = GLink::iToGLink(link);
    ASSERT_TRUE(glink && !glink->mlGLane.isEmpty());
    CreatViable window;
    window.setVynNet(&net());
    window.initForm(QPointF(210, -401), glink->mlGLane.first());
    window.saveViableData();
    ASSERT_EQ(net().pillarItems().size(), 1);

    const float f = net().getKovaPtr();
    view().camera().frame(QVector3D(180, 0, -420) / f, QVector3D(240, 4, -380) / f);
    view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 4.0f));
    view().camera().orbit(0, -300); // down to 15 degrees
    const QImage shown = frame();
    EXPECT_TRUE(view().roadScene().piers.isEmpty()) << "4 m is too low for the link's own piers";
    ASSERT_EQ(view().roadScene().viaductPiers.size(), 1);
    const PierPlacement& pier = view().roadScene().viaductPiers.first();
    EXPECT_NEAR(pier.position.x(), 210, 0.5);
    EXPECT_NEAR(pier.position.z(), -400, 0.5) << "snapped onto the centre line";
    EXPECT_NEAR(pier.offsetY, 2.0, 0.05) << "half of the 4 m it stands";
    EXPECT_EQ(view().drawnPiers(), 1);
    EXPECT_GT(litShare(shown, kPierColour), 0.002) << "the pier on screen";

    // The settings window's switch, confirmed.
    setup3Dinterface settings(nullptr);
    settings.setSwitches(net().state().switches, net().state().pedestrians);
    QCheckBox* columns = nullptr;
    for (QCheckBox* box : settings.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("高架立柱"))
            columns = box;
    ASSERT_TRUE(columns);
    columns->setChecked(false);
    net().state().switches = settings.otherSettings();
    view().reloadScene();
    const QImage hidden = frame();
    EXPECT_EQ(view().drawnPiers(), 0);
    EXPECT_LT(litShare(hidden, kPierColour), 0.0002);

    // Deleted in 2D: gone at the next set-up.
    net().state().switches.elevatedColumns = true;
    gviable* placed = net().pillarItems().first();
    net().removeItemFromScene(placed);
    view().reloadScene();
    frame();
    EXPECT_TRUE(view().roadScene().viaductPiers.isEmpty());
    EXPECT_EQ(view().drawnPiers(), 0);
}

} // namespace view3d_pillars_test
