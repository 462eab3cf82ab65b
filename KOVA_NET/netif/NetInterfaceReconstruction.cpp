// Reconstructions through the network interface: a road-work zone that closes the innermost lanes
// of a link leads its traffic over passageways onto borrowed lanes of the opposite link. Create
// checks the geometry, works out the passageway length by the road-design formula, makes the
// limited zone over the borrowed lane and has the item borrow. Parameters are metres, m/s and km/h.
#include "NetInterfaceBaseImpl.h"

#include <QPointer>

#include <cmath>
#include <limits>
#include <memory>

#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "LimitedZone.h"
#include "NetInterfaceRefusal.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "Reconstruction.h"
#include "RoadWorkZone.h"
#include "ScriptValueBounds.h"
#include "ZoneLane.h"

using NetInterfaceRefusal::logCritical;
using NetUnits::metresToPixels;

namespace {

QPointF footOn(const QPointF& p, const QList<QPointF>& line)
{
    // Starts as (0, 0), the value createReconstruction later tests for to recognise that no foot
    // was found. The index is needed by the call but not by the callers.
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, line, foot, index, 0);
    return foot;
}

QPointF pointAt(const QList<QPointF>& line, double distance)
{
    QPointF point;
    int index = -1;
    // The empty test comes first because first() needs an element. A distance that cannot be
    // placed on the line ends at its last point, and an empty line gives (0, 0).
    if (line.isEmpty() || !gGeometryTools.getPointAndIndexByPointAndDist(line.first(), distance, line, point, index))
        return line.isEmpty() ? QPointF() : line.last();
    return point;
}

// The point is projected onto the line first, so it need not lie on it. createReconstruction uses
// this to carry positions from the closed link over to the opposite lane.
double along(const QPointF& p, const QList<QPointF>& line)
{
    return gGeometryTools.distToFirstPoint(footOn(p, line), line);
}

} // namespace

// The passageway length of the road-design formula (all lengths in one unit): x = (Dc + k·Dn) /
// (4R − k·Dn − Dc), α = arctan √x, L = 2R·tan α·(cos 2α + 1) less the square-root term of `root`.
// NaN when the parameters leave the formula without a number (negative x or square-root argument,
// zero denominator); a caller refuses that.
double NetInterfaceBaseImpl::passagewayDesignLength(double R, double Dn, double Da, double Dc, int k,
                                                    PassagewayRoot root)
{
    // A zero denominator is caught before the division.
    const double denominator = 4 * R - k * Dn - Dc;
    if (denominator == 0)
        return std::nan("");
    // Half the width of the k borrowed lanes less Da. It is 0 for one lane when Da is half of Dn,
    // and the square-root term then vanishes.
    double h = 0.5 * k * Dn - Da;
    double product = 0;
    if (root == PassagewayRoot::Recalculation) {
        // Rounding can leave a tiny negative number where 0 is meant: -0.0005 becomes 0, while
        // -0.01 stays negative and usually ends in NaN below.
        if (h > -0.001 && h < 0)
            h = 0;
        product = (2 * R - h) * h;
    } else {
        // Differs from the other variant only in the first factor, which is smaller by 2·Da. With
        // R = 100, Dn = 4, Da = 2 and k = 2, h is 2: this gives 194 · 2 = 388, the recalculation
        // 198 · 2 = 396.
        product = (2 * R - 0.5 * k * Dn - Da) * h;
    }
    const double x = (Dc + k * Dn) / denominator;
    // Tested before the roots are taken, since both x and product stand under one.
    if (x < 0 || product < 0 || !std::isfinite(x))
        return std::nan("");
    // With R = 100, Dn = 4, Da = 2, Dc = 4 and k = 1, x is 8 / 392 = 1 / 49, tan α is 1 / 7 and
    // cos 2α is 0.96; h is 0, so the length is 200 / 7 · 1.96 = 56.
    const double alpha = std::atan(std::sqrt(x));
    return 2 * R * std::tan(alpha) * (std::cos(2 * alpha) + 1) - std::sqrt(product);
}

