// The view's navigation: wheel zoom about the view centre, Ctrl/Alt+wheel pans of 1000 m × (a − 1)
// at two network scales, the plug-in hooks, the scene rectangle and metric grid from the scene
// size in scene units at scales 1 and 0.5, growing the scene, and the outline area used by picking.
#include "ViewFixture.h"

#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>
#include <cstring>

#include "Configuration.h"
#include "GBackgroundMap.h"
#include "GMapTool.h"
#include "MetricGrid.h"

using namespace nettest;

namespace {
// Four notches multiply the scale by 4/3, so n notches give kNotch to the power n. A notch back
// divides by the same number, a factor of about 0.93061.
const double kNotch = std::pow(4.0 / 3.0, 0.25); // one notch: about 1.07457

class ViewNavigationTest : public ViewFixture
{
protected:
    // A live reference into the open network's configuration. Sizes written here take effect only
    // when the scene or view is next asked to rebuild its rectangle or grid.
    Configuration& config() { return *gNet.config(); }

    // What countGrid reads back from the drawn items, so that the tests compare the grid itself
    // and not the numbers it was built from.
    struct GridCount
    {
        int redVertical = 0, greyVertical = 0, redHorizontal = 0, greyHorizontal = 0;
        double maxX = 0, maxY = 0; // furthest grey line, scene units
        QStringList labels;
    };
    // Classifies the direct children of the scene's grid group by item type, then by pen colour
    // and direction. The group must exist, so a grid has to have been built first. A child that is
    // neither a line nor a simple text is ignored.
    GridCount countGrid() const
    {
        GridCount c;
        for (QGraphicsItem* child : mScene->mpItemGroup->childItems()) {
            if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(child)) {
                const bool red = line->pen().color() == QColor(Qt::red);
                // An exact comparison is enough, because a vertical line has the same x at both
                // ends. Whatever is not exactly vertical is counted as horizontal.
                const bool vertical = line->line().dx() == 0;
                if (vertical) {
                    (red ? c.redVertical : c.greyVertical)++;
                    // Red lines enter this maximum too. An axis through 0 contributes 0 and so
                    // cannot raise it.
                    c.maxX = std::max(c.maxX, std::abs(line->line().x1()));
                } else {
                    (red ? c.redHorizontal : c.greyHorizontal)++;
                    c.maxY = std::max(c.maxY, std::abs(line->line().y1()));
                }
            } else if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(child)) {
                c.labels << text->text();
            }
        }
        return c;
    }
};
} // namespace

TEST_F(ViewNavigationTest, WheelZoomsAboutTheViewCentreAndAnnouncesTheScale)
{
    // centerOn moves only the scroll position. The centre the view stores for its own pans stays
    // at the origin, which the last check of this step relies on.
    mView->centerOn(QPointF(300, -200));
    const QPointF before = viewCentre();
    QSignalSpy scaleSpy(mView.get(), &GraphicsView::forShowViewScale);

    wheel(1);
    EXPECT_NEAR(mView->scaleValue(), kNotch, 1e-12);
    EXPECT_NEAR(mView->transform().m11(), kNotch, 1e-9);
    ASSERT_EQ(scaleSpy.count(), 1);
    EXPECT_NEAR(scaleSpy.at(0).at(0).toDouble(), kNotch, 1e-12);
    EXPECT_LE(QLineF(viewCentre(), before).length(), 2.0); // rounding to whole pixels // within a pixel of rounding
    EXPECT_EQ(mView->centerPoint(), QPointF(0, 0));        // zooming leaves the stored centre alone

    // One notch back multiplies by 1 / kNotch, so scale and matrix return to 1 except for
    // floating-point rounding, hence the tolerances.
    wheel(-1);
    EXPECT_NEAR(mView->scaleValue(), 1.0, 1e-12);
    EXPECT_NEAR(mView->transform().m11(), 1.0, 1e-9);
    EXPECT_EQ(scaleSpy.count(), 2);
    EXPECT_LE(QLineF(viewCentre(), before).length(), 2.0); // rounding to whole pixels

    // Three notches arrive as one wheel event: the scale becomes kNotch cubed, about 1.2408, while
    // the plug-in hook rises from 2 to 3 and not to 5.
    wheel(3);
    EXPECT_NEAR(mView->scaleValue(), std::pow(kNotch, 3), 1e-12);
    EXPECT_EQ(mPlugin.mHooks.count("wheel"), 3);
}

