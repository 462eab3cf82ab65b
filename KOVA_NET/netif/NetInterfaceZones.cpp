// Accident zones, limited zones and road-work zones through the network interface. The zone
// parameter records carry metres, km/h and seconds whatever unit the caller names; the records and
// items hold scene pixels and pixels per second. Refusals write one critical log line (the texts are
// the ones scripts and their users search for) and answer null or false, leaving nothing behind.
#include "NetInterfaceBaseImpl.h"

#include <QDateTime>

#include <algorithm>
#include <memory>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "LimitedZone.h"
#include "NetInterfaceRefusal.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "RoadWorkZone.h"
#include "ScriptValueBounds.h"
#include "ZoneLane.h"

using NetInterfaceRefusal::logCritical;
using NetUnits::metresToPixels;

namespace {

// last - first + 1 == size (the list taken as it stands).
bool isSequential(const QList<int>& numbers)
{
    // Looks only at the two ends and the size, so a list must be in ascending order to pass: {2,
    // 3, 4} gives 4 - 2 + 1 = 3 and passes, {2, 4} gives 3 for two entries and fails, and {3, 1,
    // 2} gives 0 and fails. An empty list is refused, which protects the calls to inLaneRange that
    // follow.
    return !numbers.isEmpty() && numbers.last() - numbers.first() + 1 == numbers.size();
}

// first >= 0, last < laneCount, last >= first.
bool inLaneRange(const QList<int>& numbers, int laneCount)
{
    // Lane numbers count from 0, so a link with three lanes accepts 0 to 2. The list must not be
    // empty, since first() and last() are read unchecked; callers test isSequential before this.
    return numbers.first() >= 0 && numbers.last() < laneCount && numbers.last() >= numbers.first();
}

// A missing link counts as having no lanes. inLaneRange then refuses whatever list it is given, so
// a connector without one of its links needs no test of its own.
int laneCountOf(ILink* link)
{
    return link ? link->laneCount() : 0;
}

// Km/h of a parameter record in scene pixels per second.
double kmhToPixelsPerSecond(double kmh)
{
    // Dividing by 3.6 turns km/h into metres per second: 36 km/h is 10 m/s, which is then
    // converted like any length.
    return metresToPixels(kmh / 3.6);
}

// Pairs the two lists by position: from {0, 1} and to {1, 2} give the lanes 0 to 1 and 1 to 2. An
// empty second list means a zone on a link and stores -1 as the target lane. Otherwise the lists
// must be equally long, which callers check beforehand. The objects are allocated here and handed
// over to the record's list.
QList<ZoneLane*> zoneLanes(long zoneId, const QList<int>& from, const QList<int>& to)
{
    QList<ZoneLane*> lanes;
    for (int i = 0; i < from.size(); ++i)
        lanes.append(new ZoneLane(int(zoneId), from.at(i), to.isEmpty() ? -1 : to.at(i)));
    return lanes;
}

// Reads the scene's list of current customer items only. An item has to match both the type number
// and the class to be included, and without a scene the result is empty.
template <typename Item, typename Interface> QList<Interface*> customerItemsOfType(int type)
{
    QList<Interface*> result;
    if (!gpScene)
        return result;
    for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
        if (item && item->type() == type)
            if (auto* zone = dynamic_cast<Item*>(item))
                result.append(zone);
    return result;
}

} // namespace

// ---------------------------------------------------------------- accident zones

