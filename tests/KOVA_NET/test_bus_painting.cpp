// Painting of bus stations, reduced-speed areas and the bus-line highlight of lanes and lane
// connectors while the view edits a bus line, rendered offscreen (colours looked for, not
// pixels compared).
#include "ViewFixture.h"

#include <atomic>
#include <thread>

#include "BusLine.h"
#include "BusStation.h"
#include "Configuration.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLinkCenterLine.h"
#include "GReduceSpeedArea.h"
#include "KovaDbGlobals.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "ReduceSpeedArea.h"

using namespace nettest;

namespace bus_painting_test {

const QColor kSelectedLine(255, 235, 205);
const QColor kOlive("#cdcd00");

class BusPaintingTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        gNet.config()->scale = 1;
        NetworkSettings::ofOpenNetwork().display.detailVisible = true;
    }
    void TearDown() override
    {
        NetworkSettings::ofOpenNetwork().display.detailVisible = true;
        ViewFixture::TearDown();
    }

    GBusStation* addStation(GLink* link)
    {
        auto* record = new BusStation(link->mpLink, 1);
        record->busStationID = 1;
        record->length = 40;
        record->x = 50;
        auto* station = new GBusStation(record);
        mScene->addItemToList(station);
        return station;
    }

    GReduceSpeedArea* addArea()
    {
        auto* record = new ReduceSpeedArea();
        record->reduceSpeedAreaID = 3;
        record->roadID = 1;
        record->laneNumber = 1;
        record->location = 20;
        record->areaLength = 60;
        auto* area = new GReduceSpeedArea(record);
        mScene->addItemToList(area);
        return area;
    }

    GBusLine* addLine(const QList<GLink*>& links)
    {
        auto* record = new BusLine();
        record->busLineID = 8;
        for (GLink* link : links)
            record->mlLink.append(link->mpLink);
        auto* line = new GBusLine(record);
        mScene->addItemToList(line);
        mScene->addItem(line);
        return line;
    }
};

QImage paintOf(QGraphicsItem* item)
{
    return renderItem(item, QSize(520, 120), QPointF(40, 60), 4);
}

int count(const QImage& image, const QColor& colour)
{
    return pixelsWhere(image, image.rect(), near(colour));
}

} // namespace bus_painting_test

using namespace bus_painting_test;

TEST_F(BusPaintingTest, StationIsGreyYellowWhenSelectedAndHiddenWithoutDetail)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* station = addStation(link);
    EXPECT_GT(count(paintOf(station), Qt::gray), 500);
    station->setSelected(true);
    EXPECT_GT(count(paintOf(station), Qt::yellow), 500);
    EXPECT_EQ(count(paintOf(station), Qt::gray), 0);
    NetworkSettings::ofOpenNetwork().display.detailVisible = false;
    EXPECT_EQ(paintedPixels(paintOf(station)), 0);
}

TEST_F(BusPaintingTest, DuringARunStationsShowOnlyWithTheirSwitch)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GBusStation* station = addStation(link);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    NetworkSettings::ofOpenNetwork().display.facilities.busStations = false;
    EXPECT_EQ(paintedPixels(paintOf(station)), 0);
    NetworkSettings::ofOpenNetwork().display.facilities.busStations = true;
    EXPECT_GT(count(paintOf(station), QColor("#EBEBEB")), 500);
}

TEST_F(BusPaintingTest, AreaIsAnOliveOutlineFilledOnlyWhenSelected)
{
    addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* area = addArea();
    const QImage plain = paintOf(area);
    EXPECT_GT(count(plain, kOlive), 100);
    EXPECT_EQ(count(plain, Qt::yellow), 0);
    area->setSelected(true);
    EXPECT_GT(count(paintOf(area), Qt::yellow), 1000);
    area->setSelected(false);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    NetworkSettings::ofOpenNetwork().display.facilities.reducedSpeedAreas = false;
    EXPECT_EQ(paintedPixels(paintOf(area)), 0);
    NetworkSettings::ofOpenNetwork().display.facilities.reducedSpeedAreas = true;
    EXPECT_GT(count(paintOf(area), kOlive), 100);
}

// The area's label (grey during a run, white otherwise) is drawn with its outline also when the
// view is zoomed out too far for other labels.
TEST_F(BusPaintingTest, AreaLabelShowsAtEveryZoom)
{
    addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GReduceSpeedArea* area = addArea();
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        NetworkSettings::ofOpenNetwork().display.simuRunning = running;
        const QColor label = running ? QColor(Qt::gray) : QColor(Qt::white);
        NetworkSettings::ofOpenNetwork().display.detailVisible = true;
        const int withDetail = count(paintOf(area), label);
        EXPECT_GT(withDetail, 0);
        NetworkSettings::ofOpenNetwork().display.detailVisible = false;
        EXPECT_EQ(count(paintOf(area), label), withDetail);
        EXPECT_GT(count(paintOf(area), kOlive), 100);
    }
}

