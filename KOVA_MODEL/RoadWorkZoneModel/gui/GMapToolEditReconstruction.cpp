/*
 * Builds a reconstruction passage from a drag handled in three steps: press picks the zone and
 * sets up the guide, move bends the guide to the cursor, and release checks the target link and
 * builds. Building runs in a fixed order: design values, opening points and length, limited zone,
 * then the passage item that refers to that zone by id. mpZone is set while a drag is in progress,
 * and the helper methods read the zone from it, so it must stay set until they have returned.
 * calcPassagewayOpening leaves its results in mOpeningStart, mOpeningEnd and the record, where
 * createLimitedZone picks them up. Positions along a road are distances from the first point of a
 * polyline, in scene units.
 */
#include "GMapToolEditReconstruction.h"

#include <QLineF>
#include <QMouseEvent>
#include <cmath>

#include "DBTools.h"
#include "GEdge.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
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
#include "LimitedZone.h"
#include "ModelActionSupport.h"
#include "NetUnits.h"
#include "PassagewayFormula.h"
#include "Reconstruction.h"
#include "ReconstructionEditor.h"
#include "RoadWorkZone.h"
#include "SimuInterface.h"
#include "ZoneLane.h"

namespace {

// Foot of p on the polyline. The result starts as p, so p itself comes back if the search writes
// no foot.
QPointF nearestOn(const QPointF& p, const QList<QPointF>& line)
{
    QPointF foot = p;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, line, foot, index, 0);
    return foot;
}

// Projects p onto the polyline first, so a point beside the line still gets a position along it.
double alongLine(const QPointF& p, const QList<QPointF>& line)
{
    return gGeometryTools.distToFirstPoint(nearestOn(p, line), line);
}

// Null for a null zone and also when the zone's road is not a GLink, so callers test a single
// result.
GLink* linkOf(GRoadWorkZone* zone)
{
    return zone ? dynamic_cast<GLink*>(zone->road()) : nullptr;
}

// An id of the table; a failure is told to the user (nothing is built then).
bool newZoneId(const QString& table, const QString& failureText, long& id)
{
    if (IdAllocator::current().next(table, id))
        return true;
    GRoadWorkZone::execMessageBox(gpReconstructionEditor, failureText, QStringLiteral("critical"));
    return false;
}
} // namespace

// Creates the shared editor if there is none yet and connects the view's edit request to it. The
// connection has this tool as its context, so Qt drops it when the tool is destroyed.
GMapToolEditReconstruction::GMapToolEditReconstruction() : mpGuide(std::make_unique<GTwoEdge>())
{
    mpGuide->setVisible(false);
    setMovesOwnKind(false);
    setCursor(QCursor(Qt::ArrowCursor));
    // Replaces the header's default of 50 with 50 m converted by the network scale.
    mReach = NetUnits::metresToPixels(50);
    if (!gpReconstructionEditor)
        gpReconstructionEditor = new ReconstructionEditor(nullptr);
    if (gpView)
        connect(gpView, &GraphicsView::forCustomerObjectEditor, this, [](CustomerGraphicsObject* item) {
            // The type test comes before the static_cast, because the signal carries any customer
            // object.
            if (item && item->type() == NetItemType::GReconstructionType && gpReconstructionEditor)
                gpReconstructionEditor->openWindow(static_cast<GReconstruction*>(item), false);
        });
}

// The guide leaves the scene before mpGuide frees it. The editor pointer is cleared because it is
// a global that other code tests before use.
GMapToolEditReconstruction::~GMapToolEditReconstruction()
{
    reset();
    delete gpReconstructionEditor;
    gpReconstructionEditor = nullptr;
}

int GMapToolEditReconstruction::type()
{
    return NetItemType::GReconstructionType;
}

// Ends the display of a drag but leaves mpZone alone; callers clear that themselves once they no
// longer need the zone.
void GMapToolEditReconstruction::reset()
{
    mpGuide->setVisible(false);
    // A scene deletes the items it still holds, so the guide is taken out to leave mpGuide as its
    // single owner.
    if (gpScene && mpGuide->scene())
        gpScene->removeItem(mpGuide.get());
}

