// The road-work signs of a zone: the picture catalogue, where each of the seven signs stands on
// the zone's first lane, and the control areas that lose their length when their sign does not fit.
#include <cmath>

#include "GLane.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "ISection.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

namespace roadwork_zone_signs {

// The fixed keys under which the placed signs are filed, in kind order.
const QString kStartKey = QStringLiteral("roadWorkZoneStart");
const QString kConfluenceKey = QStringLiteral("confluence");
const QString kLimitSpeedKey = QStringLiteral("limitSpeed");
// The key names the place of the sign, not its picture: a right-hand or two-way picture is filed
// under it as well.
const QString kDriveKey = QStringLiteral("leftDrive");
const QString kFenceKey = QStringLiteral("fence");
const QString kEndKey = QStringLiteral("roadWorkZoneEnd");
const QString kRemoveLimitKey = QStringLiteral("removeLimitedSpeed");

// The signs that carry words or numbers (the zone's start with its distance, the speed limit, the
// zone's end, the limit's end) stand upright in the view whatever the lane's direction (their
// pictures are square, so they fit the lane either way); the others show arrows along the lane
// and turn with it (an angle of 0 points a picture's top up the view, 90 to the right).
bool readsUpright(const QString& key)
{
    return key == kStartKey || key == kLimitSpeedKey || key == kEndKey || key == kRemoveLimitKey;
}

// logoIndexs returns positions within these rows, so reordering a row changes the indexes it
// reports. It reads the rows under the keys 0 to 6, which the sign kinds have to match.
QMap<int, QStringList> buildLogoNames()
{
    QMap<int, QStringList> names;
    names.insert(GRoadWorkZone::StartSign,
                 {"roadWorkZoneStart", "roadWorkZoneStart_2", "roadWorkZoneStart_3", "roadWorkZoneStart100",
                  "roadWorkZoneStart200", "roadWorkZoneStart300", "roadWorkZoneStart400", "roadWorkZoneStart500",
                  "roadWorkZoneStart600", "roadWorkZoneStart800", "roadWorkZoneStart900", "roadWorkZoneLength100",
                  "roadWorkZoneLength200", "roadWorkZoneLength300", "roadWorkZoneLength400", "roadWorkZoneLength500",
                  "roadWorkZoneLength600", "roadWorkZoneLength800", "roadWorkZoneLength900"});
    names.insert(GRoadWorkZone::ConfluenceSign,
                 {"leftConfluence", "rightConfluence", "rightConfluence_2", "rightConfluence_3", "leftConfluence_2",
                  "leftConfluence_3", "leftRightConfluence", "leftRightConfluence_2", "leftRightConfluence_3"});
    names.insert(GRoadWorkZone::LimitSpeedSign,
                 {"limitedSpeed40", "limitedSpeed60", "limitedSpeed80", "limitedSpeed90"});
    // The spelling, capitals included, goes into the picture path and is compared exactly, so it
    // must stay as it is.
    names.insert(GRoadWorkZone::DriveSign, {"leftDrive", "rightDrive", "rightDrive_2", "rightDrive_3", "leftrightDrive",
                                            "LeftDrive_2", "LeftDrive_3", "leftrightDrive_2", "leftrightDrive_3"});
    names.insert(GRoadWorkZone::FenceSign, {"fence", "fence_2", "fence_3"});
    names.insert(GRoadWorkZone::EndSign, {"roadWorkZoneEnd", "roadWorkZoneEnd_2", "roadWorkZoneEnd_3"});
    names.insert(GRoadWorkZone::RemoveLimitSign,
                 {"removeLimited40", "removeLimited60", "removeLimited80", "removeLimited90"});
    return names;
}

} // namespace roadwork_zone_signs

using namespace roadwork_zone_signs;

const QMap<int, QStringList> GRoadWorkZone::mmLogoName = buildLogoNames();

QString GRoadWorkZone::logoPicture(const QString& name)
{
    return QStringLiteral(":/Resources/images/images/roadWorkZone/%1.svg").arg(name);
}

// The order is that of the sign kinds, since adjustLogo and logoIndexs pick names by position. The
// names are appended, so the list is expected to be empty before.
void GRoadWorkZone::initLogoName()
{
    const RoadWorkZone* r = mpRoadWorkZone;
    mlLogoName << r->roadWorkZoneStartName << r->confluenceName << r->limitedSpeedName << r->driveName << r->fenceName
               << r->roadWorkZoneEndName << r->removeLimitedSpeedName;
}

QList<int> GRoadWorkZone::logoIndexs()
{
    QList<int> indexes;
    for (int i = 0; i < 7; ++i) {
        const QStringList row = mmLogoName.value(i);
        const int at = i < mlLogoName.size() ? row.indexOf(mlLogoName.at(i)) : -1;
        // A name that is missing or not in the catalogue counts as the first picture of its kind.
        indexes << (at < 0 ? 0 : at);
    }
    return indexes;
}

