/*
 * Keeps junctions and their common settings in two tables of the open network database. Loading
 * runs settings first and junctions second, because a turn's stored flows are kept only for
 * periods the settings have defined. Each junction is one row whose links, connectors and turns
 * are a JSON text, written by junctionToJson and read by parseJunctionJson, which ties the ids
 * back to objects of the scene and fills the global lookup maps. Loading never creates a table;
 * the first insert or saved setting does. Every row written or deleted passes through execWrite,
 * which leaves the reason for a failure in mLastError.
 */
#include "JunctionSqlOperate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>

#include "GConnector.h"
#include "GJunction.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "ILaneConnector.h"
#include "JunctionAlgorithm.h"
#include "JunctionChartConfig.h"
#include "JunctionRecords.h"
#include "KovaGlobals.h"
#include "DbConnections.h"
#include "NetworkLayout.h"

JunctionSqlOperate* gpJunctionSqlOperate = new JunctionSqlOperate();

namespace {
const QString kJunctionTable = QStringLiteral("create table if not exists Junction (JunctionID BIGINT PRIMARY KEY,name "
                                              "TEXT NOT NULL,otherAttrsJson TEXT NOT NULL)");
// The UNIQUE constraint is what the ON CONFLICT clause in saveCommonValue relies on; without it
// that statement would be refused.
const QString kCommonTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS JunctionCommon (KeyName TEXT NOT NULL, Value TEXT NOT NULL, UNIQUE(KeyName))");
const QString kTimeRanking = QStringLiteral("TimeRanking");

// The cast picks the 64-bit integer constructor of QJsonValue, which has none for long.
QJsonArray idArray(const QList<long>& ids)
{
    QJsonArray array;
    for (long id : ids)
        array.append(static_cast<qint64>(id));
    return array;
}
} // namespace

// Neither table has a column for the network, so rows could not be told apart in a database that
// holds several.
bool JunctionSqlOperate::tablesAvailable()
{
    return gDB.isOpen() && !NetworkLayout::holdsSeveralNetworks(gDB);
}

bool JunctionSqlOperate::initGlobalData()
{
    // The order matters: parseJunctionJson drops the flows of periods missing from
    // gmFlowTimeIntervals, which the common settings fill. If the settings cannot be read, the
    // junctions are not loaded at all.
    return loadCommonSettings() && loadJunctions();
}

bool JunctionSqlOperate::loadCommonSettings()
{
    if (!tablesAvailable())
        return true; // nothing stored: the defaults hold
    // A file without the table holds no settings; the table is made by the first write, so that
    // opening a network never changes its file.
    if (!gDB.tables().contains(QStringLiteral("JunctionCommon")))
        return true;
    QSqlQuery query(gDB);
    if (!query.exec(QStringLiteral("SELECT * FROM JunctionCommon")))
        return false;
    while (query.next()) {
        // Columns are read by position, so KeyName and Value must stay first and second in the
        // table.
        const QString key = query.value(0).toString();
        const QString value = query.value(1).toString();
        // An empty value is passed over, so the setting concerned stays as it was before loading.
        if (key.isEmpty() || value.isEmpty())
            continue;
        if (key == kTimeRanking)
            loadTimeRanking(value);
        else if (key == QLatin1String(kLiveChartsKey)) {
            if (!readLiveChartsText(value, gJunctionChartConfig))
                qWarning().noquote() << QStringLiteral("JunctionCommon value \"%1\" of %2 is no chart setting; the "
                                                       "settings stay")
                                            .arg(value, key);
        } else if (gpJunctionAlgorithm)
            gpJunctionAlgorithm->applyCommonSetting(key, value);
    }
    return true;
}

// Reads entries "id,start,end" parted by semicolons, the form timeRankingText writes; an entry
// without exactly three fields is ignored.
void JunctionSqlOperate::loadTimeRanking(const QString& text)
{
    bool shifted = false;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(QLatin1Char(','));
        if (fields.size() != 3)
            continue;
        int id = fields.at(0).trimmed().toInt();
        const int start = fields.at(1).trimmed().toInt();
        const int end = fields.at(2).trimmed().toInt();
        // Older files numbered the periods from 0.
        if (id == 0)
            shifted = true;
        // From the entry numbered 0 onwards every id moves up by one: "0,0,300;1,300,600" gives
        // periods 1 and 2. Entries standing before the 0 keep their number, so the text has to
        // list it first.
        if (shifted)
            ++id;
        // The two maps are inverses of each other, period to times and times to period, and have
        // to be changed together.
        gmFlowTimeIntervals.insert(id, qMakePair(start, end));
        gmTimeRanking.insert(qMakePair(start, end), id);
    }
}

