// The pedestrian point and path tools along the user's path: the main window with the pedestrian
// model registered, tools switched on from their actions, right clicks synthesized on the view.
// Start, end and decision points land in the area under the click; a path is built through
// connected areas, an unreachable area is refused with the window's warning, and a click on
// empty canvas drops the middle points of the path being built. Saved and reopened, the path is
// the one the network interface would make.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "GMapToolAddPedestrianPath.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsRectItem.h"
#include "Ui_KOVAClass.h"

namespace pedestrian_tools_test {

class PedestrianToolsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        ASSERT_NO_FATAL_FAILURE(mainwintest::showMainWindow(mWindow));
        ASSERT_NO_FATAL_FAILURE(
            mainwintest::openCrossroadsCopy(mWindow, QStringLiteral("pedestrian-tools-crossroads.kova"), mPath));
        ASSERT_NE(PedestrianModel::activeManager(), nullptr);
    }
    void TearDown() override
    {
        delete mWindow; // it releases the models too
        mWindow = nullptr;
        delete gpModelManager;
        gpModelManager = nullptr;
        KovaDialogService::setInstance(nullptr);
    }
    // A click lands on the view's pixel grid.
    void expectNear(const QPointF& actual, const QPointF& expected)
    {
        EXPECT_LT(QLineF(actual, expected).length(), 1.5 / view()->transform().m11())
            << actual.x() << "," << actual.y();
    }

    GraphicsView* view() { return mWindow->view(); }
    Ui_KOVAClass& form() { return mWindow->form(); }
    static PedestriansManager* manager() { return PedestrianModel::activeManager(); }

    // A rectangle area far from the crossroads (scene pixels).
    TGraphicsRectItem* area(const QRectF& rect, bool obstacle = false)
    {
        auto* item = new TGraphicsRectItem(QLineF(rect.topLeft(), rect.bottomRight()));
        item->setPos(rect.center());
        item->setObstacle(obstacle);
        gpScene->scene()->addItem(item);
        gpScene->mlRectRegion.append(item);
        return item;
    }
    void sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint local = view()->mapFromScene(scenePoint);
        QMouseEvent event(type, local, view()->viewport()->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }
    void rightClick(QPointF at)
    {
        view()->centerOn(at);
        sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }
    QStringList warnings() const { return mDialogs.mlAsked; }

    mainwintest::RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mPath;
};

