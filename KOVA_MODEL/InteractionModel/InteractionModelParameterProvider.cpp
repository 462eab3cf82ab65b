/*
 * Holds the rules for crossing lane connectors: a rule per crossing, named solutions with values
 * per vehicle-type pair, and an effective distance per link. loadParameters fills these tables
 * from a JSON document, the setters replace one table and write the whole document back, and
 * verifyParamValidity fits them to the current network and vehicle types. Queries go from a
 * crossing record to its CrossPointId, then to the rule, the solution it names and the entry for
 * the two vehicle types, with fixed fallbacks where a step finds nothing. The tables have no lock
 * here, so changes and queries must not overlap.
 */
#include "InteractionModelParameterProvider.h"

#include <QVarLengthArray>
#include <algorithm>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLineF>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>
#include <spdlog/spdlog.h>
#include <vector>

#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "InteractionSqlOperate.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelCrossPoints.h"
#include "NetInterface.h"
#include "SpecialWords.h"
#include "VehicleType.h"

namespace {
// Member names of the stored document, shared by writeJson and readJson. Changing one cuts off
// what is already stored: a table under an unknown name counts as absent and raises no error,
// while a crossing without its priorityType or interactionSolutionName fails the whole load.
const QLatin1String kCrossPointsKey("allCrossPoints");
const QLatin1String kSolutionsKey("solutions");
const QLatin1String kEffectiveDistanceKey("effectiveDistance");
const QLatin1String kDontCareKey("dontCare");
const QLatin1String kPriorityTypeKey("priorityType");
const QLatin1String kSolutionNameKey("interactionSolutionName");
const QLatin1String kSafeBrakingDistKey("safeBrakingDist");
const QLatin1String kSafeTimeIntervalKey("safeTimeInterval");
const QLatin1String kPatienceFactorKey("patienceFactor");

NetInterface* currentNetInterface()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

QJsonObject distributionToJson(const QHash<double, int>& table)
{
    QJsonObject object;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        object.insert(QString::number(it.key(), 'g', 6), it.value());
    return object;
}

// A distribution member; absent or not an object leaves the record alone (true), a weight that is
// not a number fails.
bool readDistribution(const QJsonObject& pair, QLatin1String key, QHash<double, int>& out, bool& present)
{
    const QJsonValue value = pair.value(key);
    if (!value.isObject())
        return true;
    // The table is built aside and replaces out as a whole, so out is untouched on failure. An
    // empty object counts as present and leaves an empty table, for which generateRandomKey
    // returns 1.5.
    QHash<double, int> table;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble())
            return false;
        table.insert(it.key().toDouble(), it.value().toInt());
    }
    out = table;
    present = true;
    return true;
}

QString pairsText(const CrossPointId& key)
{
    QPair<long, long> first, second;
    key.getPairs(first, second);
    return QStringLiteral("QPair(%1,%2) QPair(%3,%4)")
        .arg(first.first)
        .arg(first.second)
        .arg(second.first)
        .arg(second.second);
}
} // namespace

InteractionModelParameterProvider::InteractionModelParameterProvider()
    : mDefaultSolutionName(QStringLiteral("默认")), mpSqlOperate(new InteractionSqlOperate)
{}

// ---- The stored document ----

void InteractionModelParameterProvider::loadParameters()
{
    ++mRulesRevision;
    // readJson adds to the tables and does not empty them, so they are cleared before it, and
    // again after a failure, when the entries ahead of the bad one are already in.
    mhRelationshipParam.clear();
    mhEffectiveDistance.clear();
    mhSolutions.clear();
    mLoadFailed = false;
    QString failedMember;
    if (!readJson(mpSqlOperate->readConfigJson(), &failedMember)) {
        qWarning().noquote()
            << "json file read failed:" << failedMember
            << "- default interaction rules in use; the stored rules are kept until new ones are saved";
        mhRelationshipParam.clear();
        mhEffectiveDistance.clear();
        mhSolutions.clear();
        genInitParam();
        mLoadFailed = true;
    }
    // The base for later comparison is written from the tables, not taken from the document that
    // was read, so defaults filled in during loading do not count as changes.
    mStoredDocument = QJsonObject();
    writeJson(mStoredDocument);
}

