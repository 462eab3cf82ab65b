// Stored pedestrian areas with geometry no scene can hold (radii, widths and angles of 1e18,
// 2^31, 2^63-1 or infinity): the record check names the field, and an area built from such a
// record anyway prepares for a run without a mesh past the cell bound, so a run neither aborts
// nor spends minutes on it. On a network file at scale 1 (one metre per scene pixel).
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include <functional>
#include <limits>
#include <memory>

#include "NetFileFixture.h"
#include "PedestrianAreaBounds.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianSideWalk.h"
#include "PedestrianTriangleArea.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"

using namespace nettest;

namespace pedestrian_area_bounds_test {

class PedestrianAreaBoundsTest : public NetFileFixture
{};

PedestrianFanShapeArea fan(double r1, double r2, double startAngle, double sweepAngle)
{
    PedestrianFanShapeArea area;
    area.id = 7;
    area.r1 = r1;
    area.r2 = r2;
    area.startAngle = startAngle;
    area.sweepAngle = sweepAngle;
    return area;
}

PedestrianSideWalk sideWalk(double width)
{
    TGraphicsSideWalkItem drawn(QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(40, 0), QPointF(80, 30)}));
    PedestrianSideWalk area = drawn.getDbData();
    area.id = 8;
    area.width = width;
    return area;
}

PedestrianTriangleArea triangle(double rotation, QRectF rect = QRectF(0, 0, 20, 10))
{
    PedestrianTriangleArea area;
    area.id = 9;
    area.rotation = rotation;
    area.rect = rect;
    return area;
}

// A record and the item a reader would build from it.
struct Area
{
    QString fault;
    std::function<IGraphicsRegionItem*()> build;
};

template <class Record, class Item> Area area(const Record& record)
{
    return {PedestrianAreaBounds::areaFault(record),
            [copy = Record(record)]() mutable -> IGraphicsRegionItem* { return new Item(&copy, nullptr); }};
}

Area fanArea(double r1, double r2, double startAngle, double sweepAngle)
{
    return area<PedestrianFanShapeArea, TGraphicsFanShapeItem>(fan(r1, r2, startAngle, sweepAngle));
}
Area sideWalkArea(double width)
{
    return area<PedestrianSideWalk, TGraphicsSideWalkItem>(sideWalk(width));
}
Area triangleArea(double rotation, QRectF rect = QRectF(0, 0, 20, 10))
{
    return area<PedestrianTriangleArea, TGraphicsTriangleItem>(triangle(rotation, rect));
}

TEST_F(PedestrianAreaBoundsTest, HugeOrNonFiniteGeometryIsRefusedAndNeverMeshedPastTheBound)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<Area()> make;
        QString field; // empty: a sound area
    };
    const Case cases[] = {
        {"sound fan", [] { return fanArea(5, 20, 30, 90); }, QString()},
        {"fan r2 2^63-1", [] { return fanArea(5, 9223372036854775807.0, 30, 90); }, QStringLiteral("r2")},
        {"fan r1 1e18", [] { return fanArea(1e18, 2e18, 30, 90); }, QStringLiteral("r1")},
        {"fan startAngle 1e18", [] { return fanArea(5, 20, 1e18, 90); }, QStringLiteral("startAngle")},
        {"fan sweepAngle inf", [=] { return fanArea(5, 20, 30, inf); }, QStringLiteral("sweepAngle")},
        {"sound side walk", [] { return sideWalkArea(4); }, QString()},
        {"side walk width 1e18", [] { return sideWalkArea(1e18); }, QStringLiteral("width")},
        {"side walk width 2^31", [] { return sideWalkArea(2147483648.0); }, QStringLiteral("width")},
        {"side walk width nan", [=] { return sideWalkArea(nan); }, QStringLiteral("width")},
        {"sound triangle", [] { return triangleArea(45); }, QString()},
        {"triangle rotation 9e999", [=] { return triangleArea(inf); }, QStringLiteral("rotation")},
        {"triangle rotation -1e18", [] { return triangleArea(-1e18); }, QStringLiteral("rotation")},
        {"triangle 1e18 wide", [] { return triangleArea(0, QRectF(0, 0, 1e18, 10)); }, QStringLiteral("rect width")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Area a = c.make();
        if (c.field.isEmpty())
            EXPECT_EQ(a.fault, QString());
        else
            EXPECT_TRUE(a.fault.startsWith(c.field + QStringLiteral(" = "))) << a.fault.toStdString();

        // Built anyway, as a reader without the check would: the preparation before a run ends,
        // with a mesh within the bound or none.
        std::unique_ptr<IGraphicsRegionItem> item(a.build());
        gpScene->scene()->addItem(item->getItem());
        ASSERT_NO_THROW(item->initCacheInfoBeforeSimuStart({}));
        size_t cells = 0;
        for (const auto& column : item->meshGrid())
            cells += column.size();
        EXPECT_LE(cells, size_t(IGraphicsRegionItem::kMaxMeshCells));
        if (c.field.isEmpty())
            EXPECT_GT(cells, 0u) << "a sound area is meshed";
        EXPECT_FALSE(item->containsScenePos(QPointF(inf, 0)));
    }
}

// Past the cell bound an area is prepared without a mesh and its point tests go to its outline.
TEST_F(PedestrianAreaBoundsTest, AnAreaPastTheCellBoundAnswersPointTestsFromItsOutline)
{
    // 5 km by 4 m at 2 m cells: within; 10 km by 10 km: 25 million cells, past the bound.
    PedestrianTriangleArea small = triangle(0, QRectF(0, 0, 5000, 4));
    TGraphicsTriangleItem within(&small, nullptr);
    within.initCacheInfoBeforeSimuStart({});
    EXPECT_FALSE(within.meshGrid().empty());

    PedestrianTriangleArea large = triangle(0, QRectF(0, 0, 10000, 10000));
    ASSERT_EQ(PedestrianAreaBounds::areaFault(large), QString()) << "large, but storable";
    TGraphicsTriangleItem past(&large, nullptr);
    past.initCacheInfoBeforeSimuStart({});
    EXPECT_TRUE(past.meshGrid().empty());
    const QPainterPath outline = past.getSceneShape();
    const QRectF box = outline.boundingRect();
    const QPointF inside = outline.pointAtPercent(0.0) * 0.5 + box.center() * 0.5;
    ASSERT_TRUE(outline.contains(inside));
    EXPECT_TRUE(past.containsScenePos(inside));
    EXPECT_FALSE(past.containsScenePos(box.bottomRight() + QPointF(1, 1)));
}

} // namespace pedestrian_area_bounds_test
