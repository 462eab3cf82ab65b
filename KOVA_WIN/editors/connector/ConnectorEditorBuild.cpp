// The connector editor's builds: the windowless builder, the build from the lane-pair table,
// the rebuild of an existing connector and the clean-up of the routes it serves.
#include "ConnectorEditor.h"

#include <QTableWidget>

#include "Connector.h"
#include "DBTools.h"
#include "EditorBoxes.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetBuilder.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "ScriptObjectsGone.h"

GConnector* ConnectorEditor::buildGConnector(GLink* from, GLink* to, QList<int> fromLanes, QList<int> toLanes, bool)
{
    if (!from || !to || fromLanes.size() != toLanes.size() || fromLanes.isEmpty())
        return nullptr;
    QList<LanePair> pairs;
    for (int i = 0; i < fromLanes.size(); ++i)
        pairs.append({fromLanes.at(i), toLanes.at(i)});
    return buildChecked(from, to, pairs, QString(), true);
}

GConnector* ConnectorEditor::buildChecked(GLink* from, GLink* to, const QList<LanePair>& pairs, const QString& name,
                                          bool idsForLaneConnectors)
{
    if (!gpScene || !from->mpLink || !to->mpLink)
        return nullptr;
    // Every pair is checked before any id is drawn.
    for (const LanePair& pair : pairs) {
        if (pair.from < 1 || pair.from > from->mlGLane.size()) {
            EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("起始车道的序号为%1无效").arg(pair.from));
            return nullptr;
        }
        if (pair.to < 1 || pair.to > to->mlGLane.size()) {
            EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("目标车道的序号为%1无效").arg(pair.to));
            return nullptr;
        }
    }
    QList<int> fromNumbers;
    QList<int> toNumbers;
    for (const LanePair& pair : pairs) {
        fromNumbers.append(pair.from);
        toNumbers.append(pair.to);
    }
    QString error;
    Connector* record = gNetBuilder.createConnector(IdAllocator::current(), name, from->mpLink->linkID,
                                                    to->mpLink->linkID, fromNumbers, toNumbers, error);
    if (!record) {
        if (!error.isEmpty())
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), error);
        return nullptr;
    }
    if (idsForLaneConnectors) {
        record->desiredSpeed = 0;
        record->limitSpeed = 0;
        // A lane connector whose id cannot be drawn is left out.
        for (int i = record->mlLaneConnector.size() - 1; i >= 0; --i) {
            long id = 0;
            if (IdAllocator::current().next(QStringLiteral("LaneConnector"), id)) {
                record->mlLaneConnector.at(i)->laneConnID = id;
            } else {
                delete record->mlLaneConnector.takeAt(i);
            }
        }
    }
    if (!gNet.mhConnector.contains(record->connID))
        gNet.mhConnector.insert(record->connID, record);
    return gNetBuilder.wrapConnector(record, true);
}

bool ConnectorEditor::buildGConnector()
{
    const QList<LanePair> pairs = tablePairs();
    if (!mpFromLink || !mpToLink || pairs.isEmpty())
        return true;
    GConnector* built = buildChecked(mpFromLink, mpToLink, pairs, mpName->text(), false);
    if (!built)
        return false;
    gpScene->mlOneOper.append(
        new OneOper(tr("新建连接段"), new ModifiedItem(NetItemType::GConnectorType, built->id(), ModifiedItem::Added)));
    mpConnector = built;
    return true;
}