TEST_F(ViewNavigationTest, ZoomSlotsScaleByATenthWithoutSignal)
{
    QSignalSpy scaleSpy(mView.get(), &GraphicsView::forShowViewScale);
    // Zooming in multiplies by 1.1 and zooming out divides by it, so the pair ends at 1.0. A
    // factor of 0.9 for the way out would end at 0.99 and fail here.
    mView->zoomIn();
    EXPECT_NEAR(mView->scaleValue(), 1.1, 1e-12);
    mView->zoomOut();
    EXPECT_NEAR(mView->scaleValue(), 1.0, 1e-12);
    EXPECT_NEAR(mView->transform().m11(), 1.0, 1e-12);
    EXPECT_EQ(scaleSpy.count(), 0);

    // From here the stored number and the matrix are driven apart on purpose: the matrix is at 2
    // while the number says 7. updateScale must put both back to 1, whatever they were.
    mView->scaleBy(2);
    mView->setScaleValue(7); // the number only
    EXPECT_NEAR(mView->transform().m11(), 2.0, 1e-12);
    mView->updateScale();
    EXPECT_EQ(mView->scaleValue(), 1.0);
    EXPECT_TRUE(mView->transform().isIdentity());
}

TEST_F(ViewNavigationTest, CtrlAndAltWheelPanAKilometreStepAtEitherScale)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        // Storing the centre does not scroll, so centerOnTargetPoint has to follow. Both are
        // needed on the second pass, which would otherwise start from where the first one ended.
        mView->setCenterPoint(QPointF(0, 0));
        mView->centerOnTargetPoint();
        QSignalSpy scaleSpy(mView.get(), &GraphicsView::forShowViewScale);
        // The pan is fixed in metres, so its length in scene units grows as the scale shrinks:
        // 1000 units at scale 1 and 2000 at scale 0.5.
        const double kilometre = 1000 / scale; // scene units

        wheel(1, Qt::ControlModifier);
        // A forward notch with Ctrl moves x by 1000 m × (1 − 1.07457), about −74.57 m. That is
        // −74.57 scene units at scale 1 and −149.14 at scale 0.5.
        EXPECT_NEAR(mView->centerPoint().x(), kilometre * (1 - kNotch), 1e-9);
        EXPECT_NEAR(mView->centerPoint().x() * scale, -74.5699318, 1e-6); // metres, towards -x
        EXPECT_EQ(mView->centerPoint().y(), 0);
        EXPECT_LE(QLineF(viewCentre(), mView->centerPoint()).length(), 2.0); // rounding to whole pixels

        // Alt pans along y with the opposite sign: a forward notch adds about 74.57 m to the scene
        // y.
        wheel(1, Qt::AltModifier);
        EXPECT_NEAR(mView->centerPoint().y(), kilometre * (kNotch - 1), 1e-9);
        EXPECT_LE(QLineF(viewCentre(), mView->centerPoint()).length(), 2.0); // rounding to whole pixels

        // The notch back uses the factor 1 / kNotch, so it adds about 69.40 m and not 74.57.
        // Forward and back therefore do not cancel: x ends about 5.17 m short of where it began.
        wheel(-1, Qt::ControlModifier);
        EXPECT_NEAR(mView->centerPoint().x(), kilometre * (1 - kNotch) + kilometre * (1 - 1 / kNotch), 1e-9);

        // A wheel turn with a modifier only pans, so neither the zoom nor its signal may be
        // touched.
        EXPECT_EQ(mView->scaleValue(), 1.0);
        EXPECT_EQ(scaleSpy.count(), 0);
    }
}