// All refusals come before the limited zone is built, so a refused call adds no item to the scene.
// After that only borrowLanes can fail, and its failure is rolled back. The unit argument is not
// used.
IReconstruction* NetInterfaceBaseImpl::createReconstruction(Online::DynaReconstructionParam param, UnitOfMeasure)
{
    // Logs the reason and returns null, so a check can log and leave in one statement. Some later
    // checks call it twice, first for the detail and then for the general message.
    auto refuse = [](const QString& line) -> IReconstruction* {
        logCritical(QStringLiteral("createReconstruction: failed, ") + line);
        return nullptr;
    };
    // Tests the simulation time, not whether a simulation runs; a run still at time 0 gets past
    // this, which is why simulationRunning is asked again before items are added.
    if (NetInterfaceRefusal::simulationTimeMs() > 0)
        return refuse(QStringLiteral("simuTime > 0"));
    // The bounds check returns the text of the violation; an empty text means that the parameters
    // are within bounds.
    const QString outOfBounds = ScriptValueBounds::reconstruction(param);
    if (!outOfBounds.isEmpty())
        return refuse(outOfBounds);
    GRoadWorkZone* zone = gpScene ? gpScene->findGRoadWorkZoneById(param.roadWorkZoneId) : nullptr;
    if (!zone || !zone->record())
        return refuse(QStringLiteral("RoadWorkZone未找到"));
    if (zone->isBorrowed())
        return refuse(QStringLiteral("RoadWorkZone已借道"));
    if (!zone->isContainedInnermostLane())
        return refuse(QStringLiteral("RoadWorkZone未包含最内侧车道"));
    RoadWorkZone* zr = zone->record();
    // The zone must be active from time 0 and last for some time; its duration becomes the end
    // time of the reconstruction.
    if (zr->startTime > 0 || zr->duration <= 0)
        return refuse(
            QString::asprintf("RoadWorkZone startTime: %ld, mrDuration: %ld", long(zr->startTime), long(zr->duration)));
    GLink* borrowed = gpScene->findGLinkByLinkID(param.beBorrowedLinkId);
    if (!borrowed)
        return refuse(QStringLiteral("RoadWorkZone未找到要借的道"));
    if (borrowed->id() == zr->roadID)
        return refuse(QStringLiteral("RoadWorkZone不可本路段借道"));
    // A zone on a connector has no link to lead the traffic from.
    GLink* zoneLink = zr->isOnLink() ? gpScene->findGLinkByLinkID(zr->roadID) : nullptr;
    // At least one lane is required because the last lane of the zone's link is read below without
    // a further test.
    if (!zoneLink || zoneLink->laneCount() < 1 || !zone->startVertex() || !zone->endVertex())
        return refuse(QStringLiteral("RoadWorkZone is not on a link"));

    // From here on the geometry is in scene units, so limits given in metres go through
    // metresToPixels before they are compared.
    const QPointF start = zone->startVertex()->scenePos();
    const QPointF end = zone->endVertex()->scenePos();
    const QList<QPointF> borrowedCentre = borrowed->centerBreakPoints(Default);
    const QPointF D = footOn(start, borrowedCentre);
    // An untouched default point from footOn counts as no foot on the borrowed link.
    if (D == QPointF(0, 0))
        return refuse(QStringLiteral("RoadWorkZone destPoint = (0, 0)"));
    if (gGeometryTools.distanceTwoPoint(start, D) > metresToPixels(50))
        return refuse(QStringLiteral("RoadWorkZone 远距离借道"));
    // A wide angle beside a sharp one means a flat triangle, with the foot off one end of the zone
    // instead of beside it. Angles of 120 and 20 are refused, 90 and 30 pass. value() reads a
    // missing entry as 0.
    const QVector<double> angles = GRoadWorkZone::calculateTriangleAngles(start, end, D);
    if ((angles.value(0) > 100 && angles.value(1) < 30) || (angles.value(0) < 30 && angles.value(1) > 100))
        return refuse(QStringLiteral("RoadWorkZone 上下游路段借道"));
    // On an opposite link the zone's end lies nearer to the link's start than the zone's start
    // does. Feet at 40 for the end and 90 for the start pass; equal or reversed distances mean the
    // same direction.
    if (borrowed->distToStartPoint(footOn(end, borrowedCentre), Default) >=
        borrowed->distToStartPoint(footOn(start, borrowedCentre), Default))
        return refuse(QStringLiteral("RoadWorkZone 同向借道"));
    if (borrowed->laneCount() < 2)
        return refuse(QStringLiteral("RoadWorkZone 车道不够借"));
    if (zone->length() >= borrowed->length(Default))
        return refuse(QStringLiteral("RoadWorkZone 对向路段长度不够"));
    const int zoneLaneCount = zr->lanes.size();
    // Only for a zone that closes every lane of a link with two or more. The last lane is the
    // leftmost, so the borrowed link must not be nearer to the first lane than to the last, or it
    // would lie on the right side.
    if (zoneLaneCount == zoneLink->laneCount() && zoneLink->laneCount() >= 2) {
        const QPointF pR = footOn(start, zoneLink->mlGLane.first()->centerBreakPoints(Default));
        const QPointF pL = footOn(start, zoneLink->mlGLane.last()->centerBreakPoints(Default));
        const QPointF pB = footOn(start, borrowedCentre);
        if (gGeometryTools.distanceTwoPoint(pB, pL) > gGeometryTools.distanceTwoPoint(pB, pR))
            return refuse(QStringLiteral("RoadWorkZone 右侧车道借道"));
    }
    const int k = param.borrowedNum;
    // The number is limited by both sides: 2 is refused for a zone of one lane even if the
    // opposite link has three.
    if (k < 1 || k > borrowed->laneCount() || k > zoneLaneCount)
        return refuse(QStringLiteral("RoadWorkZone 借道数不满足"));
    // The gap between the links is measured at the zone's start, from the left edge of one link to
    // the left edge of the other. It enters the formula as Dc.
    const QPointF pZ = footOn(start, zoneLink->leftBreakPoints(Default));
    const double median = gGeometryTools.distanceTwoPoint(pZ, footOn(pZ, borrowed->leftBreakPoints(Default)));

    // An id of 1 or more from the caller is taken as it is; otherwise the next one is drawn.
    // Negative and zero results are refused separately only to log different reasons.
    const long id = param.id >= 1 ? param.id : nextId(QStringLiteral("Reconstruction"));
    if (id < 0)
        return refuse(QStringLiteral("getIDByTableName < 1"));
    if (id == 0)
        return refuse(QStringLiteral("getIDByTableName == 0"));
    // The record keeps its ids in 32 bits: an id past them would be saved as another.
    if (id > std::numeric_limits<qint32>::max())
        return refuse(QStringLiteral("getIDByTableName > 2147483647"));

    // Held by a smart pointer so that each refusal further down frees the record.
    auto record = std::make_unique<Reconstruction>();
    record->reconstructionId = int(id);
    record->roadWorkZoneId = int(param.roadWorkZoneId);
    record->passagewayLimitedSpeed = metresToPixels(param.passagewayLimitedSpeed);
    record->V = record->passagewayLimitedSpeed * 3.6;
    record->phih = 0.15;
    record->ih = 0;
    record->Dn = zoneLink->mlGLane.last()->width(Default);
    // Half the lane width makes h in passagewayDesignLength equal to (k - 1) · Dn / 2, which is
    // never negative for k of at least 1.
    record->Da = record->Dn * 0.5;
    record->Dc = median;
    // With phih at 0.15 and ih at 0 the divisor is 19.05, never zero. Detailed parameters replace
    // these values further down.
    record->R = record->V * record->V / (127 * (record->phih + record->ih));
    record->endDateTime = zr->duration;
    record->borrowedNum = k;

    // The reference line runs along the middle of the closed lanes.
    const int middle = zr->lanes.isEmpty() ? 0 : zr->lanes.at(zoneLaneCount / 2)->laneNumber;
    // The lane number serves as an index; value() gives null for one outside the link, which is
    // refused.
    GLane* middleLane = zoneLink->mlGLane.value(middle);
    if (!middleLane)
        return refuse(QStringLiteral("RoadWorkZone is not on a link"));
    // With three closed lanes the centre line of entry 1 is the middle. With two, entry 1 is the
    // second lane and its right edge is the border between both.
    const QList<QPointF> reference =
        zoneLaneCount % 2 ? middleLane->centerBreakPoints(Default) : middleLane->rightBreakPoints(Default);
    // Start of the stretch on the reference line that the passageways may use. What is displayed
    // ahead of the zone decides: a location of 300 with a buffer of 50 and a transition of 40
    // gives 210. With neither displayed, more than 20 metres must lie before the zone.
    double s = 0;
    if (zr->dispUpTransitionLogo)
        s = zr->location - zr->upBufferLength - zr->upTransitionLength;
    else if (zr->dispBufferLogo)
        s = zr->location - zr->upBufferLength - metresToPixels(10);
    else if (zr->location > metresToPixels(20))
        s = zr->location - metresToPixels(20);
    else
        return refuse(QString::asprintf("RoadWorkZone location(%lf) <= 20 / SCALE", zr->location));
    // Calculated even when the caller gives a length or detailed values, so the default geometry
    // must yield a number in those cases too.
    double N = passagewayDesignLength(record->R, record->Dn, record->Da, record->Dc, k, PassagewayRoot::Creation);
    double e = 0;
    // End of the same stretch, behind the zone; without a displayed transition 20 metres are
    // added, and these must still end before the link does.
    if (zr->dispDownTransitionLogo) {
        e = zr->zoneLength + zr->location + zr->downTransitionLength;
    } else {
        e = zr->zoneLength + zr->location + metresToPixels(20);
        if (e >= zoneLink->length(Default))
            return refuse(QStringLiteral("RoadWorkZone Length beyond link."));
    }
    // Must precede the comparison below, because NaN compares false and would slip through it.
    if (!std::isfinite(N))
        return refuse(QStringLiteral("The passageway length cannot be calculated from the road geometry."));
    // If two passageways do not fit, each gets half of the room outside the zone. With s = 200, e
    // = 400, a zone of 100 and N = 120, 240 exceeds 200 and N becomes 50.
    if (2 * N >= e - s)
        N = (e - s - zone->length()) / 2;

    // The value -1 marks a parameter as not given; a single one of the seven that differs switches
    // to the detailed calculation.
    const bool detailed = param.R != -1 || param.V != -1 || param.phih != -1 || param.ih != -1 || param.Da != -1 ||
                          param.Dn != -1 || param.Dc != -1;
    if (!detailed) {
        if (param.passagewayLength == -1) {
            // Also catches a length that was cut down above for lack of room; exactly 10 metres is
            // refused too.
            if (!(N > metresToPixels(10)))
                return refuse(QStringLiteral("passagewayLength is less than 10."));
        } else {
            if (param.passagewayLength <= 0)
                return refuse(QStringLiteral("The passagewayLength is less than or equal to 0."));
            // A shorter wish is raised, not refused: 6 metres become 10. The zone with a
            // passageway on each side must then stay shorter than the link.
            N = metresToPixels(std::max(param.passagewayLength, 10.0));
            if (zone->length() + 2 * N >= zoneLink->length(Default))
                return refuse(QStringLiteral("The passagewayLength's length is beyond link."));
            if (param.passagewayLimitedSpeed <= 0)
                return refuse(QStringLiteral("The passagewayLimitedSpeed is less than or equal to 0. || "
                                             "passagewayLength is less than 10."));
        }
    } else {
        // Excludes a zero divisor before the radius is calculated. The radius itself comes from V,
        // phih and ih; param.R is used only in this test.
        if (param.phih + param.ih == 0 || 4 * param.R - param.Dn - param.Dc == 0)
            return refuse(QStringLiteral("detailed parameters error, included phih,ih,R,Dn,Dc."));
        const double v = metresToPixels(param.V);
        const double Rp = v * v / (127 * (param.phih + param.ih));
        const double L = passagewayDesignLength(Rp, metresToPixels(param.Dn), metresToPixels(param.Da),
                                                metresToPixels(param.Dc), k, PassagewayRoot::Creation);
        // NaN must be sorted out first, since the test for zero or less would let it pass.
        if (!std::isfinite(L))
            return refuse(QStringLiteral("The detailed parameters leave the passageway length without a number."));
        if (L <= 0)
            return refuse(QStringLiteral("The length calculated from detailed parameters is less than or equal to 0."));
        // A positive result below 10 metres is raised to 10 metres.
        N = std::max(metresToPixels(10), L);
        // The record takes over the values the length was calculated from. Lengths are stored in
        // scene units, phih and ih unscaled, and the speed limit now follows from V instead of
        // param.passagewayLimitedSpeed.
        record->Da = metresToPixels(param.Da);
        record->Dc = metresToPixels(param.Dc);
        record->Dn = metresToPixels(param.Dn);
        record->ih = param.ih;
        record->phih = param.phih;
        record->R = Rp;
        record->V = v;
        record->passagewayLimitedSpeed = v / 3.6;
    }
    // Both fields carry the same length; updateReconStruction changes them together as well.
    record->passagewayLength = N;
    record->length = N;

    // The limited zone that closes the borrowed lane to the opposite traffic.
    GLane* oppositeLane = borrowed->mlGLane.last();
    const QList<QPointF> O = oppositeLane->centerBreakPoints(Default);
    // The limited stretch lies between the two passageways: with s = 200, e = 400 and N = 50, A is
    // at 250 and B at 350 on the reference line.
    const QPointF A = pointAt(reference, s + N);
    const QPointF B = pointAt(reference, e - N);
    // The opposite lane runs the other way, so B, the later point on the closed link, gives the
    // smaller distance and becomes the start.
    const double u = along(B, O);
    const double v = along(A, O);
    const QString oppositeFailed = QStringLiteral("Failed to create opposite limitedZone.");
    if (u >= v) {
        refuse(QStringLiteral("The starting distance is greater than or equal to the ending distance."));
        return refuse(oppositeFailed);
    }
    if (v - u < metresToPixels(1)) {
        refuse(QStringLiteral("limitedZoneLength is less than 1."));
        return refuse(oppositeFailed);
    }
    // The range test also covers an id given by the caller; the conversions to int below rely on
    // it.
    const long limitedId = param.limitedZoneId > 0 ? param.limitedZoneId : nextId(QStringLiteral("LimitedZone"));
    if (limitedId <= 0 || limitedId > std::numeric_limits<qint32>::max()) {
        refuse(QStringLiteral("Failed to obtain the ID of limitedZone."));
        return refuse(oppositeFailed);
    }
    auto* limitedRecord = new LimitedZone();
    limitedRecord->limitedZoneId = limitedId;
    limitedRecord->name = QString::number(limitedId);
    limitedRecord->roadId = int(borrowed->id());
    limitedRecord->roadType = QStringLiteral("link");
    limitedRecord->location = u;
    limitedRecord->zoneLength = v - u;
    limitedRecord->limitSpeed = record->passagewayLimitedSpeed;
    // The innermost lane has the highest index, so it is 2 on a link of three lanes.
    limitedRecord->lanes.append(new ZoneLane(int(limitedId), borrowed->laneCount() - 1, -1));
    auto* limited = new GLimitedZone(limitedRecord);
    // Read once, so that the limited zone and the reconstruction are treated alike: both are added
    // to the scene here only when no simulation runs.
    const bool running = simulationRunning();
    if (!running)
        gpScene->addCustomerItem(limited);
    record->limitedZoneId = int(limitedId);

    // The record leaves the smart pointer here; from now on cleaning up goes through the item.
    auto* item = new GReconstruction(record.release(), true);
    // The source zone and the limited zone are set before borrowLanes is called, which starts the
    // actual borrowing.
    item->setSourceZone(zone);
    if (!item->limitedZone())
        item->setLimitedZone(limited);
    if (!item->borrowLanes(true)) {
        logCritical(QStringLiteral("createReconstruction: failed, Failed to borrow lane."));
        // Nothing of the failed reconstruction stays: neither the item nor its opposite zone.
        // An emptied limited zone was already deleted by the reconstruction.
        QPointer<GLimitedZone> opposite = limited;
        gpScene->takeOutCustomerItem(limited);
        // If deleting the item also deletes the limited zone, the QPointer turns null and the next
        // delete does nothing; otherwise that delete frees the zone.
        delete item;
        delete opposite.data();
        return nullptr;
    }
    // Added only after the borrowing has succeeded, so the scene never receives a reconstruction
    // that failed.
    if (!running)
        gpScene->addCustomerItem(item);
    return item;
}