IAccidentZone* NetInterfaceBaseImpl::createAccidentZone(Online::DynaAccidentZoneParam param)
{
    // The bounds check answers with an empty text when the values pass, and otherwise with the
    // reason, which goes into the log line.
    const QString outOfBounds = ScriptValueBounds::accidentZone(param);
    if (!outOfBounds.isEmpty()) {
        logCritical(QStringLiteral("createAccidentZone: failed, ") + outOfBounds);
        return nullptr;
    }
    QList<int> from = param.mlFromLaneNumber;
    QList<int> to = param.mlToLaneNumber;
    if (from.isEmpty()) {
        logCritical(QStringLiteral("createAccidentZone: failed, from lane is empty"));
        return nullptr;
    }
    // An empty target list stands for a zone on a link. A filled one stands for a connector and
    // must match the source lanes one to one.
    if (!to.isEmpty() && to.size() != from.size()) {
        logCritical(QString::asprintf("createAccidentZone: failed, to_lane num: %d is different from from_lane num: %d",
                                      int(to.size()), int(from.size())));
        return nullptr;
    }
    // An id of 1 or more is taken from the caller as it is; any lower value asks the allocator for
    // a new one.
    const long id = param.id >= 1 ? param.id : nextId(QStringLiteral("AccidentZone"));
    // 0 and -1 both mean that the allocator gave no id.
    if (id <= 0) {
        logCritical(QString::asprintf("createAccidentZone: failed, ID got is %ld", id));
        return nullptr;
    }
    // Set only for a zone on a link that fills it to within a centimetre, and read again when the
    // zone's length is stored.
    bool reachesLinkEnd = false;
    if (to.isEmpty()) {
        // Sorted because isSequential and inLaneRange look only at the ends, so the caller may
        // name the lanes in any order.
        std::sort(from.begin(), from.end());
        if (!isSequential(from)) {
            logCritical(QStringLiteral("createAccidentZone: failed, number is not sequential"));
            return nullptr;
        }
        // A link that is not found is not refused here. The lane check is left out, and the
        // carrier test further down turns the call away.
        if (GLink* link = gpScene ? gpScene->findGLinkByLinkID(param.roadId) : nullptr) {
            if (!inLaneRange(from, link->laneCount())) {
                logCritical(QString::asprintf("createAccidentZone: failed, illegal number, rightLaneNumber: %d, "
                                              "leftLaneNumber: %d (lane cnt of the link: %d)",
                                              from.first(), from.last(), link->laneCount()));
                return nullptr;
            }
            // True when less than 1 cm of the link would be left over. For a link of 100 m and a
            // zone of 99.995 m the rest is 0.005 m, so the flag is set; with a zone of 99 m it is
            // not. The zone's location plays no part in this.
            reachesLinkEnd = link->length(Default) - metresToPixels(param.length) < metresToPixels(0.01);
        }
    } else {
        // Both lists are sorted separately, so the lowest source lane is paired with the lowest
        // target lane whatever order the caller used: from {2, 1} and to {0, 1} become 1 to 0 and
        // 2 to 1.
        std::sort(from.begin(), from.end());
        std::sort(to.begin(), to.end());
        if (!isSequential(from) || !isSequential(to)) {
            logCritical(QStringLiteral("createAccidentZone: failed, number is not sequential"));
            return nullptr;
        }
        // Here too, a connector that is not found passes this step and is caught by the carrier
        // test below.
        if (GConnector* connector = gpScene ? gpScene->findGConnectorByConnID(param.roadId) : nullptr) {
            if (!inLaneRange(from, laneCountOf(connector->fromLink()))) {
                logCritical(QString::asprintf("createAccidentZone: failed, in FromLaneNumbers of connector %ld, "
                                              "leftLaneNumber(%d) or rightLaneNumber(%d) is illegal",
                                              param.roadId, from.last(), from.first()));
                return nullptr;
            }
            if (!inLaneRange(to, laneCountOf(connector->toLink()))) {
                logCritical(QString::asprintf("createAccidentZone: failed, in ToLaneNumbers of connector %ld, "
                                              "leftLaneNumber(%d) or rightLaneNumber(%d) is illegal",
                                              param.roadId, to.last(), to.first()));
                return nullptr;
            }
        }
    }

    // Held by a unique_ptr so that the early returns further down free the record without code of
    // their own.
    auto record = std::make_unique<AccidentZone>();
    record->accidentZoneId = id;
    record->roadId = param.roadId;
    record->name = param.name;
    // A zone that fills its link is stored 1 cm shorter, so 99.995 m is kept as 99.985 m,
    // converted to pixels.
    record->zoneLength = float(metresToPixels(param.length) - (reachesLinkEnd ? metresToPixels(0.01) : 0.0));
    record->location = float(metresToPixels(param.location));
    // The text must agree with the lanes built next: "link" goes with target lanes of -1,
    // "connector" with real pairs.
    record->roadType = to.isEmpty() ? QStringLiteral("link") : QStringLiteral("connector");
    record->lanes = zoneLanes(id, from, to);
    record->level = param.level;
    record->mDuration = int(param.duration);
    record->mNeedRescue = param.needRescue;
    record->rescueTime = int(param.rescueTime);
    record->waitTimeBeforeRescue = int(param.waitTimeBeforeRescue);
    // During a run the zone starts at once and the caller's start time is ignored. The clock is in
    // milliseconds and the record in seconds, so 12500 ms is stored as 12. Outside a run, a
    // negative start time leaves the record's default in place.
    if (simulationRunning())
        record->startTime = int(NetInterfaceRefusal::simulationTimeMs() / 1000);
    else if (param.startTime >= 0)
        record->startTime = int(param.startTime);
    // The parameter carries metres and km/h like every zone parameter record.
    if (param.controlLength > 10)
        record->controlLength = metresToPixels(param.controlLength);
    // A speed limit of 0 or less is not written, so the record keeps its default.
    if (param.limitSpeed > 0)
        record->limitedSpeed = kmhToPixelsPerSecond(param.limitSpeed);

    long intervalId = nextId(QStringLiteral("AccidentZoneInterval"));
    if (intervalId <= 0)
        return nullptr;
    // A new zone gets a single interval that covers its whole duration and repeats the zone's
    // measures.
    auto* interval = new AccidentZoneInterval();
    interval->mIntervalId = int(intervalId);
    interval->mAccidentZoneId = int(id);
    interval->mStartTime = record->startTime;
    // Both values are in seconds: a start of 12 with a duration of 600 ends at 612.
    interval->mEndTime = record->startTime + int(param.duration);
    // The parameter block is created only if the interval does not have one yet, since the lines
    // below write through it.
    if (!interval->param)
        interval->param = new AccidentZoneIntervalParam();
    interval->param->length = record->zoneLength;
    interval->param->location = record->location;
    interval->param->limitedSpeed = kmhToPixelsPerSecond(param.limitSpeed);
    interval->param->controlLength = metresToPixels(param.controlLength);
    // Takes the sorted copy of the source lanes and not the list in the caller's order.
    interval->param->laneNumbers = from;
    record->intervals.append(interval);

    NetInterface* net = NetInterfaceRefusal::appNet();
    // The road must also be known to the network interface, as a link or as a connector depending
    // on the target lanes. This is where a road id that skipped the range checks above is refused.
    const bool carrier =
        net && (to.isEmpty() ? net->findLink(param.roadId) != nullptr : net->findConnector(param.roadId) != nullptr);
    if (!carrier || !gpScene)
        return nullptr;
    // With release() the unique_ptr gives the record up to the item, so there must be no early
    // return between creating the item and adding it to the scene.
    auto* item = new GAccidentZone(record.release());
    item->setRemovableInSimu(param.needStayed);
    // The item takes the clock in milliseconds, while the record's start time is in whole seconds.
    item->setStartTimeMs(NetInterfaceRefusal::simulationTimeMs());
    // Makes the zone part of the scene's customer items, which is where accidentZones looks for
    // it. Done last, once the item is complete.
    gpScene->addCustomerItem(item);
    return item;
}

