/*
 * Keeps an accident zone's record, end handles and outline in step, and edits, stores and draws
 * the zone. The record's location and length lead: calcTeminalVertex() places the handles from the
 * record and boundingPolygon() builds the outline from the handles, so the handles have to be
 * placed before an outline is taken. adjust() covers the opposite way, from dragged handles back
 * to the record. Switching an interval writes its values into the record and then runs both.
 * Adding and updating intervals share one check, which keeps the list in time order and free of
 * overlaps.
 */
#include "GAccidentZone.h"

#include <QPainter>
#include <QSqlDatabase>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "IdAllocator.h"
#include "ItemPainting.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "ZoneGeometry.h"
#include "ZoneLane.h"
#include "ZoneRows.h"

GAccidentZone::GAccidentZone(AccidentZone* record, QGraphicsItem* parent) : GZoneItem(parent), mpRecord(record)
{
    // Seconds to milliseconds, widened to 64 bits before the multiplication so that a late start
    // can't overflow an int: 90 becomes 90000.
    mStartTimeMs = mpRecord ? qint64(mpRecord->startTime) * 1000 : 0;
    // The handles go first, because boundingPolygon() stays empty until both handles and the link
    // are there.
    calcTeminalVertex(false);
    mOutline = boundingPolygon();
    connect(this, &GAccidentZone::sigSwitchAccidentZoneInterval, this, &GAccidentZone::onSwitchAccidentZoneInterval);
}

GAccidentZone::~GAccidentZone()
{
    delete mpRecord;
}

GAccidentZone* GAccidentZone::iToGAccidentZone(IAccidentZone* zone)
{
    // Null when the zone is null or is another implementation of the interface, so callers have to
    // check the result.
    return dynamic_cast<GAccidentZone*>(zone);
}

// --- Record access ---

const QList<ZoneLane*>& GAccidentZone::zoneLanes() const
{
    // The function returns a reference, so the empty list has to outlive the call.
    static const QList<ZoneLane*> none;
    return mpRecord ? mpRecord->lanes : none;
}

double GAccidentZone::zoneLocation() const
{
    return mpRecord ? double(mpRecord->location) : 0;
}

double GAccidentZone::zoneLengthPixels() const
{
    return mpRecord ? double(mpRecord->zoneLength) : 0;
}

void GAccidentZone::setZoneExtent(double location, double length)
{
    if (!mpRecord)
        return;
    // The record holds floats, so a value read back through zoneLocation() may differ from the
    // double passed in by a rounding step.
    mpRecord->location = float(location);
    mpRecord->zoneLength = float(length);
}

// --- Geometry ---

void GAccidentZone::calcTeminalVertex(bool prepare)
{
    // Only a zone on a link is placed here; for a connector record the section given through
    // setRoad() stays as it is. The section is cleared before the search result is used, so a link
    // id that isn't found leaves the zone without a section and its outline empty rather than tied
    // to the former link.
    if (mpRecord && gpScene && mpRecord->isOnLink()) {
        GLink* link = gpScene->findGLinkByLinkID(mpRecord->roadId);
        mpSection = nullptr;
        if (link) {
            attachTo(link);
            placeOnLine(ZoneGeometry::referenceLine(link, ZoneGeometry::laneNumbers(mpRecord->lanes)));
        }
    }
    if (prepare)
        prepareGeometryChange();
}

QPolygonF GAccidentZone::boundingPolygon() const
{
    GLink* link = ZoneGeometry::asLink(mpSection);
    if (!mpStartVertex || !mpEndVertex || !mpRecord || !mpRecord->isOnLink() || !link)
        return {};
    return ZoneGeometry::linkOutline(link, mpRecord->lanes, startHandlePoint(), endHandlePoint());
}

QList<QPointF> GAccidentZone::baseGeometry() const
{
    // Built anew from where the handles are now, not taken from the stored mOutline.
    const QPolygonF polygon = boundingPolygon();
    return QList<QPointF>(polygon.begin(), polygon.end());
}

void GAccidentZone::calcRoadCenterLeftRightV3List(QList<QVector3D>& centre, QList<QVector3D>& left,
                                                  QList<QVector3D>& right) const
{
    ZoneGeometry::borderLines3D(mpSection, zoneLanes(), centre, left, right);
}

