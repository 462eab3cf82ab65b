// The pedestrian point and path tools along the user's path: the main window with the pedestrian
// model registered, tools switched on from their actions, right clicks synthesized on the view.
// Start, end and decision points land in the area under the click; a path is built through
// connected areas, an unreachable area is refused with the window's warning, and a click on
// empty canvas drops the middle points of the path being built. Saved and reopened, the path is
// the one the network interface would make. A pedestrian travel detector is drawn by two right
// clicks of the travel detector tool, edited from its end, saved, reopened and deleted whole; a new
// network scale moves its pins with their areas and keeps their size in metres.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "Configuration.h"
#include "DBTools.h"
#include "FormConfigEditor.h"
#include "GMapToolAddPedestrianPath.h"
#include "GMapToolEditVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ItemSelected.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetFileController.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestrianStore.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianTravelDetectorEditor.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianTravelDetector.h"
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
    void keyOn(QGraphicsItem* item, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        gpScene->scene()->clearSelection();
        item->setSelected(true);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(view(), &release);
    }
    static QList<PedestriansManager::TravelDetectorPair> detectors() { return manager()->travelDetectorPairs(); }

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
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    ASSERT_EQ(manager()->getAllPedestrianPaths().size(), 2);
    PedestrianPath* reopened = manager()->findPedestrianPath(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getMiddlePoints().size(), 2);
    expectNear(reopened->getEndPoint()->getScenePos(), QPointF(-2947, -2995));
}

TEST_F(PedestrianToolsTest, ATravelDetectorIsDrawnInTwoAreasEditedSavedReopenedAndDeletedWhole)
{
    TGraphicsRectItem* west = area(QRectF(-3000, -3000, 20, 10));
    TGraphicsRectItem* east = area(QRectF(-2962, -3000, 20, 10));
    area(QRectF(-3000, -2950, 10, 10), true);

    form().actionTravelDetector->trigger();
    auto* tool = dynamic_cast<GMapToolEditVehicleTravelDetector*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    rightClick(QPointF(-2995, -2995));
    TGraphicsPedestrianTravelDetector* start = tool->pendingPedestrianStart();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parentItem(), west);
    EXPECT_TRUE(detectors().isEmpty()) << "half drawn: not registered";
    rightClick(QPointF(-2995, -2945)); // an obstacle is a vehicle click: nothing
    EXPECT_EQ(tool->pendingPedestrianStart(), start);
    rightClick(QPointF(-2950, -2997));
    EXPECT_EQ(tool->pendingPedestrianStart(), nullptr);
    ASSERT_EQ(detectors().size(), 1);
    ASSERT_EQ(detectors().first().first, start);
    TGraphicsPedestrianTravelDetector* end = detectors().first().second;
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->parentItem(), east);
    EXPECT_EQ(start->getPairItem(), end);
    EXPECT_EQ(end->getPairItem(), start);
    EXPECT_EQ(end->type(), 65571);
    PedestrianTravelDetector* record = start->getDetectorData();
    ASSERT_EQ(end->getDetectorData(), record);
    EXPECT_GT(record->pedestrianTravelDetectorId, 0);
    EXPECT_EQ(record->name, QString::number(record->pedestrianTravelDetectorId));
    EXPECT_EQ(record->startRegionId, west->getId());
    EXPECT_EQ(record->endRegionId, east->getId());
    expectNear(west->mapToScene(QPointF(record->startPosX, record->startPosY)), QPointF(-2995, -2995));
    expectNear(end->scenePos(), QPointF(-2950, -2997));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();

    // Edited from its end (Ctrl+E), then the end dragged a little: the save stores where it is.
    PedestrianTravelDetectorEditor* editor = mWindow->pedestrianTravelDetectorEditor();
    bool shown = false;
    QTimer::singleShot(0, editor, [&] {
        shown = editor->isVisible();
        editor->findChild<QLineEdit*>(QStringLiteral("nameLineEdit"))->setText(QStringLiteral("西口/东口"));
        editor->findChild<QPushButton*>(QStringLiteral("okPushButton"))->click();
    });
    keyOn(end, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(editor->item(), end);
    EXPECT_EQ(record->name, QStringLiteral("西口/东口"));
    end->setPos(end->pos() + QPointF(2, 1));
    const PedestrianTravelDetector before = *start->getDbData();

    // The search window lists an end by its detector's id and name and opens the editor on it.
    QList<QGraphicsItem*> items = {start};
    mWindow->doItemSelected(items);
    ASSERT_NE(gpItemSelected, nullptr);
    auto* table = gpItemSelected->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text() + QLatin1Char('|') + table->item(0, 1)->text() + QLatin1Char('|') +
                  table->item(0, 2)->text(),
              QStringLiteral("行人行程时间检测器|%1|西口/东口").arg(before.pedestrianTravelDetectorId));
    shown = false;
    QTimer::singleShot(0, editor, [&] {
        shown = editor->isVisible();
        editor->findChild<QPushButton*>(QStringLiteral("cancelPushButton"))->click();
    });
    const QModelIndex cell = table->model()->index(0, 1);
    table->setCurrentIndex(cell);
    emit table->clicked(cell);
    emit table->doubleClicked(cell);
    EXPECT_TRUE(shown);
    EXPECT_EQ(editor->item(), start);
    gpItemSelected->close();

    form().actionSave->trigger();
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    ASSERT_EQ(detectors().size(), 1);
    start = detectors().first().first;
    end = detectors().first().second;
    const PedestrianTravelDetector* reopened = start->getDetectorData();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->pedestrianTravelDetectorId, before.pedestrianTravelDetectorId);
    EXPECT_EQ(reopened->name, before.name);
    EXPECT_EQ(reopened->startRegionId, before.startRegionId);
    EXPECT_EQ(reopened->endRegionId, before.endRegionId);
    EXPECT_EQ(reopened->dataInterval, before.dataInterval);
    EXPECT_DOUBLE_EQ(reopened->endPosX, before.endPosX);
    EXPECT_DOUBLE_EQ(reopened->endPosY, before.endPosY);
    EXPECT_EQ(start->pos(), QPointF(before.startPosX, before.startPosY));
    EXPECT_EQ(end->pos(), QPointF(before.endPosX, before.endPosY));
    ASSERT_NE(end->parentItem(), nullptr);
    EXPECT_EQ(dynamic_cast<IGraphicsRegionItem*>(end->parentItem())->getId(), before.endRegionId);

    // During a run the Delete key leaves it; afterwards deleting one end removes both.
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    keyOn(start, Qt::Key_Delete, Qt::NoModifier);
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    ASSERT_EQ(detectors().size(), 1);
    keyOn(start, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(detectors().isEmpty());
    int ends = 0;
    for (QGraphicsItem* item : gpScene->scene()->items())
        ends += item->type() == 65571;
    EXPECT_EQ(ends, 0);
}