void NetInterfaceBaseImpl::removeAccidentZone(IAccidentZone* pIAccidentZone)
{
    // A pointer that does not lead to an accident zone item is ignored without a message.
    if (GAccidentZone* item = GAccidentZone::iToGAccidentZone(pIAccidentZone))
        removeCustomerItem(item);
}

// Works during a run as well, since nothing here asks for one. The zone is found by param.id; the
// road it lies on is not changed.
bool NetInterfaceBaseImpl::updateAccidentZone(Online::DynaAccidentZoneParam param)
{
    const QString outOfBounds = ScriptValueBounds::accidentZone(param);
    if (!outOfBounds.isEmpty()) {
        logCritical(QStringLiteral("updateAccidentZone: failed, ") + outOfBounds);
        return false;
    }
    NetInterface* net = NetInterfaceRefusal::appNet();
    GAccidentZone* item = GAccidentZone::iToGAccidentZone(net ? net->findAccidentZone(param.id) : nullptr);
    if (!item || !item->record()) {
        logCritical(QStringLiteral("The accidentZone does not exist"));
        return false;
    }
    AccidentZone* record = item->record();
    record->name = param.name;
    // A length of 10 m or less keeps the stored one, and so does a location of 5 m or less in the
    // next step. A call with length 8 and location 30 therefore moves the zone without resizing
    // it.
    if (param.length > 10)
        record->zoneLength = float(metresToPixels(param.length));
    if (param.location > 5)
        record->location = float(metresToPixels(param.location));
    record->mDuration = int(param.duration);
    // Levels run from 0 to 3. Any other value keeps the present level and does not fail the
    // update.
    if (param.level >= 0 && param.level <= 3)
        record->level = param.level;
    record->mNeedRescue = param.needRescue;
    record->rescueTime = int(param.rescueTime);
    record->waitTimeBeforeRescue = int(param.waitTimeBeforeRescue);
    // A negative start time means that the record's start stays as it is.
    if (param.startTime >= 0)
        record->startTime = int(param.startTime);
    if (!record->intervals.isEmpty()) {
        // Only the first interval follows the parameter; further ones keep their times and
        // measures. A zone without intervals gets none here.
        AccidentZoneInterval* first = record->intervals.first();
        first->mStartTime = int(param.startTime);
        first->mEndTime = int(param.startTime + param.duration);
        if (!first->param)
            first->param = new AccidentZoneIntervalParam();
        first->param->length = float(metresToPixels(param.length));
        first->param->location = float(metresToPixels(param.location));
        first->param->limitedSpeed = kmhToPixelsPerSecond(param.limitSpeed);
        first->param->controlLength = metresToPixels(param.controlLength);
        first->param->laneNumbers = param.mlFromLaneNumber;
    }
    // The handles follow the record first: adjust() takes the extent from where the handles stand.
    item->calcTeminalVertex(false);
    item->adjust();
    return true;
}

QList<IAccidentZone*> NetInterfaceBaseImpl::accidentZones()
{
    return customerItemsOfType<GAccidentZone, IAccidentZone>(NetItemType::GAccidentZoneType);
}

IAccidentZone* NetInterfaceBaseImpl::findAccidentZone(long accidentZoneId)
{
    // Goes through accidentZones, so the list is gathered again for each search. Null when no zone
    // has the id.
    for (IAccidentZone* zone : accidentZones())
        if (zone->id() == accidentZoneId)
            return zone;
    return nullptr;
}

// ---------------------------------------------------------------- limited zones

