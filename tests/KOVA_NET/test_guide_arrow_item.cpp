// Guide arrows: placing on the lane, turning with it, drags refused nearer than 9 m to either
// lane end, units of the interface, the ten glyphs.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "GGuideArrow.h"
#include "GVertex.h"
#include "GuideArrow.h"
#include "GuideArrowPainter.h"
#include "KovaScriptedDialogs.h"
#include "NetDisplayConfig.h"
#include "NetItemFixture.h"
#include "NetItemType.h"
#include "NetworkSettings.h"
#include "ViewFixture.h"

using namespace nettest;

namespace {

// A movable arrow on the first lane of `link`, `distMetres` before its end.
GGuideArrow* addMovableGuideArrow(GraphicsScene* scene, GLink* link, long id, double distMetres, int kind)
{
    auto* record = new GuideArrow();
    record->guideArrowID = id;
    record->laneID = link->mlGLane.first()->id();
    record->distToTerminal = distMetres;
    record->arrowType = kind;
    link->mlGLane.first()->laneRecord()->mlGuideArrow.append(record);
    auto* arrow = new GGuideArrow(record, link->mlGLane.first());
    arrow->setFlag(QGraphicsItem::ItemIsMovable);
    scene->addItemToList(arrow);
    return arrow;
}

class GuideArrowTest : public NetItemFixture
{
protected:
    // A 100 m one-lane link from (x0, y0) towards `to` (a unit direction times 100 m).
    GLink* straightLink(long id, QPointF from, QPointF to)
    {
        return addLink(id, {{from.x(), from.y(), 0}, {to.x(), to.y(), 0}}, {3.5});
    }
    GGuideArrow* addArrow(GLink* link, long id, double distMetres, int kind = 0)
    {
        return addMovableGuideArrow(mScene.get(), link, id, distMetres, kind);
    }
};

// The same over a shown view: a refused drag's box stands over the view's window.
class GuideArrowOnViewTest : public ViewFixture
{};

QImage renderGlyph(int kind, const QColor& colour)
{
    // L = 6 px drawn 40 times larger, the arrow's origin at (120, 160).
    QImage image(240, 300, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(120, 160);
    painter.scale(40, 40);
    GuideArrowPainter::drawGlyph(&painter, kind, 6, colour);
    painter.end();
    return image;
}

} // namespace

TEST_F(GuideArrowTest, PlacedBeforeTheLaneEndAndTurnedWithTheLane)
{
    struct Case
    {
        QPointF to;
        QPointF at; // 30 m before the end
        double angle;
    };
    const Case cases[] = {
        {{100, 0}, {70, 0}, 90},    // towards larger x
        {{0, -100}, {0, -70}, 0},   // up the screen
        {{-100, 0}, {-70, 0}, 270}, // towards smaller x
        {{0, 100}, {0, 70}, 180},   // down the screen
    };
    long id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        GLink* link = straightLink(id, QPointF(0, 0), c.to);
        GGuideArrow* arrow = addArrow(link, id * 10, 30);
        EXPECT_TRUE(pointNear(arrow->pos(), c.at, 1e-9));
        EXPECT_EQ(arrow->mSegmIndex, 0);
        EXPECT_NEAR(arrow->rotation(), c.angle, 1e-9);
        EXPECT_EQ(arrow->parentItem(), link);
        ++id;
    }
}

TEST_F(GuideArrowTest, DragsNearerThanNineMetresToAnEndAreRefused)
{
    GLink* link = straightLink(1, QPointF(0, 0), QPointF(100, 0));
    GGuideArrow* arrow = addArrow(link, 11, 30);
    struct Case
    {
        double dropX;
        double distAfter;
    };
    const Case cases[] = {
        {95, 30}, // 5 m before the end
        {5, 30},  // 5 m from the start
        {91, 9},  // 9 m before the end
        {9, 91},  // 9 m from the start
        {50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropX);
        arrow->mpGuideArrow->distToTerminal = 30;
        arrow->init();
        arrow->pressAt(QPointF(70, 0));
        arrow->dropAt(QPointF(c.dropX, 1.5));
        EXPECT_NEAR(arrow->mpGuideArrow->distToTerminal, c.distAfter, 1e-9);
        EXPECT_NEAR(arrow->pos().x(), 100 - c.distAfter, 1e-9);
    }
    // A click without moving keeps the record.
    arrow->mpGuideArrow->distToTerminal = 30;
    arrow->pressAt(QPointF(60, 0));
    arrow->dropAt(QPointF(60, 0));
    EXPECT_DOUBLE_EQ(arrow->mpGuideArrow->distToTerminal, 30);
    // An arrow that is not movable ignores drops.
    arrow->setFlag(QGraphicsItem::ItemIsMovable, false);
    arrow->pressAt(QPointF(70, 0));
    arrow->dropAt(QPointF(50, 0));
    EXPECT_DOUBLE_EQ(arrow->mpGuideArrow->distToTerminal, 30);
}

