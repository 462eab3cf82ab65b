// The IVehicle accessors of the running vehicle: identity, sizes and speeds of its record, its
// position through the driving state, neighbours, passengers, tags and plug-in data.
#include <QColor>
#include <QJsonValue>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILaneObject.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "RunDrawing.h"
#include "RunImage.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleType.h"

namespace {
// The getters convert through this on the way out; setLength() goes the other way with
// NetUnits::fromUnit(), so the record itself keeps one unit.
double inUnit(double value, UnitOfMeasure unit)
{
    return NetUnits::toUnit(value, unit);
}

// The lane of that number on a road that is a link, from the link's own lane list (no copy of it
// in every step); null when the link has none of that number.
GLane* laneNumbered(ISection* road, int number)
{
    // The tests run left to right, so the list is read only for a link that was found and at()
    // never sees a number outside it. On a link with three lanes, 0, 1 and 2 give a lane, while -1
    // and 3 give null.
    GLink* link = runimage::gLink(road->castToLink());
    return link && number >= 0 && number < link->mlGLane.size() ? link->mlGLane.at(number) : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Identity, sizes and speeds
// ---------------------------------------------------------------------------------------------

long GVehicle::id()
{
    // 0 is the answer for a vehicle without a record.
    return mpVehicle ? mpVehicle->mId : 0;
}

void GVehicle::setId(long id)
{
    if (mpVehicle)
        mpVehicle->mId = id;
    clearModelSlots(); // the models' records were found for the former id
    takeLook();        // the id label
}

int GVehicle::takeModelSlot()
{
    // One counter for the whole program: fetch_add() returns the value before the addition, so the
    // first caller gets 0, and two threads asking at once get different slots. It never goes down,
    // so a slot is not handed out twice, and once kModelSlots are taken each further call answers
    // -1, which the caller has to handle.
    static std::atomic<int> taken{0};
    const int slot = taken.fetch_add(1);
    return slot < kModelSlots ? slot : -1;
}

quint64 GVehicle::nextModelSlotKey()
{
    // Pre-increment makes 1 the first key, so the 0 that clearModelSlots() writes is not a key
    // anyone was given.
    static std::atomic<quint64> last{0};
    return ++last;
}

void GVehicle::clearModelSlots()
{
    for (ModelSlot& slot : mModelSlots)
        slot = {nullptr, 0};
}

QString GVehicle::name()
{
    return mName;
}

// While lookInDrawingHook() gives a look, the answer comes from that look and not from the record,
// which may have changed since the look was taken. width(), color(), picture() and the type
// getters make the same choice.
double GVehicle::length(UnitOfMeasure unit)
{
    if (const DrawnLook* drawn = lookInDrawingHook())
        return inUnit(drawn->length, unit);
    return mpVehicle ? inUnit(mpVehicle->mLength, unit) : 0;
}

// With bRestWidth the width keeps its proportion to the length: a record of length 4 and width 2
// set to length 6 gets width 2 * 6 / 4 = 3. Without it the width stays as it is.
void GVehicle::setLength(double len, bool bRestWidth, UnitOfMeasure unit)
{
    if (!mpVehicle)
        return;
    // Converted before the comparison, since the record's length is not in the caller's unit.
    const double length = NetUnits::fromUnit(len, unit);
    if (length == mpVehicle->mLength)
        return; // the size it has: neither the record nor the look changes
    // A record of length 0 has no proportion to keep, and the division would fail on it; its width
    // then stays.
    if (bRestWidth && mpVehicle->mLength != 0)
        mpVehicle->mWidth *= length / mpVehicle->mLength;
    // Stored after the width, because the ratio above needs the former length.
    mpVehicle->mLength = length;
    // The kernel drives with the new size from now on; the item is drawn with it from the GUI
    // thread's next refresh (a recorded picture keeps the size it was recorded with).
    takeLook();
}

// Takes no unit, unlike length(): the stored value is returned unconverted.
double GVehicle::width()
{
    if (const DrawnLook* drawn = lookInDrawingHook())
        return drawn->width;
    return mpVehicle ? mpVehicle->mWidth : 0;
}

// Gives the form #RRGGBB in capitals, such as #FF8000, without the alpha part; empty when there is
// no record.
QString GVehicle::color()
{
    if (const DrawnLook* drawn = lookInDrawingHook())
        return drawn->color.name(QColor::HexRgb).toUpper();
    return mpVehicle ? mpVehicle->mColor.name(QColor::HexRgb).toUpper() : QString();
}

void GVehicle::setColor(QString color)
{
    if (!mpVehicle || color.isEmpty())
        return;
    // QColor reads both the #RRGGBB form and colour names; text it cannot read gives an invalid
    // colour, and the vehicle then keeps the one it has.
    const QColor c(color);
    if (!c.isValid())
        return;
    // The models set a vehicle's colour again in every step it keeps a state: the same colour
    // changes nothing, and the look is not taken again for it.
    if (c == mpVehicle->mColor)
        return;
    // The record is changed before takeLook(), so that the new look is taken from the new colour.
    mpVehicle->mColor = c;
    takeLook();
}

void GVehicle::setVehiType(int code)
{
    if (!mpVehicle)
        return;
    // init() has to come before createPicture(), which would otherwise work from the former type's
    // record.
    mpVehicle->init(VehicleType::findVeicleType(ghVehicleType, code));
    createPicture(); // and the look: the item keeps the former type's until it takes the new one
}

double GVehicle::simuTimeOnCreate()
{
    return mSimuTimeOnCreate;
}

// 0 is also the answer without a driving state, so it does not by itself tell that a stop time was
// recorded.
long GVehicle::simuTimeOnStop()
{
    return mpVehicleDriving ? long(mpVehicleDriving->times().stoppedAtMs()) : 0;
}

double GVehicle::desirSpeed()
{
    return mpVehicle ? mpVehicle->mDesirSpeed : 0;
}

// Stored as given, without unit conversion or range check, and dropped silently when there is no
// record. The setters of maximum speed, acceleration and deceleration below work the same way;
// none of them takes a new look.
void GVehicle::setDesirSpeed(double speed)
{
    if (mpVehicle)
        mpVehicle->mDesirSpeed = speed;
}

double GVehicle::maxSpeed()
{
    return mpVehicle ? mpVehicle->mMaxSpeed : 0;
}

void GVehicle::setMaxSpeed(double maxSpeed)
{
    if (mpVehicle)
        mpVehicle->mMaxSpeed = maxSpeed;
}

double GVehicle::maxAcce()
{
    return mpVehicle ? mpVehicle->mMaxAcce : 0;
}

void GVehicle::setMaxAcce(double acce)
{
    if (mpVehicle)
        mpVehicle->mMaxAcce = acce;
}

double GVehicle::maxDece()
{
    return mpVehicle ? mpVehicle->mMaxDece : 0;
}

void GVehicle::setMaxDece(double dece)
{
    if (mpVehicle)
        mpVehicle->mMaxDece = dece;
}

// The limits come from the driving state, not from the record, and it is handed the unit to
// convert itself, so inUnit() must not be applied on top.
double GVehicle::limitMaxSpeed(UnitOfMeasure unit)
{
    return mpVehicleDriving ? mpVehicleDriving->limitMaxSpeed(unit) : 0;
}

double GVehicle::limitMinSpeed(UnitOfMeasure unit)
{
    return mpVehicleDriving ? mpVehicleDriving->limitMinSpeed(unit) : 0;
}

double GVehicle::desirAcce()
{
    return mpVehicle ? mpVehicle->mDesirAcce : 0;
}

void GVehicle::setDesirAcce(double acce)
{
    if (mpVehicle)
        mpVehicle->mDesirAcce = acce;
}

double GVehicle::desireDece()
{
    return mpVehicle ? mpVehicle->mDesirDece : 0;
}

void GVehicle::setDesireDece(double dece)
{
    if (mpVehicle)
        mpVehicle->mDesirDece = dece;
}

long GVehicle::vehicleTypeCode()
{
    if (const DrawnLook* drawn = lookInDrawingHook())
        return drawn->typeCode;
    return mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
}

QString GVehicle::vehicleTypeName()
{
    if (const DrawnLook* drawn = lookInDrawingHook())
        return drawn->typeName;
    return mpVehicle ? mpVehicle->mVehicleType.vehicleTypeName : QString();
}

bool GVehicle::isCommercialVehicle()
{
    return mpVehicle && mpVehicle->mVehicleType.commercialVehicle;
}

int GVehicle::maxPassengerCapacity()
{
    return mpVehicle ? mpVehicle->mVehicleType.maxPassengerCapacity : 0;
}

bool GVehicle::isMotor() const
{
    return mpVehicleDriving && mpVehicleDriving->isMotor();
}

// ---------------------------------------------------------------------------------------------
// Road and position
// ---------------------------------------------------------------------------------------------

ILink* GVehicle::startLink()
{
    // The start may be a section that is not a link; it then gives null here rather than a wrongly
    // cast pointer.
    return mpStartLink && mpStartLink->isLink() ? mpStartLink->castToLink() : nullptr;
}

long GVehicle::startSimuTime()
{
    return long(mStartSimuTime);
}

// The type is lost in void*, so the caller must ask roadIsLink() and cast back to exactly the
// pointer type that castToLink() or castToConnector() returned. Casting to another base class
// could give a wrong address, as bases of one object may lie at different offsets.
void* GVehicle::road()
{
    ISection* road = currentPosition().mpRoad;
    if (!road)
        return nullptr;
    if (road->isLink())
        return road->castToLink();
    return road->castToConnector();
}

long GVehicle::roadId()
{
    // Read from the motion's own id, without going through currentPosition() as section() does; 0
    // without a driving state.
    return mpVehicleDriving ? mpVehicleDriving->motion().roadId() : 0;
}

ISection* GVehicle::section()
{
    return currentPosition().mpRoad;
}

bool GVehicle::roadIsLink()
{
    // The road alone, as the position gives it (asked for every vehicle in every batch).
    ISection* road = mpVehicleDriving ? mpVehicleDriving->getCurrRoad() : nullptr;
    return road && road->isLink();
}

QString GVehicle::roadName()
{
    ISection* road = currentPosition().mpRoad;
    return road ? road->name() : QString();
}

int GVehicle::roadType()
{
    ISection* road = currentPosition().mpRoad;
    // -1 marks a vehicle that is on no road.
    return road ? road->gtype() : -1;
}

// Lane numbers count on links alone: on a connector this is null, and laneConnector() is the one
// to ask.
GLane* GVehicle::laneAtNumber() const
{
    if (!mpVehicleDriving)
        return nullptr;
    ISection* road = currentPosition().mpRoad;
    if (!road || !road->isLink())
        return nullptr;
    return laneNumbered(road, mpVehicleDriving->motion().laneNumber());
}

// Just the reference that fits the road is written: lane on a link, laneConnector otherwise, and
// neither without a road. Callers must set both to null first, as laneObj() and
// lLaneObjectVertex() do, or they may read a stale pointer.
ILaneObject* GVehicle::laneObj(GLane*& lane, GLaneConnector*& laneConnector)
{
    // One read of the position serves both answers (the lane of a link from the same road); a
    // position on a road comes from the driving state, so it is there to give the lane number.
    const RoadAndSegmIndex position = currentPosition();
    return laneObjectAt(position, position.mpRoad ? mpVehicleDriving->motion().laneNumber() : -1, &lane,
                        &laneConnector);
}

// Either out pointer may be null when the caller does not want that answer. On a link with no lane
// of the given number, the result and *lane are both null, so a road alone does not promise a lane
// object.
ILaneObject* GVehicle::laneObjectAt(const RoadAndSegmIndex& position, int laneNumber, GLane** lane,
                                    GLaneConnector** laneConnector)
{
    if (!position.mpRoad)
        return nullptr;
    if (position.mpRoad->isLink()) {
        GLane* found = laneNumbered(position.mpRoad, laneNumber);
        if (lane)
            *lane = found;
        return found;
    }
    if (laneConnector)
        *laneConnector = position.mpLaneConnector;
    return position.mpLaneConnector;
}

ILaneObject* GVehicle::laneObj()
{
    GLane* lane = nullptr;
    GLaneConnector* laneConnector = nullptr;
    return laneObj(lane, laneConnector);
}

ILane* GVehicle::lane()
{
    return laneAtNumber();
}

long GVehicle::laneId()
{
    GLane* lane = laneAtNumber();
    return lane ? lane->id() : 0;
}

ILaneConnector* GVehicle::laneConnector()
{
    const RoadAndSegmIndex position = currentPosition();
    // The road is tested as well as the pointer, so that a position on a link never answers with a
    // lane connector.
    return position.mpRoad && !position.mpRoad->isLink() ? position.mpLaneConnector : nullptr;
}

// Answers while the vehicle is on a lane connector; on a link it is null, and toLaneId() then
// gives 0.
ILane* GVehicle::toLane()
{
    ILaneConnector* lc = laneConnector();
    return lc ? lc->toLane() : nullptr;
}

long GVehicle::toLaneId()
{
    ILane* lane = toLane();
    return lane ? lane->id() : 0;
}

int GVehicle::segmIndex()
{
    const RoadAndSegmIndex position = currentPosition();
    // -1 for no road, since 0 is a usable index.
    return position.mpRoad ? position.mSegmIndex : -1;
}

long GVehicle::currBatchNumber()
{
    return mCurrBatchNumber;
}

QList<QPointF> GVehicle::lLaneObjectVertex(UnitOfMeasure unit)
{
    // Both start as null because laneObj() fills in one of them at most; which one is set later
    // tells link from connector.
    GLane* lane = nullptr;
    GLaneConnector* laneConnector = nullptr;
    ILaneObject* object = laneObj(lane, laneConnector);
    if (!object)
        return {};
    // Metric points come from the lane object's own conversion; the branches below return the
    // stored centre points without converting them.
    if (unit == Metric)
        return object->centerBreakPoints(Metric);
    if (lane) {
        const QList<QPointF>* points = lane->centerPoints();
        return points ? *points : QList<QPointF>();
    }
    // No null test is needed: object is not null and lane is, so laneObj() must have set
    // laneConnector to that same object.
    return laneConnector->centerPoints().toList();
}

IVehicleDriving* GVehicle::vehicleDriving()
{
    return mpVehicleDriving;
}

IRouting* GVehicle::routing()
{
    return mpVehicleDriving ? mpVehicleDriving->routing() : nullptr;
}

// Without a driving state this is the point (0, 0), which cannot be told from a vehicle standing
// at the origin.
QPointF GVehicle::pos(UnitOfMeasure unit)
{
    if (!mpVehicleDriving)
        return QPointF();
    return NetUnits::toUnit(QPointF(mpVehicleDriving->motion().x(), mpVehicleDriving->motion().y()), unit);
}

QPointF GVehicle::vertPoint() const
{
    if (!mpVehicleDriving)
        return QPointF();
    // While the lane changer's trace has points, the trace gives the position; with an empty trace
    // the motion's x and y do. No unit conversion is made in either case.
    if (!mpVehicleDriving->laneChanger().trace().points().isEmpty())
        return mpVehicleDriving->laneChanger().trace().vertPoint();
    return QPointF(mpVehicleDriving->motion().x(), mpVehicleDriving->motion().y());
}

double GVehicle::zValue(UnitOfMeasure unit)
{
    return mpVehicleDriving ? inUnit(mpVehicleDriving->motion().z(), unit) : 0;
}

double GVehicle::v3z()
{
    // Handed on unconverted, unlike zValue().
    return mpVehicleDriving ? mpVehicleDriving->motion().height3D() : 0;
}

double GVehicle::acce(UnitOfMeasure unit)
{
    return mpVehicleDriving ? inUnit(mpVehicleDriving->seenAcceleration(), unit) : 0;
}

double GVehicle::currSpeed(UnitOfMeasure unit)
{
    return mpVehicleDriving ? inUnit(mpVehicleDriving->currSpeedValue(), unit) : 0;
}

double GVehicle::angle()
{
    return mpVehicleDriving ? mpVehicleDriving->motion().angle() : 0;
}

QPicture GVehicle::picture()
{
    // A look may hold no picture; an empty QPicture is returned then, not the vehicle's current
    // one.
    if (const DrawnLook* drawn = lookInDrawingHook())
        return drawn->picture ? *drawn->picture : QPicture();
    return mpPicture ? *mpPicture : QPicture();
}

bool GVehicle::isStarted()
{
    return mbStarted;
}

void GVehicle::useCache(bool bCache)
{
    const CacheMode mode = bCache ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache;
    // The toolkit's items are not thread-safe, and a script asks this from its afterStep on the
    // driving thread: a change of the cache there drops the item's cached picture while the GUI
    // thread may be painting from it. Off the scene's thread, an item that a toolkit scene holds
    // takes the change from the GUI thread's refresh.
    {
        // The scene test and the storing of the wish are done under one hold of the lock. It is
        // shared, so several driving threads can be here together. The inner block ends it before
        // setCacheMode() is called below.
        const std::shared_lock<std::shared_mutex> handOver = rundrawing::handOverLock();
        if (!rundrawing::onSceneThread() && scene()) {
            mWantedCacheMode.store(int(mode));
            return;
        }
    }
    // Drops a wish still waiting, since this call is newer. If a driving thread had asked for the
    // cache and the scene's thread now switches it off, the next applyWantedCacheMode() would
    // otherwise switch it on again.
    mWantedCacheMode.store(-1);
    setCacheMode(mode);
}

void GVehicle::applyWantedCacheMode()
{
    // Reading and clearing are one atomic step, so a wish stored by a driving thread in between is
    // not wiped out. The test below must include 0, because NoCache has that value; -1 alone means
    // that nothing is wanted.
    const int wanted = mWantedCacheMode.exchange(-1);
    if (wanted >= 0)
        setCacheMode(CacheMode(wanted));
}

double GVehicle::initSpeed(double speed, UnitOfMeasure unit)
{
    return mpVehicleDriving ? mpVehicleDriving->speeds().start(speed, unit) : 0;
}

// ---------------------------------------------------------------------------------------------
// Neighbours
// ---------------------------------------------------------------------------------------------

GVehicle* GVehicle::gvehicleFront() const
{
    // Null has two meanings here and in the five getters below: no driving state, or no such
    // neighbour in the record.
    return mpVehicleDriving ? mpVehicleDriving->neighbours().record().mpFront : nullptr;
}
GVehicle* GVehicle::gvehicleRear() const
{
    return mpVehicleDriving ? mpVehicleDriving->neighbours().record().mpRear : nullptr;
}
GVehicle* GVehicle::gvehicleLFront() const
{
    return mpVehicleDriving ? mpVehicleDriving->neighbours().record().mpLFront : nullptr;
}
GVehicle* GVehicle::gvehicleLRear() const
{
    return mpVehicleDriving ? mpVehicleDriving->neighbours().record().mpLRear : nullptr;
}
GVehicle* GVehicle::gvehicleRFront() const
{
    return mpVehicleDriving ? mpVehicleDriving->neighbours().record().mpRFront : nullptr;
}
GVehicle* GVehicle::gvehicleRRear() const
{
    return mpVehicleDriving ? mpVehicleDriving->neighbours().record().mpRRear : nullptr;
}

IVehicle* GVehicle::vehicleFront()
{
    // GVehicle is converted to its IVehicle base for callers that know the interface alone; null
    // stays null.
    GVehicle* v = gvehicleFront();
    return v ? static_cast<IVehicle*>(v) : nullptr;
}
IVehicle* GVehicle::vehicleRear()
{
    GVehicle* v = gvehicleRear();
    return v ? static_cast<IVehicle*>(v) : nullptr;
}
IVehicle* GVehicle::vehicleLFront()
{
    GVehicle* v = gvehicleLFront();
    return v ? static_cast<IVehicle*>(v) : nullptr;
}
IVehicle* GVehicle::vehicleLRear()
{
    GVehicle* v = gvehicleLRear();
    return v ? static_cast<IVehicle*>(v) : nullptr;
}
IVehicle* GVehicle::vehicleRFront()
{
    GVehicle* v = gvehicleRFront();
    return v ? static_cast<IVehicle*>(v) : nullptr;
}
IVehicle* GVehicle::vehicleRRear()
{
    GVehicle* v = gvehicleRRear();
    return v ? static_cast<IVehicle*>(v) : nullptr;
}

// Each use defines one getter that reads a field of the neighbour record and converts it. The 0
// given without a driving state looks like a real distance or speed, so callers should first check
// that the neighbour exists, for instance with vehicleFront().
#define KOVA_NEIGHBOUR_VALUE(name, field)                                                                              \
    double GVehicle::name(UnitOfMeasure unit)                                                                          \
    {                                                                                                                  \
        return mpVehicleDriving ? inUnit(mpVehicleDriving->neighbours().record().field, unit) : 0;                     \
    }
// The first argument is the method's name, the second the record's field. They do not match word
// for word: vehiHeadwaytoRear reads mHeadwayRear, and the LLane and RLane methods read the fields
// with a plain L or R.
KOVA_NEIGHBOUR_VALUE(vehiDistFront, mDistFront)
KOVA_NEIGHBOUR_VALUE(vehiSpeedFront, mSpeedFront)
KOVA_NEIGHBOUR_VALUE(vehiDistRear, mDistRear)
KOVA_NEIGHBOUR_VALUE(vehiSpeedRear, mSpeedRear)
KOVA_NEIGHBOUR_VALUE(vehiHeadwayFront, mHeadwayFront)
KOVA_NEIGHBOUR_VALUE(vehiHeadwaytoRear, mHeadwayRear)
KOVA_NEIGHBOUR_VALUE(vehiDistLLaneFront, mDistLFront)
KOVA_NEIGHBOUR_VALUE(vehiSpeedLLaneFront, mSpeedLFront)
KOVA_NEIGHBOUR_VALUE(vehiDistLLaneRear, mDistLRear)
KOVA_NEIGHBOUR_VALUE(vehiSpeedLLaneRear, mSpeedLRear)
KOVA_NEIGHBOUR_VALUE(vehiDistRLaneFront, mDistRFront)
KOVA_NEIGHBOUR_VALUE(vehiSpeedRLaneFront, mSpeedRFront)
KOVA_NEIGHBOUR_VALUE(vehiDistRLaneRear, mDistRRear)
KOVA_NEIGHBOUR_VALUE(vehiSpeedRLaneRear, mSpeedRRear)
#undef KOVA_NEIGHBOUR_VALUE

NeighborVehicle GVehicle::neighborVehicle(bool)
{
    // The bool parameter is ignored; the result is an object of the caller's own,
    // default-constructed when there is no driving state.
    if (!mpVehicleDriving)
        return NeighborVehicle();
    return mpVehicleDriving->neighbours().startedCopy();
}

bool GVehicle::judgeIfSpecialFirstVehi(bool flag)
{
    // A true flag always answers false. roadIsLink() is true only with a driving state, which is
    // why the pointer is used below without a test of its own; keep this check in front.
    if (flag || !roadIsLink())
        return false;
    return mpVehicleDriving->neighbours().leads(*mpVehicleDriving, true);
}

GVehicle* GVehicle::castOtherImplementation(IVehicle* vehicle)
{
    // Checked at run time: null for an IVehicle that is not a GVehicle, and for a null argument,
    // so callers must test the result.
    return dynamic_cast<GVehicle*>(vehicle);
}

// ---------------------------------------------------------------------------------------------
// Passengers, tags and plug-in data
// ---------------------------------------------------------------------------------------------

int GVehicle::passengerCount()
{
    return mPassengerCount;
}

int GVehicle::availableSeatCount()
{
    // The count can exceed the capacity, for example after setVehiType() chose a smaller type:
    // with 4 places and 6 people this gives 0, not -2.
    return qMax(0, maxPassengerCapacity() - mPassengerCount);
}

// Returns how many got in, which may be fewer than asked. With capacity 5, 3 aboard and n = 4, two
// seats are free: 2 is returned and the count becomes 5.
int GVehicle::boardPassengers(int n)
{
    n = qMax(0, n); // a negative count would let the driver off
    const int seats = availableSeatCount();
    const int taken = n > seats ? seats : n;
    mPassengerCount += taken;
    return taken;
}

int GVehicle::alightPassengers(int n)
{
    n = qMax(0, n); // a negative count would board people past the seats
    // One person, the driver, has to stay. With 4 aboard and n = 10, 3 get off and the count is 1;
    // n = 3 does not enter this branch and ends at the same count by the subtraction below.
    if (n > mPassengerCount - 1) {
        const int left = mPassengerCount - 1;
        mPassengerCount = 1;
        return left;
    }
    mPassengerCount -= n;
    return n;
}

bool GVehicle::isHookedUp()
{
    return mbHookedUp;
}

void GVehicle::setHookedUp(bool bHookedUp)
{
    mbHookedUp = bHookedUp;
}

void GVehicle::setTag(long tag)
{
    mTag = tag;
}

long GVehicle::tag()
{
    return mTag;
}

void GVehicle::setTextTag(QString text)
{
    mTextTag = text;
}

QString GVehicle::textTag()
{
    return mTextTag;
}

// The vehicle takes over the block and releases the former one with std::free(), so it must come
// from malloc() or its relatives, not from new. Passing the same pointer again keeps the block;
// passing null releases it.
void GVehicle::setDynaInfo(void* pDynaInfo)
{
    if (pDynaInfo != mpDynaInfo)
        std::free(mpDynaInfo);
    mpDynaInfo = pDynaInfo;
}

// The block still belongs to the vehicle: the caller must not free it, and the pointer is dead
// once setDynaInfo() is given another.
void* GVehicle::dynaInfo()
{
    return mpDynaInfo;
}

void GVehicle::setJsonInfo(QJsonObject info)
{
    // Replaces the whole object, including entries made earlier through setJsonProperty().
    mJsonInfo = info;
}

QJsonObject GVehicle::jsonInfo()
{
    return mJsonInfo;
}

QVariant GVehicle::jsonProperty(QString propName)
{
    // A name that is not there gives an invalid QVariant, so isValid() tells it from a stored
    // value.
    return mJsonInfo.contains(propName) ? mJsonInfo.value(propName).toVariant() : QVariant();
}

void GVehicle::setJsonProperty(QString key, QVariant value)
{
    // An invalid or null value leaves the entry as it was, so this method cannot be used to remove
    // or blank a key.
    if (!value.isValid() || value.isNull())
        return;
    mJsonInfo.insert(key, QJsonValue::fromVariant(value));
}

QVariant GVehicle::otherProperty(int vehiOtherPropertyType)
{
    return mhOtherProperty.value(vehiOtherPropertyType);
}

void GVehicle::setOtherProperty(int vehiOtherPropertyType, QVariant value)
{
    // Unlike setJsonProperty(), this stores an invalid or null value too, replacing the one held
    // for that type.
    mhOtherProperty.insert(vehiOtherPropertyType, value);
}

void GVehicle::setIsPermitForVehicleDraw(bool bDraw)
{
    // The permission is kept by the driving state's plug-in part; without a driving state the call
    // has no effect.
    if (mpVehicleDriving)
        mpVehicleDriving->plugin().permitDraw(bDraw);
}

// ---------------------------------------------------------------------------------------------
// Steps per call of the plug-in hooks, per vehicle
// ---------------------------------------------------------------------------------------------

#define KOVA_STEPS_SETTER(name)                                                                                        \
    void GVehicle::setSteps_##name(int steps)                                                                          \
    {                                                                                                                  \
        if (mpVehicleDriving)                                                                                          \
            mpVehicleDriving->plugin().ownSteps().steps_##name = steps;                                                \
    }
// The name is pasted into both the method and the field: this line defines
// setSteps_beforeNextPoint(), which writes steps_beforeNextPoint in this vehicle's own steps. A
// name without a matching field does not compile, so a new hook needs its field first. The number
// is stored unchecked, and dropped without a driving state.
KOVA_STEPS_SETTER(beforeNextPoint)
KOVA_STEPS_SETTER(nextPoint)
KOVA_STEPS_SETTER(afterStep)
KOVA_STEPS_SETTER(isStopDriving)
KOVA_STEPS_SETTER(reCalcdesirSpeed)
KOVA_STEPS_SETTER(calcMaxLimitedSpeed)
KOVA_STEPS_SETTER(calcLimitedLaneNumber)
KOVA_STEPS_SETTER(calcSpeedLimitByLane)
KOVA_STEPS_SETTER(calcChangeLaneSafeDist)
KOVA_STEPS_SETTER(reCalcToLeftLane)
KOVA_STEPS_SETTER(reCalcToRightLane)
KOVA_STEPS_SETTER(reCalcToLeftFreely)
KOVA_STEPS_SETTER(reCalcToRightFreely)
KOVA_STEPS_SETTER(afterCalcTracingType)
KOVA_STEPS_SETTER(beforeMergingToLane)
KOVA_STEPS_SETTER(reSetFollowingType)
KOVA_STEPS_SETTER(calcAcce)
KOVA_STEPS_SETTER(reSetAcce)
KOVA_STEPS_SETTER(reSetSpeed)
KOVA_STEPS_SETTER(reCalcAngle)
KOVA_STEPS_SETTER(recentTimeOfSpeedAndPos)
KOVA_STEPS_SETTER(travelOnChangingTrace)
KOVA_STEPS_SETTER(leaveOffChangingTrace)
KOVA_STEPS_SETTER(beforeNextRoad)
#undef KOVA_STEPS_SETTER