ILimitedZone* NetInterfaceBaseImpl::createLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure)
{
    const QString outOfBounds = ScriptValueBounds::limitedZone(param);
    if (!outOfBounds.isEmpty()) {
        logCritical(QStringLiteral("createLimitedZone: failed, ") + outOfBounds);
        return nullptr;
    }
    QList<int> from = param.mlFromLaneNumber;
    const QList<int> to = param.mlToLaneNumber;
    if (from.isEmpty()) {
        logCritical(QStringLiteral("The mlFromLaneNumber is empty."));
        return nullptr;
    }
    // The sizes are compared before the lanes are paired, because zoneLanes reads both lists with
    // the same index.
    if (!to.isEmpty() && to.size() != from.size()) {
        logCritical(QStringLiteral("The mlFromLaneNumber's size is different from mlToLaneNumber."));
        return nullptr;
    }
    const long id = param.id >= 1 ? param.id : nextId(QStringLiteral("LimitedZone"));
    if (id <= 0) {
        logCritical(QStringLiteral("Error obtaining limitedZone ID."));
        return nullptr;
    }
    if (!gpScene)
        return nullptr;
    // On a link the order of the lanes carries no meaning, so they are sorted before being tested.
    if (to.isEmpty()) {
        std::sort(from.begin(), from.end());
        GLink* link = gpScene->findGLinkByLinkID(param.roadId);
        // The order of the tests matters: isSequential keeps an empty list away from inLaneRange,
        // and the link is tested before its lane count is read.
        if (!isSequential(from) || !link || !inLaneRange(from, link->laneCount()))
            return nullptr;
    } else {
        // Connector lanes are not sorted here, so both lists must already ascend. From {1, 0}
        // gives 0 - 1 + 1 = 0 for two entries and is refused. The pairs the caller gave are kept
        // by position.
        GConnector* connector = gpScene->findGConnectorByConnID(param.roadId);
        if (!isSequential(from) || !isSequential(to) || !connector ||
            !inLaneRange(from, laneCountOf(connector->fromLink())) ||
            !inLaneRange(to, laneCountOf(connector->toLink())))
            return nullptr;
    }
    // The unique_ptr frees the record if the road turns out below to be unknown to the network
    // interface.
    auto record = std::make_unique<LimitedZone>();
    record->limitedZoneId = id;
    record->name = param.name;
    record->roadId = int(param.roadId);
    record->zoneLength = metresToPixels(param.length);
    record->location = metresToPixels(param.location);
    record->duration = int(param.duration);
    record->limitSpeed = kmhToPixelsPerSecond(param.limitSpeed);
    record->roadType = to.isEmpty() ? QStringLiteral("link") : QStringLiteral("connector");
    record->lanes = zoneLanes(id, from, to);

    // The scene has already found the road; this asks the network interface too, and also covers
    // the case that there is none.
    NetInterface* net = NetInterfaceRefusal::appNet();
    const bool carrier =
        net && (to.isEmpty() ? net->findLink(param.roadId) != nullptr : net->findConnector(param.roadId) != nullptr);
    if (!carrier)
        return nullptr;
    // The item receives the record here, and the unique_ptr no longer frees it.
    auto* item = new GLimitedZone(record.release());
    // The simulation clock in milliseconds, which is 0 when there is no simulation to ask.
    item->setSimuStartStamp(NetInterfaceRefusal::simulationTimeMs());
    gpScene->addCustomerItem(item);
    return item;
}

bool NetInterfaceBaseImpl::updateLimitedZone(Online::DynaLimitedZoneParam param, UnitOfMeasure)
{
    const QString outOfBounds = ScriptValueBounds::limitedZone(param);
    if (!outOfBounds.isEmpty()) {
        logCritical(QStringLiteral("updateLimitedZone: failed, ") + outOfBounds);
        return false;
    }
    NetInterface* net = NetInterfaceRefusal::appNet();
    GLimitedZone* item = GLimitedZone::iToGLimitedZone(net ? net->findLimitedZone(param.id) : nullptr);
    if (!item || !item->record())
        return false;
    // Name, location, length and duration are taken over. The road, the lanes and the speed limit
    // remain as they were at creation.
    LimitedZone* record = item->record();
    record->name = param.name;
    record->location = metresToPixels(param.location);
    record->zoneLength = metresToPixels(param.length);
    record->duration = int(param.duration);
    // Same order as for accident zones: the end points are worked out from the new location and
    // length before adjust() uses them.
    item->calcTeminalVertex(false);
    item->adjust();
    return true;
}

void NetInterfaceBaseImpl::removeLimitedZone(ILimitedZone* pILimitedZone)
{
    if (GLimitedZone* item = GLimitedZone::iToGLimitedZone(pILimitedZone))
        removeCustomerItem(item);
}

QList<ILimitedZone*> NetInterfaceBaseImpl::limitedZones()
{
    // Since updateLimitedZone edits records in place, pointers from an earlier list show the new
    // values as long as their zones exist.
    return customerItemsOfType<GLimitedZone, ILimitedZone>(NetItemType::GLimitedZoneType);
}

ILimitedZone* NetInterfaceBaseImpl::findLimitedZone(long limitedZoneId)
{
    for (ILimitedZone* zone : limitedZones())
        if (zone->id() == limitedZoneId)
            return zone;
    return nullptr;
}

// ---------------------------------------------------------------- road-work zones

