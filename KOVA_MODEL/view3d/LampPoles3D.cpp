/*
 * Turns the network's signal lamps into plain pole records and picks the colours their heads show.
 * build groups the scene's lamps by link, then works out for each group a place on the link's
 * right border, a heading and up to three lamp ids. While a run is on, the view asks convertColor
 * for the live colour behind an id, and headMeshColour translates the three colour names into the
 * colour of one mesh. Nothing is kept between calls; without a scene build gives an empty list and
 * the lamps are gray.
 */
#include "LampPoles3D.h"

#include <QMap>
#include <QPointF>
#include <algorithm>

#include "GLane.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "LampStandardManager.h"
#include "SignalLamp.h"
#include "TGraphicsTrafficLightItem.h"
#include "VynSimulator.h"

namespace {

struct LinkLamps
{
    long linkId = 0;
    QList<GSignalLamp*> lamps;
};

} // namespace

QList<LampStandardRecord> LampPoles3D::build(const QStringList& edited)
{
    QList<LampStandardRecord> records;
    if (!gpScene)
        return records;
    // A list searched from the front, not a map, so that the poles come out in the order in which
    // their links first appear among the lamps.
    QList<LinkLamps> groups;
    for (GSignalLamp* lamp : std::as_const(gpScene->mlGSignalLamp)) {
        ILaneObject* object = lamp ? lamp->laneObject() : nullptr;
        if (!object || !object->isLane() || !object->section() || !lamp->signalLamp())
            continue;
        const long linkId = object->section()->id();
        auto found =
            std::find_if(groups.begin(), groups.end(), [linkId](const LinkLamps& g) { return g.linkId == linkId; });
        if (found == groups.end())
            found = groups.insert(groups.end(), LinkLamps{linkId, {}});
        // found is valid in both cases: insert returns the place of the new group, so a group
        // never exists without at least one lamp.
        found->lamps.append(lamp);
    }

    LampStandardManager angles;
    for (const LinkLamps& group : std::as_const(groups)) {
        GLink* link = gpScene->findGLinkByLinkID(group.linkId);
        if (!link)
            continue;
        QPointF centre;
        for (GSignalLamp* lamp : group.lamps)
            centre += QPointF(lamp->signalLamp()->x, lamp->signalLamp()->y);
        // No division by zero, since each group was made together with its first lamp. Lamps at x
        // 10 and 20 give a centre at x 15.
        centre /= group.lamps.size();
        const QList<QPointF> right = link->rightBreakPoints();
        const QList<QVector3D> right3d = link->rightBreakPoint3Ds();
        QPointF foot;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(centre, right, foot, segment, 0);
        if (segment < 0 || right3d.isEmpty())
            continue; // a border too short to stand on
        // The foot is found on the plan; its distance along the plan border is then looked up on
        // the 3D border, which adds the height.
        const double along = gGeometryTools.distToFirstPoint(foot, right);
        QVector3D position;
        int index = -1;
        if (along < 0 ||
            !gGeometryTools.getVect3DAndIndexByPointAndDist(right3d.first(), along, right3d, position, index))
            continue;

        LampStandardRecord record;
        record.name = QStringLiteral("l%1").arg(group.linkId);
        record.position = position;
        // The heading runs from the foot to the next border point, held at the last one: with 4
        // points and index 3 the target is point 3, not 4.
        record.rotation = angles.calcLampStandardAngle(foot, right.at(std::min(index + 1, int(right.size()) - 1)));
        // A lone lamp takes the middle (straight) head whatever its lane's turn is.
        if (group.lamps.size() < 2) {
            record.lampIds = QVector3D(-1, float(group.lamps.first()->id()), -1);
        } else {
            float left = -1, straight = -1, rightId = -1;
            // Of several lamps with the same letter the later one in the scene's list stays; a
            // lane without a letter fills no head, and an unfilled head keeps -1.
            for (GSignalLamp* lamp : group.lamps) {
                GLane* lane = GLane::iToGLane(lamp->laneObject()->castToLane());
                const QString letter = lane ? laneTurnLetter(int(lane->directionType())) : QString();
                if (letter == QLatin1String("s"))
                    straight = float(lamp->id());
                else if (letter == QLatin1String("l"))
                    left = float(lamp->id());
                else if (letter == QLatin1String("r"))
                    rightId = float(lamp->id());
            }
            record.lampIds = QVector3D(left, straight, rightId);
        }
        record.computed = !edited.contains(record.name);
        records.append(record);
    }
    return records;
}