GeometryBaseInfo GAccidentZone::calcGeometryBaseInfo()
{
    // Reset first, so that a zone without a link returns an empty mesh and not the one of an
    // earlier call.
    mGeometryBaseInfo = GeometryBaseInfo();
    if (ZoneGeometry::asLink(mpSection)) {
        QList<QVector3D> centre, left, right;
        calcRoadCenterLeftRightV3List(centre, left, right);
        mGeometryBaseInfo =
            ZoneGeometry::mesh(centre, left, right, zoneLocation(), zoneLocation() + zoneLengthPixels());
    }
    return mGeometryBaseInfo;
}

void GAccidentZone::adjust()
{
    // Nothing is followed while mbPlacing is set, so moving the handles from code isn't taken for
    // a drag by the user.
    if (mbPlacing || !mpStartVertex || !mpEndVertex || !mpRecord)
        return;
    if (ZoneGeometry::asLink(mpSection)) {
        QList<QPointF> centre, left, right;
        ZoneGeometry::borderLines2D(mpSection, mpRecord->lanes, centre, left, right);
        if (centre.size() >= 2) {
            QPointF fs, fe;
            followHandlesOnLink(centre, fs, fe);
            const bool group = viewMovesGroup();
            const bool handleSelected =
                (mpStartVertex && mpStartVertex->isSelected()) || (mpEndVertex && mpEndVertex->isSelected());
            // While a handle is dragged, the first interval takes over the new extent. Without
            // this, the next switch to interval 0 would bring the old location and length back
            // into the record. This has to come after followHandlesOnLink(), as it reads the
            // record; later intervals keep their own extents.
            if (viewLeftPress() && handleSelected && !mpRecord->intervals.isEmpty() &&
                mpRecord->intervals.first()->param) {
                mpRecord->intervals.first()->param->location = mpRecord->location;
                mpRecord->intervals.first()->param->length = mpRecord->zoneLength;
            }
            // When the view moves a whole group, the handles are set again from the record;
            // otherwise they go to the points fs and fe found on the centre line.
            if (group)
                calcTeminalVertex(false);
            else
                placeHandles(fs, fe);
        }
    }
    mOutline = boundingPolygon();
    prepareGeometryChange();
}

// --- Accessors ---

int GAccidentZone::type() const
{
    return NetItemType::GAccidentZoneType;
}

long GAccidentZone::id()
{
    return mpRecord ? mpRecord->accidentZoneId : -1;
}

QString GAccidentZone::name()
{
    return mpRecord ? mpRecord->name : QString();
}

double GAccidentZone::location(UnitOfMeasure unit)
{
    return NetUnits::toUnit(zoneLocation(), unit);
}

double GAccidentZone::zoneLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(zoneLengthPixels(), unit);
}

double GAccidentZone::distToStartPoint()
{
    return zoneLocation();
}

double GAccidentZone::length()
{
    return zoneLengthPixels();
}

long GAccidentZone::roadId()
{
    return mpSection ? mpSection->id() : -1;
}

QString GAccidentZone::roadType()
{
    // Without a section the answer is "connector" as well; roadId() tells the two cases apart with
    // -1.
    return mpSection && mpSection->isLink() ? QStringLiteral("link") : QStringLiteral("connector");
}

double GAccidentZone::limitedSpeed(UnitOfMeasure unit)
{
    // The record's speed is per second; the factor 3.6 makes it per hour in thousands, so once
    // pixels are turned into metres the result is km/h: 10 m/s gives 36.
    return mpRecord ? NetUnits::toUnit(mpRecord->limitedSpeed * 3.6, unit) : 0;
}

double GAccidentZone::controlLength(UnitOfMeasure unit)
{
    return mpRecord ? NetUnits::toUnit(mpRecord->controlLength, unit) : 0;
}

int GAccidentZone::level() const
{
    return mpRecord ? mpRecord->level : 0;
}

long GAccidentZone::duration() const
{
    return mpRecord ? mpRecord->mDuration : 0;
}

int GAccidentZone::needRescue() const
{
    // Without a record this gives -1, unlike the neighbouring getters, which give 0.
    return mpRecord ? mpRecord->mNeedRescue : -1;
}

