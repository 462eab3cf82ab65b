// The reader's pedestrian settings: the start-point and decision-point configurations, the
// travel detectors and the model parameters, handed to the pedestrian model through the read's
// hooks. Without an active pedestrian model nothing is handed over, and a save keeps the stored
// rows as they are.

#include <algorithm>
#include <functional>
#include <memory>

#include "DBTools.h"
#include "NetworkReader.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianStore.h"
#include "PedestrianTravelDetector.h"

void NetworkReader::loadPedestrianSettings(QSqlDatabase& db, long netId)
{
    NetworkReadHooks& model = hooks();
    const bool taken = model.beginPedestrianSettings();

    // One kind read one by one: its title, its ids, the record of each id with the counter.
    const auto eachId = [&](const QString& title, const std::function<void(QSqlDatabase&, long, QList<long>&)>& readIds,
                            const std::function<void(long)>& take) {
        setTitle(title);
        QList<long> ids;
        readIds(db, netId, ids);
        setRange(1, std::max(1, int(ids.size())));
        for (int i = 0; i < ids.size(); ++i) {
            take(ids.at(i));
            showCount(i + 1, int(ids.size()));
        }
    };
    // 39. Start-point configurations.
    eachId(QStringLiteral("读取行人路径起点配置信息......"),
           idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::startPointConfigIds), [&](long id) {
               std::unique_ptr<PedestrianPathStartPointConfigInfo> info(
                   stores(db, netId).pedestrianStore().startPointConfig(id).recorded());
               if (info && taken)
                   model.takePedestrianStartPointConfig(*info);
           });
    // 40. Decision-point configurations.
    eachId(QStringLiteral("读取行人决策点配置信息......"),
           idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::decisionPointConfigIds), [&](long id) {
               std::unique_ptr<PedestrianDecisionPointConfigInfo> info(
                   stores(db, netId).pedestrianStore().decisionPointConfig(id).recorded());
               if (info && taken)
                   model.takePedestrianDecisionPointConfig(*info);
           });
    // 41. Travel detectors: the manager builds both ends in their areas (loaded before) and owns
    // the record; one whose area is gone is dropped.
    eachId(QStringLiteral("读取行人行程检测器......"),
           idsOf(&NetworkStores::pedestrianStore, &PedestrianStore::travelDetectorIds), [&](long id) {
               std::unique_ptr<PedestrianTravelDetector> detector(
                   stores(db, netId).pedestrianStore().travelDetector(id).recorded());
               if (detector && taken)
                   model.takePedestrianTravelDetector(detector.release());
           });
    // 42. Model parameters, only with the pedestrian model.
    if (!taken)
        return;
    setTitle(QStringLiteral("读取行人模型参数......"));
    std::unique_ptr<PedestrianModelParam> param(stores(db, netId).pedestrianStore().modelParam().recorded());
    if (param)
        model.takePedestrianModelParam(*param);
}