// Compares whole documents, so a change that is undone again counts as none. The base moves on
// with each successful store, and what verifyParamValidity adds or drops counts as a change.
bool InteractionModelParameterProvider::hasChangesSinceLoad() const
{
    QJsonObject document;
    writeJson(document);
    return document != mStoredDocument;
}

bool InteractionModelParameterProvider::saveParameters()
{
    if (mLoadFailed) {
        // What failed to load is not what is stored: writing the defaults would lose the rules.
        mLastStoreError = QStringLiteral("the stored interaction rules could not be read and are kept");
        return false;
    }
    return store();
}

// Writes all three tables at once, whichever of them changed. The comparison base moves only on
// success, so after a failed write hasChangesSinceLoad still reports the difference.
bool InteractionModelParameterProvider::store()
{
    QJsonObject document;
    writeJson(document);
    mLastStoreError.clear();
    if (!mpSqlOperate->writeConfigJson(document, &mLastStoreError))
        return false;
    mStoredDocument = document;
    return true;
}

// The new rules are in force even when false is returned, because the table is replaced before the
// write is tried. The result tells only whether they were stored.
bool InteractionModelParameterProvider::setInteractinRelationshipParam(
    const QHash<CrossPointId, InteractionParam>& params)
{
    ++mRulesRevision;
    mhRelationshipParam = params;
    mLoadFailed = false; // the user's own rules replace what could not be read
    return store();
}

bool InteractionModelParameterProvider::setInteractionSolutions(const Solutions& solutions)
{
    ++mRulesRevision;
    mhSolutions = solutions;
    mLoadFailed = false;
    return store();
}

bool InteractionModelParameterProvider::setEffectiveDistance(QHash<long, double> distances)
{
    mhEffectiveDistance = std::move(distances);
    mLoadFailed = false;
    return store();
}

void InteractionModelParameterProvider::writeJson(QJsonObject& document) const
{
    QJsonObject crossPoints;
    for (auto it = mhRelationshipParam.cbegin(); it != mhRelationshipParam.cend(); ++it) {
        QJsonObject point;
        point.insert(kDontCareKey, it->dontCare);
        point.insert(kPriorityTypeKey, it->priorityType);
        point.insert(kSolutionNameKey, it->interactionSolutionName);
        crossPoints.insert(it.key().toString(), point);
    }
    QJsonObject solutions;
    for (auto it = mhSolutions.cbegin(); it != mhSolutions.cend(); ++it) {
        QJsonObject solution;
        for (auto pair = it->cbegin(); pair != it->cend(); ++pair) {
            QJsonObject detail;
            detail.insert(kSafeBrakingDistKey, distributionToJson(pair->safeBrakingDist));
            detail.insert(kSafeTimeIntervalKey, distributionToJson(pair->safeTimeInterval));
            detail.insert(kPatienceFactorKey, pair->patienceFactor);
            solution.insert(QStringLiteral("(%1,%2)").arg(pair.key().first).arg(pair.key().second), detail);
        }
        solutions.insert(it.key(), solution);
    }
    QJsonObject distances;
    for (auto it = mhEffectiveDistance.cbegin(); it != mhEffectiveDistance.cend(); ++it)
        distances.insert(QString::number(it.key()), it.value());
    // All three members are written even when empty. For solutions this matters: an empty object
    // is read back as no solutions, whereas an absent one makes readJson create the default
    // solution.
    document.insert(kCrossPointsKey, crossPoints);
    document.insert(kSolutionsKey, solutions);
    document.insert(kEffectiveDistanceKey, distances);
}