namespace {

// The five control lengths of a parameter, upstream first.
QList<double> controlLengths(const Online::DynaRoadWorkZoneParam& p)
{
    return {p.upCautionLength, p.upTransitionLength, p.upBufferLength, p.downTransitionLength, p.downTerminationLength};
}

bool allControlLengthsUnset(const Online::DynaRoadWorkZoneParam& p)
{
    // The mark for "not given" is exactly -1 in all five lengths. A single other value, even 0,
    // makes this false.
    const QList<double> lengths = controlLengths(p);
    return std::all_of(lengths.begin(), lengths.end(), [](double v) { return v == -1.0; });
}

QString* signNameField(RoadWorkZone* r, int kind)
{
    // The position in this array is the sign kind, the same number that indexes lLogoIndex and
    // mmLogoName. Moving an entry would write a sign's name into another sign's field. Kinds
    // outside 0 to 6 give null, which callers do not test, so they must stay within that range.
    QString* fields[] = {
        &r->roadWorkZoneStartName, &r->confluenceName,        &r->limitedSpeedName, &r->driveName, &r->fenceName,
        &r->roadWorkZoneEndName,   &r->removeLimitedSpeedName};
    return kind >= 0 && kind < 7 ? fields[kind] : nullptr;
}

// Writes the five control lengths (metres) into the record (pixels).
void setControlLengths(RoadWorkZone* r, const Online::DynaRoadWorkZoneParam& p)
{
    // Lengths left at -1 are converted like the others and end up negative. When a zone is
    // created, the display flags test for values above 0 and so stay off for them.
    r->upCautionLength = metresToPixels(p.upCautionLength);
    r->upTransitionLength = metresToPixels(p.upTransitionLength);
    r->upBufferLength = metresToPixels(p.upBufferLength);
    r->downTransitionLength = metresToPixels(p.downTransitionLength);
    r->downTerminationLength = metresToPixels(p.downTerminationLength);
}

} // namespace