void GMapToolEditReconstruction::mousePressEvent(QMouseEvent* event)
{
    // Cleared before any test, so a refused press leaves no earlier zone for the move and release
    // handlers to act on.
    mpZone = nullptr;
    if (event->button() != Qt::RightButton || !gpView || !gpScene)
        return;
    const QPointF point = gpView->mapToScene(event->pos());
    auto* zone = dynamic_cast<GRoadWorkZone*>(gpScene->identifyItem(point, NetItemType::GRoadWorkZoneType));
    // Both end vertices are needed for the guide here and for the direction test on release; a
    // borrowed zone cannot start a passage.
    if (!zone || zone->isBorrowed() || !zone->startVertex() || !zone->endVertex())
        return;
    if (!zone->isContainedInnermostLane()) {
        GRoadWorkZone::execMessageBox(gpReconstructionEditor, gModelWords.mRoadWork034, QStringLiteral("warning"));
        return;
    }
    mpZone = zone;
    // The guide runs between the zone's two ends with its middle point at the cursor. It is added
    // while still hidden and appears with the first move.
    mpGuide->setFromAndToPoint(zone->startVertex()->scenePos(), zone->endVertex()->scenePos());
    mpGuide->setZValue(10000.001);
    mpGuide->setMidPoint(point);
    mpGuide->adjust();
    gpScene->addItem(mpGuide.get());
    mPressPoint = point;
    mCurrentPoint = point;
}

void GMapToolEditReconstruction::mouseMoveEvent(QMouseEvent* event)
{
    if (!mpZone || !gpView)
        return;
    const QPointF point = gpView->mapToScene(event->pos());
    mpGuide->setVisible(true);
    mpGuide->setMidPoint(point);
    mpGuide->adjust();
    mCurrentPoint = point;
}

void GMapToolEditReconstruction::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves the drag running, since mpZone is not cleared on this path.
    if (!mpZone || event->button() != Qt::RightButton || !gpView || !gpScene)
        return;
    const QPointF release = gpView->mapToScene(event->pos());
    GRoadWorkZone* zone = mpZone;
    // This test comes before the search for an existing passage, so a drag that ends on a passage
    // must also pass the link rules to open it.
    if (!checkTargetLink(release)) {
        reset();
        mpZone = nullptr;
        return;
    }
    mCurrentPoint = release;
    if (auto* passage =
            dynamic_cast<GReconstruction*>(gpScene->identifyItem(release, NetItemType::GReconstructionType))) {
        reset();
        mpZone = nullptr;
        if (gpReconstructionEditor)
            gpReconstructionEditor->openWindow(passage, false);
        return;
    }
    long id = 0;
    GLink* zoneLink = linkOf(zone);
    GLink* target = gpScene->identifyGLink(release);
    RoadWorkZone* z = zone->record();
    const double Dc = zoneLink && target ? medianWidth(zoneLink, target) : -1;
    // The id request stands last in the chain, so an id is taken and its failure message shown
    // only when both links, the zone record and the median width are valid.
    if (!zoneLink || !target || !z || Dc < 0 ||
        !newZoneId(QStringLiteral("Reconstruction"), gModelWords.mRoadWork036, id)) {
        reset();
        mpZone = nullptr;
        return;
    }
    auto* record = new Reconstruction();
    record->reconstructionId = int(id);
    record->roadWorkZoneId = int(zone->id());
    record->passagewayLimitedSpeed = z->limitSpeed;
    // The factor 3.6 turns a speed per second into one per hour: 20 becomes 72. save() in the
    // parameter editor divides by the same factor on the way back.
    record->V = z->limitSpeed * 3.6;
    record->phih = 0.15;
    record->ih = 0;
    const QList<GLane*>& lanes = zoneLink->mlGLane;
    // The last lane of the list is taken as the one beside the median; Da is then half its width.
    record->Dn = lanes.isEmpty() ? 0 : lanes.last()->width(Default);
    record->Da = 0.5 * record->Dn;
    record->Dc = Dc;
    // With ih 0 and phih 0.15 the divisor is 0.15 * 127 = 19.05, so V = 60 gives 3600 / 19.05,
    // about 189.
    record->R = record->V * record->V / ((record->ih + record->phih) * 127);
    record->endDateTime = z->duration;
    // The opening must be calculated first, because the limited zone is placed from its two points
    // and its length. If either step fails the record has no other owner yet and is deleted here.
    if (!calcPassagewayOpening(record) || !createLimitedZone(zoneLink, target, record)) {
        reset();
        delete record;
        mpZone = nullptr;
        return;
    }
    record->limitedZoneId = int(mpLimitedZone->id());
    auto* passage = new GReconstruction(record, true, nullptr);
    if (!modelRunActive())
        gpScene->addCustomerItem(passage);
    reset();
    // The drag is over before the editor opens, so later mouse events in the view find no zone to
    // work on.
    mpZone = nullptr;
    if (gpReconstructionEditor)
        gpReconstructionEditor->openWindow(passage, true);
}

