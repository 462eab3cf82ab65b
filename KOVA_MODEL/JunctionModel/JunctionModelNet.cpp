#include "JunctionModelNet.h"

#include <QGraphicsScene>
#include <QtDebug>

#include "GJunction.h"
#include "GraphicsScene.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "JunctionWindowHooks.h"
#include "KovaGlobals.h"

namespace {
void takeOutOfScene(QGraphicsItem* item)
{
    if (item && item->scene())
        item->scene()->removeItem(item);
}

// The junction items of the network read last, the preview item with them, and the tables.
// The scene's empty-out takes the items off without deleting them (they are on none of its
// item lists), so the model deletes them: with their turn and conflict-point records.
void deleteJunctionItems()
{
    QList<GJunction*> items = gmJunctions.values();
    clearJunctionTables();
    if (gpJunctionPreviewItem)
        items.append(gpJunctionPreviewItem);
    for (GJunction* junction : qAsConst(items)) {
        takeOutOfScene(junction);
        delete junction; // which clears gpJunctionPreviewItem for the preview item
    }
}
} // namespace

JunctionModelNet::~JunctionModelNet()
{
    deleteJunctionItems();
}

void JunctionModelNet::afterLoadNet()
{
    deleteJunctionItems();

    gpJunctionAlgorithm = QSharedPointer<JunctionAlgorithm>::create();
    if (!gpJunctionSqlOperate->initGlobalData())
        qWarning() << "Junction tables could not be read";

    gpJunctionPreviewItem = new GJunction(-1);
    gpJunctionPreviewItem->update();
    if (gpScene)
        gpScene->addItem(gpJunctionPreviewItem);
    gpJunctionAlgorithm->buildCrossPointIndex();
    for (GJunction* junction : qAsConst(gmJunctions))
        gpJunctionAlgorithm->buildTurnData(junction);
    emit sendLoadNetEnd();
}

bool JunctionModelNet::removeItemFromScene(QGraphicsItem* pItem)
{
    if (!pItem || pItem->type() != GJunction::Type)
        return false;
    auto* junction = static_cast<GJunction*>(pItem);
    const int id = junction->junctionData->id;
    const QString name = junction->junctionData->name;
    if (!gpJunctionSqlOperate->deleteJunction(junction)) {
        qInfo().noquote() << QStringLiteral("删除交叉口 ") + name + QStringLiteral(" 失败");
        return false;
    }
    gmJunctions.remove(id);
    forgetJunctionSections(id);
    takeOutOfScene(junction);
    qInfo().noquote() << QStringLiteral("删除交叉口 ") + name + QStringLiteral(" 成功");
    rebuildJunctionLiveCharts();
    for (auto it = ghJunctionTurnFlows.begin(); it != ghJunctionTurnFlows.end();)
        it = it.key().first == id ? ghJunctionTurnFlows.erase(it) : std::next(it);
    if (gmJunctions.isEmpty()) {
        gmFlowTimeIntervals.clear();
        gmTimeRanking.clear();
        ghJunctionTurnFlows.clear();
        if (!gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), QString()))
            qWarning().noquote() << "Flow periods could not be cleared:" << gpJunctionSqlOperate->lastError();
    }
    return true;
}
