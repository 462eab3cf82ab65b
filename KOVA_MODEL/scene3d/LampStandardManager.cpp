/*
 * Builds the signal poles from the scene in one pass. Lamps on lanes are first sorted into groups
 * by signal plan, each with its lane, link and nearest guide arrow; the links of a group are then
 * split into poles by comparing the ends of their borders, and each pole collects its lamps and
 * gets a place and a turn. The steps depend on each other: placing relies on the outermost link
 * standing last in the pole's list, which building arranges. A rebuild deletes the earlier poles,
 * so pointers to them do not outlive it.
 */
#include "LampStandardManager.h"

#include <QLineF>
#include <QMultiMap>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "GGuideArrow.h"
#include "GLane.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"

namespace {

// Distance of p to the infinite line through a and b; the distance to a when they coincide.
double distanceToLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    // The cross product is the area of the parallelogram over a-b; divided by that base it leaves
    // the height, which is the distance.
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length;
}

// Needs at least two points; the callers check this first.
QLineF lastSegment(const QList<QPointF>& line)
{
    return QLineF(line.at(line.size() - 2), line.last());
}

// The plan that drives a lamp: its current phase's, else that of the first phase it belongs to.
SignalPlan* planOf(GSignalLamp* lamp)
{
    SignalLamp* record = lamp->signalLamp();
    if (!record)
        return nullptr;
    if (record->signalPhase && record->signalPhase->plan())
        return record->signalPhase->plan();
    for (SignalPhase* phase : record->phases)
        if (phase && phase->plan())
            return phase->plan();
    return nullptr;
}

// Unlike planOf, this does not ask whether the phase has a plan: the current phase wins, else the
// first in the list.
SignalPhase* phaseOf(GSignalLamp* lamp)
{
    SignalLamp* record = lamp->signalLamp();
    if (!record)
        return nullptr;
    return record->signalPhase ? record->signalPhase : (record->phases.isEmpty() ? nullptr : record->phases.first());
}

QVector3D poleAngle(const QPointF& p1, const QPointF& p2)
{
    const double d = QLineF(p1, p2).length();
    if (d <= 0)
        return QVector3D();
    // Rounding could push the quotient just past 1, where acos has no value. From (10, 0) to (0,
    // 0) the quotient is 0 and the turn pi/2; the opposite direction gives 2 pi - pi/2 = 3 pi/2.
    const double theta = std::acos(std::clamp((p1.y() - p2.y()) / d, -1.0, 1.0));
    return QVector3D(0, float(p1.x() > p2.x() ? theta : 2 * M_PI - theta), 0);
}

} // namespace

LampStandardManager::LampStandardManager(QObject* parent) : QObject(parent) {}

LampStandardManager::~LampStandardManager()
{
    clear();
}

void LampStandardManager::clear()
{
    // Only the poles are deleted here; the lamps, lanes and links they point at belong to others.
    for (LampStandardGroup& group : lampStandardGroups)
        qDeleteAll(group.standards);
    lampStandardGroups.clear();
}

LampStandardGroup& LampStandardManager::lampStandard(int planId)
{
    // The lookup inserts a missing id, so planIds() lists that id afterwards.
    return lampStandardGroups[planId];
}

QList<LampStandard*> LampStandardManager::allStandards() const
{
    QList<LampStandard*> all;
    for (const LampStandardGroup& group : lampStandardGroups)
        all += group.standards;
    return all;
}

QString LampStandardManager::standardName(int n)
{
    // Adding 10000 supplies the leading zeros: 7 becomes 10007 and gives "ls0007".
    return QStringLiteral("ls") + QString::number(n + 10000).right(4);
}

QVector3D LampStandardManager::calcLampStandardAngle(QPointF p1, QPointF p2) const
{
    return poleAngle(p1, p2);
}

