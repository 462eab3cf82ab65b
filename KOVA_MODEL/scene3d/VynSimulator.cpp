#include "VynSimulator.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QVector>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <vector>

#include "FileHelper.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LampColor.h"
#include "LampStandardManager.h"
#include "NetInterface.h"
#include "NetUnits.h"
#include "PedestrianModel.h"
#include "PedestrianStatusInfo.h"
#include "PedestriansManager.h"
#include "SharedSegment.h"
#include "SharedSegmentClaim.h"
#include "SimuInterface.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"
#include "VynNet.h"

namespace {

// Keeps only the frame the view has not taken yet (or an empty placeholder) and adds the new one.
// The last frame dropped goes to spare, when given.
template <typename Frame>
void handOver(moodycamel::BlockingConcurrentQueue<Frame>& queue, Frame fresh, Frame* spare = nullptr)
{
    Frame kept;
    Frame taken;
    while (queue.try_dequeue(taken)) {
        if (spare && !kept.isEmpty())
            *spare = std::move(kept);
        kept = std::move(taken);
    }
    queue.enqueue(std::move(kept));
    if (!fresh.isEmpty())
        queue.enqueue(std::move(fresh));
    else if (spare && spare->isEmpty())
        *spare = std::move(fresh);
}

template <typename Frame> Frame popOne(moodycamel::BlockingConcurrentQueue<Frame>& queue)
{
    Frame frame;
    queue.try_dequeue(frame);
    return frame;
}

template <typename Frame> void drain(moodycamel::BlockingConcurrentQueue<Frame>& queue)
{
    Frame taken;
    while (queue.try_dequeue(taken)) {
    }
}

} // namespace

struct VynSimulator::BatchScratch
{
    // A started vehicle with what the batch reads of it; first is its window's oldest sample.
    struct StartedVehicle
    {
        long id;
        GVehicle* vehicle;
        VehicleDriving* driving;
        const SpeedAndPosition* first;
    };
    // A vehicle kind already worked out: a type name and whether the length lies in the "suv"
    // range, with the kind's index into kindNames.
    struct KnownKind
    {
        QString typeName;
        bool suvLength;
        int kind;
    };

    std::vector<StartedVehicle> started;
    std::vector<StartedVehicle> spare;
    std::vector<std::size_t> bounds;
    std::vector<KnownKind> kinds; // a handful of vehicle types
    QVector<QString> kindNames;   // every kind met so far, the frames' kind table
    std::vector<bool> walkers;    // by kind index: the kind is "person"
    // The frames being made; the queues hand the blocks of dropped frames back into them.
    HandedOverFrame vehicles;
    HandedOverFrame persons;

    int kindOf(const Vehicle* record, double scale)
    {
        static const QString none;
        const QString& typeName = record ? record->mVehicleType.vehicleTypeName : none;
        const double metres = record ? record->mLength * scale : 0.0;
        const bool suvLength = metres > 4.4 && metres < 4.6;
        for (const KnownKind& known : kinds)
            if (known.suvLength == suvLength &&
                (known.typeName.constData() == typeName.constData() || known.typeName == typeName))
                return known.kind;
        const QString kind = VynSimulator::kindOf(typeName, metres);
        int index = int(kindNames.indexOf(kind));
        if (index < 0) {
            index = int(kindNames.size());
            kindNames.append(kind);
            walkers.push_back(kind == QLatin1String("person"));
        }
        kinds.push_back({typeName, suvLength, index});
        return index;
    }
};

namespace {
// A segment of the viewer's names: written only while this workbench holds them (with the
// network's segments).
std::unique_ptr<SharedSegment> viewerSegment(const QString& key)
{
    return std::make_unique<SharedSegment>(key, SharedSegmentClaim::shared());
}
} // namespace

