/*
 * Holds a network's attributes and id tables, answers look-ups in them and takes the network down
 * in two steps. removeNet moves the records from the tables to static parking lists, where they
 * stay alive for whoever still points at them; releaseNet later destroys parked connectors, lanes
 * and links. putReadLink feeds the same link list when a read replaces a record. Copies of a
 * network hold the same record pointers and the same configuration object.
 */
#include "Net.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

#include <utility>

#include "Configuration.h"
#include "Connector.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "SignalController.h"
#include "SignalPhase.h"
#include "SignalPlan.h"

Net::Net() : mpConfig(std::make_shared<Configuration>()) {}

// The mutex cannot be copied, so the copy gets a fresh one; mpConfig is null until copyFields
// shares the source's.
Net::Net(const Net& other) : IRoadNet(other)
{
    copyFields(other);
}

Net& Net::operator=(const Net& other)
{
    if (&other != this)
        copyFields(other);
    return *this;
}

Net::~Net() = default;

void Net::copyFields(const Net& other)
{
    copyAttributes(other);
    // Copies the pointers, not the records: both networks then name the same links, lanes,
    // connectors and controllers.
    mhLink = other.mhLink;
    mhLane = other.mhLane;
    mhConnector = other.mhConnector;
    mhSignalController = other.mhSignalController;
    // The copy and the source work on one configuration object.
    mpConfig = other.mpConfig;
}

void Net::copyAttributes(const Net& other)
{
    mId = other.mId;
    mName = other.mName;
    mSourceUrl = other.mSourceUrl;
    mSourceType = other.mSourceType;
    mBackgroundUrl = other.mBackgroundUrl;
    mCaption = other.mCaption;
    mOtherAttrsJson = other.mOtherAttrsJson;
    mCenterX = other.mCenterX;
    mCenterY = other.mCenterY;
    mIsDefault = other.mIsDefault;
    // An atomic has no copy assignment, so the flag goes through its load and store.
    setBackgroundMapBusy(other.backgroundMapBusy());
}

long Net::id()
{
    return mId;
}

QString Net::netName()
{
    return mName;
}

QString Net::url()
{
    return mSourceUrl;
}

QString Net::type()
{
    return mSourceType;
}

QString Net::bkgUrl()
{
    return mBackgroundUrl;
}

QString Net::explain()
{
    return mCaption;
}