// Without periods the text is empty, which saveCommonValue accepts for this key and stores.
QString JunctionSqlOperate::timeRankingText()
{
    QStringList parts;
    for (auto it = gmFlowTimeIntervals.cbegin(); it != gmFlowTimeIntervals.cend(); ++it)
        parts << QStringLiteral("%1,%2,%3").arg(it.key()).arg(it.value().first).arg(it.value().second);
    return parts.join(QLatin1Char(';'));
}

bool JunctionSqlOperate::loadJunctions()
{
    // Comes before the availability check, so that a database without usable tables does not leave
    // the junctions of the previous network listed.
    gmJunctions.clear();
    if (!tablesAvailable())
        return true;
    if (!gDB.tables().contains(QStringLiteral("Junction")))
        return true; // made by the first junction stored
    QSqlQuery query(gDB);
    if (!query.exec(QStringLiteral("SELECT * FROM Junction")))
        return false;
    while (query.next()) {
        const int id = query.value(0).toInt();
        if (id == -1)
            continue; // reserved for the tools' preview junction
        auto* junction = new GJunction(id);
        junction->junctionData->name = query.value(1).toString();
        // One unreadable definition costs only its own junction; the remaining rows are still
        // loaded.
        if (!parseJunctionJson(junction, query.value(2).toString())) {
            qWarning().noquote() << QStringLiteral("Junction %1 (%2) skipped: its stored definition is no JSON object")
                                        .arg(id)
                                        .arg(junction->junctionData->name);
            // Deleting is enough here: the parser refuses a text before it registers the junction
            // in any global map, and the junction has not been added to the scene yet.
            delete junction;
            continue;
        }
        if (gpScene)
            gpScene->addItem(junction);
        // A junction already listed under this id gives way to the one just read. removeItem hands
        // ownership back from the scene, so the earlier one is deleted here.
        if (GJunction* earlier = gmJunctions.value(id)) {
            if (earlier->scene())
                earlier->scene()->removeItem(earlier);
            delete earlier;
        }
        gmJunctions.insert(id, junction);
        junction->editing = false;
    }
    return true;
}