VynSimulator::VynSimulator(VynNet* net)
    : mpScratch(std::make_unique<BatchScratch>()), mpNet(net),
      mGlobalInfoSegment(viewerSegment(getKey(QStringLiteral("jsonObjectSomeGlobalInfo")))),
      mVehiTraceSegment(viewerSegment(getKey(QStringLiteral("jsonObjectVehiTrace")))),
      mTrafficLightSegment(viewerSegment(getKey(QStringLiteral("jsonStringTrafficLight")))),
      mCurrTrafficLightSegment(viewerSegment(getKey(QStringLiteral("jsonCurrStringTrafficLight"))))
{}

VynSimulator::~VynSimulator() = default;

void VynSimulator::beforeStart(bool& keepOn)
{
    // The poles point at scene items: taken afresh before the workers start, so that lamps and
    // links edited in 2D since the last load or switch are what the run reads.
    if (mpNet)
        mpNet->calcLampStandards();
    connectPedestrians();
    _beforeStart(keepOn);
}

void VynSimulator::afterStop()
{
    shareSomeGlobalInfo(0);
    mLastBatch = 0;
    clearLampandveh();
    _afterStop();
}

void VynSimulator::clearLampandveh()
{
    drain(mLampQueue);
    drain(mVehicleQueue);
    drain(mPersonQueue);
    drain(mWalkerQueue);
    mWalkersGone.store(false);
}

void VynSimulator::takeWalkers(QVector<WalkerRecord>& drawn)
{
    QVector<WalkerRecord> walkers = getWalkers();
    if (!walkers.isEmpty())
        drawn = std::move(walkers);
    else if (mWalkersGone.exchange(false))
        drawn.clear(); // the last pedestrians have left the network
}

void VynSimulator::connectPedestrians()
{
    QObject::disconnect(mPedestrianConnection);
    mPedestrianConnection = QMetaObject::Connection();
    PedestriansManager* manager = PedestrianModel::activeManager();
    if (!manager)
        return;
    // Direct: the records are made on the manager thread between batches, as the vehicles' are,
    // and only plain records cross to the GUI thread.
    mPedestrianConnection = QObject::connect(
        manager, &PedestriansManager::sigUpdatePedestrianInfos, this,
        [this](const QList<PedestrianStatusInfo>& statuses) { handOverWalkers(statuses); }, Qt::DirectConnection);
}

WalkerRecord VynSimulator::walkerOf(const PedestrianStatusInfo& status)
{
    WalkerRecord walker;
    walker.id = status.id;
    walker.position = status.pos;
    walker.elevation = status.elevation;
    walker.velocity = status.speed;
    walker.orientation = status.euler;
    walker.velocityHeading = status.speedEuler.z();
    walker.typeCode = int(status.typeId);
    walker.width = 2 * status.radius;
    return walker;
}

void VynSimulator::handOverWalkers(const QList<PedestrianStatusInfo>& statuses)
{
    if (!mCalc3d.load())
        return;
    if (statuses.isEmpty()) {
        // Nobody walks any more: a frame still waiting is out of date, and the view draws none.
        drain(mWalkerQueue);
        mWalkersGone.store(true);
        return;
    }
    mWalkersGone.store(false);
    QVector<WalkerRecord> frame;
    frame.reserve(statuses.size());
    for (const PedestrianStatusInfo& status : statuses)
        frame.append(walkerOf(status));
    handOver(mWalkerQueue, std::move(frame));
}

QVector<WalkerRecord> VynSimulator::getWalkers()
{
    return popOne(mWalkerQueue);
}

QList<OpenGlLampColor> VynSimulator::getOpenGlLampColors()
{
    return popOne(mLampQueue);
}

QList<vehicletrajectory> VynSimulator::getVehicletrajectorys()
{
    return toList(popOne(mVehicleQueue));
}

QList<vehicletrajectory> VynSimulator::getpersontrajectorys()
{
    return toList(popOne(mPersonQueue));
}