int GAccidentZone::rescueTime() const
{
    return mpRecord ? mpRecord->rescueTime : 0;
}

int GAccidentZone::waitTimeBeforeRescue() const
{
    return mpRecord ? mpRecord->waitTimeBeforeRescue : 0;
}

// --- Intervals ---

bool GAccidentZone::acceptable(const Online::DynaAccidentZoneIntervalParam& p,
                               const AccidentZoneInterval* updated) const
{
    // The comparisons are strict: an interval of zero length (start 300, end 300) is refused, and
    // so is a location of exactly 0, while a start time of 0 passes.
    if (!mpRecord || p.startTime >= p.endTime || p.startTime < 0 || p.endTime < 0 || p.length <= 0 || p.location <= 0 ||
        p.limitedSpeed <= 0 || p.controlLength <= 0 || p.mlFromLaneNumber.isEmpty())
        return false;
    const QList<AccidentZoneInterval*>& intervals = mpRecord->intervals;
    // A new interval goes behind the last one: it neighbours only that one (a zone without
    // intervals has no end to wait for). An updated one keeps its place between the interval
    // before it and the one after it, so its window may move only within that gap; touching
    // seconds are accepted as they are for an added interval.
    const int index = updated ? intervals.indexOf(const_cast<AccidentZoneInterval*>(updated)) : intervals.size();
    // An `updated` that isn't in this zone's list has index -1 and is refused.
    if (index < 0)
        return false;
    // With intervals 0 to 300 and 300 to 600, an added one has index 2 and must start at 600 or
    // later: 600 to 900 passes, 500 to 900 doesn't.
    if (index > 0 && p.startTime < intervals.at(index - 1)->endTime())
        return false;
    // An added interval has no successor and passes here. With 0 to 300, 300 to 600 and 600 to
    // 900, an update of the middle one may end at 600 at the latest.
    return index + 1 >= intervals.size() || p.endTime <= intervals.at(index + 1)->startTime();
}

namespace accidentzone_detail {

// Writes checked parameters into an interval, turning metres into the pixels the record uses; the
// speed becomes pixels per second in the same way. It checks nothing itself, so acceptable() has
// to run before it. An existing parameter object is reused, which keeps pointers to it valid
// across an update.
void fillInterval(AccidentZoneInterval* interval, const Online::DynaAccidentZoneIntervalParam& p)
{
    interval->mStartTime = int(p.startTime);
    interval->mEndTime = int(p.endTime);
    if (!interval->param)
        interval->param = new AccidentZoneIntervalParam();
    interval->param->length = float(NetUnits::metresToPixels(p.length));
    interval->param->location = float(NetUnits::metresToPixels(p.location));
    interval->param->limitedSpeed = NetUnits::metresToPixels(p.limitedSpeed);
    interval->param->controlLength = NetUnits::metresToPixels(p.controlLength);
    interval->param->laneNumbers = p.mlFromLaneNumber;
}

} // namespace accidentzone_detail

IAccidentZoneInterval* GAccidentZone::addAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam p)
{
    // Checked before an id is drawn, so a refused request uses up no id. It also refuses a missing
    // record, which is why mpRecord is used below without a test.
    if (!acceptable(p))
        return nullptr;
    long newId = 0;
    if (!IdAllocator::current().next(QStringLiteral("AccidentZoneInterval"), newId) || newId <= 0)
        return nullptr;
    auto* interval = new AccidentZoneInterval();
    interval->mIntervalId = int(newId);
    interval->mAccidentZoneId = int(mpRecord->accidentZoneId);
    accidentzone_detail::fillInterval(interval, p);
    // Appending keeps the list in time order, since the check lets a new interval start only at or
    // after the end of the last one. The record owns the interval from here on; the caller gets a
    // borrowed pointer.
    mpRecord->intervals.append(interval);
    return interval;
}

bool GAccidentZone::updateAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam p)
{
    if (!mpRecord || p.accidentZoneId != mpRecord->accidentZoneId)
        return false;
    // The cast down from the interface holds because the search returns only entries of the
    // record's own list, which are AccidentZoneInterval objects; a null result stays null.
    auto* interval = static_cast<AccidentZoneInterval*>(findAccidentZoneIntervalById(p.id));
    if (!interval || !acceptable(p, interval))
        return false;
    // Filled in place: the interval keeps its id, its position in the list and its address.
    accidentzone_detail::fillInterval(interval, p);
    return true;
}