// Fills a junction whose id is already set, since the global maps are keyed by it. References to
// links or connectors the scene does not have are dropped, not treated as errors, so true means
// the text was readable, not that everything was found.
bool JunctionSqlOperate::parseJunctionJson(GJunction* junction, const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // All refusals happen here, before the junction or a global map is touched.
    if (!junction || error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    JunctionData& data = *junction->junctionData;

    // A coordinate missing from the text becomes 0.
    junction->mFromPoint = QPointF(object.value(QStringLiteral("mFromPoint_x")).toDouble(),
                                   object.value(QStringLiteral("mFromPoint_y")).toDouble());
    junction->mToPoint = QPointF(object.value(QStringLiteral("mToPoint_x")).toDouble(),
                                 object.value(QStringLiteral("mToPoint_y")).toDouble());

    // The keys are link ids and the values names; only the keys are used, the name being that of
    // the live link.
    const QJsonObject links = object.value(QStringLiteral("links")).toObject();
    for (auto it = links.constBegin(); it != links.constEnd(); ++it) {
        const int linkId = it.key().toInt();
        if (GLink* link = gpScene ? gpScene->findGLinkByLinkID(linkId) : nullptr)
            data.hLinks.insert(linkId, link);
    }
    QList<QPointF> points;
    const QJsonObject connectors = object.value(QStringLiteral("connectors")).toObject();
    for (auto it = connectors.constBegin(); it != connectors.constEnd(); ++it) {
        const int connectorId = it.key().toInt();
        GConnector* connector = gpScene ? gpScene->findGConnectorByConnID(connectorId) : nullptr;
        if (!connector)
            continue;
        data.hConnectors.insert(connectorId, connector);
        // Registers the junction under each of its connectors. The result files use this map to
        // find the junctions a TTC event belongs to.
        ghSectionJunctions[connectorId].insert(data.id, junction);
        for (ILaneConnector* laneConnector : connector->laneConnectors())
            points.append(laneConnector->centerBreakPoints());
    }
    // Needs the loop above to be complete, as the points come from the lane connectors of every
    // connector found.
    junction->centre = GJunction::meanPoint(points);

    for (const QJsonValue& value : object.value(QStringLiteral("mTurnConnectors")).toArray()) {
        const QJsonObject turnObject = value.toObject();
        auto turn = QSharedPointer<TurnInfo>::create();
        turn->nTurnningID = turnObject.value(QStringLiteral("nTurnningID")).toInt();
        turn->nTurnningConnectorID = turnObject.value(QStringLiteral("nTurnningConnectorID")).toInt();
        turn->strDirectionName = turnObject.value(QStringLiteral("strDirectionName")).toString();
        for (const QJsonValue& id : turnObject.value(QStringLiteral("vecLinkID")).toArray()) {
            GLink* link = gpScene ? gpScene->findGLinkByLinkID(id.toInt()) : nullptr;
            if (link)
                turn->vecLinks.append(link);
            else
                qDebug() << "Cant find GLink, nLinkID:" << id.toInt();
        }
        for (const QJsonValue& id : turnObject.value(QStringLiteral("vecConnectorID")).toArray()) {
            GConnector* connector = gpScene ? gpScene->findGConnectorByConnID(id.toInt()) : nullptr;
            if (connector)
                turn->vecConnectors.append(connector);
            else
                qDebug() << "Cant find GConnector, nConnectorID:" << id.toInt();
        }
        const QJsonObject flows = turnObject.value(QStringLiteral("hTurnFlow")).toObject();
        // A key "0" means the flows were numbered from zero, and then all periods of this turn
        // move up: {"0": 120, "1": 90} becomes 120 for period 1 and 90 for period 2. Asking
        // beforehand makes the shift independent of the order of the keys.
        const bool numberedFromZero = flows.contains(QStringLiteral("0"));
        QStringList periodNames = flows.keys();
        periodNames.sort();
        for (const QString& periodName : qAsConst(periodNames)) {
            const int period = periodName.toInt() + (numberedFromZero ? 1 : 0);
            // A flow for a period without a defined interval is left out, so it is also gone from
            // the text at the next save.
            if (!gmFlowTimeIntervals.contains(period))
                continue;
            auto flow = QSharedPointer<TurnFlow>::create();
            flow->inputFlowValue = flows.value(periodName).toInt();
            turn->hTurnFlow.insert(period, flow);
        }
        // A turn with no usable flow gets an entry under period 0, so hTurnFlow is never empty
        // after loading. junctionToJson leaves it out again as long as no interval has the number
        // 0.
        if (turn->hTurnFlow.isEmpty())
            turn->hTurnFlow.insert(0, QSharedPointer<TurnFlow>::create());
        // Mirrors the input flows into the global map: (junction id, period) leads to turn id and
        // flow.
        for (auto it = turn->hTurnFlow.cbegin(); it != turn->hTurnFlow.cend(); ++it)
            ghJunctionTurnFlows[qMakePair(data.id, it.key())].insert(turn->nTurnningID, it.value()->inputFlowValue);
        data.mTurnConnectors.insert(turn->nTurnningID, turn);
        junction->addTurn(turn->strDirectionName, turn);
    }
    junction->updateOutline();
    return true;
}

// The counterpart of parseJunctionJson; both must use the same key names. The junction's id and
// name are not in the text, as they have columns of their own.
QString JunctionSqlOperate::junctionToJson(GJunction* junction)
{
    const JunctionData& data = *junction->junctionData;
    QJsonObject links;
    for (auto it = data.hLinks.cbegin(); it != data.hLinks.cend(); ++it)
        links.insert(QString::number(it.value()->id()), it.value()->name());
    QJsonObject connectors;
    for (auto it = data.hConnectors.cbegin(); it != data.hConnectors.cend(); ++it)
        connectors.insert(QString::number(it.value()->id()), it.value()->name());
    QJsonArray turns;
    for (auto it = data.mTurnConnectors.cbegin(); it != data.mTurnConnectors.cend(); ++it) {
        const TurnInfo* turn = it.value().data();
        if (!turn)
            continue;
        QList<long> linkIds;
        for (GLink* link : turn->vecLinks)
            linkIds.append(link->id());
        QList<long> connectorIds;
        for (GConnector* connector : turn->vecConnectors)
            connectorIds.append(connector->id());
        QJsonObject flows;
        // Writes only periods that have an interval, which leaves out the placeholder under 0 and
        // flows of periods since removed.
        for (auto flow = turn->hTurnFlow.cbegin(); flow != turn->hTurnFlow.cend(); ++flow)
            if (gmFlowTimeIntervals.contains(flow.key()) && flow.value())
                flows.insert(QString::number(flow.key()), flow.value()->inputFlowValue);
        QJsonObject turnObject;
        turnObject.insert(QStringLiteral("nTurnningID"), turn->nTurnningID);
        turnObject.insert(QStringLiteral("nTurnningConnectorID"), turn->nTurnningConnectorID);
        turnObject.insert(QStringLiteral("strDirectionName"), turn->strDirectionName);
        turnObject.insert(QStringLiteral("vecConnectorID"), idArray(connectorIds));
        turnObject.insert(QStringLiteral("vecLinkID"), idArray(linkIds));
        turnObject.insert(QStringLiteral("hTurnFlow"), flows);
        turns.append(turnObject);
    }
    QJsonObject object;
    object.insert(QStringLiteral("links"), links);
    object.insert(QStringLiteral("connectors"), connectors);
    object.insert(QStringLiteral("mTurnConnectors"), turns);
    object.insert(QStringLiteral("mFromPoint_x"), junction->mFromPoint.x());
    object.insert(QStringLiteral("mFromPoint_y"), junction->mFromPoint.y());
    object.insert(QStringLiteral("mToPoint_x"), junction->mToPoint.x());
    object.insert(QStringLiteral("mToPoint_y"), junction->mToPoint.y());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Runs one prepared statement with named values. Binding keeps quotes in names or JSON from
// breaking the SQL, so callers never put values into the statement text.
bool JunctionSqlOperate::execWrite(const QString& statement, const QVariantMap& values)
{
    // Cleared first, so that after a call the text belongs to that call and is empty on success.
    mLastError.clear();
    if (!tablesAvailable()) {
        mLastError = tr("Junctions are stored in single-network files only; this database holds several networks.");
        qWarning().noquote() << mLastError;
        return false;
    }
    QSqlQuery query(gDB);
    if (!query.prepare(statement)) {
        mLastError = query.lastError().text();
        qDebug() << "Error executing query:" << mLastError;
        return false;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec()) {
        mLastError = query.lastError().text();
        qDebug() << "Error executing query:" << mLastError;
        return false;
    }
    return true;
}

// Creates the table if needed and adds a new row. The result of the creation is not looked at:
// without a table the insert itself fails and reports why. An id already stored is refused by the
// primary key.
bool JunctionSqlOperate::insertJunction(GJunction* junction)
{
    // The table may be missing in a file written before the model kept junctions.
    if (junction && tablesAvailable())
        QSqlQuery(gDB).exec(kJunctionTable);
    return writeJunctionRow(
        QStringLiteral(
            "insert into Junction(JunctionID, name, otherAttrsJson) values(:JunctionID, :name, :otherAttrsJson)"),
        junction);
}

// Expects the row to exist: an id without a row changes nothing, yet the statement succeeds and
// the result is true.
bool JunctionSqlOperate::updateJunction(GJunction* junction)
{
    return writeJunctionRow(
        QStringLiteral(
            "update Junction set name = :name, otherAttrsJson = :otherAttrsJson where JunctionID = :JunctionID"),
        junction);
}

// Shared by insert and update, whose statements must name exactly these three placeholders. Values
// are bound by name, so their order in the statement is free.
bool JunctionSqlOperate::writeJunctionRow(const QString& statement, GJunction* junction)
{
    if (!junction)
        return false;
    return execWrite(statement, {{QStringLiteral(":JunctionID"), static_cast<qint64>(junction->junctionData->id)},
                                 {QStringLiteral(":name"), junction->junctionData->name},
                                 {QStringLiteral(":otherAttrsJson"), junctionToJson(junction)}});
}

bool JunctionSqlOperate::deleteJunction(GJunction* junction)
{
    if (!junction)
        return false;
    return execWrite(QStringLiteral("delete from Junction where JunctionID = :JunctionID"),
                     {{QStringLiteral(":JunctionID"), static_cast<qint64>(junction->junctionData->id)}});
}

// Settings are stored as text whatever their type: integers in full, doubles with two decimals, so
// 1.5 becomes "1.50" and finer digits are lost. Other types use QVariant's own text, a bool giving
// "true" or "false".
QString JunctionSqlOperate::commonValueText(const QVariant& value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

bool JunctionSqlOperate::saveCommonValue(const QString& key, const QVariant& value)
{
    const QString text = commonValueText(value);
    // An empty value leaves the stored row as it is and counts as success. The period list is the
    // exception: its empty text must replace the old one, or removed periods would return at the
    // next load.
    if (text.isEmpty() && key != kTimeRanking)
        return true; // nothing to store
    if (tablesAvailable())
        QSqlQuery(gDB).exec(kCommonTable);
    // Inserts the key or, where it is stored already, overwrites its value, so each key has one
    // row and callers need not know whether it exists.
    return execWrite(QStringLiteral("INSERT INTO JunctionCommon (KeyName, Value) VALUES (:keyName, :value) "
                                    "ON CONFLICT(KeyName) DO UPDATE SET Value = excluded.Value"),
                     {{QStringLiteral(":keyName"), key},
                      // A null text would bind as NULL, which the column refuses.
                      {QStringLiteral(":value"), text.isNull() ? QStringLiteral("") : text}});
}