// Decides whether the link under the release point can carry the diverted traffic. It takes the
// zone from mpZone and changes nothing, so the caller cleans up after a refusal.
bool GMapToolEditReconstruction::checkTargetLink(const QPointF& release)
{
    GRoadWorkZone* zone = mpZone;
    GLink* target = gpScene->identifyGLink(release);
    RoadWorkZone* z = zone ? zone->record() : nullptr;
    if (!target || !z || !zone->startVertex() || !zone->endVertex())
        return false;
    if (target->id() == zone->sectionId())
        return false;
    // The reach is measured from the press point, not from the zone's ends.
    if (QLineF(mPressPoint, release).length() > mReach)
        return false;
    const QPointF first = zone->startVertex()->scenePos();
    const QPointF second = zone->endVertex()->scenePos();
    const QVector<double> angles = GRoadWorkZone::calculateTriangleAngles(first, second, release);
    if (angles.size() < 2)
        return false;
    const double a = angles.first(), b = angles.last();
    // Refuses a release point lying far off to one side of the zone: angles of 110 and 25 are
    // refused, while 110 and 40 pass.
    if ((a > 100 && b < 30) || (a < 30 && b > 100))
        return false;
    const QList<QPointF> centre = target->centerBreakPoints();
    const double d1 = target->distToStartPoint(nearestOn(first, centre), Default);
    const double d2 = target->distToStartPoint(nearestOn(second, centre), Default);
    // The zone's start must project farther along the target than its end, which shows that the
    // target runs the opposite way. Feet at 80 and 30 pass; feet at 30 and 80 are refused.
    if (!(d1 > d2) || target->laneCount() < 2)
        return false;
    if (z->zoneLength >= target->length(Default) || z->startTime > 0)
        return false;
    GLink* zoneLink = linkOf(zone);
    if (!zoneLink)
        return true;
    // When the zone takes up all lanes of a multi-lane link, the lane under the cursor must also
    // lie at least as near to the link's last lane as to its first. The three points compared are
    // all feet of the zone's start vertex.
    if (z->lanes.size() == zoneLink->laneCount() && zoneLink->laneCount() > 1) {
        GLane* lane = gpScene->identifyGLane(release);
        if (!lane)
            return false;
        const QPointF F = nearestOn(first, lane->centerBreakPoints());
        const QPointF B = nearestOn(first, zoneLink->mlGLane.first()->centerBreakPoints());
        const QPointF C = nearestOn(first, zoneLink->mlGLane.last()->centerBreakPoints());
        return QLineF(C, F).length() <= QLineF(B, F).length();
    }
    return true;
}

// Measures from the left edge of the zone's link, at the zone's start, across to the left edge of
// the target. A length is never negative, so -1 can stand for failure.
double GMapToolEditReconstruction::medianWidth(GLink* zoneLink, GLink* target) const
{
    GRoadWorkZone* zone = mpZone;
    if (!zone || !zone->startVertex())
        return -1;
    const QPointF p1 = nearestOn(zone->startVertex()->scenePos(), zoneLink->leftBreakPoints());
    const QPointF p2 = nearestOn(p1, target->leftBreakPoints());
    return QLineF(p1, p2).length();
}

// An empty list means there is no usable axis. Three lanes give index 1 and its centre line; four
// give index 2 and its right edge.
QList<QPointF> GMapToolEditReconstruction::zoneAxis(GLink* zoneLink) const
{
    RoadWorkZone* z = mpZone ? mpZone->record() : nullptr;
    if (!z || z->lanes.isEmpty() || !zoneLink)
        return {};
    const int n = z->lanes.size();
    const int number = z->lanes.at(n / 2)->laneNumber;
    // The lane number serves as an index into the link's lanes, so it is checked against the list
    // first.
    if (number < 0 || number >= zoneLink->mlGLane.size())
        return {};
    GLane* lane = zoneLink->mlGLane.at(number);
    return n % 2 ? lane->centerBreakPoints() : lane->rightBreakPoints();
}