void GAccidentZone::removeAccidentZoneInterval(long intervalId)
{
    auto* interval = static_cast<AccidentZoneInterval*>(findAccidentZoneIntervalById(intervalId));
    if (!interval)
        return;
    // Taken out of the list before it is deleted, so the list never holds a dead pointer; pointers
    // handed out earlier become invalid. Removing 300 to 600 from between two neighbours leaves a
    // gap that an added interval can't fill, as it goes behind the last one, but an update may
    // stretch a neighbour into it.
    mpRecord->intervals.removeAll(interval);
    delete interval;
}

QList<IAccidentZoneInterval*> GAccidentZone::accidentZoneIntervals()
{
    // A new list of borrowed pointers: changing the list doesn't change the zone, changing an
    // interval does.
    QList<IAccidentZoneInterval*> result;
    if (mpRecord)
        for (AccidentZoneInterval* interval : mpRecord->intervals)
            result.append(interval);
    return result;
}

IAccidentZoneInterval* GAccidentZone::findAccidentZoneIntervalById(long intervalId)
{
    if (mpRecord)
        for (AccidentZoneInterval* interval : mpRecord->intervals)
            if (interval->mIntervalId == intervalId)
                return interval;
    return nullptr;
}

// Matches the exact start second, not the window: for an interval from 300 to 600, 300 finds it
// and 450 gives null.
IAccidentZoneInterval* GAccidentZone::findAccidentZoneIntervalByStartTime(long startTime)
{
    if (mpRecord)
        for (AccidentZoneInterval* interval : mpRecord->intervals)
            if (interval->mStartTime == startTime)
                return interval;
    return nullptr;
}

void GAccidentZone::onSwitchAccidentZoneInterval(int intervalNumber)
{
    // The slot may run well after the signal was emitted, and intervals can have been removed in
    // between, so the number is checked against the present list.
    if (!mpRecord || intervalNumber < 0 || intervalNumber >= mpRecord->intervals.size())
        return;
    // The record has to take the interval's values first, since the handles are placed from it;
    // adjust() then renews the outline from the handles.
    mpRecord->setVariableParamByInterval(mpRecord->intervals.at(intervalNumber));
    calcTeminalVertex(false);
    adjust();
}

// --- Storage ---

bool GAccidentZone::insertRecord(QSqlDatabase& db)
{
    // Writes the zone row first, then its lanes, then its intervals, and stops at the first
    // failure. Rows written before that stay in the database unless the caller undoes them, as no
    // transaction is opened here.
    if (!mpRecord || mpRecord->accidentZoneId <= 0)
        return false;
    const bool withNetId = ZoneRows::keyedByNetwork(db);
    const qlonglong zoneId = mpRecord->accidentZoneId;
    // A zone without a name is stored under its number: id 12 gives the name "12".
    const QString rowName = mpRecord->name.isEmpty() ? QString::number(zoneId) : mpRecord->name;
    if (!ZoneRows::insertRow(db, QStringLiteral("AccidentZone"),
                             {{"accidentZoneId", zoneId},
                              {"name", rowName},
                              {"location", double(mpRecord->location)},
                              {"zoneLength", double(mpRecord->zoneLength)},
                              {"roadId", qlonglong(mpRecord->roadId)},
                              {"roadType", mpRecord->roadType},
                              {"duration", mpRecord->mDuration},
                              {"startTime", mpRecord->startTime},
                              {"limitedSpeed", mpRecord->limitedSpeed},
                              {"controlLength", mpRecord->controlLength}},
                             withNetId))
        return false;
    for (const ZoneLane* lane : mpRecord->lanes) {
        if (!ZoneRows::insertRow(
                db, QStringLiteral("AccidentZoneWithLane"),
                {{"accidentZoneId", zoneId}, {"laneNumber", lane->laneNumber}, {"toLaneNumber", lane->toLaneNumber}},
                withNetId))
            return false;
    }
    for (const AccidentZoneInterval* interval : mpRecord->intervals) {
        // An interval without parameters still gets its row, filled with the values of a
        // default-constructed parameter object.
        const AccidentZoneIntervalParam defaults;
        const AccidentZoneIntervalParam& p = interval->param ? *interval->param : defaults;
        if (!ZoneRows::insertRow(
                db, QStringLiteral("AccidentZoneInterval"),
                {{"intervalID", interval->mIntervalId},
                 {"accidentZoneID", zoneId},
                 {"startTime", interval->mStartTime},
                 {"endTime", interval->mEndTime},
                 {"zoneLength", p.length},
                 {"location", p.location},
                 {"limitedSpeed", p.limitedSpeed},
                 {"controlLength", p.controlLength},
                 {"lAccidentZoneWithLaneNumber", AccidentZoneInterval::listToJsonString(p.laneNumbers)}},
                withNetId))
            return false;
    }
    return true;
}

