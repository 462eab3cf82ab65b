/*
 * Turns a drag along one lane into a road work zone record and its scene item. The rubber band
 * keeps the press point and the picked lane; the release handler projects both ends of the drag
 * onto that lane's centre line and takes position and length from the two distances. A release on
 * an existing zone opens it instead. Activating and deactivating the tool switches the end
 * vertices of the zones in the scene between movable and fixed.
 */
#include "GMapToolEditRoadWorkZone.h"

#include <QDateTime>
#include <QMouseEvent>
#include <cmath>

#include "DBTools.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelActionSupport.h"
#include "ModelRubberBand.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "RoadWorkZoneEditor.h"
#include "SimuInterface.h"
#include "ZoneLane.h"

// Also connects the view's edit request to the shared editor; the item's type is tested before the
// cast because the signal carries any customer object.
GMapToolEditRoadWorkZone::GMapToolEditRoadWorkZone() : mpBand(std::make_unique<ModelRubberBand>())
{
    setMovesOwnKind(false);
    setCursor(QCursor(Qt::ArrowCursor));
    if (!gpRoadWorkZoneEditor)
        gpRoadWorkZoneEditor = new RoadWorkZoneEditor(nullptr);
    if (gpView)
        connect(gpView, &GraphicsView::forCustomerObjectEditor, this, [](CustomerGraphicsObject* item) {
            if (item && item->type() == NetItemType::GRoadWorkZoneType && gpRoadWorkZoneEditor)
                gpRoadWorkZoneEditor->openWindow(static_cast<GRoadWorkZone*>(item), false);
        });
}

// The global is cleared after the delete, because the handlers test it before opening the editor.
GMapToolEditRoadWorkZone::~GMapToolEditRoadWorkZone()
{
    delete gpRoadWorkZoneEditor;
    gpRoadWorkZoneEditor = nullptr;
}

int GMapToolEditRoadWorkZone::type()
{
    return NetItemType::GRoadWorkZoneType;
}

// Walks all scene items and picks the zones by type. The zone itself is made immovable in both
// cases; the argument affects its end vertices alone.
void GMapToolEditRoadWorkZone::setZoneEndsMovable(bool movable)
{
    if (!gpScene)
        return;
    for (QGraphicsItem* item : gpScene->items()) {
        if (item->type() != NetItemType::GRoadWorkZoneType)
            continue;
        auto* zone = static_cast<GRoadWorkZone*>(item);
        zone->setFlag(QGraphicsItem::ItemIsMovable, false);
        for (GVertex* end : {zone->startVertex(), zone->endVertex()})
            if (end)
                end->setFlag(QGraphicsItem::ItemIsMovable, movable);
    }
}

void GMapToolEditRoadWorkZone::activate()
{
    setZoneEndsMovable(true);
    GMapTool::activate();
}

void GMapToolEditRoadWorkZone::deactivate()
{
    setZoneEndsMovable(false);
    GMapTool::deactivate();
}

void GMapToolEditRoadWorkZone::mousePressEvent(QMouseEvent* event)
{
    mpBand->pressOnLaneObject(event, [](GLane*) { return 10000.0; });
}

void GMapToolEditRoadWorkZone::mouseMoveEvent(QMouseEvent* event)
{
    mpBand->follow(event);
}

// Hides the band first, so it disappears even when the drag makes nothing. The tests for an
// existing zone, a minimum length and a free id come before any allocation, so the early returns
// have nothing to free.
void GMapToolEditRoadWorkZone::mouseReleaseEvent(QMouseEvent* event)
{
    mpBand->hide();
    // A drag that started on a lane connector never makes a zone: it ends on no lane of its own.
    if (!mpBand->picked() || event->button() != Qt::RightButton || !gpView || !gpScene)
        return;
    const QPointF release = gpView->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(release);
    // Both ends must lie on the same lane, since position and length are measured on one centre
    // line.
    if (!lane || lane != mpBand->pickedLane())
        return;
    const QList<QPointF>* centre = lane->centerPoints();
    if (!centre || centre->size() < 2)
        return;
    QPointF a, b;
    int ia = -1, ib = -1;
    gGeometryTools.getNearestProofFromPointToPoints(release, centre, b, ib, 0);
    // The search uses the projected point b rather than the raw cursor position, so a release
    // beside the centre line still finds a zone lying on it.
    if (auto* zone = dynamic_cast<GRoadWorkZone*>(gpScene->identifyItem(b, NetItemType::GRoadWorkZoneType))) {
        if (gpRoadWorkZoneEditor)
            gpRoadWorkZoneEditor->openWindow(zone, false);
        return;
    }
    gGeometryTools.getNearestProofFromPointToPoints(mpBand->pressPoint(), centre, a, ia, 0);
    const double da = gGeometryTools.distToFirstPoint(a, centre);
    const double db = gGeometryTools.distToFirstPoint(b, centre);
    // The drag may run either way along the lane: a press at 120 and a release at 80 give location
    // 80 and length 40.
    const double length = std::fabs(db - da);
    if (length < NetUnits::metresToPixels(1))
        return;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("RoadWorkZone"), id)) {
        // Nothing is made; the user is told why the drag did nothing.
        GRoadWorkZone::execMessageBox(gpRoadWorkZoneEditor, gModelWords.mRoadWork015, QStringLiteral("critical"));
        return;
    }
    GLink* link = lane->gLink();
    auto* record = new RoadWorkZone();
    record->roadWorkZoneId = id;
    record->name = QString::number(id);
    record->roadID = link ? int(link->id()) : 0;
    record->roadName = link ? link->name() : QString();
    record->roadType = QStringLiteral("link");
    record->location = std::min(da, db);
    record->zoneLength = length;
    // The link's limit is divided by 3.6 to get metres per second and then converted to scene
    // units: 72 becomes 20 m/s before scaling. Without a link the record keeps its own default.
    record->limitSpeed = link ? NetUnits::metresToPixels(link->limitSpeed(Default) / 3.6) : record->limitSpeed;
    record->borrowed = false;
    // A new zone starts with no signs shown, so the lengths around it do not yet shape a passage's
    // opening.
    record->dispUpCautionLogo = record->dispUpTransitionLogo = record->dispBufferLogo = false;
    record->dispDownTransitionLogo = record->dispTerminationLogo = false;
    record->createCPUTime = QDateTime::currentMSecsSinceEpoch();
    record->lanes.append(new ZoneLane(int(id), lane->number(), -1));

    auto* zone = new GRoadWorkZone(record, true, nullptr);
    if (!modelRunActive())
        gpScene->addItem(zone);
    // activate() fixed the zones that were in the scene at that time; this one came later and
    // needs the flag set here.
    zone->setFlag(QGraphicsItem::ItemIsMovable, false);
    if (gpRoadWorkZoneEditor)
        gpRoadWorkZoneEditor->openWindow(zone, true);
}
