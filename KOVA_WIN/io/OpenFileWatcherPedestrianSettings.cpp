// The loader's pedestrian settings: the start-point and decision-point configurations, the
// travel detectors and the model parameters, handed to the pedestrian model's manager. Without an
// active pedestrian model nothing is handed over, and a save keeps the stored rows as they are
// (PedestrianModelAccess::settingsHolder).
#include <QProgressBar>

#include <algorithm>
#include <functional>
#include <memory>

#include "DBTools.h"
#include "OpenFileWatcherWindow.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelAccess.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianTravelDetector.h"
#include "PedestriansManager.h"

void OpenFileWatcherWindow::loadPedestrianSettings(QSqlDatabase& db, long netId)
{
    PedestriansManager* manager = PedestrianModelAccess::manager();
    if (manager)
        manager->clearNetworkSettings();
    PedestrianModelAccess::setSettingsHolder(manager);

    // One kind read one by one: its title, its ids, the record of each id with the counter.
    const auto eachId = [&](const QString& title, bool (*readIds)(QSqlDatabase&, long, QList<long>&),
                            const std::function<void(long)>& take) {
        setTitle(title);
        QList<long> ids;
        readIds(db, netId, ids);
        mForm.progressBar->setRange(1, std::max(1, int(ids.size())));
        for (int i = 0; i < ids.size(); ++i) {
            take(ids.at(i));
            showCount(i + 1, int(ids.size()));
        }
    };
    // 39. Start-point configurations.
    eachId(QStringLiteral("读取行人路径起点配置信息......"), &DBTools::selectPedestrianPathStartPointConfigInfoIds,
           [&](long id) {
               std::unique_ptr<PedestrianPathStartPointConfigInfo> info(
                   DBTools::selectPedestrianPathStartPointConfigInfo(db, netId, id));
               if (info && manager)
                   manager->updatePedestrianPathStartPointConfigInfo(info->id, *info);
           });
    // 40. Decision-point configurations.
    eachId(QStringLiteral("读取行人决策点配置信息......"), &DBTools::selectPedestrianDecisionPointConfigInfoIds,
           [&](long id) {
               std::unique_ptr<PedestrianDecisionPointConfigInfo> info(
                   DBTools::selectPedestrianDecisionPointConfigInfo(db, netId, id));
               if (info && manager)
                   manager->updatePedestrianDecisionPointConfigInfo(info->id, *info);
           });
    // 41. Travel detectors: the manager builds both ends in their areas (loaded before) and owns
    // the record; one whose area is gone is dropped.
    eachId(QStringLiteral("读取行人行程检测器......"), &DBTools::selectPedestrianTravelDetectorIds, [&](long id) {
        std::unique_ptr<PedestrianTravelDetector> detector(DBTools::selectPedestrianTravelDetector(db, netId, id));
        if (detector && manager)
            manager->addPedestrianTravelDetector(detector.release());
    });
    // 42. Model parameters, only with the pedestrian model.
    if (!manager)
        return;
    setTitle(QStringLiteral("读取行人模型参数......"));
    std::unique_ptr<PedestrianModelParam> param(DBTools::selectPedestrianModelParam(db, netId));
    if (param)
        manager->setPedestrianModelParam(*param);
}
