// A junction test that builds demand through the junction windows and then runs it: the model-run
// fixture over the crossroads with the dialog service scripted, the junction model's GUI part on a
// fake window (openGui), the trajectories recorded, and readers of a run's trajectory files.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QDirIterator>
#include <QMap>
#include <QToolBar>
#include <memory>

#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionFakeGui.h"
#include "JunctionModelGui.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_SIMU_Words.h"
#include "KovaModelRunFixture.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestRunSettings.h"
#include "ResultFilesSupport.h"
#include "SimulateConfiguration.h"

namespace junctiontest {

// One row of the trajectory file: simulated ms, vehicle, road and whether the road is a link.
struct TracePoint
{
    int timeMs = 0;
    int vehicle = 0;
    int road = 0;
    bool onLink = false;
};

class JunctionDemandFixture : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        ModelRunFixture::SetUp();
        mSavedActive = kovatest::runSettings().modelsActived;
        mSavedTraceDir = kovatest::runSettings().traceDirPath;
        mSavedTraceHeader = kovatest::runSettings().traceHeader;
        kovatest::runSettings().modelsActived.insert(QStringLiteral("junctionModel"));
        kovatest::runSettings().traceDirPath.clear();
        kovatest::runSettings().traceHeader.clear();
        KovaDialogService::setInstance(&mDialogs);
    }
    void TearDown() override
    {
        closeGui();
        KovaDialogService::setInstance(nullptr);
        kovatest::runSettings().modelsActived = mSavedActive;
        kovatest::runSettings().traceDirPath = mSavedTraceDir;
        kovatest::runSettings().traceHeader = mSavedTraceHeader;
        ModelRunFixture::TearDown();
    }

    // Junction 1 "Centre" over the crossing (centre at scene point (412, 412)), derived and stored
    // as the area tool leaves it, with its conflict points.
    GJunction* storeCentreJunction()
    {
        constexpr double centre = 412;
        auto* junction = new GJunction(1);
        junction->mFromPoint = QPointF(centre - 20, centre - 20);
        junction->mToPoint = QPointF(centre + 20, centre + 20);
        junction->junctionData->name = QStringLiteral("Centre");
        gpScene->addItem(junction);
        junction->collectSections();
        junction->deriveTurns();
        junction->endEdit();
        EXPECT_TRUE(gpJunctionSqlOperate->insertJunction(junction));
        gmJunctions.insert(1, junction);
        gpJunctionAlgorithm->buildTurnData(junction);
        return junction;
    }

    // The junction model's GUI part on the fake window, as the registry builds it in the application.
    void openGui()
    {
        mGuiHost = std::make_unique<GuiHostScope>();
        mGui = std::make_unique<JunctionModelGui>();
        mGui->init(true);
    }
    // The window goes before a run: the run's host is the shared one.
    void closeGui()
    {
        mGui.reset();
        mGuiHost.reset();
    }
    QAction* action(const char* name) const
    {
        for (QAction* a : mGui->toolBar()->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }

    // A run with trajectories; its result folder.
    QString runWithTrajectories(int seconds)
    {
        kovatest::runSettings().recordTrace = true;
        const QString folder = runFor(seconds);
        kovatest::runSettings().recordTrace = false;
        return folder;
    }
    // The rows of the run's trajectory file, in file order.
    static QList<TracePoint> tracePoints(const QString& folder)
    {
        QList<TracePoint> points;
        QDirIterator files(folder, {gSimuWords.mTraceFileName.mid(1) + QStringLiteral(".csv")}, QDir::Files,
                           QDirIterator::Subdirectories);
        if (!files.hasNext())
            return points;
        const QStringList lines = resultfiles::readLines(files.next());
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char(','));
            if (fields.size() < 4)
                continue;
            points.append({fields.at(0).toInt(), fields.at(1).toInt(), fields.at(fields.size() - 2).toInt(),
                           fields.last() == QStringLiteral("路段")});
        }
        return points;
    }
    // Each vehicle's links in driving order.
    static QMap<int, QList<int>> linksDriven(const QList<TracePoint>& points)
    {
        QMap<int, QList<int>> driven;
        for (const TracePoint& point : points) {
            QList<int>& links = driven[point.vehicle];
            if (point.onLink && (links.isEmpty() || links.last() != point.road))
                links.append(point.road);
        }
        return driven;
    }

    KovaScriptedDialogs mDialogs;
    std::unique_ptr<GuiHostScope> mGuiHost;
    std::unique_ptr<JunctionModelGui> mGui;

private:
    QSet<QString> mSavedActive;
    QString mSavedTraceDir;
    QString mSavedTraceHeader;
};

} // namespace junctiontest