// Returns false at the first bad entry, with its path in failedMember, such as
// "solutions/default/(1,2)/safeTimeInterval". Entries read before it stay in the tables, so the
// caller has to clear them. Missing tables are accepted.
bool InteractionModelParameterProvider::readJson(const QJsonObject& document, QString* failedMember)
{
    ++mRulesRevision;
    const auto fail = [failedMember](const QString& member) {
        if (failedMember)
            *failedMember = member;
        return false;
    };

    const QJsonValue crossPoints = document.value(kCrossPointsKey);
    if (crossPoints.isObject()) {
        const QJsonObject points = crossPoints.toObject();
        for (auto it = points.begin(); it != points.end(); ++it) {
            const QString where = QStringLiteral("allCrossPoints/") + it.key();
            if (!it.value().isObject())
                return fail(where);
            const QJsonObject point = it.value().toObject();
            const QJsonValue priority = point.value(kPriorityTypeKey);
            if (!priority.isDouble())
                return fail(where + QStringLiteral("/priorityType"));
            const QJsonValue name = point.value(kSolutionNameKey);
            if (!name.isString())
                return fail(where + QStringLiteral("/interactionSolutionName"));
            InteractionParam& param = mhRelationshipParam[CrossPointId::fromString(it.key())];
            const QJsonValue dontCare = point.value(kDontCareKey);
            if (dontCare.isBool())
                param.dontCare = dontCare.toBool();
            param.priorityType = priority.toInt();
            param.interactionSolutionName = name.toString();
        }
    }

    const QJsonValue solutionsValue = document.value(kSolutionsKey);
    if (!solutionsValue.isObject()) {
        genInitParam();
    } else {
        const QJsonObject solutions = solutionsValue.toObject();
        for (auto it = solutions.begin(); it != solutions.end(); ++it) {
            const QString where = QStringLiteral("solutions/") + it.key();
            if (!it.value().isObject())
                return fail(where);
            Solution solution;
            const QJsonObject pairs = it.value().toObject();
            for (auto pairIt = pairs.begin(); pairIt != pairs.end(); ++pairIt) {
                const QString pairWhere = where + QLatin1Char('/') + pairIt.key();
                // The first and last characters are cut off and the rest is split: "(1,2)" becomes
                // "1,2" and then types 1 and 2. "(1,2,3)" gives three parts and fails the load.
                const QStringList parts = pairIt.key().mid(1, pairIt.key().size() - 2).split(QLatin1Char(','));
                if (parts.size() != 2)
                    return fail(pairWhere);
                if (!pairIt.value().isObject())
                    return fail(pairWhere);
                const VehicleTypePair key(parts.at(0).toInt(nullptr, 10), parts.at(1).toInt(nullptr, 10));
                const QJsonObject pair = pairIt.value().toObject();
                // Two keys can name the same pair, such as "(1,2)" and "(01,2)"; the later one
                // then changes only the members it carries. A new pair without a usable member
                // leaves present false and gets no entry, so queries for it use their fallbacks.
                InteractionDetailParam detail = solution.value(key);
                bool present = solution.contains(key);
                if (!readDistribution(pair, kSafeBrakingDistKey, detail.safeBrakingDist, present))
                    return fail(pairWhere + QStringLiteral("/safeBrakingDist"));
                if (!readDistribution(pair, kSafeTimeIntervalKey, detail.safeTimeInterval, present))
                    return fail(pairWhere + QStringLiteral("/safeTimeInterval"));
                const QJsonValue patience = pair.value(kPatienceFactorKey);
                if (patience.isDouble()) {
                    detail.patienceFactor = patience.toDouble();
                    present = true;
                }
                if (present)
                    solution.insert(key, detail);
            }
            mhSolutions.insert(it.key(), solution);
        }
    }

    const QJsonValue distancesValue = document.value(kEffectiveDistanceKey);
    if (distancesValue.isObject()) {
        const QJsonObject distances = distancesValue.toObject();
        for (auto it = distances.begin(); it != distances.end(); ++it)
            mhEffectiveDistance.insert(it.key().toInt(nullptr, 10), it.value().toDouble(0.0));
    }
    return true;
}