VynSimulator::HandedOverFrame VynSimulator::toFrame(const QList<vehicletrajectory>& list)
{
    HandedOverFrame frame;
    frame.records.reserve(std::size_t(list.size()));
    QHash<QString, int> kinds;
    for (const vehicletrajectory& t : list) {
        auto kind = kinds.constFind(t.typeName);
        if (kind == kinds.constEnd()) {
            kind = kinds.insert(t.typeName, int(frame.kinds.size()));
            frame.kinds.append(t.typeName);
        }
        frame.records.push_back({t.id, t.position, t.rotation, t.angle, t.speed, t.typeCode, kind.value()});
    }
    return frame;
}

QList<vehicletrajectory> VynSimulator::toList(const HandedOverFrame& frame)
{
    QList<vehicletrajectory> list;
    list.reserve(int(frame.records.size()));
    for (const HandedOverRecord& record : frame.records) {
        vehicletrajectory t;
        t.typeName = frame.kinds.at(record.kind);
        t.position = record.position;
        t.id = record.id;
        t.angle = record.angle;
        t.rotation = record.rotation;
        t.speed = record.speed;
        t.typeCode = record.typeCode;
        list.append(t);
    }
    return list;
}

QString VynSimulator::simpleVehiType(const QString& name)
{
    static const QHash<QString, QString> kinds = [] {
        QHash<QString, QString> table;
        const auto add = [&table](std::initializer_list<const char*> names, const char* kind) {
            for (const char* n : names)
                if (!table.contains(QString::fromUtf8(n)))
                    table.insert(QString::fromUtf8(n), QString::fromUtf8(kind));
        };
        // "小轿车", the emission class of a car, names the car type of many networks (the samples'
        // among them): a kind the drawing did not know would leave their cars out of the 3D view.
        add({"小客车", "小汽车", "网联小客车", "小轿车"}, "car");
        add({"大巴", "大客车", "网联大客车"}, "coach");
        add({"公交车", "社会大巴/公交车", "大客车/公交车"}, "bus");
        add({"货车", "小卡"}, "lorry");
        add({"电动车", "摩托车", "电瓶车"}, "elecMotor");
        add({"自行车"}, "bicycle");
        add({"行人"}, "person");
        add({"工程车"}, "engineTruck");
        add({"消防车"}, "fireEngine");
        add({"救护车"}, "ambulance");
        add({"大飞机", "大型飞机"}, "largeAircraft");
        add({"小飞机", "小型飞机"}, "lightAeroplane");
        add({"重型货车"}, "bigTruck");
        return table;
    }();
    return kinds.value(name, name);
}

QString VynSimulator::kindOf(const QString& typeName, double lengthMetres)
{
    const QString kind = simpleVehiType(typeName);
    if (kind == QLatin1String("car") && lengthMetres > 4.4 && lengthMetres < 4.6)
        return QStringLiteral("suv");
    return kind;
}

namespace {

// The cache lines of a sample that the frame reads, from mStarted to mBatchNumber.
void prefetchSample(const SpeedAndPosition& sample)
{
    const char* from = reinterpret_cast<const char*>(&sample.mStarted);
    const char* to = reinterpret_cast<const char*>(&sample.mBatchNumber);
    for (const char* p = from; p <= to; p += 64)
        __builtin_prefetch(p);
    __builtin_prefetch(to);
}

// Sorts a list made of a few ascending runs by merging neighbouring runs until one is left
// (spare is the merge's second buffer). The keys are unique, so this is the order any sort gives.
template <typename T, typename Less>
void sortByRuns(std::vector<T>& list, std::vector<T>& spare, std::vector<std::size_t>& bounds, Less less)
{
    const std::size_t n = list.size();
    bounds.clear();
    bounds.push_back(0);
    for (std::size_t k = 1; k < n; ++k)
        if (less(list[k], list[k - 1]))
            bounds.push_back(k);
    bounds.push_back(n);
    while (bounds.size() > 2) {
        spare.resize(n);
        std::size_t kept = 1;
        for (std::size_t r = 0; r + 1 < bounds.size(); r += 2) {
            const std::size_t from = bounds[r];
            const std::size_t middle = bounds[r + 1];
            const std::size_t to = r + 2 < bounds.size() ? bounds[r + 2] : middle;
            std::merge(list.begin() + from, list.begin() + middle, list.begin() + middle, list.begin() + to,
                       spare.begin() + from, less);
            bounds[kept++] = to;
        }
        bounds.resize(kept);
        list.swap(spare);
    }
}

// How many vehicles ahead the walk asks for the memory it will read: the samples were written by
// the workers on other cores, so each line is a miss, and asked for early they overlap. A history's
// list ends are asked for twice as far ahead, as the samples' addresses are read from them.
constexpr std::size_t kAhead = 8;

} // namespace