TEST_F(ViewNavigationTest, WheelDoesNothingWhileTheBackgroundMapChanges)
{
    QSignalSpy scaleSpy(mView.get(), &GraphicsView::forShowViewScale);
    // Two separate flags block the wheel: this one on the network, and below it the background
    // map's own painting flag. Each is set alone, so that one cannot hide a missing check of the
    // other.
    gNet.setBackgroundMapBusy(true);
    wheel(1);
    wheel(1, Qt::ControlModifier);
    gNet.setBackgroundMapBusy(false);
    mScene->backgroundMap()->mbPainting = true;
    wheel(1);
    mScene->backgroundMap()->mbPainting = false;
    EXPECT_EQ(mView->scaleValue(), 1.0);
    EXPECT_EQ(mView->centerPoint(), QPointF(0, 0));
    EXPECT_EQ(scaleSpy.count(), 0);
    // The hook count stays at 0, so a blocked wheel event is dropped before the plug-in hears of
    // it.
    EXPECT_EQ(mPlugin.mHooks.count("wheel"), 0);

    // Exactly one notch of zoom shows that the blocked turns were discarded and not saved up for
    // later.
    wheel(1);
    EXPECT_NEAR(mView->scaleValue(), kNotch, 1e-12);
}

TEST_F(ViewNavigationTest, ScrollResizeAndWheelReachThePluginWithoutIt)
{
    // The bar must really change its value, since an unchanged value scrolls nothing and would not
    // reach the hook.
    mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->value() + 10);
    mView->resize(420, 310);
    // Lets pending resize and layout events be delivered before the hooks are counted. These may
    // cause further scrolls or resizes, so the counts below are lower bounds.
    QApplication::processEvents();
    EXPECT_GE(mPlugin.mHooks.count("scroll"), 1);
    EXPECT_GE(mPlugin.mHooks.count("resize"), 1);

    // Only the global pointer is cleared. The fixture's plug-in object lives on, so its hook count
    // can still be read to show that it was not called.
    gpKovaPlugin = nullptr; // no plug-in: the view goes on alone
    wheel(1);
    EXPECT_NEAR(mView->scaleValue(), kNotch, 1e-12);
    EXPECT_EQ(mPlugin.mHooks.count("wheel"), 0);
}

TEST_F(ViewNavigationTest, SceneRectangleRoundsTheHalfSizeOutToWhole50MetreSteps)
{
    // The half extent is (floor(half size / step) + 1) × step, with a step of 50 / scale scene
    // units. Width 250 at scale 1: 125 / 50 = 2.5, so 3 steps and 150. Width 100000 at scale 0.5:
    // 50000 / 100 = 500, so 501 steps and 50100.
    const struct
    {
        double scale, width, height; // scene units
        double halfX, halfY;         // scene units
    } cases[] = {
        {1.0, 250, 250, 150, 150},                                // 2.5 steps: three steps
        {1.0, 200, 100, 150, 100},                                // an exact multiple gains one more step
        {0.5, 250, 400, 200, 300},                                // steps of 100 units: 1.25 and 2 steps
        {0.5, 100000, 100000, 50100, 50100}, {1.0, 0, 0, 50, 50}, // at least one step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.width << "x" << c.height);
        // The guard has to be in place before the rectangle is computed, because the step in scene
        // units depends on the scale in force at that moment.
        ScaleGuard guard(c.scale);
        config().sceneWidth = c.width;
        config().sceneHeight = c.height;
        mScene->setSceneRectByConfig();
        EXPECT_EQ(mScene->scene()->sceneRect(), QRectF(-c.halfX, -c.halfY, 2 * c.halfX, 2 * c.halfY));
    }
}

