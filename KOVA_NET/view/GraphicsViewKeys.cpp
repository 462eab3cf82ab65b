// Key input of the network view: the edit commands on one target item carried by key releases
// (Delete removes it through the scene's removals, Ctrl+E edits, Ctrl+I asks for properties,
// Ctrl+C remembers it as the copy source), the undo keys sent on to the main window, and
// Shift+B, which arms the move of the background map. Key events never reach a map tool.
#include "GraphicsView.h"
#include "NetCallees.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "TGraphicsTriangleItem.h"

#include <QGraphicsScene>
#include <QKeyEvent>

#include "CopyTools.h"
#include "CustomerGraphicsObject.h"
#include "CustomerNet.h"
#include "GAccidentZone.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetRunState.h"
#include "NetWords.h"
#include "Node.h"
#include "OneOper.h"

namespace viewkeys {

// The models' network part, told first of every item the view deletes.
IModelNet* modelNet()
{
    return NetCallees::modelNet();
}

void tellModels(QGraphicsItem* item)
{
    // With no network part there is nobody to tell, so callers need no check of their own.
    if (IModelNet* net = modelNet())
        net->removeItemFromScene(item);
}

// Delete on a lamp, detector or zone: its scene removal with an undo record of its own (a
// limited zone is never recorded).
void deleteFacility(GraphicsScene* scene, QGraphicsItem* target)
{
    using T = NetItemType;
    // The scene must not be null here; deleteTarget checks it before calling. A type without a
    // case leaves the item alone.
    switch (target->type()) {
    case T::GSignalLampType:
        scene->removeGSignalLamp(qgraphicsitem_cast<GSignalLamp*>(target), nullptr, true);
        break;
    case T::GVehicleDrivInfoCollecterType:
        scene->removeGCollector(qgraphicsitem_cast<GVehicleDrivInfoCollector*>(target), nullptr, true);
        break;
    case T::GVehicleQueueCounterType:
        scene->removeGQueueCounter(qgraphicsitem_cast<GVehicleQueueCounter*>(target), nullptr, true);
        break;
    case T::GVehicleTravelDetectorType:
        scene->removeGTravelDetector(qgraphicsitem_cast<GVehicleTravelDetector*>(target), nullptr, true);
        break;
    case T::GVehicleDetectorType:
        scene->removeGVehicleDetector(qgraphicsitem_cast<GVehicleDetector*>(target), nullptr, true);
        break;
    case T::GRoadWorkZoneType:
        // This cast is tested because the zone itself is used here, while the other cases only
        // pass their pointer on.
        if (auto* zone = dynamic_cast<GRoadWorkZone*>(target)) {
            scene->removeGRoadWorkZone(zone, nullptr, true);
            zone->setLogosRemoved(true); // its signs go with it
        }
        break;
    case T::GAccidentZoneType:
        scene->removeGAccidentZone(dynamic_cast<GAccidentZone*>(target), nullptr, true);
        break;
    case T::GReconstructionType:
        scene->removeGReconstruction(dynamic_cast<GReconstruction*>(target), nullptr, true);
        break;
    case T::GLimitedZoneType:
        scene->removeGLimitedZone(dynamic_cast<GLimitedZone*>(target));
        break;
    default:
        break;
    }
}

bool isPedestrianKind(int type)
{
    // The test is a numeric range with both ends included, and 65571 is the pedestrian travel
    // detector handled in deletePedestrianTarget. A new pedestrian kind has to be numbered inside
    // the range, and isPedestrianOrZone repeats the same bounds.
    return type >= NetItemType::GRectPedestrianAreaType && type <= 65571;
}

CustomerGraphicsObject* customerObjectOf(QGraphicsItem* item)
{
    // The lookup takes two steps because qobject_cast needs a QObject and a plain graphics item is
    // none. toGraphicsObject() gives null for those, and a null item also ends as null.
    QGraphicsObject* object = item ? item->toGraphicsObject() : nullptr;
    return object ? qobject_cast<CustomerGraphicsObject*>(object) : nullptr;
}

} // namespace viewkeys