bool NetInterfaceBaseImpl::updateReconStruction(Online::DynaReconstructionParam param, UnitOfMeasure)
{
    auto refuse = [](const QString& line) {
        logCritical(QStringLiteral("updateReconStruction: failed, ") + line);
        return false;
    };
    // Stricter than creation in one respect: a running simulation is refused even at time 0.
    if (simulationRunning())
        return refuse(QStringLiteral("simu is running."));
    const QString outOfBounds = ScriptValueBounds::reconstruction(param);
    if (!outOfBounds.isEmpty())
        return refuse(outOfBounds);
    NetInterface* net = NetInterfaceRefusal::appNet();
    GReconstruction* item = GReconstruction::iToGReconstruction(net ? net->findReconstruction(param.id) : nullptr);
    GLink* borrowed = gpScene ? gpScene->findGLinkByLinkID(param.beBorrowedLinkId) : nullptr;
    // The cast gives null for a source zone of another kind, which the test below refuses together
    // with the other missing parts.
    auto* zone = item ? dynamic_cast<GRoadWorkZone*>(item->sourceZone()) : nullptr;
    if (!item || !item->record() || !borrowed || !zone || !zone->record())
        return refuse(QStringLiteral("LinkDest does not exist, RoadWorkZone does not exist, or Reconstruction does "
                                     "not exist."));
    Reconstruction* record = item->record();
    const int zoneLaneCount = zone->record()->lanes.size();
    // The same limits as in creation: with three lanes on the borrowed link and two closed ones,
    // at most 2 is accepted.
    if (param.borrowedNum < 1 || param.borrowedNum > std::min(borrowed->laneCount(), zoneLaneCount))
        return refuse(
            QString::asprintf("The number of borrowed lanes is not sufficient, borrowedNum:%d", param.borrowedNum));
    const double speed = metresToPixels(param.passagewayLimitedSpeed);
    if (speed <= 0)
        return refuse(QString::asprintf("Passageway speed limit is less than or equal to 0, passagewayLimitedSpeed:%lf",
                                        param.passagewayLimitedSpeed));
    // Compared in the units of the record, so param is scaled first, except phih and ih. One
    // difference is enough to recalculate, and param.passagewayLength is then not looked at.
    const bool detailChanged = metresToPixels(param.Da) != record->Da || metresToPixels(param.Dc) != record->Dc ||
                               metresToPixels(param.Dn) != record->Dn || metresToPixels(param.R) != record->R ||
                               metresToPixels(param.V) != record->V || param.phih != record->phih ||
                               param.ih != record->ih;
    if (detailChanged) {
        // reCalcPassagewayLength returns 0 when the formula has no number, so the 10 metre limit
        // refuses that case too. The record is written only after this test.
        const double J = net->reCalcPassagewayLength(param, Default);
        if (!std::isfinite(J) || J < metresToPixels(10))
            return refuse(QString::asprintf("Passageway len is less than 10, len:%d", int(J)));
        record->Da = metresToPixels(param.Da);
        record->Dc = metresToPixels(param.Dc);
        record->Dn = metresToPixels(param.Dn);
        record->R = metresToPixels(param.R);
        record->V = metresToPixels(param.V);
        record->ih = param.ih;
        record->phih = param.phih;
        record->passagewayLength = J;
        record->length = J;
    } else if (metresToPixels(param.passagewayLength) != record->passagewayLength) {
        const double length = metresToPixels(param.passagewayLength);
        GLink* zoneLink = gpScene->findGLinkByLinkID(zone->record()->roadID);
        // The zone plus a passageway on each side must be shorter than the link: a zone of 100
        // with passageways of 50 needs more than 200.
        if (!zoneLink || zone->length() + 2 * length >= zoneLink->length(Default))
            return refuse(
                QString::asprintf("Passageway len is beyond link, passagewayLength:%lf", param.passagewayLength));
        if (length <= 0)
            return refuse(
                QString::asprintf("Passageway len is less than 0, passagewayLength:%lf", param.passagewayLength));
        record->passagewayLength = length;
        record->length = length;
    }
    // No refusal follows from here on. The number is kept in the record and in the item, and both
    // must agree.
    record->borrowedNum = param.borrowedNum;
    item->setBorrowedNum(param.borrowedNum);
    record->passagewayLimitedSpeed = speed;
    // The limited zone on the opposite link has its own copy of the speed limit, which has to
    // follow.
    if (GLimitedZone* limited = item->limitedZone())
        if (limited->record())
            limited->record()->limitSpeed = speed;
    // The existing borrowing is undone before lanes are borrowed again with the new number and
    // length. The result of the second step is the result of the update.
    item->revert(false);
    return item->borrowLanes(false);
}