// Finds where the diversion begins (m) and ends (o) along the zone's axis, then the length of one
// opening. For example, at 1 m per unit, a zone at 100 with length 50 and no signs gives m = 80, o
// = 170 and a span of 90.
bool GMapToolEditReconstruction::calcPassagewayOpening(Reconstruction* record)
{
    RoadWorkZone* z = mpZone ? mpZone->record() : nullptr;
    GLink* zoneLink = linkOf(mpZone);
    const QList<QPointF> axis = zoneAxis(zoneLink);
    if (!z || !zoneLink || axis.size() < 2)
        return false;
    const double metre20 = NetUnits::metresToPixels(20);
    double m = 0;
    // The start depends on which upstream signs are shown: buffer plus transition length, buffer
    // plus 10 m, or a flat 20 m. Location 100, buffer 30 and transition 40 give m = 30.
    if (z->dispUpTransitionLogo) {
        m = z->location - z->upBufferLength - z->upTransitionLength;
    } else if (z->dispBufferLogo) {
        m = z->location - z->upBufferLength - NetUnits::metresToPixels(10);
    } else {
        if (z->location <= metre20)
            return false;
        m = z->location - metre20;
    }
    mOpeningStart = gGeometryTools.pointOnLine(axis, m);
    // A design radius too small for the median gives no opening (the formula has no answer).
    const double L = passageway::standardOpeningLength(record->R, record->Dn, record->Dc);
    double o = 0;
    if (z->dispDownTransitionLogo) {
        o = z->location + z->zoneLength + z->downTransitionLength;
    } else {
        o = z->location + z->zoneLength + metre20;
        // Without a downstream transition the 20 m of run-out must end before the link does.
        if (o >= zoneLink->length(Default))
            return false;
    }
    mOpeningEnd = gGeometryTools.pointOnLine(axis, o);
    const double span = o - m;
    // Two openings of the standard length must fit in the span with room to spare. In a span of 90
    // with a zone of 50, L = 30 is kept, but L = 50 needs 100, so each opening gets (90 - 50) / 2
    // = 20, which passes because it exceeds 10 m.
    if (2 * L >= span) {
        const double t = (span - z->zoneLength) / 2;
        if (t <= NetUnits::metresToPixels(10))
            return false;
        record->passagewayLength = record->length = t;
    } else {
        if (L <= 0)
            return false;
        record->passagewayLength = record->length = L;
    }
    return true;
}

// Marks the stretch of the target's last lane between the two openings. All checks come before the
// id is drawn and the zone is allocated, so a refusal leaves nothing to undo.
bool GMapToolEditReconstruction::createLimitedZone(GLink* zoneLink, GLink* target, Reconstruction* record)
{
    if (!target || target->mlGLane.isEmpty())
        return false;
    GLane* targetLane = target->mlGLane.last();
    const QList<QPointF> c = targetLane->centerBreakPoints();
    const QList<QPointF> axis = zoneAxis(zoneLink);
    if (c.size() < 2 || axis.size() < 2)
        return false;
    const double dStart = alongLine(mOpeningStart, axis);
    const double dEnd = alongLine(mOpeningEnd, axis);
    const double P = record->passagewayLength;
    const QPointF q = gGeometryTools.pointOnLine(axis, dStart + P);
    // This is dEnd - P, the near side of the second opening. With dStart 80, dEnd 170 and P 20, q
    // lies at 100 and r at 150.
    const QPointF r = gGeometryTools.pointOnLine(axis, dStart + (dEnd - dStart - P));
    // The target runs the other way, so r, farther along the zone's axis, gives the smaller
    // distance and becomes the start. A stretch shorter than 1 m is refused.
    const double a = alongLine(r, c);
    const double b = alongLine(q, c);
    if (!(b > a) || b - a < NetUnits::metresToPixels(1))
        return false;
    long id = 0;
    if (!newZoneId(QStringLiteral("LimitedZone"), gModelWords.mRoadWork038, id))
        return false;
    auto* zone = new LimitedZone();
    zone->limitedZoneId = id;
    zone->name = QString::number(id);
    zone->roadId = int(target->id());
    zone->roadType = QStringLiteral("link");
    zone->location = a;
    zone->zoneLength = b - a;
    zone->limitSpeed = record->passagewayLimitedSpeed;
    zone->lanes.append(new ZoneLane(int(id), targetLane->number(), -1));
    auto* item = new GLimitedZone(zone, nullptr);
    if (!modelRunActive()) {
        gpScene->addCustomerItem(item);
        reset();
    }
    // Set whether or not the item went into the scene, because the caller reads the new zone's id
    // from it.
    mpLimitedZone = item;
    return true;
}