TEST_F(ViewNavigationTest, GridHasALineEvery50MetresAtEitherScale)
{
    // Here the half size is rounded up without the extra step of the scene rectangle: 50000 / 50
    // gives 1000 lines, ending at 50000. At scale 0.5, size 250 gives 125 / 100 = 1.25, so 2 lines
    // ending at 200 units, which the label shows as 100 m.
    const struct
    {
        double scale, size; // size in scene units
        int perSide;        // grey lines on each side of an axis
        double edge;        // scene units of the outermost line
        QString corner;     // label at (+x, +y)
    } cases[] = {
        {1.0, 100000, 1000, 50000, "(50000,50000)m"},
        {0.5, 100000, 500, 50000, "(25000,25000)m"},
        {1.0, 250, 3, 150, "(150,150)m"},
        {0.5, 250, 2, 200, "(100,100)m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.size);
        ScaleGuard guard(c.scale);
        config().sceneWidth = c.size;
        config().sceneHeight = c.size;
        config().showGrid = true;
        // The rectangle is set from the same configuration before the grid is drawn, so both
        // belong to the same case.
        mScene->setSceneRectByConfig();
        mView->viewShowGrid();
        // The view's viewShowGrid runs once per case, so a group left behind by an earlier case
        // would make this count exceed 1.
        int groups = 0; // the old group went with its lines
        for (QGraphicsItem* item : mScene->items())
            groups += item->type() == QGraphicsItemGroup::Type;
        EXPECT_EQ(groups, 1);
        EXPECT_EQ(mScene->mpItemGroup->scene(), mScene->scene());
        // The very low z value keeps the grid beneath items stacked at ordinary values, so it does
        // not cover the roads.
        EXPECT_EQ(mScene->mpItemGroup->zValue(), -99999);
        EXPECT_TRUE(mScene->mpItemGroup->isVisible());
        const GridCount grid = countGrid();
        EXPECT_EQ(grid.redVertical, 1);
        EXPECT_EQ(grid.redHorizontal, 1);
        EXPECT_EQ(grid.greyVertical, 2 * c.perSide);
        EXPECT_EQ(grid.greyHorizontal, 2 * c.perSide);
        EXPECT_DOUBLE_EQ(grid.maxX, c.edge);
        EXPECT_DOUBLE_EQ(grid.maxY, c.edge);
        ASSERT_EQ(grid.labels.size(), 4);
        EXPECT_TRUE(grid.labels.contains(c.corner)) << grid.labels.join(" ").toStdString();
        // Derives the opposite corner's label from the expected one: "(150,150)m" becomes
        // "(-150,-150)m".
        EXPECT_TRUE(grid.labels.contains(QString(c.corner).replace("(", "(-").replace(",", ",-")));
    }
}

TEST_F(ViewNavigationTest, HiddenGridStillExistsAndSceneVariantRefillsItsGroup)
{
    config().sceneWidth = 250;
    config().sceneHeight = 250;
    config().showGrid = false;
    mView->viewShowGrid();
    EXPECT_FALSE(mScene->mpItemGroup->isVisible());
    // Half of 250 is 2.5 steps, rounded up to 3 lines on each side of the axis, so 6. A hidden
    // grid is built in full and merely not shown.
    EXPECT_EQ(countGrid().greyVertical, 6);

    // The scene keeps its group and replaces the children.
    QGraphicsItemGroup* group = mScene->mpItemGroup;
    config().showGrid = true;
    // Only the width changes: 225 / 50 = 4.5 gives 5 lines on each side, so 10 vertical lines,
    // while the height stays at 6 horizontal ones. Old children left in the group would show up as
    // larger counts and more than four labels.
    config().sceneWidth = 450;
    mScene->viewShowGrid();
    EXPECT_EQ(mScene->mpItemGroup, group);
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(countGrid().greyVertical, 10);
    EXPECT_EQ(countGrid().greyHorizontal, 6);
    EXPECT_EQ(countGrid().labels.size(), 4);
}

// The grid's lines answer their bounds without stroking them; the answer must be the toolkit's own
// line item's, bit for bit (the group's bounds, the scene index and the repaint regions are made
// of it), for every line of grids at several scales and sizes, and again after a line's pen or
// shape is changed to one the direct answer does not cover.
TEST_F(ViewNavigationTest, GridLinesAnswerTheToolkitLinesBoundsBitForBit)
{
    // Compares the bytes of the four numbers, because QRectF's own == tolerates small differences.
    // This test also tells 0.0 from −0.0 and notices a difference in the last bit.
    auto sameBits = [](const QRectF& a, const QRectF& b) {
        const double av[4] = {a.x(), a.y(), a.width(), a.height()};
        const double bv[4] = {b.x(), b.y(), b.width(), b.height()};
        return std::memcmp(av, bv, sizeof av) == 0;
    };
    // The reference answer: a fresh plain line item with the same shape and pen, so nothing is
    // carried over from earlier changes.
    auto toolkitBounds = [](const QLineF& line, const QPen& pen) {
        QGraphicsLineItem plain(line);
        plain.setPen(pen);
        return plain.boundingRect();
    };
    const struct
    {
        double scale, width, height; // metres per scene unit; scene units
    } cases[] = {
        {1.0, 100000, 100000}, {0.5, 100000, 60000}, {0.3, 7777.7, 250}, {1.0 / 3, 12345, 54321},
        {2.5, 250, 1000},      {0.05, 3000, 3000},   {0.7, 0, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.width << " x " << c.height);
        ScaleGuard guard(c.scale);
        config().sceneWidth = c.width;
        config().sceneHeight = c.height;
        // A free-standing group that is in no scene. It owns the children it is filled with and
        // deletes them at the end of the case.
        QGraphicsItemGroup grid;
        MetricGrid::fill(&grid, config(), c.width, 800);
        QGraphicsItemGroup reference; // the same lines as the toolkit's items and the same labels, in order
        int lines = 0, redLines = 0, differing = 0;
        for (QGraphicsItem* child : grid.childItems()) {
            // The cast goes by the type number, so a line class derived from the toolkit's is
            // accepted as long as it keeps that number. Whatever fails the cast must be a label.
            auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(child);
            if (!line) {
                auto* label = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(child);
                ASSERT_NE(label, nullptr);
                auto* copy = new QGraphicsSimpleTextItem(label->text());
                copy->setFont(label->font());
                reference.addToGroup(copy); // placed after joining, as the grid places its labels
                // A group takes in a child's bounds at the moment it joins. Setting the position
                // earlier would put the label's final place into the reference bounds and make the
                // group comparison below fail.
                copy->setPos(label->pos());
                continue;
            }
            ++lines;
            redLines += line->pen().color() == QColor(Qt::red);
            auto* plain = new QGraphicsLineItem(line->line());
            // The pen is set before joining for the same reason: its width is part of the bounds
            // the group records.
            plain->setPen(line->pen());
            reference.addToGroup(plain);
            if (!sameBits(line->boundingRect(), plain->boundingRect())) {
                ADD_FAILURE() << "line (" << line->line().x1() << ", " << line->line().y1() << ") - ("
                              << line->line().x2() << ", " << line->line().y2() << ")";
                // Stops after three differing lines to keep the output short. The reference group
                // is then incomplete, so the checks after the loop may fail as a consequence.
                if (++differing == 3)
                    break;
            }
        }
        EXPECT_GT(lines, redLines);
        // An axis is expected for each direction with a size above 0. The case with width 0 and
        // height 800 therefore has one red line, the others two.
        EXPECT_EQ(redLines, (c.width > 0) + (c.height > 0));
        EXPECT_TRUE(sameBits(grid.boundingRect(), reference.boundingRect()));

        // A line whose pen or shape changes afterwards still answers as the toolkit's item.
        auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(grid.childItems().constFirst());
        ASSERT_NE(line, nullptr);
        // Slanted, zero-length, vertical and horizontal lines, some running backwards and some
        // symmetric about 0. The direction and the sign of the coordinates can alter the last bits
        // of a computed rectangle.
        const QLineF changes[] = {
            QLineF(-3.1, 4, 9.7, 22.5), QLineF(2, 5, 2, 5),      QLineF(2, -7.3, 2, 11.9), QLineF(-7.3, 2, 11.9, 2),
            QLineF(2, 7.3, 2, -7.3),    QLineF(2, -7.3, 2, 7.3), QLineF(-7.3, 2, 7.3, 2),
        };
        // The cap decides how far a stroke reaches beyond the line's ends, and the width how far
        // it reaches to the sides. The same item is changed through setPen and setLine for 3 × 3 ×
        // 7 = 63 combinations, so a stale stored answer would be caught too.
        for (Qt::PenCapStyle cap : {Qt::SquareCap, Qt::FlatCap, Qt::RoundCap}) {
            for (double width : {0.0, 0.37, 4.0}) {
                QPen pen(Qt::blue, width, Qt::SolidLine, cap);
                line->setPen(pen);
                for (const QLineF& shape : changes) {
                    line->setLine(shape);
                    EXPECT_TRUE(sameBits(line->boundingRect(), toolkitBounds(shape, pen)))
                        << "cap " << cap << ", width " << width << ", (" << shape.x1() << ", " << shape.y1() << ") - ("
                        << shape.x2() << ", " << shape.y2() << ")";
                }
            }
        }
    }
}

TEST_F(ViewNavigationTest, GridIsPaintedWhereItsLinesLie)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        config().sceneWidth = 1000;
        config().sceneHeight = 1000;
        config().showGrid = true;
        mScene->setSceneRectByConfig();
        mView->viewShowGrid();
        // Scene square (-150, -150)..(150, 150) rendered at 4 pixels per scene unit.
        QImage image(1200, 1200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block, so that painting has ended before the pixels are
            // read.
            QPainter painter(&image);
            mScene->scene()->render(&painter, QRectF(0, 0, 1200, 1200), QRectF(-150, -150, 300, 300));
        }
        // Maps a scene coordinate to a pixel: 0 goes to 600 and 50 to 800. The rendered square is
        // symmetric and equally scaled in both directions, so the same mapping serves for rows.
        auto column = [](double sceneX) { return static_cast<int>((sceneX + 150) * 4); };
        auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100; };
        // The upper limit of 250 keeps the white background out, the lower one dark pixels, and
        // the near-equal red and blue keep the red axis out.
        auto isGrey = [](QRgb c) { return qRed(c) < 250 && std::abs(qRed(c) - qBlue(c)) < 8 && qRed(c) > 150; };
        const double step = 50 / scale;
        const int row = column(step / 2); // between two horizontal lines
        // The axis lies on the border between two pixels, so its colour may land on either side.
        EXPECT_TRUE(isRed(image.pixel(column(0), row)) || isRed(image.pixel(column(0) + 1, row)));
        bool greyAtStep = false, greyBetween = false;
        // Looks two pixels to each side, since smoothing may shift or spread a line. At scale 1
        // the line is sought around column 800 and the gap around 700. At scale 0.5 these become
        // 1000 and 800, so a line wrongly left at 50 scene units would be found in the gap.
        for (int dx = -2; dx <= 2; ++dx) {
            greyAtStep |= isGrey(image.pixel(column(step) + dx, row));
            greyBetween |= isGrey(image.pixel(column(step / 2) + dx, row));
        }
        EXPECT_TRUE(greyAtStep);
        EXPECT_FALSE(greyBetween);
    }
}

