/*
 * Collects what a scene shows at work zones, accident zones and reconstructions, and computes how
 * each item is placed. workZones and accidentZones read records from JSON, while workZoneSigns and
 * reconstructionPiles build WorkZoneSign entries from the items of a GraphicsScene. showsTruck and
 * showsSign then filter those records by time, and showsSign also needs the list from
 * reconstructionZones. A sign's type code leads to its model, size and turn through signModel,
 * signFactor and signMatrix, so a new code concerns all three. In the matrices f is scene pixels
 * per world unit and must not be 0, nor may metresPerPixel.
 */
#include "ZoneScene3D.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QtMath>
#include <cmath>

#include "GLogoItem.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "HerringbonePile.h"
#include "ILink.h"
#include "RoadWorkZone.h"

namespace {

// A whole number written as a number or as a string of decimal digits; anything else is 0.
// (The zone objects write numbers; files of other writers hold strings.)
int wholeNumber(const QJsonValue& value)
{
    if (value.isDouble()) {
        // 12.0 is accepted as 12, while 12.5 becomes 0. The range check comes before the cast
        // because converting a double that does not fit an int is undefined.
        const double d = value.toDouble();
        return std::isfinite(d) && d == std::floor(d) && std::abs(d) <= 2147483647.0 ? int(d) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        // Spaces around the digits are dropped, so " 30 " reads as 30; "3.5" or a number too large
        // for an int fails and gives 0.
        const int n = value.toString().trimmed().toInt(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

// A key that is missing or holds no number reads as 0. The key names are parameters so that a
// position and its Euler angles can come out of one object.
QVector3D vector(const QJsonObject& o, const char* x = "x", const char* y = "y", const char* z = "z")
{
    return QVector3D(float(o.value(QLatin1String(x)).toDouble()), float(o.value(QLatin1String(y)).toDouble()),
                     float(o.value(QLatin1String(z)).toDouble()));
}

} // namespace

// Without a "workzones" array the loop has nothing to visit and the list comes back empty.
QList<WorkZoneRecord> ZoneSceneBuilder::workZones(const QJsonObject& object)
{
    QList<WorkZoneRecord> out;
    const QJsonArray zones = object.value(QLatin1String("workzones")).toArray();
    for (const QJsonValue& element : zones) {
        const QJsonObject zone = element.toObject();
        WorkZoneRecord record;
        record.zoneId = wholeNumber(zone.value(QLatin1String("id")));
        record.startTime = wholeNumber(zone.value(QLatin1String("startTime")));
        // Stored as a moment, not a length: start 60 with duration 300 gives 360. An absent
        // duration makes the end equal to the start.
        record.endTime = record.startTime + wholeNumber(zone.value(QLatin1String("duration")));
        const QJsonObject truck = zone.value(QLatin1String("engineeringTruck")).toObject();
        record.truckAngle = truck.value(QLatin1String("angle")).toDouble();
        record.truckPosition = vector(truck);
        record.truckEuler = vector(truck, "eulerX", "eulerY", "eulerZ");
        for (const QJsonValue& cone : zone.value(QLatin1String("pyramids")).toArray())
            record.cones << vector(cone.toObject());
        record.borrowed = zone.value(QLatin1String("isbrowed")).toBool();
        // The nested lists are flattened: [[0,1,2],[2,3,0]] becomes 0,1,2,2,3,0. The borders
        // between triangles are not kept, so a reader has to count in threes.
        for (const QJsonValue& triangle : zone.value(QLatin1String("triangles")).toArray())
            for (const QJsonValue& index : triangle.toArray())
                record.triangleIndices << index.toInt();
        out << record;
    }
    return out;
}

QList<AccidentZoneRecord> ZoneSceneBuilder::accidentZones(const QJsonObject& object)
{
    QList<AccidentZoneRecord> out;
    for (const QJsonValue& element : object.value(QLatin1String("accizones")).toArray()) {
        AccidentZoneRecord record;
        const QJsonObject zone = element.toObject();
        // The contains tests leave the record's own defaults in place when a key is absent, where
        // reading the key regardless would overwrite them with zeros.
        if (zone.contains(QLatin1String("centerV3")))
            record.centre = vector(zone.value(QLatin1String("centerV3")).toObject());
        if (zone.contains(QLatin1String("euler")))
            record.euler = vector(zone.value(QLatin1String("euler")).toObject());
        if (zone.contains(QLatin1String("laneCount")))
            record.laneCount = zone.value(QLatin1String("laneCount")).toInt();
        out << record;
    }
    return out;
}

// Both ends count: a zone from 60 to 360 shows its truck at 60 and at 360, but not at 361. t must
// be in the unit of the zone's times.
bool ZoneSceneBuilder::showsTruck(const WorkZoneRecord& zone, qint64 t)
{
    return !zone.borrowed && zone.startTime <= t && t <= zone.endTime;
}

// Every count other than 1, including 0, takes the second model.
QString ZoneSceneBuilder::accidentPropModel(int laneCount)
{
    return laneCount == 1 ? QStringLiteral("/_系统模型/事故区模型/one.obj")
                          : QStringLiteral("/_系统模型/事故区模型/double.obj");
}

// The Euler angles are in radians. Calls multiply on the right, so the model is turned about z,
// then y, then x before it is scaled and moved; swapping the rotations changes the pose as soon as
// two angles are in play.
QMatrix4x4 ZoneSceneBuilder::truckMatrix(const WorkZoneRecord& zone, float f, float metresPerPixel)
{
    const QVector3D e = zone.truckEuler;
    QMatrix4x4 matrix;
    matrix.translate(zone.truckPosition / f);
    // Metres become pixels through metresPerPixel and world units through f, with a model unit
    // counted as 2 m. With f = 10 and metresPerPixel = 0.5 the scale is 0.4.
    matrix.scale(2.0f / f / metresPerPixel);
    matrix.rotate(qRadiansToDegrees(e.z()), 1, 0, 0);
    matrix.rotate(qRadiansToDegrees(e.y()) - 90, 0, 1, 0);
    matrix.rotate(qRadiansToDegrees(e.x()), 0, 0, 1);
    return matrix;
}

// The Euler components are not taken axis for axis: x turns about z, y turns about x with its sign
// reversed, and z is the heading. A heading of 0 gives a turn of -90 about the vertical, as in
// VehicleModels3D::poseOf.
QMatrix4x4 ZoneSceneBuilder::accidentPropMatrix(const AccidentZoneRecord& zone, float f, float metresPerPixel)
{
    const float aboutZ = qRadiansToDegrees(zone.euler.x()), aboutX = qRadiansToDegrees(zone.euler.y()),
                heading = qRadiansToDegrees(zone.euler.z());
    QMatrix4x4 matrix;
    matrix.translate(zone.centre / f);
    matrix.scale(1.0f / f / metresPerPixel);
    matrix.rotate(-90 - heading, 0, 1, 0);
    matrix.rotate(-aboutX, 1, 0, 0);
    matrix.rotate(aboutZ, 0, 0, 1);
    return matrix;
}

QList<WorkZoneSign> ZoneSceneBuilder::workZoneSigns(GraphicsScene* scene, float f)
{
    QList<WorkZoneSign> out;
    // f is a divisor below, so a value of 0 or less ends here with an empty list.
    if (!scene || f <= 0)
        return out;
    for (CustomerGraphicsObject* item : qAsConst(scene->mlCustomerItem)) {
        // The type number is compared first, so dynamic_cast runs on logo items alone; the null
        // test guards the call to type().
        auto* logo = item && item->type() == GLogoItem::Type ? dynamic_cast<GLogoItem*>(item) : nullptr;
        ILink* link = logo ? dynamic_cast<ILink*>(logo->mpSection) : nullptr;
        auto* zone = logo ? dynamic_cast<GRoadWorkZone*>(logo->mpOwner) : nullptr;
        // A sign needs a link under it for the road edge and a work zone with a record for its
        // times; logos lacking either are passed over.
        if (!link || !zone || !zone->record())
            continue;
        const LogoItemData data = logo->getImageItemData();
        QPointF mid = (data.topLeft + data.bottomRight) / 2;
        // These types stay at the middle of their own rectangle; other signs are moved to the edge
        // of the road.
        static const QList<int> standing = {GLogoItem::broach, GLogoItem::leftDrive, GLogoItem::rightDrive,
                                            GLogoItem::leftrightDrive, GLogoItem::fence};
        if (!standing.contains(int(logo->mLogoType))) {
            // A zone that contains the innermost lane puts its signs on the left edge of the link,
            // any other zone on the right edge.
            const QList<QPointF> edge =
                zone->isContainedInnermostLane() ? link->leftBreakPoints() : link->rightBreakPoints();
            QPointF foot;
            int index = -1;
            // index starts at -1, and mid moves to the foot point only if the search sets an index
            // of 0 or more; otherwise the sign keeps its own middle.
            gGeometryTools.getNearestProofFromPointToPoints(mid, edge, foot, index, 0);
            if (index >= 0)
                mid = foot;
        }
        WorkZoneSign sign;
        // The plan's y becomes the world's z, and the height becomes y.
        sign.position = QVector3D(float(mid.x()) / f, float(logo->mHeight) / f, float(mid.y()) / f);
        sign.signType = int(logo->mLogoType);
        sign.angle = data.rotationAngle;
        sign.borrowed = zone->isBorrowed();
        // showsSign looks this id up in the list of reconstructionZones, so it must stay the work
        // zone item's id; the id of the record is kept apart in zoneRecordId.
        sign.zoneId = int(zone->id());
        sign.tilt = logo->mSlope;
        sign.itemFlag = logo->mbRemoved;
        sign.zoneRecordId = int(zone->record()->roadWorkZoneId);
        sign.startTime = zone->record()->startTime;
        sign.endTime = zone->record()->startTime + zone->record()->duration;
        out << sign;
    }
    return out;
}

// Takes a position with the height in z and swaps it into y: (100, 40, 5) with f = 10 becomes (10,
// 0.5, 4). Type -1 marks a pile for signModel, signFactor and signMatrix.
WorkZoneSign ZoneSceneBuilder::pileSign(const QVector3D& position, int angle, double slope, float f, int start, int end)
{
    WorkZoneSign pile;
    pile.position = QVector3D(position.x(), position.z(), position.y()) / f;
    pile.signType = -1;
    pile.angle = angle;
    pile.tilt = slope;
    pile.startTime = start;
    pile.endTime = end;
    return pile;
}

QList<WorkZoneSign> ZoneSceneBuilder::reconstructionPiles(GraphicsScene* scene, float f)
{
    QList<WorkZoneSign> out;
    if (!scene || f <= 0)
        return out;
    QHash<long, int> zoneStarts; // work zone id -> start second
    // A pass of its own, because a reconstruction may stand before its work zone in the item list
    // and needs the start time ready.
    for (CustomerGraphicsObject* item : qAsConst(scene->mlCustomerItem))
        if (auto* zone = item && item->type() == GRoadWorkZone::Type ? dynamic_cast<GRoadWorkZone*>(item) : nullptr)
            if (zone->record())
                zoneStarts.insert(zone->id(), zone->record()->startTime);
    for (CustomerGraphicsObject* item : qAsConst(scene->mlCustomerItem)) {
        auto* works =
            item && item->type() == NetItemType::GReconstructionType ? dynamic_cast<GReconstruction*>(item) : nullptr;
        if (!works)
            continue;
        // A reconstruction whose work zone was not found starts at 0.
        const int start = zoneStarts.value(works->roadWorkZoneId(), 0);
        // A negative duration counts as 0, so the end does not fall before the start.
        const int end = start + int(std::max(0L, works->duration()));
        // Takes pointers to the three lists so that one loop serves them without copying.
        for (const QList<HerringbonePile*>* line : {&works->leftPiles(), &works->rightPiles(), &works->roadPiles()})
            for (const HerringbonePile* pile : *line)
                if (pile)
                    out << pileSign(pile->position, pile->angle, pile->eulerZ, f, start, end);
    }
    return out;
}

// Both ends of the time span count. A zone listed in reconstructionZones hides its signs at any
// time.
bool ZoneSceneBuilder::showsSign(const WorkZoneSign& sign, qint64 t, const QList<int>& reconstructionZones)
{
    return !sign.itemFlag && sign.startTime <= t && t <= sign.endTime && !reconstructionZones.contains(sign.zoneId);
}

// Two reconstructions on one work zone put its id in twice, which does not matter to showsSign, as
// it just asks whether the id is contained.
QList<int> ZoneSceneBuilder::reconstructionZones(GraphicsScene* scene)
{
    QList<int> zones;
    if (!scene)
        return zones;
    for (CustomerGraphicsObject* item : qAsConst(scene->mlCustomerItem)) {
        auto* works =
            item && item->type() == NetItemType::GReconstructionType ? dynamic_cast<GReconstruction*>(item) : nullptr;
        if (!works)
            continue;
        // Either generated zone borrowing lanes takes the reconstruction's work zone off the view.
        const auto borrows = [](GRoadWorkZone* zone) { return zone && zone->isBorrowed(); };
        if (borrows(works->borrowedRoadWorkZone()) || borrows(works->remainRoadWorkZone()))
            zones << int(works->roadWorkZoneId());
    }
    return zones;
}

// The lambda fills the table once, at the first call. A code without an entry gives an empty path.
QString ZoneSceneBuilder::signModel(int signType)
{
    static const QHash<int, QString> models = [] {
        const QString zone = QStringLiteral("/施工区模型/"), road = QStringLiteral("/交通设施/");
        QHash<int, QString> m;
        // insert replaces an entry that has the same code, so of two lines with one code the later
        // would win.
        const auto add = [&m](int code, const QString& path) { m.insert(code, path); };
        add(-1, zone + QStringLiteral("桩子红白.obj"));
        add(0, road + QStringLiteral("三角锥.obj"));
        const int starts[] = {100, 200, 300, 400, 500, 600, 800, 900};
        // Codes 2 to 9 follow the positions in starts, not the distances: 7 is 600 m and 8 is 800
        // m, because 700 is not in the list.
        for (int k = 0; k < 8; ++k)
            add(2 + k, zone + QStringLiteral("前方%1M施工.obj").arg(starts[k]));
        // Written as pairs because the codes have a gap: 103 has no entry here, and 107 stands for
        // 800 m.
        const int lengths[][2] = {{101, 100}, {102, 200}, {104, 400}, {105, 500}, {106, 600}, {107, 800}, {108, 900}};
        for (const auto& l : lengths)
            add(l[0], zone + QStringLiteral("施工长度%1M施工.obj").arg(l[1]));
        add(21, zone + QStringLiteral("向左合流.obj"));
        add(22, zone + QStringLiteral("向右合流.obj"));
        add(23, zone + QStringLiteral("向右合流（1）.obj"));
        add(24, zone + QStringLiteral("向右合流（2）.obj"));
        add(25, zone + QStringLiteral("向左合流（1）.obj"));
        add(26, zone + QStringLiteral("向左合流（1）.obj"));
        add(27, zone + QStringLiteral("左右分流.obj"));
        add(28, zone + QStringLiteral("左右分流（1）.obj"));
        add(29, zone + QStringLiteral("左右分流（1）.obj"));
        add(30, zone + QStringLiteral("40限速标志.obj"));
        add(31, zone + QStringLiteral("60限速标志.obj"));
        add(32, zone + QStringLiteral("80限速.obj"));
        add(33, zone + QStringLiteral("90限速标志.obj"));
        add(40, road + QStringLiteral("警示牌2.obj"));
        add(45, road + QStringLiteral("线形左导标志（1）.obj"));
        add(46, road + QStringLiteral("线形左导标志（2）.obj"));
        add(41, road + QStringLiteral("警示牌1.obj"));
        add(43, road + QStringLiteral("线形右导标志（2）.obj"));
        add(44, road + QStringLiteral("线形右导标志（2）.obj"));
        add(42, zone + QStringLiteral("施工隔离.obj"));
        add(47, zone + QStringLiteral("左右变道（1）.obj"));
        add(48, zone + QStringLiteral("左右变道（2）.obj"));
        add(50, zone + QStringLiteral("施工隔离.obj"));
        add(51, zone + QStringLiteral("施工隔离1.obj"));
        add(52, zone + QStringLiteral("施工隔离2.obj"));
        add(60, zone + QStringLiteral("施工结束.obj"));
        add(61, zone + QStringLiteral("施工结束1.obj"));
        add(62, zone + QStringLiteral("施工结束2.obj"));
        // Codes 70, 71, 72 and 73 stand for 40, 60, 80 and 90.
        for (int k = 0; k < 4; ++k)
            add(70 + k, zone + QStringLiteral("解除限速%1.obj").arg(QList<int>{40, 60, 80, 90}.at(k)));
        add(1, zone + QStringLiteral("施工开始.obj"));
        add(109, zone + QStringLiteral("施工开始1.obj"));
        add(110, zone + QStringLiteral("施工开始2.obj"));
        return m;
    }();
    return models.value(signType);
}

// signMatrix multiplies the result by 0.1 m, so a factor of 10 makes a model unit one metre, 20
// two metres and 0.5 five centimetres.
float ZoneSceneBuilder::signFactor(int signType)
{
    const int c = signType;
    if (c == 0)
        return 0.5f;
    if (c == -1)
        return 15;
    if ((c >= 21 && c <= 27) || (c >= 30 && c <= 33) || (c >= 43 && c <= 48) || (c >= 70 && c <= 73))
        return 20;
    if (c == 28 || c == 29)
        return 1 / 2.5f;
    if (c == 40 || c == 41 || c == 42 || c == 50)
        return 10;
    if (c == 51 || c == 52)
        return 1 / 6.0f;
    if (c == 61 || c == 62 || c == 109 || c == 110)
        return 1 / 3.0f;
    // Codes 1 to 9, 60 and 101 to 108 end up here, as does any unknown code.
    return 2;
}

// The rotations act from the last to the first. With no tilt, the half turns about x and z add up
// to a half turn about the vertical, so a sign ends up turned by -angle and a pile by 270 - angle.
// The tilt comes after the turn, about the z axis of the world.
QMatrix4x4 ZoneSceneBuilder::signMatrix(const WorkZoneSign& sign, float f, float metresPerPixel)
{
    QMatrix4x4 matrix;
    matrix.translate(sign.position);
    matrix.scale(0.1f / f / metresPerPixel * signFactor(sign.signType));
    matrix.rotate(float(sign.tilt) + 180, 0, 0, 1);
    matrix.rotate(-180, 1, 0, 0);
    matrix.rotate(float(sign.signType == -1 ? 90 - sign.angle : -180 - sign.angle), 0, 1, 0);
    return matrix;
}

// Starts from the given matrix instead of the identity, so the position and the turns are applied
// inside that model's frame. The two half turns amount to 180 about the vertical, which makes the
// whole turn 180 - angleDegrees.
QMatrix4x4 ZoneSceneBuilder::roadblockMatrix(const QVector3D& position, double angleDegrees, const QMatrix4x4& model,
                                             float f, float metresPerPixel)
{
    QMatrix4x4 matrix = model;
    matrix.translate(position / f);
    matrix.scale(0.1f / f / metresPerPixel);
    matrix.rotate(180, 0, 0, 1);
    matrix.rotate(-180, 1, 0, 0);
    matrix.rotate(float(-angleDegrees), 0, 1, 0);
    return matrix;
}

// Each cone has its own position but takes the truck's angle, in radians, as its direction. A
// model unit counts as 0.1 m: with f = 10 and metresPerPixel = 0.5 the scale is 0.02.
QMatrix4x4 ZoneSceneBuilder::coneMatrix(const WorkZoneRecord& zone, const QVector3D& cone, float f,
                                        float metresPerPixel)
{
    QMatrix4x4 matrix;
    matrix.translate(cone / f);
    matrix.rotate(-float(qRadiansToDegrees(zone.truckAngle)), 0, 1, 0);
    matrix.scale(0.1f / f / metresPerPixel);
    return matrix;
}