bool LampStandardManager::areNeighbours(const QList<QPointF>& leftA, const QList<QPointF>& rightA,
                                        const QList<QPointF>& leftB, const QList<QPointF>& rightB)
{
    if (leftA.size() < 2 || rightA.size() < 2 || leftB.size() < 2 || rightB.size() < 2)
        return false;
    double turn = std::abs(lastSegment(leftA).angle() - lastSegment(leftB).angle());
    // Angles wrap at 360, so 359 and 3 degrees differ by 4, not 356.
    turn = std::min(turn, 360 - turn);
    if (turn > 10)
        return false;
    const auto near = [](const QPointF& p, const QList<QPointF>& other) {
        return distanceToLine(p, other.at(other.size() - 2), other.last()) < 2;
    };
    // Side-by-side roads touch with opposite borders, so left is always compared with right. Both
    // directions are tried because the two links may end at different places along the shared
    // line.
    return near(leftA.last(), rightB) || near(rightA.last(), leftB) || near(leftB.last(), rightA) ||
           near(rightB.last(), leftA);
}

void LampStandardManager::calcAllLampStandard()
{
    // Done before the scene check, so without a scene no old pole remains.
    clear();
    if (!gpScene)
        return;
    // Guide arrows by lane, each once.
    QMultiMap<GLane*, GGuideArrow*> arrows;
    for (GGuideArrow* arrow : std::as_const(gpScene->mlGGuideArrow))
        if (arrow && arrow->gLane() && !arrows.contains(arrow->gLane(), arrow))
            arrows.insert(arrow->gLane(), arrow);

    for (GSignalLamp* lamp : std::as_const(gpScene->mlGSignalLamp)) {
        ILaneObject* object = lamp ? lamp->laneObject() : nullptr;
        if (!object || !object->isLane())
            continue; // lamps on lane connectors get no pole
        GLane* lane = GLane::iToGLane(object->castToLane());
        SignalPlan* plan = planOf(lamp);
        if (!lane || !lane->gLink() || !plan)
            continue; // a lamp that no plan drives has no colours to show
        // Stays null when the lane has no arrow; otherwise the one with the smallest distance to
        // the lane's end wins.
        GGuideArrow* nearest = nullptr;
        for (GGuideArrow* arrow : arrows.values(lane))
            if (!nearest || arrow->distToTerminal() < nearest->distToTerminal())
                nearest = arrow;
        // The first lamp of a plan creates its group. A link joins a group once, however many of
        // its lanes carry lamps.
        LampStandardGroup& group = lampStandardGroups[int(plan->id())];
        group.lamps.append(lamp);
        if (!group.links.contains(lane->gLink()))
            group.links.append(lane->gLink());
        group.entries.append({lamp, lane, lane->gLink(), nearest});
    }

    // The numbering runs on through all groups: if the first plan has three poles, the next plan
    // starts with ls0004.
    int count = 0;
    for (LampStandardGroup& group : lampStandardGroups) {
        // All poles of the group must exist, with their links in final order, before any of them
        // is placed.
        buildStandards(group);
        for (LampStandard* standard : std::as_const(group.standards)) {
            placeStandard(group, *standard);
            standard->name = standardName(++count);
        }
    }
}