TEST_F(ViewNavigationTest, SceneGrowsOnlyWhenTheRoadsOutgrowIt)
{
    config().sceneWidth = 250;
    config().sceneHeight = 250;
    mScene->setSceneRectByConfig();
    mView->adaptiveSceneSize(); // no roads: nothing changes, however small the scene
    EXPECT_EQ(config().sceneWidth, 250);
    EXPECT_EQ(mScene->scene()->sceneRect().width(), 300);

    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        // Size 2000 gives a rectangle 2100 wide at scale 1 (21 steps of 50 to each side) and 2200
        // at scale 0.5 (11 steps of 100).
        config().sceneWidth = 2000;
        config().sceneHeight = 2000;
        mScene->setSceneRectByConfig();
        const QRectF before = mScene->scene()->sceneRect();
        GLink* link = addLink(scale == 1.0 ? 1 : 2, {{-100, 0, 0}, {100, 0, 0}}, {3.5});
        mView->adaptiveSceneSize(); // small against the scene: unchanged
        EXPECT_EQ(mScene->scene()->sceneRect(), before);

        // Zoom and centre are moved off their defaults first. Otherwise the checks after growing
        // could not tell a view that was preserved from one that was reset.
        mView->scaleBy(2);
        mView->centerOn(QPointF(40, 30));
        // At scale 1 the link now spans x from 950 to 1150, across the right edge at 1050.
        link->setPos(QPointF(before.right(), 0)); // now reaching outside
        mView->adaptiveSceneSize();
        // The new size is twice the old rectangle, not twice the old configured size: 4200 and not
        // 4000 at scale 1.
        EXPECT_DOUBLE_EQ(config().sceneWidth, 2 * before.width()); // scene units
        EXPECT_DOUBLE_EQ(config().sceneHeight, 2 * before.height());
        EXPECT_TRUE(mScene->scene()->sceneRect().contains(link->sceneBoundingRect()));
        EXPECT_NEAR(mView->scaleValue(), 2.0, 1e-12);
        EXPECT_NEAR(mView->transform().m11(), 2.0, 1e-12);
        EXPECT_LE(QLineF(mView->centerPoint(), QPointF(40, 30)).length(), 2.0); // rounding to whole pixels
        EXPECT_EQ(mScene->mpItemGroup->zValue(), -99999);
        // Undoes the zoom and takes the link out again, so that the second pass starts at scale 1
        // with its own link.
        mView->updateScale();
        link->setPos(0, 0);
        mScene->removeItem(link);
    }
}