void VynSimulator::afterOneStep()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu)
        return;
    const long batch = simu->batchNumber();
    if (mLastBatch >= batch)
        return;

    // The registry's lock is taken for the head only; the manager walks the chain while no
    // worker drives. The chain holds the vehicles oldest first, a few ascending runs of ids.
    BatchScratch& scratch = *mpScratch;
    std::vector<BatchScratch::StartedVehicle>& started = scratch.started;
    started.clear();
    for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext) {
        GVehicle* vehicle = &node->mElement;
        const long id = vehicle->id();
        if (id > 0 && vehicle->isStarted())
            started.push_back({id, vehicle, vehicle->driver(), nullptr});
    }
    const auto byId = [](const BatchScratch::StartedVehicle& a, const BatchScratch::StartedVehicle& b) {
        return a.id < b.id;
    };
    sortByRuns(started, scratch.spare, scratch.bounds, byId);

    if (started.empty()) {
        handOver(mLampQueue, lampFrame(batch));
        mLastBatch = int(batch);
        return;
    }

    // Each vehicle's oldest sample of the window B-4..B. A history holds its samples oldest
    // first, one per batch (a vehicle is driven at most once a batch), so the window's samples
    // are one run of the list, and its first one is the vehicle's only sample of the oldest
    // batch it has in the window. The frame is the oldest batch of the window for which any
    // vehicle has a sample: nearly always B-4, so the records of B-4 are made on the same walk
    // and made again only when no vehicle had a sample of it.
    // No worker drives now and a history's only writer is the thread stepping its vehicle, so
    // the lists are read without their locks: taking one writes the line that the vehicle's
    // worker writes again in its next step.
    const long lowest = batch - 4;
    const double scale = NetUnits::scale();
    HandedOverFrame& vehicles = scratch.vehicles;
    HandedOverFrame& persons = scratch.persons;
    vehicles.records.clear();
    persons.records.clear();
    const std::size_t count = started.size();
    vehicles.records.reserve(count);
    const auto addRecord = [&](const BatchScratch::StartedVehicle& entry) {
        const SpeedAndPosition& sample = *entry.first;
        if (!sample.mStarted)
            return;
        // The history keeps the slope of the current segment (radians) in its driving field.
        const double pitch = double(sample.mDriving);
        const int kind = scratch.kindOf(entry.vehicle->vehicleRecord(), scale);
        (scratch.walkers[std::size_t(kind)] ? persons : vehicles)
            .records.push_back({entry.id, QVector3D(float(sample.mX), float(sample.mPosZ), float(sample.mY)),
                                QVector3D(float(sample.mVector3D.x() * 180.0 / M_PI), float(pitch * 180.0 / M_PI),
                                          float(sample.mAngle - 90.0)),
                                sample.mAngle, sample.mSpeed, int(entry.vehicle->vehicleTypeCode()), kind});
    };
    long frameBatch = batch + 1;
    for (std::size_t k = 0; k < count; ++k) {
        if (k + 2 * kAhead < count)
            if (const VehicleDriving* ahead = started[k + 2 * kAhead].driving)
                __builtin_prefetch(&ahead->recorder().history());
        if (k + kAhead < count) {
            const BatchScratch::StartedVehicle& ahead = started[k + kAhead];
            if (const SpeedAndPosition* first =
                    ahead.driving ? ahead.driving->recorder().history().oldest() : nullptr) {
                prefetchSample(*first);
                if (const Vehicle* record = ahead.vehicle->vehicleRecord()) {
                    __builtin_prefetch(&record->mVehicleType);
                    __builtin_prefetch(&record->mLength);
                }
            }
        }
        BatchScratch::StartedVehicle& entry = started[k];
        const SpeedAndPositionHistory* history = entry.driving ? &entry.driving->recorder().history() : nullptr;
        const SpeedAndPosition* first = history ? history->oldest() : nullptr;
        if (first && first->mBatchNumber < lowest) {
            // Older samples kept (a history kept by time): the window's start from the newest end.
            first = nullptr;
            for (int i = 0; i < history->count() && history->fromNewest(i).mBatchNumber >= lowest; ++i)
                first = &history->fromNewest(i);
        }
        entry.first = first;
        if (!first)
            continue;
        const long sampleBatch = first->mBatchNumber;
        if (sampleBatch < frameBatch)
            frameBatch = sampleBatch;
        if (sampleBatch == lowest)
            addRecord(entry);
    }
    if (frameBatch > batch)
        return; // nothing recorded in the window yet: the next batch tries again
    if (frameBatch != lowest)
        for (const BatchScratch::StartedVehicle& entry : started)
            if (entry.first && entry.first->mBatchNumber == frameBatch)
                addRecord(entry);
    vehicles.kinds = persons.kinds = scratch.kindNames;
    handOverRecords(std::move(vehicles), std::move(persons), lampFrame(batch), &vehicles, &persons);
    mLastBatch = int(batch);
}