TEST_F(PedestrianToolsTest, HalfDrawnDetectorsGoWithTheToolAndStoredOnesWithTheirArea)
{
    TGraphicsRectItem* west = area(QRectF(-3000, -3000, 20, 10));
    TGraphicsRectItem* east = area(QRectF(-2962, -3000, 20, 10));
    form().actionTravelDetector->trigger();
    auto* tool = dynamic_cast<GMapToolEditVehicleTravelDetector*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    rightClick(QPointF(-2995, -2995));
    ASSERT_NE(tool->pendingPedestrianStart(), nullptr);
    // Another tool: the half-drawn start goes.
    form().actionPedestrianPath->trigger();
    EXPECT_EQ(tool->pendingPedestrianStart(), nullptr);
    EXPECT_TRUE(west->childItems().isEmpty() ||
                std::none_of(west->childItems().cbegin(), west->childItems().cend(),
                             [](QGraphicsItem* child) { return child->type() == 65571; }));

    // A complete one whose end area is deleted goes whole.
    form().actionTravelDetector->trigger();
    rightClick(QPointF(-2995, -2995));
    rightClick(QPointF(-2950, -2997));
    ASSERT_EQ(detectors().size(), 1);
    const long id = detectors().first().first->getDetectorData()->pedestrianTravelDetectorId;
    gpScene->removeGRectPedestrianArea(east, false);
    EXPECT_TRUE(detectors().isEmpty());
    EXPECT_EQ(manager()->getPedestrianTravelDetectorInfoById(id), nullptr);

    // A stored detector naming an area that is gone is dropped at the load.
    form().actionSave->trigger();
    PedestrianTravelDetector orphan;
    orphan.pedestrianTravelDetectorId = 9001;
    orphan.name = QStringLiteral("orphan");
    orphan.startRegionId = int(west->getId());
    orphan.endRegionId = 424242;
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).pedestrianStore().insertTravelDetector(&orphan, true).recorded());
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    EXPECT_TRUE(detectors().isEmpty());
}