// Creates the zone on a link or on a connector, depending on whether target lanes are given. The
// tests come first, the record is filled next, and the item reaches the scene last. Start time,
// duration, control lengths and sign indexes are tested here for a link only, and it is only for a
// link that sign names are stored.
IRoadWorkZone* NetInterfaceBaseImpl::createRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure)
{
    // A value the next open would refuse is not stored.
    const QString outOfBounds = ScriptValueBounds::roadWorkZone(param);
    if (!outOfBounds.isEmpty()) {
        logCritical(QStringLiteral("createRoadWorkZone: failed, ") + outOfBounds);
        return nullptr;
    }
    QList<int> from = param.mlFromLaneNumber;
    const QList<int> to = param.mlToLaneNumber;
    if (from.isEmpty()) {
        logCritical(QStringLiteral("createRoadWorkZone: failed, from lane is empty"));
        return nullptr;
    }
    if (!to.isEmpty() && to.size() != from.size()) {
        logCritical(QString::asprintf("createRoadWorkZone: failed, to_lane num: %d is different from from_lane num: %d",
                                      int(to.size()), int(from.size())));
        return nullptr;
    }
    const long id = param.id >= 1 ? param.id : nextId(QStringLiteral("RoadWorkZone"));
    if (id <= 0) {
        logCritical(QString::asprintf("createRoadWorkZone: failed, ID got is %ld", id));
        return nullptr;
    }
    if (!gpScene)
        return nullptr;
    const bool onLink = to.isEmpty();
    if (onLink) {
        // Lanes on a link may come in any order; the tests and the log line below need the lowest
        // first and the highest last.
        std::sort(from.begin(), from.end());
        if (!isSequential(from)) {
            logCritical(QStringLiteral("createRoadWorkZone: failed, number is not sequential"));
            return nullptr;
        }
        GLink* link = gpScene->findGLinkByLinkID(param.roadId);
        if (!link) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, link %ld doesn't exist", param.roadId));
            return nullptr;
        }
        if (!inLaneRange(from, link->laneCount())) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, illegal number, rightLaneNumber: %d, "
                                          "leftLaneNumber: %d (lane cnt of the link: %d)",
                                          from.first(), from.last(), link->laneCount()));
            return nullptr;
        }
        if (param.startTime < 0) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, startTime %ld is illegal", param.startTime));
            return nullptr;
        }
        if (param.duration < 0) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, duration %ld is illegal", param.duration));
            return nullptr;
        }
        const QList<double> lengths = controlLengths(param);
        // Two forms are accepted: the zone length and all five control lengths at 0 or above, or
        // all five control lengths at exactly -1. A mixture such as {-1, -1, 20, -1, -1} is
        // neither and is refused.
        const bool allGiven =
            param.length >= 0 && std::all_of(lengths.begin(), lengths.end(), [](double v) { return v >= 0; });
        if (!allGiven && !allControlLengthsUnset(param)) {
            logCritical(QStringLiteral("createRoadWorkZone: failed, length is illegal"));
            return nullptr;
        }
        // Exactly seven are needed, one for each kind of sign. The loop that stores the names runs
        // over this list, and an eighth entry would make signNameField return null.
        if (param.lLogoIndex.size() != 7) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, size of LogoIndex(%d) is not equal to 7",
                                          int(param.lLogoIndex.size())));
            return nullptr;
        }
        for (int kind = 0; kind < 7; ++kind) {
            const int index = param.lLogoIndex.at(kind);
            // A kind without an entry in the table yields an empty list, so its count is 0 and no
            // index can pass.
            const int count = GRoadWorkZone::mmLogoName.value(kind).size();
            if (index < 0 || index >= count) {
                logCritical(QString::asprintf("createRoadWorkZone: failed, LogoIndex[%d]=%d, LogoName size is %d", kind,
                                              index, count));
                return nullptr;
            }
        }
    } else {
        // The connector's lanes are taken in the order given and must ascend already, because
        // sorting them would change which source lane belongs to which target lane.
        if (!isSequential(from)) {
            logCritical(QStringLiteral("createRoadWorkZone: failed, FromLaneNumber is not sequential"));
            return nullptr;
        }
        if (!isSequential(to)) {
            logCritical(QStringLiteral("createRoadWorkZone: failed, ToLaneNumber is not sequential"));
            return nullptr;
        }
        GConnector* connector = gpScene->findGConnectorByConnID(param.roadId);
        if (!connector) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, connector %ld doesn't exist", param.roadId));
            return nullptr;
        }
        // The source lanes are measured against the link the connector leaves and the target lanes
        // against the one it enters, as the two can differ in width.
        if (!inLaneRange(from, laneCountOf(connector->fromLink()))) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, in FromLaneNumbers of connector %ld, "
                                          "leftLaneNumber(%d) or rightLaneNumber(%d) is illegal",
                                          param.roadId, from.last(), from.first()));
            return nullptr;
        }
        if (!inLaneRange(to, laneCountOf(connector->toLink()))) {
            logCritical(QString::asprintf("createRoadWorkZone: failed, in ToLaneNumbers of connector %ld, "
                                          "leftLaneNumber(%d) or rightLaneNumber(%d) is illegal",
                                          param.roadId, to.last(), to.first()));
            return nullptr;
        }
    }

    // The run state and the clock are read once, so that the start time and the item's run flag
    // below are based on the same moment.
    const bool running = simulationRunning();
    const long simuTimeMs = NetInterfaceRefusal::simulationTimeMs();
    auto record = std::make_unique<RoadWorkZone>();
    record->roadWorkZoneId = id;
    record->name = param.name;
    record->roadID = int(param.roadId);
    record->zoneLength = metresToPixels(param.length);
    record->location = metresToPixels(param.location);
    record->limitSpeed = kmhToPixelsPerSecond(param.limitSpeed);
    record->duration = int(param.duration);
    record->borrowed = false;
    setControlLengths(record.get(), param);
    // A caution section of zero or negative length shows no sign, and the same holds for the four
    // sections below.
    record->dispUpCautionLogo = record->upCautionLength > 0;
    record->dispUpTransitionLogo = record->upTransitionLength > 0;
    record->dispBufferLogo = record->upBufferLength > 0;
    record->dispDownTransitionLogo = record->downTransitionLength > 0;
    record->dispTerminationLogo = record->downTerminationLength > 0;
    // Real time in milliseconds since the epoch, unlike the start time below, which is in
    // simulated seconds.
    record->createCPUTime = QDateTime::currentMSecsSinceEpoch();
    // During a run the zone starts now, so 90500 ms becomes second 90 and the parameter's start
    // time is not used.
    record->startTime = running ? int(simuTimeMs / 1000) : int(param.startTime);
    record->roadType = onLink ? QStringLiteral("link") : QStringLiteral("connector");
    record->lanes = zoneLanes(id, from, to);

    NetInterface* net = NetInterfaceRefusal::appNet();
    // The last test that can refuse the zone; after it the record is handed to an item.
    if (!net || (onLink ? net->findLink(param.roadId) == nullptr : net->findConnector(param.roadId) == nullptr))
        return nullptr;
    GRoadWorkZone* item = nullptr;
    if (onLink) {
        // The second argument tells the item whether the five control lengths were all left at -1.
        item = new GRoadWorkZone(record.release(), allControlLengthsUnset(param));
        // A clock that is not at 0 counts as a run even if simulationRunning() says no. Only a
        // zone made outside a run can be waiting for its start, so only such a zone is drawn half
        // transparent when its start time is above 0.
        item->mbCreatedDuringRun = simuTimeMs != 0 || running;
        if (!item->mbCreatedDuringRun && param.startTime > 0)
            item->setOpacity(0.5);
        // The indexes were tested above, so each lookup finds a name. The name goes both to the
        // record and to the item, which must agree on it.
        for (int kind = 0; kind < param.lLogoIndex.size(); ++kind) {
            const QString name = GRoadWorkZone::mmLogoName.value(kind).value(param.lLogoIndex.at(kind));
            *signNameField(item->record(), kind) = name;
            item->setLogoName(kind, name);
            item->adjustLogo(false);
            emit item->sigAdjustLogo(item->logoInfos());
        }
    } else {
        // On a connector the second argument is true whatever control lengths were given, and no
        // sign names are stored.
        item = new GRoadWorkZone(record.release(), true);
    }
    gpScene->addCustomerItem(item);
    return item;
}