QString VynSimulator::colorStrOpenGl(const QString& text)
{
    const QString letter = GSignalLamp::colorName(GSignalLamp::colorByStr(text));
    if (letter == QLatin1String("R"))
        return QStringLiteral("red");
    if (letter == QLatin1String("Y"))
        return QStringLiteral("yellow");
    if (letter == QLatin1String("G"))
        return QStringLiteral("green");
    return QStringLiteral("gray");
}

QString VynSimulator::colorStr(const QColor& color)
{
    if (color == QColor(Qt::red))
        return QStringLiteral("red");
    if (color == QColor(Qt::yellow))
        return QStringLiteral("yellow");
    if (color == QColor(Qt::green))
        return QStringLiteral("green");
    return QStringLiteral("gray");
}

QVector3D VynSimulator::calcVehicleEuler(IVehicle* vehicle, bool forward)
{
    auto* running = dynamic_cast<GVehicle*>(vehicle);
    VehicleDriving* driving = running ? running->driver() : nullptr;
    QVector3D direction;
    if (!driving || !driving->segmentDirection(direction))
        return QVector3D();
    return eulerOfDirection(direction, forward);
}

QVector3D VynSimulator::eulerOfDirection(QVector3D direction, bool forward)
{
    constexpr double t = 0.02;
    constexpr double pi = 3.14159265358979323846;
    const QVector3D d = forward ? direction : -direction;
    const double dx = d.x(), dy = d.y(), dz = d.z();
    double yaw = 0;
    if (std::fabs(dx) > t && std::fabs(dy) > t)
        yaw = std::atan(dy / dx) - (dx < -t ? pi : 0);
    else if (std::fabs(dx) > t)
        yaw = dx > t ? 0 : -pi;
    else if (std::fabs(dy) > t)
        yaw = dy >= t ? pi / 2 : -pi / 2;
    else
        return QVector3D(0, float(dz > 0 ? -pi / 2 : pi / 2), 0);
    const double pitch = std::atan(-dz / std::sqrt(dx * dx + dy * dy));
    return QVector3D(0, float(pitch), float(yaw));
}