// --- Drawing ---

QRectF GAccidentZone::boundingRect() const
{
    // The shape gets 5 m to the left and top and 10 m to the right and bottom; after the union
    // with the text, another 5 m is added on every side.
    const double m5 = NetUnits::metresToPixels(5);
    const QRectF r = shape().boundingRect().adjusted(-m5, -m5, 2 * m5, 2 * m5);
    QFont font(QStringLiteral("宋体"));
    font.setWeight(75);
    // Qt accepts only point sizes above 0, so a small scale is held at 1.
    font.setPointSizeF(std::max(1.0, NetUnits::metresToPixels(3)));
    const long zoneId = mpRecord ? mpRecord->accidentZoneId : -1;
    const QRectF t = QFontMetricsF(font).boundingRect(gNetWords[NetWord::AccidentZoneLabel].arg(zoneId));
    return r.united(t).adjusted(-m5, -m5, m5, m5);
}

void GAccidentZone::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!NetworkSettings::ofOpenNetwork().display.detailVisible)
        return;
    const bool selected = isSelected();
    painter->setPen(ItemPainting::metrePen(selected ? QColor(Qt::yellow) : QColor("#cdcd00"), 0.2, Qt::SolidLine,
                                           Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QBrush(selected ? QColor(Qt::yellow) : QColor(Qt::darkRed)));
    painter->drawPath(shape());
    drawLabel(painter, selected ? QColor(Qt::red) : QColor(Qt::white));
}

void GAccidentZone::drawLabel(QPainter* painter, const QColor& colour)
{
    const QList<ZoneLane*>& lanes = zoneLanes();
    if (!mpRecord || lanes.isEmpty())
        return;
    const QString text = gNetWords[NetWord::AccidentZoneLabel].arg(mpRecord->name);
    const double size = NetUnits::metresToPixels(3);
    if (GLink* link = ZoneGeometry::asLink(mpSection)) {
        // The middle entry carries the label: index 1 of three lanes, index 2 of four.
        GLane* lane = ZoneGeometry::laneByNumber(link, lanes.at(lanes.size() / 2)->laneNumber);
        if (!lane)
            return;
        // An odd number of lanes has a middle lane, whose centre line is used. An even number has
        // none, so the text follows the right border of the entry at half the count.
        const QList<QPointF> line = lanes.size() % 2 == 1 ? lane->centerBreakPoints() : lane->rightBreakPoints();
        // Halfway along the zone: location 100 and length 50 put the text at 125.
        ZoneGeometry::drawLabel(painter, line, zoneLocation() + zoneLengthPixels() * 0.5, text, std::max(1.0, size),
                                colour);
    } else if (GConnector* connector = ZoneGeometry::asConnector(mpSection)) {
        // On a connector the first lane entry is used, and the text sits at the start of the zone,
        // not at its middle.
        GLaneConnector* lc =
            ZoneGeometry::laneConnectorByNumbers(connector, lanes.first()->laneNumber, lanes.first()->toLaneNumber);
        if (lc)
            ZoneGeometry::drawLabel(painter, lc->centerPoints().toList(), zoneLocation(), text, size, colour);
    }
}

void GAccidentZone::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // This only schedules a repaint, which then shows the state the base handler below leaves
    // behind.
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}