void NetInterfaceBaseImpl::removeReconstruction(IReconstruction* pIReconstruction)
{
    if (simulationRunning()) {
        logCritical(QStringLiteral("removeReconstruction: failed, simu is running."));
        return;
    }
    GReconstruction* item = GReconstruction::iToGReconstruction(pIReconstruction);
    if (!item || !gpScene)
        return;
    // As the other zones through the interface: no undo operation, the flag set.
    gpScene->removeGReconstruction(item, nullptr, true);
}

QList<IReconstruction*> NetInterfaceBaseImpl::reconstructions()
{
    QList<IReconstruction*> result;
    if (!gpScene)
        return result;
    // The type number sorts out other items before the cast. Only reconstructions among the
    // scene's customer items are listed, and findReconstruction searches just these.
    for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
        if (item && item->type() == NetItemType::GReconstructionType)
            if (auto* reconstruction = dynamic_cast<GReconstruction*>(item))
                result.append(reconstruction);
    return result;
}

IReconstruction* NetInterfaceBaseImpl::findReconstruction(long reconstructionId)
{
    for (IReconstruction* reconstruction : reconstructions())
        if (reconstruction->id() == reconstructionId)
            return reconstruction;
    return nullptr;
}

double NetInterfaceBaseImpl::reCalcPassagewayLength(Online::DynaReconstructionParam param, UnitOfMeasure)
{
    if (param.phih + param.ih == 0)
        return 0;
    // The radius is taken from param.R as given, not derived from V as in creation; phih and ih
    // only decide, by a zero sum, that there is no passageway. The unit argument is not used.
    const double L = passagewayDesignLength(metresToPixels(param.R), metresToPixels(param.Dn), metresToPixels(param.Da),
                                            metresToPixels(param.Dc), param.borrowedNum, PassagewayRoot::Recalculation);
    // A parameter set that leaves the formula without a number gives no passageway.
    return std::isfinite(L) ? std::max(L, 0.0) : 0.0;
}
