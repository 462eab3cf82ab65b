// The pedestrian network along the user's path, on a copy of the shipped crosswalk sample opened
// through the window's Open. Opened, the model takes up the loaded areas: stacked by id, each in
// its layer and heard of when it goes, so that a deleted area leaves its layer. Started with ▶,
// the editing aids (the areas' handles, the paths and, unless the lamps are shown during a run,
// the crosswalk lights) leave the view before the first batch and stay hidden while the run goes
// on; stopped, the crosswalk lights are shown again, grey: no light keeps a colour after a run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QTest>

#include <algorithm>

#include "GPedestrianPath.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "LayerManager.h"
#include "MainWindowTestSupport.h"
#include "NetworkSettings.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "SimuRun.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "WinIoFixture.h"

namespace pedestrianopenandruntest {

using winiotest::RecordingDialogs;

class PedestrianOpenAndRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::switchOnBuiltInModels(mWindow));
        mFolder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("pedestrian-open-and-run"));
        kovatest::removeFolder(mFolder);
        QDir().mkpath(mFolder);
    }
    void TearDown() override
    {
        if (mWindow->simuRun() && mWindow->simuRun()->isRunning()) {
            mWindow->form().actionStop->trigger();
            QTest::qWaitFor([&] { return !mWindow->simuRun()->isRunning(); }, 20000);
        }
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }
    void openCopyOf(const QString& sample)
    {
        const QString path = mFolder + QLatin1Char('/') + sample;
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + sample, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        mDialogs.mlRequests.clear();
        mDialogs.mlPaths = QStringList{path};
        mWindow->form().actionOpenFile->trigger();
        ASSERT_EQ(gDB.databaseName(), path) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    // ▶ with ten steps a second, one worker, no result files and no end: the test stops the run.
    void startEndlessRun()
    {
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().simuTimeInterval = 0;
        kovatest::runSettings().threadCount = 1;
        kovatest::runSettings().writeSimuResult = false;
        mWindow->form().actionRun->trigger();
        ASSERT_TRUE(mWindow->simuRun()->isRunning());
    }

    RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFolder;
};

// How many of the items are shown.
int shownOf(const QList<QGraphicsItem*>& items)
{
    int shown = 0;
    for (QGraphicsItem* item : items)
        shown += item && item->isVisible();
    return shown;
}

// The layers that list the area.
int layersListing(IGraphicsRegionItem* area)
{
    int listing = 0;
    for (const LayerInfo& layer : gpLayerManager->getLayersInfo())
        listing += layer.mlRegionItem.contains(area);
    return listing;
}