void GraphicsView::keyPressEvent(QKeyEvent* event)
{
    // mbLeftButton is set by mousePressEvent, so the shortcut arms the move only if the latest
    // press was a left one. From then on a mouse press merely records its point and the mouse
    // release shifts the map, until a key release disarms it.
    if (event->key() == Qt::Key_B && event->modifiers() == Qt::ShiftModifier && mbLeftButton) {
        mbBackgroundArmed = true;
        return;
    }
    // The plugin sees the key before the toolkit does. Shift+B has already returned by then and
    // reaches neither.
    if (CustomerNet* net = pluginNet())
        net->afterViewKeyPressEvent(event);
    QGraphicsView::keyPressEvent(event);
}

void GraphicsView::keyReleaseEvent(QKeyEvent* event)
{
    if (mbBackgroundArmed) {
        // The release after Shift+B, whichever key it is, only ends the background move.
        mbBackgroundArmed = false;
        // Returning here keeps this release from running a command: with the move armed, letting
        // go of Delete removes nothing.
        return;
    }
    const int key = event->key();
    // The modifiers must be exactly Ctrl. Ctrl+Shift+E does not count, and neither does E when
    // Ctrl was let go before it, because this is judged at the release.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    // This is the common ending for releases the view has no command for. It calls the QWidget
    // handler and not the QGraphicsView one, so the release is not passed to the scene's items;
    // QWidget ignores the event, which lets it travel on to the parent widget.
    auto hookAndBase = [this, event] {
        if (CustomerNet* net = pluginNet())
            net->afterViewKeyReleaseEvent(event);
        QWidget::keyReleaseEvent(event);
    };
    // Ctrl+D is settled before a target is looked for, so it ends the same way whether or not an
    // item is selected.
    if (ctrl && key == Qt::Key_D) {
        hookAndBase();
        return;
    }
    // Undo keys concern no single item, so they too come before the target lookup. The plugin hook
    // is not called for them.
    if (ctrl && (key == Qt::Key_Y || key == Qt::Key_Z || key == Qt::Key_Backspace)) {
        emit forKeyReleased(Qt::CTRL, Qt::Key(key));
        QWidget::keyReleaseEvent(event);
        return;
    }
    QGraphicsItem* target = keyTarget();
    // From here on a target is certain, so the commands below need no null check. Without one,
    // even Delete goes to the plugin and the base handler.
    if (!target) {
        hookAndBase();
        return;
    }
    if (key == Qt::Key_Delete) {
        // Lanes and connectors are read by the driving threads during a run: nothing goes then.
        if (!NetRunState::isRunning())
            deleteTarget(target);
        // With a target, Delete ends here even when the run blocked it, so neither the plugin nor
        // the base class sees the key.
        return;
    }
    if (ctrl && key == Qt::Key_E) {
        editItem(target);
        return;
    }
    if (ctrl && key == Qt::Key_I) {
        requestItemProperties(target);
        return;
    }
    if (ctrl && key == Qt::Key_C) {
        // Only the pointer is kept, so code that destroys the item must also clear it, as
        // deleteVertex does for its handle.
        mpCopyItem = target;
        return;
    }
    hookAndBase();
}

QGraphicsItem* GraphicsView::keyTarget() const
{
    if (QGraphicsScene* shown = scene()) {
        // A single selected item wins over the current one. With none or several selected the
        // current item is used, so Delete on a selection of three concerns at most that one item.
        const QList<QGraphicsItem*> selected = shown->selectedItems();
        if (selected.size() == 1)
            return selected.first();
    }
    // This may be null, which keyReleaseEvent takes as having no target.
    return mpCurrentItem;
}