LampColor VynSimulator::findLampColorOpenGl(GSignalLamp* lamp)
{
    if (!lamp)
        return LampColor();
    const LampColorHistory& history = lamp->colorRecords();
    if (history.size() < 2)
        return LampColor();
    return history.at(history.size() - 2);
}

int VynSimulator::decidingCode(const LampLaneEntry& entry)
{
    if (entry.guideArrow)
        return int(entry.guideArrow->arrowType());
    return entry.lane ? int(entry.lane->directionType()) : -1;
}

bool VynSimulator::judgeStraightArrowOpenGl(const LampLaneEntry& entry)
{
    const int c = decidingCode(entry);
    return entry.guideArrow ? (c == 0 || c == 3 || c == 4 || c == 5) : (c == 0 || c == 3 || c == 5);
}

bool VynSimulator::judgeLeftArrowOpenGl(const LampLaneEntry& entry)
{
    const int c = decidingCode(entry);
    return entry.guideArrow ? (c == 1 || c == 3 || c == 4 || c == 5 || c == 9) : (c == 1 || c == 3 || c == 5);
}

bool VynSimulator::judgeRightArrowOpenGl(const LampLaneEntry& entry)
{
    const int c = decidingCode(entry);
    return entry.guideArrow ? (c == 2 || c == 4 || c == 5 || c == 6) : (c == 2 || c == 4 || c == 5);
}

GSignalLamp* VynSimulator::findSignalLampByDirectionOpenGl(const LampStandard& pole, char direction)
{
    for (const LampLaneEntry& entry : pole.entries) {
        const bool goes = direction == 's'   ? judgeStraightArrowOpenGl(entry)
                          : direction == 'l' ? judgeLeftArrowOpenGl(entry)
                          : direction == 'r' ? judgeRightArrowOpenGl(entry)
                                             : false;
        if (goes)
            return entry.lamp;
    }
    return nullptr;
}

OpenGlLampColor VynSimulator::calcColorForLampStandardOpenGl(const LampStandard& pole)
{
    return poleColours(pole, findLampColorOpenGl);
}

OpenGlLampColor VynSimulator::poleColours(const LampStandard& pole,
                                          const std::function<LampColor(GSignalLamp*)>& recordOf)
{
    OpenGlLampColor result;
    result.name = pole.name;
    result.straightColor = result.leftColor = result.rightColor = QStringLiteral("gray");
    const auto take = [&recordOf](GSignalLamp* lamp, QString& colour, double& countdown) {
        if (!lamp)
            return;
        const LampColor record = recordOf(lamp);
        colour = colorStrOpenGl(record.color);
        countdown = double(record.remainingMs);
    };
    if (pole.lamps.size() == 1) {
        take(pole.lamps.first(), result.straightColor, result.straightCountdown);
        result.leftColor = result.rightColor = result.straightColor;
        result.leftCountdown = result.rightCountdown = result.straightCountdown;
        return result;
    }
    GSignalLamp* straight = nullptr;
    for (const LampLaneEntry& entry : pole.entries)
        if (decidingCode(entry) == 0) {
            straight = entry.lamp;
            break;
        }
    if (!straight)
        straight = findSignalLampByDirectionOpenGl(pole, 's');
    take(straight, result.straightColor, result.straightCountdown);
    take(findSignalLampByDirectionOpenGl(pole, 'l'), result.leftColor, result.leftCountdown);
    take(findSignalLampByDirectionOpenGl(pole, 'r'), result.rightColor, result.rightCountdown);
    return result;
}