bool NetInterfaceBaseImpl::updateRoadWorkZone(Online::DynaRoadWorkZoneParam param, UnitOfMeasure)
{
    // Accident and limited zones can be updated during a run, road-work zones cannot.
    if (simulationRunning()) {
        logCritical(QStringLiteral("updateRoadWorkZone: failed, 仿真已启动，不可更新"));
        return false;
    }
    const QString outOfBounds = ScriptValueBounds::roadWorkZone(param);
    if (!outOfBounds.isEmpty()) {
        logCritical(QStringLiteral("updateRoadWorkZone: failed, ") + outOfBounds);
        return false;
    }
    NetInterface* net = NetInterfaceRefusal::appNet();
    GRoadWorkZone* item = GRoadWorkZone::iToGRoadWorkZone(net ? net->findRoadWorkZone(param.id) : nullptr);
    if (!item || !item->record())
        return false;
    QList<int> from = param.mlFromLaneNumber;
    // Lanes are replaced only when source lanes come without target lanes. With target lanes, or
    // with no lanes at all, the zone keeps the ones it has.
    const bool newLinkLanes = param.mlToLaneNumber.isEmpty() && !from.isEmpty();
    if (newLinkLanes) {
        std::sort(from.begin(), from.end());
        if (!isSequential(from)) {
            logCritical(QStringLiteral("updateRoadWorkZone: failed, 序号不连续"));
            return false;
        }
        // The lanes are checked against the road the zone already lies on. The road id in the
        // parameter is not read, so an update cannot move a zone to another road.
        const long linkId = item->sectionId();
        GLink* link = gpScene ? gpScene->findGLinkByLinkID(linkId) : nullptr;
        if (!link) {
            logCritical(QString::asprintf("updateRoadWorkZone: failed, 未找到link %ld", linkId));
            return false;
        }
        if (!inLaneRange(from, link->laneCount())) {
            logCritical(QString::asprintf("updateRoadWorkZone: failed, rightLaneNumber: %d, leftLaneNumber: %d, lane "
                                          "cnt %d in link %ld",
                                          from.first(), from.last(), link->laneCount(), linkId));
            return false;
        }
    }
    // Nothing has been written up to here, so each refusal above leaves the zone as it was.
    RoadWorkZone* record = item->record();
    record->name = param.name;
    record->location = metresToPixels(param.location);
    record->zoneLength = metresToPixels(param.length);
    setControlLengths(record, param);
    record->limitSpeed = kmhToPixelsPerSecond(param.limitSpeed);
    record->startTime = int(param.startTime);
    record->duration = int(param.duration);
    record->dispUpCautionLogo = record->upCautionLength != 0;
    record->dispUpTransitionLogo = record->upTransitionLength != 0;
    record->dispBufferLogo = record->upBufferLength != 0;
    record->dispDownTransitionLogo = record->downTransitionLength != 0;
    record->dispTerminationLogo = record->downTerminationLength != 0;
    // Signs are touched only when all seven indexes are given; a list of another size leaves them
    // unchanged and the update goes on.
    if (param.lLogoIndex.size() == 7) {
        for (int kind = 0; kind < 7; ++kind) {
            const QStringList names = GRoadWorkZone::mmLogoName.value(kind);
            const int index = param.lLogoIndex.at(kind);
            // Where creation refuses a bad index, the update passes over that one sign, which
            // keeps its present name, and still handles the others.
            if (index < 0 || index >= names.size())
                continue;
            *signNameField(record, kind) = names.at(index);
            item->setLogoName(kind, names.at(index));
        }
    }
    if (param.startTime > 0)
        item->setOpacity(0.5);
    if (newLinkLanes) {
        // The record holds plain pointers, so the old lanes are deleted before the list is
        // overwritten. The empty target list gives the new ones -1, the mark for a link.
        qDeleteAll(record->lanes);
        record->lanes = zoneLanes(record->roadWorkZoneId, from, {});
    }
    // Comes after the location, the lengths and the lanes have been written, because the item is
    // laid out again from its record.
    item->calcTeminalVertex(false);
    item->adjust();
    return true;
}

void NetInterfaceBaseImpl::removeRoadWorkZone(IRoadWorkZone* pIRoadWorkZone)
{
    GRoadWorkZone* item = GRoadWorkZone::iToGRoadWorkZone(pIRoadWorkZone);
    if (!item)
        return;
    removeCustomerItem(item);
    item->setLogosRemoved(true);
}

QList<IRoadWorkZone*> NetInterfaceBaseImpl::roadWorkZones()
{
    QList<IRoadWorkZone*> result;
    if (!gpScene)
        return result;
    // Road-work zones can be in either of two scene lists, so both are read, the current one
    // first. This lets findRoadWorkZone and updateRoadWorkZone reach a zone from the second list
    // too. The loop goes over pointers to the lists, which avoids copying them.
    for (const QList<CustomerGraphicsObject*>* list : {&gpScene->mlCustomerItem, &gpScene->mlFutureCustomerItem})
        for (CustomerGraphicsObject* item : *list)
            if (item && item->type() == NetItemType::GRoadWorkZoneType)
                if (auto* zone = dynamic_cast<GRoadWorkZone*>(item))
                    result.append(zone);
    return result;
}

IRoadWorkZone* NetInterfaceBaseImpl::findRoadWorkZone(long roadWorkZoneId)
{
    for (IRoadWorkZone* zone : roadWorkZones())
        if (zone->id() == roadWorkZoneId)
            return zone;
    return nullptr;
}

// ---------------------------------------------------------------- reduce-speed areas