TEST_F(BusPaintingTest, LanesOfTheEditedBusLineTakeTheBusColours)
{
    GLink* on = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* off = addLink(2, {{0, 40, 0}, {100, 40, 0}}, {3.5});
    GBusLine* line = addLine({on});
    mView->mpCurrentItem = line;
    line->setSelected(true);
    const QImage onImage = paintOf(on->mlGLane.first());
    EXPECT_GT(count(onImage, kSelectedLine), 1000);
    EXPECT_TRUE(on->mbOnSelectedBusLine);
    EXPECT_EQ(on->mlWithGBusLine, (QList<GBusLine*>{line}));
    // A link the line does not pass turns black while the line is edited.
    const QImage offImage = renderItem(off->mlGLane.first(), QSize(520, 120), QPointF(40, -100), 4);
    EXPECT_GT(count(offImage, Qt::black), 1000);
    EXPECT_EQ(count(offImage, kSelectedLine), 0);
    // No bus line edited: the lane keeps the link's colour.
    mView->mpCurrentItem = nullptr;
    EXPECT_EQ(count(paintOf(on->mlGLane.first()), kSelectedLine), 0);
}

TEST_F(BusPaintingTest, LaneConnectorsShowBusColoursOnlyForTheEditedLine)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5});
    GConnector* connector = addConnector(10, a, b, {{0, 0}});
    GLaneConnector* glc = connector->gLaneConnectors().first();
    GBusLine* line = addLine({a, b});
    for (GLink* link : {a, b})
        link->withGBusLine();
    connector->withGBusLine();
    ASSERT_TRUE(glc->isBusLine());
    auto render = [&] { return renderItem(glc, QSize(200, 120), QPointF(-380, 60), 4); };
    EXPECT_EQ(count(render(), Qt::gray), 0); // nothing edited: no bus colours
    mView->mpCurrentItem = line;
    EXPECT_GT(count(render(), Qt::gray), 200);
    glc->setBusLineSelected(true);
    EXPECT_GT(count(render(), kSelectedLine), 200);
}

// A run's manager thread reads the scene's bus-line list in place while the window paints link
// labels. The paint only reads the list: a shared copy (what a reader held before) stays shared,
// since a write through a shared list detaches it and rewrote the list object under the reader
// (the window crashed painting a garbage bus line).
TEST_F(BusPaintingTest, PaintingLinkLabelsOnlyReadsTheSceneBusLineList)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5});
    addConnector(10, a, b, {{0, 0}});
    GBusLine* line = addLine({a, b});
    NetworkSettings::ofOpenNetwork().display.simuRunning = true; // labels are painted during a run as well
    const QList<GBusLine*> held = mScene->mlGBusLine;
    ASSERT_TRUE(held.isSharedWith(mScene->mlGBusLine));
    for (GLink* link : {a, b}) {
        ASSERT_NE(link->mpCenterLine, nullptr);
        renderItem(link->mpCenterLine, QSize(200, 120), QPointF(40, 60), 4);
        bool first = false;
        bool anySelected = false;
        EXPECT_EQ(link->withGBusLines(first, anySelected), QList<GBusLine*>{line});
        EXPECT_EQ(first, link == a);
        link->withGBusLine();
    }
    EXPECT_TRUE(held.isSharedWith(mScene->mlGBusLine)) << "a paint wrote through the shared list";

    // The same with a reader thread walking the list while the labels are painted (a sanitized
    // build reports any write the paint makes).
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::thread reader([&] {
        const QList<GBusLine*>& lines = mScene->mlGBusLine;
        do {
            for (GBusLine* each : lines)
                if (each == line)
                    ++seen;
        } while (!done);
    });
    while (seen.load() == 0)
        std::this_thread::yield(); // the reader walks before the first paint
    for (int turn = 0; turn < 20; ++turn)
        for (GLink* link : {a, b})
            renderItem(link->mpCenterLine, QSize(200, 120), QPointF(40, 60), 4);
    done = true;
    reader.join();
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(mScene->mlGBusLine, QList<GBusLine*>{line});
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
}

// The first link of a bus line shows the line's name instead of the link's own labels. The roads
// are dark (the sample networks' arterials are black), so the name is drawn in the link names'
// colour, never black.
TEST_F(BusPaintingTest, BusLineNameOnItsFirstLinkTakesTheLinkNameColour)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5, 3.5});
    addConnector(10, a, b, {{0, 0}});
    GBusLine* line = addLine({a, b});
    line->setSelected(true); // one line chosen: its name, not the count of lines
    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    config.link.midLines = false;
    config.link.id.shown = false;
    config.link.name.shown = false;
    const QString before = config.link.name.color;
    const QRect middle(40 + 4 * 30, 0, 4 * 40, 120);
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::green)}) {
        SCOPED_TRACE(colour.name().toStdString());
        config.link.name.color = colour.name();
        const QImage image = renderItem(a->mpCenterLine, QSize(520, 120), QPointF(40, 60), 4);
        EXPECT_GT(pixelsWhere(image, middle, near(colour)), 20);
        EXPECT_EQ(pixelsWhere(image, image.rect(), near(Qt::black)), 0) << "black text on a black road";
    }
    config.link.name.color = before;
}