LampColor VynSimulator::lampColorAt(GSignalLamp* lamp, long batch)
{
    // A lamp keeps a record where its colour interval was computed, not one per batch: the
    // record in force at the batch is the latest one made at or before it, and its remaining
    // time has run down by the batches since. Before the first record kept: gray and 0.
    int inForce = -1;
    if (lamp) {
        const LampColorHistory& history = lamp->colorRecords();
        for (int i = 0; i < history.size(); ++i)
            if (history.batchAt(i) <= batch && (inForce < 0 || history.batchAt(i) >= history.batchAt(inForce)))
                inForce = i;
    }
    if (inForce < 0)
        return LampColor();
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    const int accuracy = simu && simu->simuAccuracy() > 0 ? simu->simuAccuracy() : 1;
    LampColor at = lamp->colorRecords().at(inForce);
    const qint64 since = qint64(batch - at.batchNumber) * 1000 / accuracy;
    at.remainingMs = int(std::max<qint64>(0, qint64(at.remainingMs) - since));
    return at;
}

OpenGlLampColor VynSimulator::calcColorForLampStandardOpenGl(const LampStandard& pole, long batch)
{
    return poleColours(pole, [batch](GSignalLamp* lamp) { return lampColorAt(lamp, batch); });
}

QJsonObject VynSimulator::calcColorForLampStandard(const LampStandard& pole, long batch)
{
    const OpenGlLampColor colours = calcColorForLampStandardOpenGl(pole, batch);
    return {{QStringLiteral("name"), colours.name},
            {QStringLiteral("straight"), colours.straightColor},
            {QStringLiteral("left"), colours.leftColor},
            {QStringLiteral("right"), colours.rightColor},
            {QStringLiteral("straightCountdown"), qint64(colours.straightCountdown)},
            {QStringLiteral("leftCountdown"), qint64(colours.leftCountdown)},
            {QStringLiteral("rightCountdown"), qint64(colours.rightCountdown)}};
}

QList<OpenGlLampColor> VynSimulator::lampFrame(long batch) const
{
    QList<OpenGlLampColor> frame;
    LampStandardManager* manager = mpNet ? mpNet->lampStandardManager() : nullptr;
    if (!manager)
        return frame;
    for (const LampStandard* pole : manager->allStandards())
        frame.append(calcColorForLampStandardOpenGl(*pole, batch));
    return frame;
}

void VynSimulator::handOverFrames(QList<vehicletrajectory> vehicles, QList<vehicletrajectory> persons,
                                  QList<OpenGlLampColor> lamps)
{
    handOverRecords(toFrame(vehicles), toFrame(persons), std::move(lamps));
}

void VynSimulator::handOverRecords(HandedOverFrame vehicles, HandedOverFrame persons, QList<OpenGlLampColor> lamps,
                                   HandedOverFrame* vehicleSpare, HandedOverFrame* personSpare)
{
    handOver(mVehicleQueue, std::move(vehicles), vehicleSpare);
    handOver(mPersonQueue, std::move(persons), personSpare);
    handOver(mLampQueue, std::move(lamps));
}

void VynSimulator::sceneSelectionChanged()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    QGraphicsScene* scene = net ? net->graphicsScene() : nullptr;
    const QList<QGraphicsItem*> selected = scene ? scene->selectedItems() : QList<QGraphicsItem*>();
    if (selected.size() == 1 && selected.first()->type() == GVehicle::Type)
        mSelectedVehicleId = static_cast<GVehicle*>(selected.first())->id();
    else
        mSelectedVehicleId = 0;
}

const SharedSegment* VynSimulator::segment(const QString& name) const
{
    for (const SharedSegment* segment : {mGlobalInfoSegment.get(), mVehiTraceSegment.get(), mTrafficLightSegment.get(),
                                         mCurrTrafficLightSegment.get()})
        if (segment->key() == getKey(name))
            return segment;
    return nullptr;
}