// Computes the same condition as adjustBroach but from the current lanes, without touching
// mbEdgeZone. With top = 3, lanes 2 to 3 give true and lanes 0 to 3 give false.
bool GRoadWorkZone::isEdgeRWZ()
{
    if (!onLinkSection() || mpRoadWorkZone->lanes.isEmpty())
        return false;
    const int top = static_cast<GLink*>(mpSection)->mlGLane.size() - 1;
    const int first = firstLaneNumber();
    const int last = lastLaneNumber();
    return first == 0 ? last != top : last == top;
}

bool GRoadWorkZone::isContainedInnermostLane()
{
    // The innermost lane of the road (its lanes or lane connectors), not of the zone's own lanes.
    if (!mpSection)
        return false;
    const int innermost = mpSection->laneObjects().size() - 1;
    for (const ZoneLane* entry : mpRoadWorkZone->lanes)
        if (entry->laneNumber == innermost)
            return true;
    return false;
}

// Has to run after the signs are placed, as it judges an area by whether its sign has a record. An
// area without one loses both its length and its flag.
void GRoadWorkZone::updateControlAreaBeyondLink()
{
    RoadWorkZone* r = mpRoadWorkZone;
    // The keep argument spares an area whose sign was left out on purpose and not for lack of
    // room.
    auto clearWithout = [this](bool& flag, double& length, const QString& key, bool keep) {
        if (flag && !keep && !findLogoInfo(key)) {
            length = 0;
            flag = false;
        }
    };
    clearWithout(r->dispUpCautionLogo, r->upCautionLength, kStartKey, false);
    // The up-transition depends on the speed limit sign, which adjustLogo leaves out while the
    // transition switch is on.
    clearWithout(r->dispUpTransitionLogo, r->upTransitionLength, kLimitSpeedKey, mbTransitionSwitch);
    // A borrowed zone has no drive sign, so its buffer must not be judged by it.
    clearWithout(r->dispBufferLogo, r->upBufferLength, kDriveKey, mbBorrowed);
    clearWithout(r->dispDownTransitionLogo, r->downTransitionLength, kEndKey, false);
    clearWithout(r->dispTerminationLogo, r->downTerminationLength, kRemoveLimitKey, false);
}

// --- Placing ---

void GRoadWorkZone::adjustLogo(bool noBroach)
{
    // The signs stand along this lane and take their size from its width. Without it nothing
    // changes.
    GLane* signLane = laneOfNumber(firstLaneNumber());
    if (!signLane)
        return;
    // The lengths are copied here, so the positions below rest on the state before
    // updateControlAreaBeyondLink clears any of them.
    const RoadWorkZone* r = mpRoadWorkZone;
    const double b = r->location;
    const double ca = r->upCautionLength;
    const double t = r->upTransitionLength;
    const double bu = r->upBufferLength;
    const double L = r->zoneLength;
    const double dt = r->downTransitionLength;
    const double dtm = r->downTerminationLength;
    const double S = mpSection->length();
    const double w = signLane->width();
    const double Ll = signLane->length();
    auto picture = [this](int kind) { return logoPicture(mlLogoName.value(kind)); };

    double u = b - (bu + t + ca);
    // The centre lies half a sign inside the caution area and never nearer than that to the lane's
    // start: with w = 3.5 and u = 10 it is at 11.75, with u = 0 at 1.75. The tolerance of 0.1
    // absorbs rounding.
    if (r->dispUpCautionLogo && u >= -0.1)
        calcAdjustLogo(u > w / 2 ? u + w / 2 : w / 2, picture(StartSign), signLane, w, w, kStartKey);
    else
        removeSign(kStartKey);

    // Halfway along the caution area, so the sign needs that area to have a length.
    u = b - bu - t - ca / 2;
    if (r->dispUpTransitionLogo && !mbTransitionSwitch && ca != 0 && u > 0)
        calcAdjustLogo(u, picture(ConfluenceSign), signLane, w, 2 * w, kConfluenceKey);
    else
        removeSign(kConfluenceKey);

    u = b - (bu + t);
    // Stands one lane width before the up-transition, so at least that much room must lie ahead of
    // it.
    if (r->dispUpTransitionLogo && !mbTransitionSwitch && u >= w)
        calcAdjustLogo(u - w, picture(LimitSpeedSign), signLane, w, w, kLimitSpeedKey);
    else
        removeSign(kLimitSpeedKey);

    u = b - bu;
    if (r->dispBufferLogo && !mbBorrowed && u >= 0)
        calcAdjustLogo(u, picture(DriveSign), signLane, w, w / 2, kDriveKey);
    else
        removeSign(kDriveKey);

    // Depends on the drive sign having a record, so it has to follow that step. The fence stands
    // one lane width before the work area.
    if (r->dispBufferLogo && !mbBorrowed && findLogoInfo(kDriveKey))
        calcAdjustLogo(b - w, picture(FenceSign), signLane, w, 2 * w / 3, kFenceKey);
    else
        removeSign(kFenceKey);

    if (r->dispDownTransitionLogo && S - (b + L + dt) >= 19.9)
        calcAdjustLogo(b + L + dt + w, picture(EndSign), signLane, 1.2 * w, 1.2 * w, kEndKey);
    else
        removeSign(kEndKey);

    const double end = b + L + dt + dtm;
    if (r->dispTerminationLogo && S - end >= 0)
        calcAdjustLogo(end > Ll - w / 2 ? Ll - w / 2 : end + w / 2, picture(RemoveLimitSign), signLane, w, w,
                       kRemoveLimitKey);
    else
        removeSign(kRemoveLimitKey);

    // Comes after the seven signs, whose records it looks up, and before the broach, whose line is
    // built from the lengths it may set to 0.
    updateControlAreaBeyondLink();
    if (!mbBorrowed && mbBroachSwitch && !noBroach) {
        adjustBroach();
        adjustBroachItem();
    }
}