void LampStandardManager::buildStandards(LampStandardGroup& group)
{
    const int n = group.links.size();
    // The borders are fetched once, as every pair of links is compared below.
    QVector<QList<QPointF>> lefts(n), rights(n);
    for (int k = 0; k < n; ++k) {
        lefts[k] = group.links.at(k)->leftBreakPoints();
        rights[k] = group.links.at(k)->rightBreakPoints();
    }
    QVector<int> pole(n, 0); // 0: no pole yet, k: the k-th pole (from 1)
    for (int i = 0; i < n; ++i) {
        const bool hadNone = pole[i] == 0;
        bool found = false;
        for (int j = 0; j < n; ++j) {
            // Only a pair in which exactly one link has a pole is of interest. This also skips i
            // == j, and two links that already have poles, so poles are never merged.
            if ((pole[i] != 0) == (pole[j] != 0))
                continue;
            if (!areNeighbours(lefts[i], rights[i], lefts[j], rights[j]))
                continue;
            // Link i either hands its pole to j or takes the pole of j. Having taken one, it
            // passes it on to later neighbours in the same pass: with three links in a row, link 0
            // opens a pole, link 1 joins it and then brings in link 2.
            if (pole[i] != 0) {
                group.standards[pole[i] - 1]->links.append(group.links.at(j));
                pole[j] = pole[i];
            } else {
                group.standards[pole[j] - 1]->links.append(group.links.at(i));
                pole[i] = pole[j];
                found = true;
            }
        }
        // No neighbour had a pole to share, so the link opens its own. The number stored is the
        // list position plus one, since 0 stands for no pole.
        if (hadNone && !found) {
            auto* standard = new LampStandard;
            standard->links.append(group.links.at(i));
            group.standards.append(standard);
            pole[i] = group.standards.size();
        }
    }

    // The outermost link goes last: of the links to the right of the middle link's left border,
    // the one whose right border ends farthest from that border's line.
    for (LampStandard* standard : std::as_const(group.standards)) {
        QList<GLink*>& links = standard->links;
        if (links.size() < 2)
            continue;
        // With two links this is the second, with three the middle one.
        GLink* middle = links.at(links.size() / 2);
        const QList<QPointF> left = middle->leftBreakPoints();
        if (left.size() < 2)
            continue;
        const QLineF reference = lastSegment(left);
        GLink* outermost = nullptr;
        double best = 0;
        for (GLink* candidate : std::as_const(links)) {
            if (candidate == middle)
                continue;
            const QList<QPointF> right = candidate->rightBreakPoints();
            if (right.isEmpty())
                continue;
            if (QLineF(left.at(left.size() - 2), right.last()).angleTo(reference) >= 180)
                continue;
            const double distance = distanceToLine(right.last(), reference.p1(), reference.p2());
            if (distance > 0 && distance > best) {
                best = distance;
                outermost = candidate;
            }
        }
        // When no other link lies on that side, the middle link itself counts as outermost.
        GLink* last = outermost ? outermost : middle;
        links.removeOne(last);
        links.append(last);
    }
}

// Collects the pole's lamps and places it beside its outermost (last) link.
void LampStandardManager::placeStandard(LampStandardGroup& group, LampStandard& standard)
{
    for (GLink* link : std::as_const(standard.links))
        for (const LampLaneEntry& entry : std::as_const(group.entries)) {
            // Entries of other links belong to other poles; the second test keeps a lamp from
            // being added twice.
            if (entry.link != link || standard.lamps.contains(entry.lamp))
                continue;
            standard.entries.append(entry);
            standard.lamps.append(entry.lamp);
            SignalPhase* phase = phaseOf(entry.lamp);
            if (phase && !standard.phases.contains(phase))
                standard.phases.append(phase);
        }
    QPointF centre;
    // Each lamp here has a record, because a lamp without one has no plan and was left out of the
    // groups.
    for (GSignalLamp* lamp : std::as_const(standard.lamps))
        centre += QPointF(lamp->signalLamp()->x, lamp->signalLamp()->y);
    if (!standard.lamps.isEmpty())
        centre /= standard.lamps.size();

    // A pole is always created with one link, so the list is not empty.
    GLink* outer = standard.links.last();
    const QList<QPointF> right = outer->rightBreakPoints();
    const QList<QVector3D> right3d = outer->rightBreakPoint3Ds();
    QPointF foot;
    int segment = -1;
    // Projects the lamps' mean position onto the outer link's right border. The distance of that
    // foot from the border's start is then used to find the same place on the 3D border, which
    // supplies the height.
    gGeometryTools.getNearestProofFromPointToPoints(centre, right, foot, segment, 0);
    const double along = segment >= 0 ? gGeometryTools.distToFirstPoint(foot, right) : -1;
    QVector3D position;
    int index = -1;
    if (along < 0 || right3d.isEmpty() ||
        !gGeometryTools.getVect3DAndIndexByPointAndDist(right3d.first(), along, right3d, position, index)) {
        // If the place cannot be found, the pole goes to the origin, and index -1 makes the
        // border's first point the target below.
        position = QVector3D();
        index = -1;
    }
    standard.position = position;
    // The border point after the foot gives the road's direction; the clamp keeps the index in the
    // list when the foot lies at the end.
    const QPointF next = right.isEmpty() ? QPointF() : right.at(std::clamp(index + 1, 0, int(right.size()) - 1));
    standard.rotation = poleAngle(foot, next);
}