QJsonObject VynSimulator::someGlobalInfo(long frameNumber)
{
    mLastFrameNumber = frameNumber;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    QJsonObject selected{{QStringLiteral("vehiId"), 0}};
    const long id = mSelectedVehicleId.load();
    // By id: the vehicle object goes back to the pool when it leaves the network.
    if (auto* vehicle = id > 0 ? dynamic_cast<GVehicle*>(RunContext::vehicles().findVehicleById(id)) : nullptr) {
        const Vehicle* record = vehicle->vehicleRecord();
        selected = {{QStringLiteral("vehiId"), qint64(id)},
                    {QStringLiteral("length"), record ? record->mLength * NetUnits::scale() : 0.0},
                    {QStringLiteral("vehiType"), simpleVehiType(vehicle->vehicleTypeName())},
                    {QStringLiteral("color"), record ? record->mColor.name() : QColor().name()}};
    }
    return {{QStringLiteral("frameNumber"), qint64(frameNumber)},
            {QStringLiteral("framePerSecond"), simu ? simu->simuAccuracy() : 0},
            {QStringLiteral("selectedVehi"), selected}};
}

QJsonObject VynSimulator::shareSomeGlobalInfo(long frameNumber)
{
    QJsonObject frame = someGlobalInfo(frameNumber);
    frame.insert(QStringLiteral("infoType"), QStringLiteral("globalInfo"));
    mGlobalInfoSegment->write(QJsonDocument(frame).toJson(QJsonDocument::Compact));
    return frame;
}

namespace viewerframes {

QJsonObject lampsAt(VynNet* net, long batch)
{
    QJsonArray poles;
    if (LampStandardManager* manager = net ? net->lampStandardManager() : nullptr)
        for (const LampStandard* pole : manager->allStandards())
            poles.append(VynSimulator::calcColorForLampStandard(*pole, batch));
    return {{QStringLiteral("lampStandardCount"), poles.size()}, {QStringLiteral("lampStandardColors"), poles}};
}

long currentBatch()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->batchNumber() : 0;
}

} // namespace viewerframes

using viewerframes::currentBatch;
using viewerframes::lampsAt;

QJsonObject VynSimulator::exportCurrTrafficLight() const
{
    return lampsAt(mpNet, currentBatch());
}

QByteArray VynSimulator::currTrafficLight() const
{
    return QJsonDocument(exportCurrTrafficLight()).toJson(QJsonDocument::Compact);
}

QJsonObject VynSimulator::shareCurrTrafficLight()
{
    const QJsonObject frame = exportCurrTrafficLight();
    if (mCurrTrafficLightSegment->write(QJsonDocument(frame).toJson(QJsonDocument::Indented)) ==
        SharedSegment::Outcome::DetachFailed)
        return QJsonObject();
    return frame;
}

QJsonObject VynSimulator::shareTrafficLight()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    const long current = currentBatch();
    QJsonArray frames;
    for (long batch = current - 4; batch <= current; ++batch) {
        QJsonObject frame = lampsAt(mpNet, batch);
        frame.insert(QStringLiteral("frameNumber"), qint64(batch));
        frame.insert(QStringLiteral("time"), simu && batch >= 0 ? simu->timeOnBatchNumber(batch) : qint64(0));
        frames.append(frame);
    }
    const QJsonObject history{{QStringLiteral("frameCount"), frames.size()},
                              {QStringLiteral("frames"), frames},
                              {QStringLiteral("infoType"), QStringLiteral("trafficLight")}};
    if (mTrafficLightSegment->write(QJsonDocument(history).toJson(QJsonDocument::Compact)) ==
        SharedSegment::Outcome::DetachFailed)
        return QJsonObject();
    return history;
}

QJsonObject VynSimulator::shareVehiTrace()
{
    mVehiTraceSegment->write(QByteArrayLiteral("{}"));
    return QJsonObject();
}

bool VynSimulator::exportJsonDataToJsonFile(const QJsonObject& object, const QString& name) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString folder = FileHelper::simuReusltDir(stamp, QFileInfo(gDB.databaseName()).fileName(), QString());
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".json");
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qWarning().noquote() << "JSON export not written:" << path << file.errorString();
        return false;
    }
    return true;
}