// Does nothing when the default solution exists, so edited values survive. Otherwise it enters a
// default record for each ordered pair of vehicle types: three types give nine entries, with (1,2)
// and (2,1) apart.
void InteractionModelParameterProvider::genInitParam()
{
    ++mRulesRevision;
    if (mhSolutions.contains(mDefaultSolutionName))
        return;
    Solution& solution = mhSolutions[mDefaultSolutionName];
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    for (auto first = ghVehicleType.cbegin(); first != ghVehicleType.cend(); ++first)
        for (auto second = ghVehicleType.cbegin(); second != ghVehicleType.cend(); ++second) {
            const VehicleTypePair key(first.key(), second.key());
            if (!solution.contains(key))
                solution.insert(key, InteractionDetailParam());
        }
}

// ---- Labels ----

QString InteractionModelParameterProvider::getNameByPriorityType(PriorityType type)
{
    switch (type) {
    case FirstHasPriority:
        return gModelWords.mInteraction001;
    case FirstYields:
        return gModelWords.mInteraction002;
    case IgnoreConflict:
        return gModelWords.mInteraction003;
    case EqualRightOfWay:
        return gModelWords.mInteraction004;
    }
    return gModelWords.mInteraction005;
}

InteractionModelParameterProvider::PriorityType
InteractionModelParameterProvider::getTypeByPriorityName(const QString& name)
{
    for (PriorityType type : {FirstHasPriority, FirstYields, IgnoreConflict})
        if (name == getNameByPriorityType(type))
            return type;
    return EqualRightOfWay;
}

// ---- Discovery, initial priorities and verification ----

CrossPointId InteractionModelParameterProvider::getCrossPointId(const Online::CrossPoint& record)
{
    // VehicleTypePair serves here merely as a pair of ids, from-lane and to-lane. CrossPointId
    // sorts the two pairs, so records with the main and the other connector swapped share one key.
    // Both connectors and their lanes must exist.
    const auto pairOf = [](ILaneConnector* connector) {
        return VehicleTypePair(connector->fromLane()->id(), connector->toLane()->id());
    };
    return CrossPointId(pairOf(record.mpMainLaneConnector), pairOf(record.mpLaneConnector));
}

void InteractionModelParameterProvider::printParam() const
{
    QJsonObject document;
    writeJson(document);
    for (const QString& table : {kCrossPointsKey, kSolutionsKey, kEffectiveDistanceKey})
        spdlog::debug("{}: {}", table.toStdString(),
                      QJsonDocument(document.value(table).toObject()).toJson(QJsonDocument::Compact).toStdString());
}

QString InteractionModelParameterProvider::getRoadNetId()
{
    NetInterface* net = currentNetInterface();
    return net ? net->netFilePath() : QString();
}

QList<Online::CrossPoint> InteractionModelParameterProvider::getAllCrossPoint() const
{
    spdlog::debug("InteractionModelParameterProvider::getAllCrossPoint");
    return collectNetworkCrossPoints(currentNetInterface());
}

// Angle from the direction p1-p2 to the direction p3-p4, in degrees from 0 up to but not including
// 360. Direction (1,0) followed by (0,-1) gives -90 from atan2, then 270, then 360 - 270 = 90,
// which is a left turn where y grows downwards, as in a Qt scene.
double InteractionModelParameterProvider::calculateClockwiseAngle(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const QPointF u = p2 - p1;
    const QPointF v = p4 - p3;
    double angle = std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y()) * 180.0 / M_PI;
    if (angle < 0)
        angle += 360.0;
    angle = 360.0 - angle;
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

// Sign of the cross product of the two directions; where the lines lie plays no part. (1,0) and
// (0,1) give 1, so true; swapping them gives false, and parallel lines give false either way
// round.
bool InteractionModelParameterProvider::onLeftSide(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    return (p2.x() - p1.x()) * (p4.y() - p3.y()) - (p2.y() - p1.y()) * (p4.x() - p3.x()) > 0;
}

InteractionModelParameterProvider::SteeringType
InteractionModelParameterProvider::getSteeringTypeByAngle(double degrees)
{
    // Each range excludes its lower bound and includes its upper one: 22.5 is still Straight and
    // 157.5 still TurnLeft. Straight takes both ends of the circle, up to 22.5 and above 337.5.
    if (degrees > 22.5 && degrees <= 157.5)
        return TurnLeft;
    if (degrees > 157.5 && degrees <= 202.5)
        return TurnAround;
    if (degrees > 202.5 && degrees <= 337.5)
        return TurnRight;
    return Straight;
}