TEST_F(PedestrianToolsTest, ANewScaleMovesDetectorPinsWithTheirAreasAndKeepsTheirSizeInMetres)
{
    // One detector drawn whole and the start of a second one still held by the tool; the scale
    // goes from 1 to 2 metres per pixel through the configuration dialog, which leaves the tool on.
    gNet.config()->scale = 1;
    area(QRectF(-3000, -3000, 20, 10));
    TGraphicsRectItem* east = area(QRectF(-2962, -3000, 20, 10));
    form().actionTravelDetector->trigger();
    auto* tool = dynamic_cast<GMapToolEditVehicleTravelDetector*>(view()->mapTool());
    ASSERT_NE(tool, nullptr);
    rightClick(QPointF(-2995, -2995));
    rightClick(QPointF(-2950, -2997));
    rightClick(QPointF(-2985, -2998));
    ASSERT_EQ(detectors().size(), 1);
    TGraphicsPedestrianTravelDetector* pending = tool->pendingPedestrianStart();
    ASSERT_NE(pending, nullptr);
    const QList<TGraphicsPedestrianTravelDetector*> pins = {detectors().first().first, detectors().first().second,
                                                            pending};
    QList<QPointF> scenePositions;
    for (TGraphicsPedestrianTravelDetector* pin : pins)
        scenePositions << pin->scenePos();
    const QRectF pinBefore = pins.first()->boundingRect();
    const QRectF letterBefore =
        pins.first()->childItems().value(0)->mapRectToParent(pins.first()->childItems().value(0)->boundingRect());
    // The pin is 3 m wide across its head and 2.5 times its radius high.
    EXPECT_NEAR(pinBefore.width(), 2 * NetUnits::metresToPixels(3), 1e-6);

    mWindow->form().actionEditConfig->trigger();
    ASSERT_NE(mWindow->configEditorForm(), nullptr);
    mWindow->configEditorForm()->lineEditScale->setText(QStringLiteral("2"));
    mWindow->configEditorForm()->btnSave->click();
    ASSERT_EQ(gNet.config()->scale, 2);
    ASSERT_EQ(tool->pendingPedestrianStart(), pending) << "the dialog leaves the tool as it was";

    for (int i = 0; i < pins.size(); ++i) {
        TGraphicsPedestrianTravelDetector* pin = pins[i];
        SCOPED_TRACE(i);
        EXPECT_LT(QLineF(pin->scenePos(), scenePositions[i] / 2).length(), 1e-6) << "moved with its area";
        const QRectF bounds = pin->boundingRect();
        EXPECT_NEAR(bounds.width(), pinBefore.width() / 2, 1e-6) << "3 m at the new scale";
        EXPECT_NEAR(bounds.height(), pinBefore.height() / 2, 1e-6);
        const QGraphicsItem* letter = pin->childItems().value(0);
        ASSERT_NE(letter, nullptr);
        const QRectF letterNow = letter->mapRectToParent(letter->boundingRect());
        EXPECT_NEAR(letterNow.width(), letterBefore.width() / 2, 1e-6);
        EXPECT_NEAR(letterNow.center().y(), letterBefore.center().y() / 2, 1e-6);
        EXPECT_TRUE(pin->parentItem()->contains(pin->pos())) << "still inside its area";
    }

    // The held start is finished after the rescale: its end gets the same pin; all of it is saved
    // where it now is and reopened so.
    rightClick(east->mapToScene(QPointF(2, 1)));
    ASSERT_EQ(detectors().size(), 2);
    const TGraphicsPedestrianTravelDetector* lateEnd = detectors().last().second;
    EXPECT_NEAR(lateEnd->boundingRect().width(), pinBefore.width() / 2, 1e-6);
    EXPECT_EQ(detectors().last().first, pending);
    QList<QPointF> saved;
    for (const PedestriansManager::TravelDetectorPair& pair : detectors())
        saved << pair.first->scenePos() << pair.second->scenePos();
    form().actionSave->trigger();
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    ASSERT_EQ(detectors().size(), 2);
    QList<QPointF> reopened;
    for (const PedestriansManager::TravelDetectorPair& pair : detectors()) {
        reopened << pair.first->scenePos() << pair.second->scenePos();
        EXPECT_NEAR(pair.first->boundingRect().width(), pinBefore.width() / 2, 1e-6);
    }
    ASSERT_EQ(reopened.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i)
        EXPECT_LT(QLineF(reopened[i], saved[i]).length(), 1e-6) << i;
}

} // namespace pedestrian_tools_test