QJsonObject Net::otherAttrs()
{
    // Empty text, malformed JSON and a top-level array all give an empty object; callers that must
    // tell them apart need otherAttrsJson().
    if (mOtherAttrsJson.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(mOtherAttrsJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QJsonObject();
    return doc.object();
}

QPointF Net::centerPoint(UnitOfMeasure unit)
{
    if (unit == Metric) {
        // The scale is that of the open network, even when this record has another configuration.
        // A centre x of 200 at scale 0.5 gives 100 metres.
        const double scale = gNet.config()->scale;
        return QPointF(mCenterX * scale, mCenterY * scale);
    }
    return QPointF(mCenterX, mCenterY);
}

Link* Net::getLinkById(long id) const
{
    // value() leaves the table unchanged for an unknown id, where operator[] would insert a null
    // entry.
    return mhLink.value(id, nullptr);
}

Connector* Net::getConnectorById(long id) const
{
    return mhConnector.value(id, nullptr);
}

Lane* Net::getLaneById(long id) const
{
    // Walks the lanes link by link, so the cost grows with the whole network; avoid calling it
    // once per lane in a loop.
    for (auto it = mhLink.cbegin(); it != mhLink.cend(); ++it) {
        Link* link = it.value();
        if (!link)
            continue;
        for (Lane* lane : qAsConst(link->mlLane)) {
            if (lane && lane->laneID == id)
                return lane;
        }
    }
    return nullptr;
}

LaneConnector* Net::getLaneConnectorById(long fromLaneId, long toLaneId) const
{
    for (auto it = mhConnector.cbegin(); it != mhConnector.cend(); ++it) {
        Connector* connector = it.value();
        if (!connector)
            continue;
        for (LaneConnector* laneConnector : qAsConst(connector->mlLaneConnector)) {
            // The pair is directed: a connection from lane 1 to lane 2 is not found by asking for
            // 2 to 1. Lane connectors with an unbound end are passed over.
            if (laneConnector && laneConnector->mpFromLane && laneConnector->mpToLane &&
                laneConnector->mpFromLane->laneID == fromLaneId && laneConnector->mpToLane->laneID == toLaneId)
                return laneConnector;
        }
    }
    return nullptr;
}

SignalPhase* Net::getSignalPhaseById(long id) const
{
    for (auto it = mhSignalController.cbegin(); it != mhSignalController.cend(); ++it) {
        SignalController* controller = it.value();
        if (!controller)
            continue;
        for (SignalPlan* plan : controller->plans()) {
            if (!plan)
                continue;
            for (SignalPhase* phase : plan->getPhases()) {
                if (phase && phase->id() == id)
                    return phase;
            }
        }
    }
    return nullptr;
}

QList<Link*> Net::lLink() const
{
    // A new list in the hash's arbitrary order; the pointers still refer to the network's own
    // records.
    return mhLink.values();
}

QList<Connector*> Net::lConnector() const
{
    return mhConnector.values();
}

void Net::putReadLink(Link* link)
{
    // operator[] creates a null entry for a new id. The reference stays valid because nothing is
    // inserted into the table before the assignment below.
    Link*& entry = mhLink[link->linkID];
    // Re-entering the same record must not park it, or releaseNet would destroy a link the table
    // still names.
    if (entry && entry != link && !mlLinkTemp.contains(entry))
        mlLinkTemp.append(entry);
    entry = link;
}

void Net::removeNet()
{
    // Appends every record of a table to its parking list unless the list holds it already.
    auto park = [](auto& table, auto& parked) {
        using Ptr = typename std::decay_t<decltype(parked)>::value_type;
        // Starts from what is already parked, since putReadLink or an earlier removeNet may have
        // left records there. The set also keeps each membership test from scanning the list.
        QSet<Ptr> known(parked.cbegin(), parked.cend());
        for (Ptr record : qAsConst(table)) {
            if (!known.contains(record)) {
                known.insert(record);
                parked.append(record);
            }
        }
        table.clear();
    };
    park(mhConnector, mlConnectorTemp);
    park(mhLane, mlLaneTemp);
    park(mhLink, mlLinkTemp);
    park(mhSignalController, mlTrafficLightTemp);
    // Resets the shared object in place, so each network record that shares it sees the defaults
    // too.
    mpConfig->init();
}

namespace {

// Deletes each record of the parking list once, however often it is listed; the list ends
// empty. (Taking each out with removeAll scanned the whole list per record: seconds for a city network.)
template <typename Record> void deleteParked(QList<Record*>& parked)
{
    // Empties the static list before the first delete, so it never holds a destroyed record while
    // destructors run.
    const QList<Record*> records = std::exchange(parked, QList<Record*>());
    QSet<Record*> deleted;
    deleted.reserve(records.size());
    for (Record* record : records) {
        if (!deleted.contains(record)) {
            deleted.insert(record);
            delete record;
        }
    }
}

} // namespace

void Net::releaseNet()
{
    // Connectors go first, while the lanes and links are still alive.
    deleteParked(mlConnectorTemp);
    const QList<Lane*> lanes = mlLaneTemp;
    // A parked link still lists its lanes, which are parked as well: take them out of the
    // link first so that the link destroys only the lanes nobody else destroys.
    const QSet<Lane*> parkedLanes(lanes.cbegin(), lanes.cend());
    for (Link* link : qAsConst(mlLinkTemp)) {
        if (!link)
            continue;
        // Runs backwards so that a removal does not shift entries still to be visited. With lanes
        // A, B, C and only A and B parked, C stays, then B and A are taken out, and the link later
        // destroys C alone.
        for (int i = link->mlLane.size() - 1; i >= 0; --i) {
            if (parkedLanes.contains(link->mlLane.at(i)))
                link->mlLane.removeAt(i);
        }
    }
    // Must follow the loop above: a link still listing a parked lane would delete it a second time
    // in its destructor.
    deleteParked(mlLaneTemp);
    deleteParked(mlLinkTemp);
}