void GraphicsView::deleteTarget(QGraphicsItem* target)
{
    using T = NetItemType;
    using namespace viewkeys;
    // The type is read once at the start because the checks after the switch still need it.
    const int type = target->type();
    // A link is left out here because its own case tells the models after the scene removal. The
    // other kinds are told first, while the item is still in place.
    if (type != T::GLinkType)
        tellModels(target);
    if (isPedestrianKind(type)) {
        // Several pedestrian kinds are deleted outright further down. Dropping the item from the
        // pick list and from mpCurrentItem first keeps those from pointing at freed memory.
        removeItemInRecentItemList(target);
        mpCurrentItem = nullptr;
    }

    // Every named case returns, so only kinds without a case reach the pedestrian and customer
    // checks below.
    switch (type) {
    case T::GVertexType:
        deleteVertex(qgraphicsitem_cast<GVertex*>(target));
        return;
    case T::GLinkType:
        if (gpScene)
            gpScene->removeGLink(qgraphicsitem_cast<GLink*>(target), nullptr, true, true);
        tellModels(target);
        return;
    case T::GConnectorType:
        if (gpScene)
            gpScene->removeGConnector(qgraphicsitem_cast<GConnector*>(target), nullptr, true, true);
        return;
    case T::GDeparturePointType:
        if (gpScene)
            gpScene->removeGDeparturePoint(qgraphicsitem_cast<GDeparturePoint*>(target), nullptr, true);
        return;
    case T::GDecisionType:
        if (gpScene)
            gpScene->removeGDecisionPoint(qgraphicsitem_cast<GDecisionPoint*>(target), nullptr, true);
        return;
    case T::GGuideArrowType:
        if (gpScene)
            gpScene->removeGGuideArrow(qgraphicsitem_cast<GGuideArrow*>(target), nullptr, true);
        return;
    case T::GSignalLampType:
    case T::GVehicleDrivInfoCollecterType:
    case T::GVehicleQueueCounterType:
    case T::GVehicleTravelDetectorType:
    case T::GVehicleDetectorType:
    case T::GRoadWorkZoneType:
    case T::GAccidentZoneType:
    case T::GReconstructionType:
    case T::GLimitedZoneType:
        if (gpScene)
            deleteFacility(gpScene, target);
        return;
    case T::GReduceSpeedAreaType:
        if (gpScene)
            gpScene->removeGReduceSpeedArea(qgraphicsitem_cast<GReduceSpeedArea*>(target), nullptr, true);
        return;
    case T::GBusStationType:
        if (gpScene)
            gpScene->removeGBusStation(qgraphicsitem_cast<GBusStation*>(target), nullptr, true);
        return;
    case T::GBusLineType:
        if (!gpScene)
            return;
        gpScene->removeGBusLine(qgraphicsitem_cast<GBusLine*>(target), nullptr, true);
        // These passes come after the removal, so withGBusLine() runs for the links and connectors
        // without the removed line.
        for (GLink* link : qAsConst(gpScene->mlGLink))
            link->withGBusLine();
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            connector->withGBusLine();
        return;
    case T::GFlowerfedType:
    case T::G3DpointType:
        // Nothing is removed from the scene here: the signal leaves that to whoever is connected
        // to it. An item that is no customer object is passed over.
        if (CustomerGraphicsObject* object = customerObjectOf(target))
            emit forCustomerObjectDelete(object);
        return;
    default:
        break;
    }
    if (isPedestrianKind(type)) {
        deletePedestrianTarget(target);
        return;
    }
    // Kinds unknown to the switch are judged by their class. For a customer object the signal goes
    // out first and the plugin is told after it.
    if (CustomerGraphicsObject* object = customerObjectOf(target)) {
        emit forCustomerObjectDelete(object);
        if (CustomerNet* net = pluginNet())
            net->removeItemFromScene(object);
    }
    // Any other kind (a vehicle) stays; the models have been told.
}