TEST_F(PedestrianOpenAndRunTest, TheLoadedAreasAreStackedByIdAndADeletedOneLeavesItsLayer)
{
    ASSERT_NO_FATAL_FAILURE(openCopyOf(QStringLiteral("crosswalk.kova")));
    ASSERT_NE(gpLayerManager, nullptr);
    QList<IGraphicsRegionItem*> areas = gpScene->getAllPedestrianRegions();
    ASSERT_GE(areas.size(), 2);
    std::sort(areas.begin(), areas.end(),
              [](IGraphicsRegionItem* a, IGraphicsRegionItem* b) { return a->getId() < b->getId(); });
    // Of two areas on one layer, the one with the larger id is drawn over the other.
    // (The area form sorts by stacking whatever the scene's index; the plain list need not.)
    QGraphicsScene* scene = gpScene->scene();
    const QList<QGraphicsItem*> topFirst =
        scene->items(scene->itemsBoundingRect(), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (int i = 0; i + 1 < areas.size(); ++i) {
        QGraphicsItem* lower = areas.at(i)->getItem();
        QGraphicsItem* upper = areas.at(i + 1)->getItem();
        if (lower->zValue() == upper->zValue())
            EXPECT_GT(topFirst.indexOf(lower), topFirst.indexOf(upper))
                << areas.at(i)->getId() << " below " << areas.at(i + 1)->getId();
    }

    // The user deletes an area: no layer lists it any more (the layers' page would otherwise
    // apply a layer to an area that is gone).
    IGraphicsRegionItem* area = areas.first();
    ASSERT_EQ(layersListing(area), 1) << "a loaded area is in its layer";
    gpScene->removeGPedestrianArea(area);
    EXPECT_EQ(layersListing(area), 0);
    gpLayerManager->refreshLayerInfo();
}

TEST_F(PedestrianOpenAndRunTest, TheStartHidesTheAreasHandlesThePathsAndTheCrosswalkLightsForTheRun)
{
    ASSERT_NO_FATAL_FAILURE(openCopyOf(QStringLiteral("crosswalk.kova")));
    ASSERT_FALSE(gpScene->mlRectRegion.isEmpty()) << "the sample's rectangle area";
    PedestriansManager* manager = PedestrianModel::activeManager();
    ASSERT_NE(manager, nullptr);

    // The user selects the rectangle area: its handles show.
    TGraphicsRectItem* area = gpScene->mlRectRegion.first();
    auto* handles = dynamic_cast<IHelperDotControllee*>(area);
    ASSERT_NE(handles, nullptr);
    gpScene->scene()->clearSelection();
    area->setSelected(true);
    ASSERT_GT(shownOf(handles->helperHandles()), 0) << "a selected area shows its handles";
    // ... and the paths of the sample's first start point.
    ASSERT_FALSE(gpScene->mlPathStartPoint.isEmpty());
    manager->showPedestrianPath(gpScene->mlPathStartPoint.first());
    auto shownPaths = [&] {
        QList<QGraphicsItem*> items;
        for (PedestrianPath* path : manager->getAllPedestrianPaths())
            items.append(path->item());
        return shownOf(items);
    };
    ASSERT_GT(shownPaths(), 0);
    auto shownLights = [] {
        QList<QGraphicsItem*> items;
        for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
            items.append(light);
        return shownOf(items);
    };
    const int lights = gpScene->mlCrossWalkTrafficLight.size();
    ASSERT_GT(lights, 0);
    ASSERT_EQ(shownLights(), lights);
    // The user has the lamps hidden during runs (the display setting).
    NetworkSettings::ofOpenNetwork().display.facilities.signalLamps = false;

    ASSERT_NO_FATAL_FAILURE(startEndlessRun());
    EXPECT_EQ(shownOf(handles->helperHandles()), 0) << "the handles leave with the start";
    EXPECT_EQ(shownPaths(), 0);
    EXPECT_EQ(shownLights(), 0);

    // Through the run (the area stays selected).
    const int batch = kovatest::runClock().batchNumber();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kovatest::runClock().batchNumber() > batch + 20; }, 20000));
    EXPECT_TRUE(area->isSelected());
    EXPECT_EQ(shownOf(handles->helperHandles()), 0) << "the handles stay hidden while the run goes on";
    EXPECT_EQ(shownPaths(), 0);

    // Stopped, the network is edited again: the crosswalk lights are back.
    mWindow->form().actionStop->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mWindow->simuRun()->isRunning(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownLights() == lights; }, 5000))
        << shownLights() << " of " << lights << " crosswalk lights shown after the run";
}

TEST_F(PedestrianOpenAndRunTest, TheCrosswalkLightsTurnGreyWhenTheRunStops)
{
    ASSERT_NO_FATAL_FAILURE(openCopyOf(QStringLiteral("crosswalk.kova")));
    const QList<TGraphicsTrafficLightItem*> lights = gpScene->mlCrossWalkTrafficLight;
    ASSERT_FALSE(lights.isEmpty());
    auto colouredLights = [&] {
        int coloured = 0;
        for (TGraphicsTrafficLightItem* light : lights)
            coloured += light->lampColor().isValid() && light->lampColor() != QColor(Qt::gray);
        return coloured;
    };
    auto greyShown = [&] {
        int grey = 0;
        for (TGraphicsTrafficLightItem* light : lights)
            grey += light->lampColor() == QColor(Qt::gray) && light->brush().color() == QColor(Qt::gray);
        return grey;
    };

    ASSERT_NO_FATAL_FAILURE(startEndlessRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return colouredLights() > 0; }, 20000))
        << "the sample's crosswalk lights show their phases' colours during the run";

    mWindow->form().actionStop->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mWindow->simuRun()->isRunning(); }, 20000));
    QCoreApplication::processEvents(); // colour changes still queued from the run
    EXPECT_EQ(colouredLights(), 0) << "no light keeps a colour after the run";
    EXPECT_EQ(greyShown(), lights.size()) << "every light is drawn grey after the run";
}

} // namespace pedestrianopenandruntest