int InteractionModelParameterProvider::getPointBySteeringType(SteeringType type)
{
    switch (type) {
    case Straight:
        return 3;
    case TurnRight:
        return 2;
    case TurnLeft:
        return 0;
    case TurnAround:
        return 1;
    }
    return 0;
}

// More points mean a stronger claim to go first. The words pass through gSpecialWords before the
// comparison, so linkType has to be in that same wording; an unmatched type scores 6.
int InteractionModelParameterProvider::getPointByLinkType(const QString& linkType)
{
    static const struct
    {
        const char* word;
        int points;
    } kLinkTypePoints[] = {{"城市主干道", 7}, {"城市次干道", 6}, {"高速路", 10},      {"城市快速路", 9}, {"匝道", 8},
                           {"公交专用道", 6}, {"非机动车道", 7}, {"机非共享车道", 5}, {"人行道", 10}};
    for (const auto& entry : kLinkTypePoints)
        if (linkType == gSpecialWords.getWord(QString::fromUtf8(entry.word)))
            return entry.points;
    return 6;
}

InteractionModelParameterProvider::PriorityType
InteractionModelParameterProvider::calInitialPriorityType(const CrossPointId& key) const
{
    const auto it = mhCrossPoints.constFind(key);
    return it == mhCrossPoints.cend() ? EqualRightOfWay : calInitialPriorityType(*it);
}

// Scores both connectors and gives the way to the higher one. EqualRightOfWay comes back when a
// from-lane, its link or a centre line of at least two points is missing. Both connectors must be
// non-null.
InteractionModelParameterProvider::PriorityType
InteractionModelParameterProvider::calInitialPriorityType(const Online::CrossPoint& record)
{
    ILaneConnector* const connectors[2] = {record.mpMainLaneConnector, record.mpLaneConnector};
    int scores[2] = {0, 0};
    QLineF chords[2];
    long fromLaneIds[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        ILane* fromLane = connectors[i]->fromLane();
        if (!fromLane)
            return EqualRightOfWay;
        ILink* link = fromLane->link();
        if (!link)
            return EqualRightOfWay;
        const QList<QPointF> connectorLine = connectors[i]->centerBreakPoints(Default);
        const QList<QPointF> laneLine = fromLane->centerBreakPoints(Default);
        if (connectorLine.size() < 2 || laneLine.size() < 2)
            return EqualRightOfWay;
        chords[i] = QLineF(connectorLine.first(), connectorLine.last());
        const double angle = calculateClockwiseAngle(laneLine.at(laneLine.size() - 2), connectorLine.first(),
                                                     chords[i].p1(), chords[i].p2());
        // The link type weighs most, then the turn, then the lane count: 7 points, Straight (3)
        // and 2 lanes give 732, while 6 points, TurnLeft (0) and 3 lanes give 603. This order of
        // weight holds while the lane count stays below 10.
        scores[i] = 100 * getPointByLinkType(link->linkType()) +
                    10 * getPointBySteeringType(getSteeringTypeByAngle(angle)) + link->laneCount();
        fromLaneIds[i] = fromLane->id();
    }
    // For differing from-lanes, 0 means that the key's first connector wins and 1 that the second
    // does. The start value assumes that the main connector loses; it is turned over when the main
    // one wins, by score or, on a tie, by onLeftSide. Main from-lane 10 against 20 starts at 1,
    // and scores of 732 and 603 turn it to 0.
    int result = fromLaneIds[0] < fromLaneIds[1] ? 1 : 0;
    if (scores[0] > scores[1] ||
        (scores[0] == scores[1] && onLeftSide(chords[0].p1(), chords[0].p2(), chords[1].p1(), chords[1].p2())))
        result = 1 - result;
    return static_cast<PriorityType>(result);
}

