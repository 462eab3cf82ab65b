// Road-work zones drawn into an image: the work area and its buffer appear, a borrowed zone draws
// nothing but still passes the sign switch on; every sign picture and the broach marker load from
// the library's resources and show something.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "GRoadWorkZone.h"
#include "NetDisplayConfig.h"
#include "NetItemFixture.h"
#include "NetworkSettings.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

using namespace nettest;

namespace roadwork_painting_test {

RoadWorkZone* paintedZoneRecord(bool borrowed)
{
    auto* r = new RoadWorkZone();
    r->roadWorkZoneId = 1;
    r->roadID = 1;
    r->location = 60;
    r->zoneLength = 40;
    r->borrowed = borrowed;
    r->upBufferLength = 15;
    r->dispBufferLogo = true;
    r->lanes.append(new ZoneLane(1, 0, -1));
    r->lanes.append(new ZoneLane(1, 1, -1));
    return r;
}

class RoadWorkPaintingTest : public NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        addLink(1, {{0, 0, 0}, {200, 0, 0}}, {3.5, 3.5, 3.5});
        mDetail = NetworkSettings::ofOpenNetwork().display.detailVisible;
        mSigns = NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns;
        NetworkSettings::ofOpenNetwork().display.detailVisible = true;
        NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns = true;
    }
    void TearDown() override
    {
        NetworkSettings::ofOpenNetwork().display.detailVisible = mDetail;
        NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns = mSigns;
        NetItemFixture::TearDown();
    }
    // The zone drawn 4 times larger, scene x 0..200 and y -20..20 on an 800 x 160 image.
    static QImage render(GRoadWorkZone* zone) { return renderItem(zone, QSize(800, 160), QPointF(0, 80), 4); }

    bool mDetail = true;
    bool mSigns = false;
};

TEST_F(RoadWorkPaintingTest, WorkAreaAndBufferAppear)
{
    auto* zone = new GRoadWorkZone(paintedZoneRecord(false), false);
    mScene->addCustomerItem(zone);
    QSignalSpy shown(zone, &GRoadWorkZone::sigShowLogo);
    const QImage image = render(zone);
    // Work area x 60..100 and buffer x 45..60 (scene), over lanes 0 and 1 (y 0..7 below the link's axis or above).
    const QRect work(4 * 65, 0, 4 * 30, 160);
    const QRect buffer(4 * 47, 0, 4 * 11, 160);
    EXPECT_GT(pixelsWhere(image, work, near(QColor(Qt::darkGray))), 500);
    EXPECT_GT(pixelsWhere(image, buffer, near(QColor("#A6A6A6"))), 300);
    // Nothing before the buffer.
    EXPECT_EQ(pixelsWhere(image, QRect(0, 0, 4 * 40, 160), [](const QColor& c) { return c.alpha() > 0; }), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().at(0).toBool());
}

TEST_F(RoadWorkPaintingTest, SelectedZoneIsYellowAndLabelled)
{
    auto* zone = new GRoadWorkZone(paintedZoneRecord(false), false);
    mScene->addCustomerItem(zone);
    zone->setSelected(true);
    const QImage image = render(zone);
    const QRect work(4 * 62, 0, 4 * 36, 160);
    EXPECT_GT(pixelsWhere(image, work, near(QColor(Qt::yellow))), 500);
    // The white label of the work area stands inside it.
    EXPECT_GT(pixelsWhere(image, work, near(QColor(Qt::white))), 20);
}

TEST_F(RoadWorkPaintingTest, BorrowedOrHiddenZoneDrawsNothing)
{
    auto* borrowed = new GRoadWorkZone(paintedZoneRecord(true), false);
    mScene->addCustomerItem(borrowed);
    QSignalSpy shown(borrowed, &GRoadWorkZone::sigShowLogo);
    EXPECT_EQ(paintedPixels(render(borrowed)), 0);
    EXPECT_EQ(shown.size(), 1); // the signs still follow the switch

    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    auto* hidden = new GRoadWorkZone(paintedZoneRecord(false), false);
    mScene->addCustomerItem(hidden);
    QSignalSpy hiddenShown(hidden, &GRoadWorkZone::sigShowLogo);
    EXPECT_EQ(paintedPixels(render(hidden)), 0);
    EXPECT_EQ(hiddenShown.size(), 0);
}

TEST(RoadWorkSignPictures, EveryPictureLoadsAndShowsSomething)
{
    QStringList names{QStringLiteral("broach")};
    for (const QStringList& row : GRoadWorkZone::mmLogoName)
        names << row;
    ASSERT_EQ(names.size(), 52);
    for (const QString& name : names) {
        // Loaded the way the picture items load them: through the image reader.
        const QImage image(GRoadWorkZone::logoPicture(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GT(paintedPixels(image), 400) << name.toStdString();
    }
}

TEST(RoadWorkSignPictures, SiblingsOfAFamilyDiffer)
{
    auto picture = [](const QString& name) { return QImage(GRoadWorkZone::logoPicture(name)); };
    for (const QStringList& row : GRoadWorkZone::mmLogoName)
        for (int i = 1; i < row.size(); ++i)
            EXPECT_NE(picture(row.at(i - 1)), picture(row.at(i))) << row.at(i).toStdString();
}

} // namespace roadwork_painting_test