TEST_F(ViewNavigationTest, OutlineAreaIsZeroForAnEmptyShape)
{
    QGraphicsRectItem square(0, 0, 20, 10);
    // A drawn pen would widen the item's shape by its stroke, and the area would no longer be 20 ×
    // 10.
    square.setPen(Qt::NoPen); // the outline is the rectangle itself
    EXPECT_DOUBLE_EQ(mView->getPolygonArea(&square), 200);
    {
        ScaleGuard guard(0.5);
        // Both sides are divided by 0.5, so 40 × 20 = 800: halving the scale multiplies the area
        // by four.
        EXPECT_DOUBLE_EQ(mView->getPolygonArea(&square), 800); // coordinates over the scale
    }
    QGraphicsPathItem empty;
    EXPECT_EQ(mView->getPolygonArea(&empty), 0);
    EXPECT_EQ(mView->getPolygonArea(nullptr), 0);
}

TEST_F(ViewNavigationTest, InitViewForgetsZoomCentreToolAndItems)
{
    // The tool lives on the stack, so the view must have let go of it before the test ends;
    // initView does that here.
    GMapTool tool;
    mView->setMapTool(&tool);
    mView->scaleBy(3);
    mView->setCenterPoint(QPointF(5, 6));
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    mView->mpCurrentItem = link;
    mView->mpCopyItem = link;
    mView->quickSelect(QPointF(50, 0), mView->quickSelectTypes());
    // Makes sure there is something to forget, since the last check would otherwise pass on a list
    // that was never filled.
    ASSERT_FALSE(mView->recentItems().isEmpty());
    mView->initView();
    EXPECT_EQ(mView->mapTool(), nullptr);
    EXPECT_EQ(mView->mpCurrentItem, nullptr);
    EXPECT_EQ(mView->mpCopyItem, nullptr);
    EXPECT_EQ(mView->scaleValue(), 1.0);
    EXPECT_EQ(mView->centerPoint(), QPointF(0, 0));
    EXPECT_TRUE(mView->recentItems().isEmpty());
}