namespace {

// The area fits its road: a lane of the link, or a lane pair that a lane connector of the
// connector joins. With requireLink false a missing link passes (update keeps the area's road).
bool reduceSpeedPlacementFits(const Online::DynaReduceSpeedAreaParam& p, bool requireLink)
{
    if (p.laneNumber < 0)
        return false;
    NetInterface* net = NetInterfaceRefusal::appNet();
    if (!net)
        return false;
    // A negative target lane means that the area lies on a link. Lane numbers count from 0 here,
    // so a link with three lanes accepts 0, 1 and 2.
    if (p.toLaneNumber < 0) {
        ILink* link = net->findLink(p.roadId);
        if (!link)
            return !requireLink;
        return p.laneNumber < link->laneCount();
    }
    IConnector* connector = net->findConnector(p.roadId);
    // The connector is tested first because its links are read right after. A missing link counts
    // as 0 lanes and so refuses the area.
    if (!connector || p.laneNumber >= laneCountOf(connector->fromLink()) ||
        p.toLaneNumber >= laneCountOf(connector->toLink()))
        return false;
    // Valid numbers on both sides are not enough: lanes 1 and 2 fit only if one of the lane
    // connectors runs from lane 1 to lane 2.
    for (ILaneConnector* lc : connector->laneConnectors())
        if (lc && lc->fromLane() && lc->toLane() && lc->fromLane()->number() == p.laneNumber &&
            lc->toLane()->number() == p.toLaneNumber)
            return true;
    return false;
}

} // namespace

IReduceSpeedArea* NetInterfaceBaseImpl::createReduceSpeedArea(Online::DynaReduceSpeedAreaParam param)
{
    if (refusedDuringRun("createReduceSpeedArea"))
        return nullptr;
    // The placement is tested before an id is drawn, so an area that does not fit spends none.
    if (!gpScene || !reduceSpeedPlacementFits(param, true))
        return nullptr;
    const long id = nextId(QStringLiteral("ReduceSpeedArea"));
    if (id <= 0)
        return nullptr;
    auto* record = new ReduceSpeedArea();
    record->reduceSpeedAreaID = id;
    record->name = param.name;
    record->location = metresToPixels(param.location);
    record->areaLength = metresToPixels(param.areaLength);
    record->roadID = param.roadId;
    // The parameter counts lanes from 0 and the record from 1, so lane 0 is stored as 1. For an
    // area on a link, a target lane of -1 becomes 0.
    record->laneNumber = param.laneNumber + 1;
    record->toLaneNumber = param.toLaneNumber + 1;
    auto* item = new GReduceSpeedArea(record); // owns the record
    // The item is filled before the scene knows it. If an interval is refused, deleting the item
    // is therefore enough, and its record goes with it.
    for (const Online::DynaReduceSpeedIntervalParam& interval : param.mlReduceSpeedIntervalParam) {
        if (!item->addReduceSpeedInterval(interval)) {
            delete item;
            return nullptr;
        }
    }
    // The list serves the finds and the removal, the scene call makes the area appear. An area has
    // to be in this list for removeReduceSpeedArea to accept it.
    gpScene->mlGReduceSpeedArea.append(item);
    gpScene->addItemToScene(item);
    return item;
}

void NetInterfaceBaseImpl::removeReduceSpeedArea(IReduceSpeedArea* pIReduceSpeedArea)
{
    if (refusedDuringRun("removeReduceSpeedArea"))
        return;
    GReduceSpeedArea* item = GReduceSpeedArea::iToGReduceSpeedArea(pIReduceSpeedArea);
    // Only an area that the scene lists is removed, so one that has been taken out already is left
    // alone.
    if (!item || !gpScene || !gpScene->mlGReduceSpeedArea.contains(item))
        return;
    gpScene->removeGReduceSpeedArea(item, nullptr, false);
}

bool NetInterfaceBaseImpl::updateReduceSpeedArea(Online::DynaReduceSpeedAreaParam param)
{
    if (refusedDuringRun("updateReduceSpeedArea"))
        return false;
    // The placement in the parameter is tested but not stored: the area keeps its road and lanes,
    // and a link that does not exist is accepted.
    if (!reduceSpeedPlacementFits(param, false))
        return false;
    NetInterface* net = NetInterfaceRefusal::appNet();
    GReduceSpeedArea* item = GReduceSpeedArea::iToGReduceSpeedArea(net ? net->findReduceSpeedArea(param.id) : nullptr);
    if (!item || !item->record())
        return false;
    ReduceSpeedArea* record = item->record();
    record->name = param.name;
    record->location = metresToPixels(param.location);
    record->areaLength = metresToPixels(param.areaLength);
    // Intervals are replaced as a whole. The old ones are released before the new ones are added,
    // so an empty list in the parameter leaves the area without intervals.
    GReduceSpeedArea::releaseIntervals(record);
    for (const Online::DynaReduceSpeedIntervalParam& interval : param.mlReduceSpeedIntervalParam)
        if (!item->addReduceSpeedInterval(interval))
            return false;
    return true;
}

QList<IReduceSpeedArea*> NetInterfaceBaseImpl::reduceSpeedAreas()
{
    QList<IReduceSpeedArea*> result;
    if (gpScene)
        for (GReduceSpeedArea* item : gpScene->mlGReduceSpeedArea)
            result.append(item);
    return result;
}

IReduceSpeedArea* NetInterfaceBaseImpl::findReduceSpeedArea(long id)
{
    // The search covers the areas in the scene's list, so an area that has been removed from it is
    // no longer found.
    for (IReduceSpeedArea* area : reduceSpeedAreas())
        if (area->id() == id)
            return area;
    return nullptr;
}