QString LampPoles3D::laneTurnLetter(int directionType)
{
    switch (directionType) {
    case 0:
    case 3:
    case 5:
        return QStringLiteral("s");
    case 1:
        return QStringLiteral("l");
    case 2:
    case 4:
        return QStringLiteral("r");
    default:
        return QString();
    }
}

QString LampPoles3D::convertColor(int lampId)
{
    if (lampId == -1 || !gpScene)
        return QStringLiteral("gray");
    GSignalLamp* lamp = gpScene->findGSignalLampById(lampId);
    return lamp ? VynSimulator::colorStrOpenGl(lamp->color()) : QStringLiteral("gray");
}

QString LampPoles3D::convertPedColor(int lampId)
{
    if (lampId == -1 || !gpScene)
        return QStringLiteral("gray");
    for (TGraphicsTrafficLightItem* light : std::as_const(gpScene->mlCrossWalkTrafficLight))
        if (light && light->id() == lampId)
            return VynSimulator::colorStrOpenGl(light->color());
    return QStringLiteral("gray");
}

// When the answer is false, out is left as it was, so the caller puts the mesh's own colour in it
// beforehand, as drawHead does.
bool LampPoles3D::headMeshColour(const QString& kind, int meshIndex, const QString& colour1, const QString& colour2,
                                 const QString& colour3, QVector3D& out)
{
    static const QVector3D red(1, 0, 0), yellow(1, 1, 0), green(0, 1, 0), grey(0.5f, 0.5f, 0.5f), black(0, 0, 0),
        white(1, 1, 1);
    // One lens lights only for its own colour name: with colour1 "red", mesh 8 turns red while 9
    // and 16 go grey. An unlit lens of the third head is black instead.
    const auto lit = [](const QString& name, const char* wanted, const QVector3D& on, const QVector3D& off) {
        return name == QLatin1String(wanted) ? on : off;
    };
    if (kind == QLatin1String("Lamp")) {
        switch (meshIndex) {
        case 4:
            out = lit(colour2, "red", red, grey);
            return true;
        case 6:
            out = lit(colour2, "yellow", yellow, grey);
            return true;
        case 7:
            out = lit(colour2, "green", green, grey);
            return true;
        case 8:
            out = lit(colour1, "red", red, grey);
            return true;
        case 9:
            out = lit(colour1, "yellow", yellow, grey);
            return true;
        case 16:
            out = lit(colour1, "green", green, grey);
            return true;
        case 17:
            out = lit(colour3, "red", red, black);
            return true;
        case 18:
            out = lit(colour3, "yellow", yellow, black);
            return true;
        case 19:
            out = lit(colour3, "green", green, black);
            return true;
        default:
            return false;
        }
    }
    if (kind == QLatin1String("Lamp2")) {
        switch (meshIndex) {
        case 0:
        case 3:
            out = black;
            return true;
        case 1:
            out = colour2 == QLatin1String("red")      ? red
                  : colour2 == QLatin1String("yellow") ? yellow
                  : colour2 == QLatin1String("green")  ? green
                                                       : grey;
            return true;
        case 2:
            out = white;
            return true;
        default:
            return false;
        }
    }
    return false;
}

QMatrix4x4 LampPoles3D::editedLampMatrix(const editedSignalLamp& lamp, float factor, float f, float metresPerPixel)
{
    QMatrix4x4 matrix;
    matrix.translate(lamp.position);
    // World units per model unit: factor 0.0015, 0.5 metres per pixel, f 10 and lamp scale 2 give
    // 0.0015 / 0.5 / 10 * 2 = 0.0006. The position above is in world units already and is not
    // divided.
    matrix.scale(factor / metresPerPixel / f * lamp.scale);
    // Each call multiplies on the right, so a vertex is turned about z first, then y, then x, and
    // only then scaled and moved.
    matrix.rotate(lamp.euler.x(), 1, 0, 0);
    matrix.rotate(lamp.euler.y(), 0, 1, 0);
    matrix.rotate(lamp.euler.z(), 0, 0, 1);
    return matrix;
}
