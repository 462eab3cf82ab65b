// Road-work signs as picture items in a viewed scene: the zone's logo manager places one item
// per sign where the sign was placed, the rendered scene shows them, and marking the signs
// removed takes them out of the picture (the zone's own display switch does not bring them
// back) until they are shown again.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "GLink.h"
#include "GeometryTools.h"
#include "GLogoItem.h"
#include "GRoadWorkZone.h"
#include "LogoManager.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "RoadWorkZone.h"
#include "ViewFixture.h"
#include "ZoneLane.h"

namespace roadwork_signs_scene_test {

class RoadWorkSignsInScene : public nettest::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mDetail = NetworkSettings::ofOpenNetwork().display.detailVisible;
        mSigns = NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns;
        NetworkSettings::ofOpenNetwork().display.detailVisible = true;
        NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns = true;
        addLink(1, {{0, 0, 0}, {400, 0, 0}}, {3.5, 3.5});
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = 5;
        r->roadID = 1;
        r->location = 200;
        r->zoneLength = 60;
        r->lanes.append(new ZoneLane(5, 0, -1));
        // Drawn by the user: the control lengths follow from the speed limit, every sign shows.
        mZone = new GRoadWorkZone(r, true);
        mScene->addCustomerItem(mZone);
    }
    void TearDown() override
    {
        NetworkSettings::ofOpenNetwork().display.detailVisible = mDetail;
        NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns = mSigns;
        ViewFixture::TearDown();
    }

    // The scene around `area` (scene units) drawn 8 times larger on a white image.
    QImage render(const QRectF& area) const
    {
        QImage image((area.size() * 8).toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        mScene->scene()->render(&painter, QRectF(image.rect()), area);
        painter.end();
        return image;
    }
    static int differingPixels(const QImage& a, const QImage& b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    GRoadWorkZone* mZone = nullptr;
    bool mDetail = true;
    bool mSigns = false;
};

TEST_F(RoadWorkSignsInScene, SignsArePictureItemsWhereTheyWerePlaced)
{
    LogoManager* manager = mZone->logoManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(mZone->logoInfos().isEmpty());
    ASSERT_NE(mZone->findLogoInfo(QStringLiteral("roadWorkZoneStart")), nullptr);
    // One picture item per placed sign or marker, on the zone, in the scene, at its rectangle.
    EXPECT_EQ(manager->logoItems().size(), mZone->logoInfos().size());
    for (const LogoInfo* info : mZone->logoInfos()) {
        GLogoItem* item = manager->findImageByName(info->name);
        ASSERT_NE(item, nullptr) << info->name.toStdString();
        EXPECT_EQ(item->parentItem(), mZone);
        EXPECT_EQ(item->scene(), mScene->scene());
        EXPECT_TRUE(mScene->mlCustomerItem.contains(item));
        EXPECT_TRUE(nettest::pointNear(item->center(), (info->topLeft + info->bottomRight) / 2, 1e-6));
        EXPECT_DOUBLE_EQ(item->rotationAngle(), info->angle);
        EXPECT_EQ(item->picture(), info->picture);
        EXPECT_TRUE(item->isVisible());
    }
}

// The signs with words or numbers (start, speed limit, end, end of the limit) stand upright in the
// view on a link of any direction (on the westbound link of the road-work sample they stood upside
// down, on the others sideways); the signs with arrows follow the lane.
TEST_F(RoadWorkSignsInScene, SignsWithTextReadUprightWhateverTheLinksDirection)
{
    struct Case
    {
        const char* what;
        QPointF from;
        QPointF to;
    };
    const Case cases[] = {
        {"eastbound", {0, 100}, {400, 100}},   {"westbound", {400, 200}, {0, 200}},
        {"upwards", {500, 400}, {500, 0}},     {"downwards", {600, 0}, {600, 400}},
        {"down-left", {1100, 0}, {800, 300}}, {"up-left", {1500, 400}, {1200, 100}},
    };
    const auto sameDirection = [](double a, double b) {
        const double d = std::fmod(std::fabs(a - b), 360.0);
        return d < 1e-6 || 360 - d < 1e-6;
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addLink(id, {{c.from.x(), c.from.y(), 0}, {c.to.x(), c.to.y(), 0}}, {3.5, 3.5});
        auto* r = new RoadWorkZone();
        r->roadWorkZoneId = id;
        r->roadID = id;
        r->location = 200;
        r->zoneLength = 60;
        r->lanes.append(new ZoneLane(id, 0, -1));
        auto* zone = new GRoadWorkZone(r, true);
        mScene->addCustomerItem(zone);
        ++id;
        const double lane = gGeometryTools.calcAnge(c.from, c.to);
        int text = 0;
        int arrows = 0;
        for (const LogoInfo* info : zone->logoInfos()) {
            const bool upright = info->name == QLatin1String("roadWorkZoneStart") ||
                                 info->name == QLatin1String("limitSpeed") ||
                                 info->name == QLatin1String("roadWorkZoneEnd") ||
                                 info->name == QLatin1String("removeLimitedSpeed");
            if (upright) {
                ++text;
                EXPECT_EQ(info->angle, 0) << info->name.toStdString() << " on a lane of " << lane;
                GLogoItem* item = zone->logoManager() ? zone->logoManager()->findImageByName(info->name) : nullptr;
                ASSERT_NE(item, nullptr) << info->name.toStdString();
                EXPECT_TRUE(item->sceneTransform().isIdentity() || !item->sceneTransform().isRotating())
                    << info->name.toStdString();
            } else if (!info->name.startsWith(QLatin1String("broach"))) {
                ++arrows;
                EXPECT_TRUE(sameDirection(info->angle, lane))
                    << info->name.toStdString() << " " << info->angle << " on a lane of " << lane;
            }
        }
        EXPECT_EQ(text, 4) << "start, limit, end and end of the limit";
        EXPECT_GT(arrows, 0);
    }
}

TEST_F(RoadWorkSignsInScene, RemovedSignsDisappearAndComeBack)
{
    const LogoInfo* start = mZone->findLogoInfo(QStringLiteral("roadWorkZoneStart"));
    ASSERT_NE(start, nullptr);
    GLogoItem* item = mZone->logoManager()->findImageByName(start->name);
    ASSERT_NE(item, nullptr);
    const QRectF area = item->sceneBoundingRect().adjusted(-1, -1, 1, 1);
    const QImage shown = render(area);

    mZone->setLogosRemoved(true);
    EXPECT_TRUE(item->mbRemoved);
    EXPECT_FALSE(item->isVisible());
    // The zone is painted in the same render and passes its display switch on: the removed
    // pictures stay hidden.
    const QImage removed = render(area);
    EXPECT_FALSE(item->isVisible());
    const int gone = differingPixels(shown, removed);
    EXPECT_GT(gone, area.width() * area.height() * 8 * 8 / 10);

    mZone->setLogosRemoved(false);
    EXPECT_FALSE(item->mbRemoved);
    const QImage back = render(area);
    EXPECT_LT(differingPixels(shown, back), gone / 10);
}

TEST_F(RoadWorkSignsInScene, DeletingTheZoneLeavesItsPicturesToTheScene)
{
    const QList<GLogoItem*> items = mZone->logoManager()->logoItems();
    ASSERT_FALSE(items.isEmpty());
    mScene->removeCustomerItem(mZone, nullptr, false);
    mScene->mlRemovedCustomerItem.removeAll(mZone);
    delete mZone;
    // The pictures outlive their zone in the removed list, off the zone, until the scene's release.
    for (GLogoItem* item : items) {
        EXPECT_FALSE(mScene->mlCustomerItem.contains(item));
        EXPECT_TRUE(mScene->mlRemovedCustomerItem.contains(item));
        EXPECT_EQ(item->parentItem(), nullptr);
    }
}

TEST_F(RoadWorkSignsInScene, WithoutAViewThereIsNoManager)
{
    GraphicsView* view = gpView;
    gpView = nullptr;
    auto* r = new RoadWorkZone();
    r->roadWorkZoneId = 6;
    r->roadID = 1;
    r->location = 100;
    r->zoneLength = 30;
    r->lanes.append(new ZoneLane(6, 1, -1));
    auto* zone = new GRoadWorkZone(r, true);
    gpView = view;
    mScene->addCustomerItem(zone);
    EXPECT_EQ(zone->logoManager(), nullptr);
    EXPECT_FALSE(zone->logoInfos().isEmpty()); // signs are still computed
    zone->setLogosRemoved(true);               // nothing to mark
}

} // namespace roadwork_signs_scene_test
