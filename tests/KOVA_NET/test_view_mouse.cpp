// The view's mouse input: a left press on empty ground pans with the hand and the release puts
// cursor and drag mode back; the active map tool gets hover moves only after a non-left press
// (the interaction-setting tool always); a double click edits the one selected item, not while a
// run locks editing; press, release and position are announced; a Ctrl-drag during a run changes
// nothing.
#include "ViewFixture.h"

#include <QSignalSpy>

#include "BusLine.h"
#include "GBusLine.h"
#include "GMapTool.h"
#include "NetItemType.h"
#include "NetworkSettings.h"

using namespace nettest;

namespace {
class CountingTool : public GMapTool
{
public:
    explicit CountingTool(int kind = -1) : mKind(kind) {}
    int type() override { return mKind; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    int presses = 0, moves = 0, releases = 0;

private:
    int mKind;
};

class ViewMouseTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mLink = addLink(1, {{-100, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mLink->setFlag(QGraphicsItem::ItemIsSelectable, true);
    }
    void hover(QPointF p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void doubleClick(QPointF p)
    {
        click(p);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    GLink* mLink = nullptr;
    const QPointF mEmpty{40, 60}; // no item there
};
} // namespace

TEST_F(ViewMouseTest, LeftPressOnEmptyGroundPansWithTheHandUntilRelease)
{
    mLink->setSelected(true);
    mView->viewport()->setCursor(Qt::IBeamCursor);
    QSignalSpy pressSpy(mView.get(), &GraphicsView::forMousePressEvent);
    QSignalSpy releaseSpy(mView.get(), &GraphicsView::forMouseReleaseEvent);

    mouse(QEvent::MouseButtonPress, mEmpty, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(mView->dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_FALSE(mLink->isSelected());
    EXPECT_TRUE(mView->isLeftButton());
    ASSERT_EQ(pressSpy.count(), 1);
    EXPECT_NEAR(pressSpy.at(0).at(0).toDouble(), mEmpty.x(), 1.0);
    EXPECT_NEAR(pressSpy.at(0).at(1).toDouble(), mEmpty.y(), 1.0);
    EXPECT_NEAR(mView->centerPoint().x(), mEmpty.x(), 1.0); // a press stores its point

    mouse(QEvent::MouseButtonRelease, mEmpty, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(mView->dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(mView->viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(pressSpy.count(), 1); // only presses announce a press
    ASSERT_EQ(releaseSpy.count(), 1);
    EXPECT_NEAR(releaseSpy.at(0).at(0).toDouble(), mEmpty.x(), 1.0);
    EXPECT_EQ(mPlugin.mHooks.count("press"), 1);
    EXPECT_EQ(mPlugin.mHooks.count("release"), 1);

    mouse(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton); // on the link
    EXPECT_EQ(mView->dragMode(), QGraphicsView::NoDrag);
    mouse(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ViewMouseTest, ToolsSeeHoverMovesOnlyAfterANonLeftPress)
{
    CountingTool tool;
    mView->setMapTool(&tool);
    click(mEmpty, Qt::LeftButton);
    hover(QPointF(10, 10));
    EXPECT_EQ(tool.moves, 0);
    EXPECT_EQ(tool.presses, 0); // a left press goes to the toolkit
    EXPECT_EQ(tool.releases, 0);

    click(mEmpty, Qt::RightButton);
    EXPECT_EQ(tool.presses, 1);
    EXPECT_EQ(tool.releases, 1);
    hover(QPointF(10, 10));
    hover(QPointF(12, 10));
    EXPECT_EQ(tool.moves, 2);
    EXPECT_EQ(mPlugin.mHooks.count("move"), 3);

    CountingTool interaction(GraphicsView::ToolInteractionSettingType);
    mView->setMapTool(&interaction);
    click(mEmpty, Qt::LeftButton);
    hover(QPointF(10, 10));
    EXPECT_EQ(interaction.presses, 1);
    EXPECT_EQ(interaction.releases, 1);
    EXPECT_EQ(interaction.moves, 1);
    mView->unsetMapTool(&interaction);
}

TEST_F(ViewMouseTest, MovesShowThePositionInMetresWithYUpAtEitherScale)
{
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        ScaleGuard guard(scale);
        QSignalSpy xySpy(mView.get(), &GraphicsView::forShowMouseXY);
        QString shown;
        auto c =
            QObject::connect(mView.get(), &GraphicsView::forShowMouseXY, [&shown](QString& text) { shown = text; });
        const QPoint at = mView->mapFromScene(QPointF(20, -30));
        const QPointF exact = mView->mapToScene(at);
        hover(exact);
        QObject::disconnect(c);
        EXPECT_EQ(xySpy.count(), 1);
        EXPECT_EQ(shown, QStringLiteral("鼠标位置 :%1, %2").arg(exact.x() * scale).arg(-exact.y() * scale));
    }
}

TEST_F(ViewMouseTest, DoubleClickEditsTheSelectedItemUnlessARunLocksEditing)
{
    QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
    QSignalSpy doneSpy(mView.get(), &GraphicsView::doubleClickEventTriggered);
    doubleClick(QPointF(0, 0));
    EXPECT_EQ(editSpy.count(), 1);
    EXPECT_EQ(doneSpy.count(), 1);
    EXPECT_EQ(mView->mpCurrentItem, mLink);
    EXPECT_EQ(mPlugin.mHooks.count("doubleClick"), 1);

    mLink->setSelected(false);
    mView->clearRecentItemList();
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    doubleClick(QPointF(0, 0));
    EXPECT_EQ(editSpy.count(), 1);
    EXPECT_TRUE(mView->recentItems().isEmpty()); // no point picking either

    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    mScene->clearSelection();
    doubleClick(mEmpty); // nothing selected: no current item, no signal
    EXPECT_EQ(mView->mpCurrentItem, nullptr);
    EXPECT_EQ(editSpy.count(), 1);
}

// With the bus-line tool, a double click on links whose bus line is not itself under the click:
// one link with one line edits the line; several links offer their lines for choice, also when
// they carry only one between them.
TEST_F(ViewMouseTest, TheBusLineToolOffersTheLinesOfSeveralLinksAndEditsTheLineOfOne)
{
    GLink* crossing = addLink(2, {{0, -100, 0}, {0, 100, 0}}, {3.5, 3.5});
    auto* record = new BusLine();
    record->busLineID = 8;
    record->mlLink.append(mLink->mpLink);
    // Listed by the scene but not drawn there: only the links are under the click.
    auto* line = new GBusLine(record);
    mScene->addItemToList(line);
    CountingTool busLineTool(NetItemType::GBusLineType);
    mView->setMapTool(&busLineTool);
    const struct
    {
        const char* what;
        QPointF at;
        int edited;
        int offered;
    } cases[] = {
        {"one link", QPointF(60, 0), 1, 0},
        {"two links at their crossing", QPointF(0, 0), 0, 1},
    };
    QList<QList<QGraphicsItem*>> offers;
    const QMetaObject::Connection offered = QObject::connect(
        mView.get(), &GraphicsView::forItemSelected, [&offers](QList<QGraphicsItem*>& items) { offers.append(items); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy editSpy(mView.get(), &GraphicsView::forItemEditor);
        offers.clear();
        doubleClick(c.at);
        EXPECT_EQ(editSpy.count(), c.edited);
        ASSERT_EQ(offers.size(), c.offered);
        if (c.offered)
            EXPECT_EQ(offers.first(), QList<QGraphicsItem*>{line});
        EXPECT_EQ(mView->mpCurrentItem, c.edited ? static_cast<QGraphicsItem*>(line) : nullptr);
        mScene->clearSelection();
    }
    QObject::disconnect(offered);
    mView->unsetMapTool(&busLineTool);
    EXPECT_NE(crossing, nullptr);
}

TEST_F(ViewMouseTest, PickingRanksCandidatesAndGivesFlagsBack)
{
    mLink->setFlag(QGraphicsItem::ItemIsSelectable, false);
    mView->quickSelect(QPointF(0, 0), mView->quickSelectTypes());
    ASSERT_EQ(mView->recentItems().size(), 1);
    EXPECT_EQ(mView->recentItems().first().item, mLink);
    EXPECT_FALSE(mView->recentItems().first().selectable);
    EXPECT_GE(mView->recentItems().first().weight, 1.0);
    EXPECT_TRUE(mLink->flags().testFlag(QGraphicsItem::ItemIsSelectable)); // the best candidate

    mView->quickSelect(mEmpty, mView->quickSelectTypes()); // moved away: the flag comes back
    EXPECT_TRUE(mView->recentItems().isEmpty());
    EXPECT_FALSE(mLink->flags().testFlag(QGraphicsItem::ItemIsSelectable));

    mView->quickSelect(QPointF(0, 0), {NetItemType::GConnectorType}); // kind not asked for
    EXPECT_TRUE(mView->recentItems().isEmpty());
}

TEST_F(ViewMouseTest, CtrlDragDuringARunLeavesEverythingInPlace)
{
    CountingTool tool;
    mView->setMapTool(&tool);
    mLink->setSelected(true);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    mouse(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(mView->isMovingItems());
    mouse(QEvent::MouseMove, QPointF(30, 20), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(mView->mbMoveDrag);
    mouse(QEvent::MouseButtonRelease, QPointF(30, 20), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_FALSE(mView->mbMoveDrag);
    EXPECT_EQ(mLink->pos(), QPointF(0, 0));
    EXPECT_EQ(tool.moves + tool.presses + tool.releases, 0);
    EXPECT_EQ(mPlugin.mHooks.count("move"), 0);
    EXPECT_EQ(mPlugin.mHooks.count("release"), 0);
}