TEST_F(GuideArrowOnViewTest, TheRefusalBoxStandsOverTheViewsWindow)
{
    KovaScriptedDialogs dialogs;
    KovaDialogService* previous = KovaDialogService::setInstance(&dialogs);
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GGuideArrow* arrow = addMovableGuideArrow(mScene.get(), link, 11, 30, 0);
    arrow->pressAt(QPointF(70, 0));
    arrow->dropAt(QPointF(95, 1.5)); // 5 m before the end
    EXPECT_DOUBLE_EQ(arrow->mpGuideArrow->distToTerminal, 30);
    const QList<KovaDialogRequest> asked = dialogs.asked();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().kind, KovaDialogRequest::Critical);
    EXPECT_EQ(asked.first().text, QStringLiteral("导向箭头距离路段起终点不能小于9米"));
    EXPECT_EQ(asked.first().parent, mView->window());
    EXPECT_NE(asked.first().parent, nullptr);
    KovaDialogService::setInstance(previous);
}

TEST_F(GuideArrowTest, LengthsInBothUnitsAtTwoScales)
{
    struct Case
    {
        double scale;
        double lengthPixels;
        double distPixels;
    };
    const Case cases[] = {{1.0, 6, 30}, {0.5, 12, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ScaleGuard guard(c.scale);
        GLink* link = straightLink(long(c.scale * 10), QPointF(0, 0), QPointF(200 / c.scale, 0));
        GGuideArrow* arrow = addArrow(link, 5, 30);
        EXPECT_DOUBLE_EQ(arrow->length(Metric), 6);
        EXPECT_DOUBLE_EQ(arrow->length(Pixel), c.lengthPixels);
        EXPECT_DOUBLE_EQ(arrow->distToTerminal(Metric), 30);
        EXPECT_DOUBLE_EQ(arrow->distToTerminal(Default), c.distPixels);
        EXPECT_EQ(arrow->boundingRect(), QRectF(-5 / c.scale, -5 / c.scale, 10 / c.scale, 10 / c.scale));
        EXPECT_TRUE(arrow->shape().contains(QPointF(1.9 / c.scale, 0)));
        EXPECT_FALSE(arrow->shape().contains(QPointF(2.1 / c.scale, 0)));
        // Just above its link at every scale: a z value is no length.
        EXPECT_EQ(arrow->parentItem(), link);
        EXPECT_NEAR(arrow->zValue(), link->zValue() + 0.01, 1e-12);
    }
}

TEST_F(GuideArrowTest, SceneListsFindsAndTheLinkCarriesIt)
{
    GLink* link = straightLink(1, QPointF(0, 0), QPointF(100, 0));
    GGuideArrow* arrow = addArrow(link, 77, 30, 3);
    EXPECT_EQ(mScene->findGGuideArrowById(77), arrow);
    EXPECT_EQ(mScene->findItemById(77, NetItemType::GGuideArrowType), arrow);
    EXPECT_EQ(mScene->findGGuideArrowById(78), nullptr);
    EXPECT_EQ(arrow->arrowType(), Online::GuideArrowType::StraightLeft);
    EXPECT_EQ(arrow->lane(), static_cast<ILane*>(link->mlGLane.first()));
    EXPECT_EQ(GGuideArrow::iToGGuideArrow(arrow), arrow);
    EXPECT_EQ(GGuideArrow::iToGGuideArrow(nullptr), nullptr);
    EXPECT_TRUE(arrow->polygon().isEmpty());
    mScene->buildRelations();
    EXPECT_EQ(mScene->mhGGuideArrowOnLane.values(link->mlGLane.first()), (QList<GGuideArrow*>{arrow}));
    EXPECT_FALSE(link->judgeIfMayCut());

    // The link moves its end: the arrow stays 30 m before the new end.
    link->mlGVertex.last()->setPos(160, 0);
    EXPECT_TRUE(pointNear(arrow->pos(), QPointF(130, 0), 1e-9));

    // Deleting the item takes its record off the lane's list.
    Lane* lane = link->mlGLane.first()->laneRecord();
    mScene->mlGGuideArrow.removeAll(arrow);
    delete arrow;
    EXPECT_TRUE(lane->mlGuideArrow.isEmpty());
}

TEST_F(GuideArrowTest, PaintsOnlyWhenValidAndShown)
{
    GLink* link = straightLink(1, QPointF(0, 0), QPointF(100, 0));
    GGuideArrow* arrow = addArrow(link, 1, 30);
    auto painted = [arrow] { return paintedPixels(renderItem(arrow, QSize(80, 80), QPointF(40, 40), 8)); };
    NetworkSettings::ofOpenNetwork().display.link.laneArrows = true;
    EXPECT_GT(painted(), 0);
    NetworkSettings::ofOpenNetwork().display.link.laneArrows = false;
    EXPECT_EQ(painted(), 0);
    NetworkSettings::ofOpenNetwork().display.link.laneArrows = true;
    arrow->mpGuideArrow->distToTerminal = 95; // 5 m from the start: not valid
    EXPECT_EQ(painted(), 0);
}

TEST(GuideArrowGlyphs, StraightArrowOfSixMetres)
{
    // Shaft from (0, 3) to (0, -0.6), width 0.3066; head tip at (0, -2.991).
    const QImage image = renderGlyph(0, Qt::white);
    auto at = [&image](double x, double y) { return image.pixel(int(120 + 40 * x), int(160 + 40 * y)); };
    EXPECT_EQ(QColor(at(0, 2.8)), QColor(Qt::white));    // near the foot
    EXPECT_EQ(QColor(at(0, -0.3)), QColor(Qt::white));   // below the head
    EXPECT_EQ(qAlpha(at(0.3, 1.0)), 0);                  // beside the shaft (w/2 = 0.153)
    EXPECT_EQ(QColor(at(0, -2.8)), QColor(Qt::white));   // inside the head near its tip
    EXPECT_EQ(qAlpha(at(0, -3.2)), 0);                   // beyond the tip
    EXPECT_EQ(QColor(at(0.4, -0.7)), QColor(Qt::white)); // head base reaches 1.5 w = 0.46
    EXPECT_EQ(qAlpha(at(0, 3.3)), 0);                    // below the foot
}

TEST(GuideArrowGlyphs, LeftAndRightAreMirrorImages)
{
    // Every painted pixel of one, mirrored about the arrow's axis, has a painted pixel of the
    // other within one pixel (rasterising puts edges up to a pixel apart).
    auto unmatched = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x) {
                if (qAlpha(a.pixel(x, y)) == 0)
                    continue;
                const int mx = 240 - x; // pixel column of the mirrored point
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = mx + dx >= 0 && mx + dx < b.width() && qAlpha(b.pixel(mx + dx, y + dy)) != 0;
                count += !near;
            }
        return count;
    };
    for (const QPair<int, int>& pair : {qMakePair(1, 2), qMakePair(3, 4)}) {
        SCOPED_TRACE(pair.first);
        const QImage left = renderGlyph(pair.first, Qt::white);
        const QImage right = renderGlyph(pair.second, Qt::white);
        EXPECT_GT(paintedPixels(right), 0);
        EXPECT_EQ(unmatched(left, right), 0);
        EXPECT_EQ(unmatched(right, left), 0);
    }
}