// Fits the tables to the network and vehicle types in use: drops what no longer exists, mends
// solution names and distances, then adds what is new. A rule that survives the dropping keeps its
// priority, while a crossing without a rule gets a computed one. The result stays in memory;
// storing it is up to the caller.
void InteractionModelParameterProvider::verifyParamValidity()
{
    spdlog::debug("InteractionModelParameterProvider::verifyParamValidity");
    ++mRulesRevision;
    {
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        for (Solution& solution : mhSolutions)
            for (auto it = solution.begin(); it != solution.end();)
                if (!ghVehicleType.contains(it.key().first) || !ghVehicleType.contains(it.key().second))
                    it = solution.erase(it);
                else
                    ++it;
    }

    const QList<Online::CrossPoint> discovered = getAllCrossPoint();
    QHash<ILaneConnector*, QList<ILaneConnector*>> crossedBy;
    for (const Online::CrossPoint& record : discovered)
        crossedBy[record.mpMainLaneConnector].append(record.mpLaneConnector);
    NetInterface* net = currentNetInterface();
    const QString fallbackName = mhSolutions.contains(mDefaultSolutionName) ? mDefaultSolutionName : QString();

    for (auto it = mhRelationshipParam.begin(); it != mhRelationshipParam.end();) {
        if (net) {
            QPair<long, long> first, second;
            it.key().getPairs(first, second);
            ILaneConnector* a = net->findLaneConnector(first.first, first.second);
            ILaneConnector* b = net->findLaneConnector(second.first, second.second);
            if (!a || !b) {
                spdlog::debug("not exist anymore! : {}", pairsText(it.key()).toStdString());
                it = mhRelationshipParam.erase(it);
                continue;
            }
            // A rule stays only if the search found a record with the connector of the key's first
            // pair as the main one and that of the second pair as the other.
            if (!crossedBy.value(a).contains(b)) {
                spdlog::debug("not cross anymore! : {}", pairsText(it.key()).toStdString());
                it = mhRelationshipParam.erase(it);
                continue;
            }
        }
        if (!mhSolutions.contains(it->interactionSolutionName))
            it->interactionSolutionName = fallbackName;
        ++it;
    }

    if (net) {
        for (auto it = mhEffectiveDistance.begin(); it != mhEffectiveDistance.end();) {
            ILink* link = net->findLink(it.key());
            if (!link) {
                it = mhEffectiveDistance.erase(it);
                continue;
            }
            // A distance longer than its link drops to 0, not to the link's length: 12 on a link
            // of length 10 becomes 0.
            if (link->length(Metric) < it.value())
                it.value() = 0.0;
            ++it;
        }
    }

    // Rebuilt from scratch, since the records hold plain pointers to connectors that may be gone
    // by now.
    mhCrossPoints.clear();
    for (const Online::CrossPoint& record : discovered) {
        const CrossPointId key = getCrossPointId(record);
        mhCrossPoints.insert(key, record);
        if (!mhRelationshipParam.contains(key)) {
            InteractionParam param;
            param.priorityType = calInitialPriorityType(record);
            param.interactionSolutionName = fallbackName;
            mhRelationshipParam.insert(key, param);
        }
    }

    // Links without an entry get their own length in metres, at most 5: a link of 3.2 m gets 3.2
    // and one of 80 m gets 5. Existing values stay, including a 0 set above.
    if (net)
        for (ILink* link : net->links())
            if (!mhEffectiveDistance.contains(link->id()))
                mhEffectiveDistance.insert(link->id(), std::min(p2m(link->length(Default)), 5.0));
}

// ---- Per-step queries ----