bool ConnectorEditor::reBuildGConnector(GConnector* connector)
{
    mbCellClicked = false;
    if (!connector || !gpScene)
        return false;
    Connector* record = connector->connectorRecord();
    const QList<LanePair> pairs = tablePairs();
    QStringList seen;
    for (const LanePair& pair : pairs) {
        bool failed = false;
        const QString key = QStringLiteral("%1_%2").arg(pair.from).arg(pair.to);
        if (seen.contains(key)) {
            EditorBoxes::showMessage(EditorBoxes::noticeTitle(), tr("车道连接不具有唯一性！"));
            failed = true;
        }
        seen.append(key);
        if (pair.from < 1 || pair.from > record->mpFromLink->mlLane.size()) {
            EditorBoxes::showMessage(EditorBoxes::noticeTitle(), tr("起始车道的序号为%1无效").arg(pair.from));
            failed = true;
        }
        if (pair.to < 1 || pair.to > record->mpToLink->mlLane.size()) {
            EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("目标车道的序号为%1无效").arg(pair.to));
            failed = true;
        }
        if (failed) {
            restoreTable();
            return false;
        }
    }
    if (pairs.isEmpty()) {
        gpScene->removeGConnector(connector, nullptr, false, true);
        if (!gpScene->mlGConnector.contains(connector) && connector == mpConnector)
            mpConnector = nullptr; // removed after the user's yes: nothing left to edit
        return true;
    }

    connector->setName(mpName->text());
    const QList<GLaneConnector*> oldItems = connector->gLaneConnectors();
    for (GLaneConnector* item : oldItems) {
        gpScene->mlGLaneConnector.removeAll(item);
        if (!gpScene->mlRemovedGLaneConnector.contains(item))
            gpScene->mlRemovedGLaneConnector.append(item);
        script_objects::leftNetwork(item);
        gpScene->removeItem(item);
    }
    // The old records stay with their parked items; the scene deletes them at release.
    connector->clearGLaneConnectors();
    record->mlLaneConnector.clear();
    for (const LanePair& pair : pairs)
        record->mlLaneConnector.append(new LaneConnector(record, record->mpFromLink->mlLane.at(pair.from - 1),
                                                         record->mpToLink->mlLane.at(pair.to - 1)));
    connector->buildGLaneConnectors();
    if (!gpScene->checkLaneConnector(record)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("连接段不具有唯一性！"));
        return false;
    }
    connector->adjust();
    if (GLink* from = connector->fromGLink()) {
        from->adjustToConnectorArea(false);
        if (!from->mlToGConnector.contains(connector))
            from->mlToGConnector.append(connector);
    }
    if (GLink* to = connector->toGLink()) {
        to->adjustFromConnectorArea(true);
        if (!to->mlFromGConnector.contains(connector))
            to->mlFromGConnector.append(connector);
    }
    cleanRoutes(connector);
    if (mpBackup) {
        auto* entry = new ModifiedItem(NetItemType::GConnectorType, connector->id(), ModifiedItem::Modified);
        handBackupTo(entry);
        gpScene->mlOneOper.append(new OneOper(tr("连接段编辑"), entry));
    }
    return true;
}

void ConnectorEditor::cleanRoutes(GConnector* connector)
{
    const long fromId = connector->fromGLink() ? connector->fromGLink()->id() : -1;
    const long toId = connector->toGLink() ? connector->toGLink()->id() : -1;
    const long connectorId = connector->id();
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint)) {
        for (GRouting* routing : qAsConst(point->mlGRouting)) {
            for (const OneRouting& path : qAsConst(routing->mlOneRouting)) {
                bool passes = false;
                for (int j = 0; j + 1 < path.mlLink.size() && !passes; ++j)
                    passes = path.mlLink.at(j)->id() == fromId && path.mlLink.at(j + 1)->id() == toId;
                if (!passes)
                    continue;
                for (LCStruct* choice : routing->mhLCStruct.values(connectorId)) {
                    bool offered = false;
                    for (GLaneConnector* lc : connector->gLaneConnectors()) {
                        const LaneConnector* lcRecord = lc->laneConnectorRecord();
                        if (lcRecord && lcRecord->mpFromLane && lcRecord->mpToLane &&
                            lcRecord->mpFromLane->laneID == choice->laneID1 &&
                            lcRecord->mpToLane->laneID == choice->laneID2)
                            offered = true;
                    }
                    if (!offered && routing->mhLCStruct.remove(connectorId, choice) > 0)
                        delete choice; // the route owned it
                }
            }
        }
    }
}