void GraphicsView::deleteVertex(GVertex* vertex)
{
    GLink* link = vertex ? vertex->link() : nullptr;
    // The first and last handles are the link's ends and are never removed, so a link with just
    // two handles loses neither. A null vertex or one without a link also stops here.
    if (!link || link->mlGVertex.isEmpty() || vertex == link->mlGVertex.first() || vertex == link->mlGVertex.last())
        return;
    // The link as it was, for undo.
    Link* before = CopyTools::copyLinkForUndo(link->mpLink);
    // The pick list has to forget the handle while the pointer is still valid, because a
    // successful removal destroys it.
    removeItemInRecentItemList(vertex);
    // The comparison is made before the removal, and its result is used only once the removal has
    // succeeded.
    const bool copySource = mpCopyItem == vertex;
    // A refusal leaves the link as it was. The user is told why, and the undo copy is freed
    // because no entry has taken it over.
    if (!link->removeGVertxt(vertex)) {
        KovaDialogService::instance()->warning(nullptr, gNetWords[NetWord::ViewHintTitle],
                                               gNetWords[NetWord::LinkHasOtherSettings], QMessageBox::Ok);
        delete before;
        return;
    }
    mpCurrentItem = nullptr;
    if (copySource)
        mpCopyItem = nullptr; // the handle is gone: no copy source may point at it
    // The entry names the link and carries its former state. The copy is handed to the entry and
    // the entry to the operation, so without a scene only the operation is deleted.
    auto* entry = new ModifiedItem(NetItemType::GLinkType, link->id(), ModifiedItem::Modified);
    entry->setSavedCopy(before);
    auto* operation = new OneOper(gNetWords[NetWord::UndoRemoveVertex], entry);
    if (gpScene)
        gpScene->mlOneOper.append(operation);
    else
        delete operation;
}

void GraphicsView::deletePedestrianTarget(QGraphicsItem* target)
{
    using T = NetItemType;
    const int type = target->type();
    // Without a scene nothing happens, not even for the kinds that are deleted directly below.
    if (!gpScene)
        return;
    // The static casts rest on the type number alone, so every case must name the class that
    // reports that type.
    switch (type) {
    case T::GRectPedestrianAreaType:
        return gpScene->removeGRectPedestrianArea(static_cast<TGraphicsRectItem*>(target), true);
    case T::GEllipsePedestrianAreaType:
        return gpScene->removeGEllipsePedestrianArea(static_cast<TGraphicsEllipseItem*>(target), true);
    case T::GTrianglePedestrianAreaType:
        return gpScene->removeGTrianglePedestrianArea(static_cast<TGraphicsTriangleItem*>(target), true);
    case T::GFanShapePedestrianAreaType:
        return gpScene->removeGFanShapePedestrianArea(static_cast<TGraphicsFanShapeItem*>(target), true);
    case T::GPolygonPedestrianAreaType:
        return gpScene->removeGPolygonPedestrianArea(static_cast<TGraphicsPolygonItem*>(target), true);
    case T::GSideWalkPedestrianAreaType:
        return gpScene->removeGSideWalkPedestrianArea(static_cast<TGraphicsSideWalkItem*>(target), true);
    case T::GCrossWalkPedestrianAreaType:
        return gpScene->removeGCrossWalkPedestrianArea(static_cast<TGraphicsCrossWalkItem*>(target), true);
    case T::GStairRegionAreaType:
        // Items of this type are objects of the queue region class, hence the differing names.
        return gpScene->removeGQueueRegionArea(static_cast<TGraphicsQueueRegionItem*>(target), true);
    case T::GPedestrianPathType:
        // The path is taken out of whichever scene holds it, if any, and then deleted here, with
        // no call to a removal of gpScene.
        if (target->scene())
            target->scene()->removeItem(target);
        delete target;
        return;
    case T::GPedestrianPathStartPointType:
        return gpScene->removeGPedestrianPathStartPoint(static_cast<TGraphicsPedestrianPathStartPoint*>(target));
    case T::GPedestrianDecisionPointType:
        return gpScene->removeGPedestrianDecisionPoint(static_cast<TGraphicsPedestrianDecisionPoint*>(target));
    case T::GPedestrianPathEndPointType:
        return gpScene->removeGPedestrianPathEndPoint(static_cast<TGraphicsPedestrianPathEndPoint*>(target));
    case T::GPedestrianPathPointType:
        // Deselecting first lets the scene's selection change while the point still exists.
        target->setSelected(false);
        delete target;
        return;
    case T::GCrossWalkTrafficLightType:
        return gpScene->removeGCrossWalkTrafficLights(static_cast<TGraphicsTrafficLightItem*>(target));
    case 65571: // pedestrian travel detector
        // No removal is needed before this, as a graphics item's destructor takes it out of its
        // scene.
        delete target;
        return;
    default:
        return;
    }
}