double InteractionModelParameterProvider::generateRandomKey(const QHash<double, int>& table)
{
    // The entries are walked by ascending value: a hash's own order depends on the process's hash
    // seed, so that two runs with one seed would draw differently.
    QVarLengthArray<std::pair<double, int>, 16> entries;
    quint32 total = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        entries.append({it.key(), it.value()});
        total += static_cast<quint32>(it.value());
    }
    std::sort(entries.begin(), entries.end());
    const quint64 u = mRandomGenerator.generate();
    // Scales a 32-bit draw to the range 0 to total - 1; the 64-bit product cannot overflow.
    // Weights of 1 for 1.0 and 3 for 2.0 give a total of 4: t = 0 picks 1.0, as the sum reaches 1
    // and stops the walk, while t = 1, 2 or 3 goes on to 2.0.
    const quint64 t = (u * total) >> 32;
    quint64 sum = 0;
    // An empty table keeps this 1.5. With all weights 0 the sum never exceeds t = 0, so the walk
    // ends at the largest value.
    double value = 1.5;
    for (const auto& entry : entries) {
        if (sum > t)
            break;
        value = entry.first;
        sum += static_cast<quint32>(entry.second);
    }
    return value;
}

// The pointer leads into the table and is good only until the rules next change; mRulesRevision
// goes up with each such change.
const InteractionModelParameterProvider::InteractionParam*
InteractionModelParameterProvider::relationshipOf(const CrossPointId& key) const
{
    const auto param = mhRelationshipParam.constFind(key);
    return param == mhRelationshipParam.cend() ? nullptr : &*param;
}

const InteractionDetailParam* InteractionModelParameterProvider::detailOf(const Online::CrossPoint& record, long typeA,
                                                                          long typeB) const
{
    return detailOf(getCrossPointId(record), typeA, typeB);
}

const InteractionDetailParam* InteractionModelParameterProvider::detailOf(const CrossPointId& key, long typeA,
                                                                          long typeB) const
{
    const InteractionParam* rule = relationshipOf(key);
    return rule ? detailIn(solutionOf(*rule), typeA, typeB) : nullptr;
}

const InteractionModelParameterProvider::Solution*
InteractionModelParameterProvider::solutionOf(const InteractionParam& rule) const
{
    const auto solution = mhSolutions.constFind(rule.interactionSolutionName);
    return solution == mhSolutions.cend() ? nullptr : &*solution;
}

// The order of the types counts: an entry for (1,2) does not answer for (2,1). A null solution
// comes back as a null detail, so detailOf can pass on the result of solutionOf as it is.
const InteractionDetailParam* InteractionModelParameterProvider::detailIn(const Solution* solution, long typeA,
                                                                          long typeB)
{
    if (!solution)
        return nullptr;
    const auto detail = solution->constFind(VehicleTypePair(typeA, typeB));
    return detail == solution->cend() ? nullptr : &*detail;
}

// Each call draws anew, so two calls for the same vehicles can differ, and a caller that needs one
// steady value has to keep it. The fallback of 2.0 uses up no random number.
double InteractionModelParameterProvider::getSafeBrakingDist(const Online::CrossPoint& record, long typeA, long typeB)
{
    const InteractionDetailParam* detail = detailOf(record, typeA, typeB);
    return detail ? generateRandomKey(detail->safeBrakingDist) : 2.0;
}

double InteractionModelParameterProvider::getSafeTimeInterval(const Online::CrossPoint& record, long typeA, long typeB)
{
    const InteractionDetailParam* detail = detailOf(record, typeA, typeB);
    return detail ? generateRandomKey(detail->safeTimeInterval) : 0.0;
}

double InteractionModelParameterProvider::getPatienceFactor(const Online::CrossPoint& record, long typeA,
                                                            long typeB) const
{
    const InteractionDetailParam* detail = detailOf(record, typeA, typeB);
    return detail ? detail->patienceFactor : 1.0;
}

InteractionModelParameterProvider::PriorityType
InteractionModelParameterProvider::getInteractionPriorityType(const Online::CrossPoint& record) const
{
    const auto param = mhRelationshipParam.constFind(getCrossPointId(record));
    return param == mhRelationshipParam.cend() ? EqualRightOfWay : static_cast<PriorityType>(param->priorityType);
}

// A crossing without a rule counts as one to consider, in keeping with getInteractionPriorityType,
// which gives EqualRightOfWay for it.
bool InteractionModelParameterProvider::shouldConsiderPriority(const Online::CrossPoint& record) const
{
    const auto param = mhRelationshipParam.constFind(getCrossPointId(record));
    return param == mhRelationshipParam.cend() || !param->dontCare;
}