// Drops the record and tells the listeners to take away the item. A key without a record does no
// harm, so adjustLogo can call it each time a sign does not fit.
void GRoadWorkZone::removeSign(const QString& key)
{
    deleteLogoInfo(key);
    emit sigRemoveLogo(key);
}

// Places a sign by its distance along a lane and takes angle, height and slope from the segment it
// falls on.
void GRoadWorkZone::calcAdjustLogo(double distance, const QString& picture, ILane* lane, double width, double height,
                                   const QString& key)
{
    const QList<QPointF> c = lane->centerBreakPoints();
    const QList<QVector3D> c3 = lane->centerBreakPoint3Ds();
    QPointF p;
    int k = -1;
    // The segment's two ends are read from the 2D and the 3D points, so k + 1 has to exist in both
    // lists.
    if (!lane->getPointAndIndexByDist(distance, p, k) || k < 0 || k + 1 >= c.size() || k + 1 >= c3.size())
        return; // no point for the distance: the sign stays as it was
    const double angle = readsUpright(key) ? 0.0 : gGeometryTools.calcAnge(c.at(k), c.at(k + 1));
    const QVector3D f = c3.at(k);
    const QVector3D g = c3.at(k + 1);
    LogoInfo* info = placeLogoInfo(key, p, angle, picture, width, height);
    // The height is worked out between the segment's two ends at the sign's own point.
    info->height = float(calcZValueOfMiddleV3(f, g, p));
    info->slope = calcEulerOfZ(f, g);
}

// Used for the broach markers, whose height and slope were already worked out with their points.
void GRoadWorkZone::calcAdjustLogo(const QPointF& centre, double angle, const QString& picture, double width,
                                   double height, const QString& key, const QPair<double, double>& heightAndSlope)
{
    LogoInfo* info = placeLogoInfo(key, centre, angle, picture, width, height);
    info->height = heightAndSlope.first;
    info->slope = heightAndSlope.second;
}

// Leaves the record's height and slope untouched.
void GRoadWorkZone::calcAdjustLogo(const QPointF& centre, double angle, const QString& picture, double width,
                                   double height, const QString& key)
{
    placeLogoInfo(key, centre, angle, picture, width, height);
}

// Finds the record for the key or adds one, so that a key has a single record and moving a sign
// updates it in place. The list owns the record, and the returned pointer holds until
// deleteLogoInfo removes it.
LogoInfo* GRoadWorkZone::placeLogoInfo(const QString& key, const QPointF& centre, double angle, const QString& picture,
                                       double width, double height)
{
    LogoInfo* info = findLogoInfo(key);
    if (!info) {
        info = new LogoInfo;
        info->name = key;
        mlLogoInfo.append(info);
    }
    info->angle = angle;
    info->picture = picture;
    // The corners describe the picture before it is turned. The angle is kept apart from them.
    info->topLeft = QPointF(centre.x() - width / 2, centre.y() - height / 2);
    info->bottomRight = QPointF(centre.x() + width / 2, centre.y() + height / 2);
    return info;
}

// Returns null if no sign is filed under the key, which adjustLogo and updateControlAreaBeyondLink
// read as the sign not being placed. The record still belongs to the list.
LogoInfo* GRoadWorkZone::findLogoInfo(const QString& key) const
{
    for (LogoInfo* info : mlLogoInfo)
        if (info->name == key)
            return info;
    return nullptr;
}

// Stops at the first match, which is enough because placeLogoInfo keeps one record per key. It
// emits nothing, so callers send sigRemoveLogo themselves.
void GRoadWorkZone::deleteLogoInfo(const QString& key)
{
    for (int i = 0; i < mlLogoInfo.size(); ++i) {
        if (mlLogoInfo.at(i)->name == key) {
            // The logo manager reads the records only while it handles sigAdjustLogo, so the
            // record can go at once.
            delete mlLogoInfo.takeAt(i);
            return;
        }
    }
}