TEST(GuideArrowGlyphs, EveryKindDrawsInItsColourAndOthersNothing)
{
    for (int kind = 0; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        const QImage white = renderGlyph(kind, Qt::white);
        const QImage yellow = renderGlyph(kind, Qt::yellow);
        EXPECT_GT(paintedPixels(white), 0);
        EXPECT_EQ(paintedPixels(white), paintedPixels(yellow));
        // A shaft pixel near the foot (every shaft ends at y = 0.5 L = 3).
        const double x = (kind == 0 || kind == 5 || kind == 6) ? 0 : (kind == 2 || kind == 4 ? -0.7536 : 0.7536);
        EXPECT_EQ(QColor(yellow.pixel(int(120 + 40 * x), int(160 + 40 * 2.9))), QColor(Qt::yellow));
    }
    EXPECT_EQ(paintedPixels(renderGlyph(10, Qt::white)), 0);
    EXPECT_EQ(paintedPixels(renderGlyph(-1, Qt::white)), 0);
}

TEST(GuideArrowGlyphs, UturnBendsBackToTheLeft)
{
    // Uturn: shaft top (0.7536, -2.52), bend radius 0.72 to x = -0.6864, return leg downwards.
    const QImage image = renderGlyph(7, Qt::white);
    auto at = [&image](double x, double y) { return image.pixel(int(120 + 40 * x), int(160 + 40 * y)); };
    EXPECT_NE(qAlpha(at(0.0336, -3.24)), 0); // top of the bend
    EXPECT_NE(qAlpha(at(-0.6864, -2.3)), 0); // the return leg
    EXPECT_EQ(qAlpha(at(0.0336, -2.52)), 0); // the inside of the bend stays empty
}