TEST_F(PedestrianToolsTest, PointsGoIntoTheAreaUnderTheClickOnceEachWhereAllowed)
{
    TGraphicsRectItem* plaza = area(QRectF(-3000, -3000, 40, 20));
    TGraphicsRectItem* square = area(QRectF(-3000, -2950, 20, 20));
    area(QRectF(-2940, -3000, 10, 10), true);

    form().actionPedestrianGenerator->trigger();
    rightClick(QPointF(-2990, -2990));
    rightClick(QPointF(-2935, -2995)); // an obstacle: nothing
    rightClick(QPointF(-2800, -2800)); // empty canvas: nothing
    ASSERT_EQ(gpScene->mlPathStartPoint.size(), 1);
    TGraphicsPedestrianPathStartPoint* start = gpScene->mlPathStartPoint.first();
    EXPECT_EQ(start->area(), static_cast<IGraphicsRegionItem*>(plaza));
    expectNear(start->getScenePos(), QPointF(-2990, -2990));
    EXPECT_EQ(manager()->getPedestrianPathStartPointConfigInfo().value(start->getId()).genPedestrianConfigInfo.size(),
              1);
    // A second click on the point itself goes into the area under it.
    rightClick(QPointF(-2990, -2990));
    EXPECT_EQ(gpScene->mlPathStartPoint.size(), 2);

    form().actionPedestrianDecisionPoint->trigger();
    rightClick(QPointF(-2970, -2985));
    rightClick(QPointF(-2965, -2990)); // the area has one already
    rightClick(QPointF(-2990, -2940));
    ASSERT_EQ(gpScene->mlPedestrianDecisionPoint.size(), 2);
    EXPECT_EQ(gpScene->mlPedestrianDecisionPoint.at(1)->area(), static_cast<IGraphicsRegionItem*>(square));

    form().actionPedestrianPathEndPoint->trigger();
    rightClick(QPointF(-2965, -2995));
    ASSERT_EQ(gpScene->mlPathEndPoint.size(), 1);
    EXPECT_EQ(gpScene->mlPathEndPoint.first()->area(), static_cast<IGraphicsRegionItem*>(plaza));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(PedestrianToolsTest, APathThroughConnectedAreasAndTheRefusalOfAnUnreachableOne)
{
    TGraphicsRectItem* west = area(QRectF(-3000, -3000, 20, 10));
    TGraphicsRectItem* middle = area(QRectF(-2981, -3000, 20, 10));
    TGraphicsRectItem* east = area(QRectF(-2962, -3000, 20, 10));
    area(QRectF(-3000, -2900, 20, 10)); // apart
    TGraphicsPedestrianPathStartPoint* start = west->addPedestrianPathStartPoint(manager(), QPointF(-2995, -2995));
    gpScene->mlPathStartPoint.append(start);
    TGraphicsPedestrianPathEndPoint* end = east->addPedestrianPathEndPoint(manager(), QPointF(-2947, -2995));
    gpScene->mlPathEndPoint.append(end);
    TGraphicsPedestrianPathEndPoint* far = west->addPedestrianPathEndPoint(manager(), QPointF(-2985, -2992));
    gpScene->mlPathEndPoint.append(far);

    form().actionPedestrianPath->trigger();
    auto* tool = dynamic_cast<GMapToolAddPedestrianPath*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    rightClick(QPointF(-2995, -2995)); // the start point
    EXPECT_EQ(tool->startPoint(), start);
    rightClick(QPointF(-2990, -2895)); // the area apart
    ASSERT_EQ(warnings(), QStringList{QStringLiteral("警告|当前路径无法到达该区域！")});
    EXPECT_TRUE(tool->middlePoints().isEmpty());
    rightClick(QPointF(-2970, -2997)); // middle
    rightClick(QPointF(-2955, -2993)); // east
    ASSERT_EQ(tool->middlePoints().size(), 2);
    rightClick(QPointF(-2947, -2995)); // the end point
    ASSERT_EQ(manager()->getAllPedestrianPaths().size(), 1);
    PedestrianPath* path = manager()->getAllPedestrianPaths().first();
    EXPECT_EQ(path->getStartPoint(), start);
    EXPECT_EQ(path->getEndPoint(), end);
    ASSERT_EQ(path->getMiddlePoints().size(), 2);
    EXPECT_EQ(path->getMiddlePoints().at(0)->area(), static_cast<IGraphicsRegionItem*>(middle));
    EXPECT_EQ(path->getMiddlePoints().at(1)->area(), static_cast<IGraphicsRegionItem*>(east));
    EXPECT_TRUE(tool->middlePoints().isEmpty());
    // Another end point makes a second path from the same start point.
    EXPECT_EQ(tool->startPoint(), start);
    rightClick(QPointF(-2985, -2992));
    EXPECT_EQ(manager()->getAllPedestrianPaths().size(), 2);

    // Middle points of a path being built go when the click hits empty canvas (off the bands
    // of the paths shown, which would end the building too).
    rightClick(QPointF(-2975, -2992));
    ASSERT_EQ(tool->middlePoints().size(), 1);
    rightClick(QPointF(-2500, -2500));
    EXPECT_TRUE(tool->middlePoints().isEmpty());
    EXPECT_EQ(tool->startPoint(), nullptr);
    EXPECT_EQ(manager()->getAllPedestrianPathMiddlePoints().size(), 2);

    // Saved and reopened: the two paths, the first through its two middle points.
    const long id = path->getId();
    form().actionSave->trigger();
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "openFileByPath", Q_ARG(QString, mPath)));
    ASSERT_EQ(manager()->getAllPedestrianPaths().size(), 2);
    PedestrianPath* reopened = manager()->findPedestrianPath(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getMiddlePoints().size(), 2);
    expectNear(reopened->getEndPoint()->getScenePos(), QPointF(-2947, -2995));
}

} // namespace pedestrian_tools_test
