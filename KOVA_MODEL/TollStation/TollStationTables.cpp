/*
 * Holds the SQL that makes the toll station's tables in the network database, and the columns to
 * be added to two of them, as two constant lists that createTables hands to the inherited
 * createMissing. No statement is run in this code itself. The tables cover toll lanes with their
 * points, parking time and speed distributions, decision points with their routings, and the
 * shares kept for static paths. The order of the table list matters, because the routing tables
 * refer to others by foreign key.
 */
#include "TollStationTables.h"

#include <QSqlError>
#include <QSqlQuery>

#include <spdlog/spdlog.h>

#include "CallDbResult.h"
#include "DBTools.h"
#include "DbSchemaProbe.h"

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. TollDecisionPoint and TollLane stand before TollRouting, and TollRouting before
// TollRoutingLink and TollRoutingLaneConnector, which name it in foreign keys. Link, Lane and
// Connector are referred to as well but are not in the list, so they have to come from the
// network's own schema. A new table belongs after those its keys name.
const QVector<TollStationTables::Table>& TollStationTables::tables()
{
    // The statements are joined from adjacent literals, so a fragment that ends between two words
    // needs its trailing space. IF NOT EXISTS leaves an existing table as it is: a column put into
    // a statement here does not reach a database that already has the table, and needs an entry in
    // addedColumns() too. The three StaticPath statements have no such clause and fail when the
    // table is there, so they suit a missing table only. TollPoint's key is (ID, tollLaneId), so
    // one ID may occur under two lanes; TimeDisDetail and SpeedDisDetail have no key and take
    // duplicate rows.
    static const QVector<Table> list{
        {QStringLiteral("TollLane"),
         QStringLiteral("CREATE TABLE if not EXISTS  TollLane (ID bigint not null, NAME varchar(32) null, "
                        "tollStationID bigint not null, roadID bigint not null, laneNumber bigint not null, "
                        "laneID bigint not null, toLaneNumber bigint default(-1), location Numeric(12, 2) NOT NULL, "
                        "length Numeric(12, 2) NOT NULL, tollLaneLength Numeric(12, 2) NOT NULL, "
                        "limitSpeed Numeric(12, 2) NOT NULL, isOnLink int not null, ENABLED int not null, "
                        "startSimSec bigint not null, endSimSec bigint not null, "
                        "constraint PK_TollLane primary key (ID))")},
        {QStringLiteral("TollPoint"),
         QStringLiteral("CREATE TABLE if not EXISTS  TollPoint(ID bigint not null, tollLaneId bigint not null, "
                        "timeDisId bigint not null, tollType int not null, location Numeric(12, 2) NOT NULL, "
                        "length Numeric(12, 2) NOT NULL, ENABLED int not null, "
                        "constraint PK_TollPoint primary key(ID, tollLaneId))")},
        {QStringLiteral("TollParkingTimeDis"),
         QStringLiteral("CREATE TABLE if not EXISTS TollParkingTimeDis (ID bigint not null, NAME varchar(32) null, "
                        "constraint PK_TollParkingTimeDis primary key (ID))")},
        {QStringLiteral("TollParkingTime"),
         QStringLiteral("CREATE TABLE if not EXISTS TollParkingTime (ID bigint not null, ParkingTimeDisID bigint not "
                        "null, vehicleType bigint not null, time Numeric(15, 5) not null, "
                        "constraint PK_TollParkingTime primary key (ID, ParkingTimeDisID))")},
        {QStringLiteral("TimeDisDetail"),
         QStringLiteral("CREATE TABLE if not EXISTS TimeDisDetail (tollParkingTimeId bigint not null, "
                        "time Numeric(15, 5) not null, prop Numeric(15, 5) not null)")},
        {QStringLiteral("SpeedDisDetail"),
         QStringLiteral("CREATE TABLE if not EXISTS SpeedDisDetail (tollParkingTimeId bigint not null, "
                        "limitSpeed Numeric(15, 5) not null, prop Numeric(15, 5) not null)")},
        {QStringLiteral("TollDecisionPoint"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS TollDecisionPoint(id Bigint NOT NULL, name Varchar(32) NOT NULL, "
                        "linkID Bigint NOT NULL, X Numeric(15, 5) default 0, Y Numeric(15, 5) default 0, "
                        "Z Numeric(15, 5) default 0, location Numeric(15, 5) NOT NULL, "
                        "CONSTRAINT PK_TOLLDECISIONPOINT PRIMARY KEY(id), "
                        "CONSTRAINT FK_TOLLDECISION_RELATIONS_LINK FOREIGN KEY(linkID) REFERENCES Link(linkID) "
                        "ON DELETE RESTRICT ON UPDATE RESTRICT)")},
        {QStringLiteral("TollRouting"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS[TollRouting]([ID] Bigint NOT NULL, [tollDeciPointID] Bigint NOT "
                        "NULL, [tollLaneID] Bigint NOT NULL, [tollStationID] Bigint NOT NULL, [proportion] "
                        "Numeric(6, 2) NULL, CONSTRAINT[PK_TOLLROUTING] PRIMARY KEY([ID]), "
                        "CONSTRAINT[FK_TOLLROUTING_RELATIONS_DECISION] FOREIGN KEY([tollDeciPointID]) REFERENCES "
                        "[TollDecisionPoint]([ID]) ON DELETE RESTRICT ON UPDATE RESTRICT, "
                        "CONSTRAINT[FK_TOLLROUTING_RELATIONS_TOLLLANE] FOREIGN KEY([tollLaneID]) REFERENCES "
                        "[TollLane]([ID]) ON DELETE RESTRICT ON UPDATE RESTRICT)")},
        {QStringLiteral("TollRoutingLink"),
         QStringLiteral("CREATE TABLE if not EXISTS  [TollRoutingLink]([routingID] Bigint NOT NULL, [linkID] Bigint "
                        "NOT NULL, [num1] Integer NOT NULL, [num2] Integer NOT NULL, "
                        "CONSTRAINT[PK_TOLLROUTINGLINK] PRIMARY KEY([routingID], [linkID], [num1]), "
                        "CONSTRAINT[FK_TOLLROUTINGL_RELATIONS_LINK] FOREIGN KEY([linkID]) REFERENCES [Link]([linkID]) "
                        "ON DELETE RESTRICT ON UPDATE RESTRICT, CONSTRAINT[FK_TOLLROUTINGL_RELATIONS_ROUTING] FOREIGN "
                        "KEY([routingID]) REFERENCES [TollRouting]([id]) ON DELETE RESTRICT ON UPDATE RESTRICT)")},
        {QStringLiteral("TollRoutingLaneConnector"),
         QStringLiteral("CREATE TABLE if not EXISTS  [TollRoutingLaneConnector]([routingID] Bigint NOT NULL, "
                        "[connID] Bigint NOT NULL, [laneID1] Bigint NOT NULL, [laneID2] Bigint NOT NULL, "
                        "CONSTRAINT[PK_ROUTINGLANECONNECTOR] PRIMARY KEY([connID], [routingID], [laneID1], [laneID2]), "
                        "CONSTRAINT[FK_ROUTINGL_ROUTINGLA_CONNECTO] FOREIGN KEY([connID]) REFERENCES "
                        "[Connector]([connID]) ON DELETE RESTRICT ON UPDATE RESTRICT, "
                        "CONSTRAINT[FK_ROUTINGL_ROUTINGLA_ROUTING] FOREIGN KEY([routingID]) REFERENCES "
                        "[TollRouting]([ID]) ON DELETE RESTRICT ON UPDATE RESTRICT, "
                        "CONSTRAINT[FK_ROUTINGL_ROUTINGLA_FromLANE] FOREIGN KEY([laneID2]) REFERENCES [Lane]([laneID]) "
                        "ON DELETE RESTRICT ON UPDATE RESTRICT, CONSTRAINT[FK_ROUTINGL_ROUTINGLA_ToLANE] FOREIGN "
                        "KEY([laneID1]) REFERENCES [Lane]([laneID]) ON DELETE RESTRICT ON UPDATE RESTRICT)")},
        {QStringLiteral("StaticPathToTollEtcConfig"),
         QStringLiteral("create table StaticPathToTollEtcConfig ([tollDeciPointID] Bigint NOT NULL, [routingID] "
                        "Bigint NOT NULL, [startTime] Bigint NOT NULL, [endTime] Bigint NOT NULL, [tollRoutingID] "
                        "Bigint NOT NULL, [tollStationID] Bigint NOT NULL, [tollLaneID] Bigint NOT NULL, [etcRatio] "
                        "Numeric(6, 2) NULL)")},
        {QStringLiteral("StaticPathVehicleDisDetail"),
         QStringLiteral("create table StaticPathVehicleDisDetail(staticPathVehicleDisID Bigint NOT NULL, "
                        "tollRoutingID Bigint NOT NULL, tollLaneID Bigint NOT NULL, tollStationID Bigint NOT NULL, "
                        "prop Numeric(6, 2) NULL)")},
        {QStringLiteral("StaticPathVehicleDis"),
         QStringLiteral("create table StaticPathVehicleDis(id Bigint NOT NULL, routingID Bigint NOT NULL, "
                        "tollDeciPointID Bigint NOT NULL, startTime Bigint NOT NULL, endTime Bigint NOT NULL, "
                        "vehicleCode Bigint NOT NULL)")},
    };
    return list;
}

// Neither column appears in the CREATE statements of tables(), so a TollLane or TollPoint table
// freshly made from them still lacks it and needs this list just as an older one does. Moving a
// column into its CREATE statement would not make the entry here needless, since existing tables
// keep their old shape.
const QVector<TollStationTables::AddedColumn>& TollStationTables::addedColumns()
{
    static const QVector<AddedColumn> list{
        {QStringLiteral("TollLane"), QStringLiteral("limitSpeedDisId"), 1},
        {QStringLiteral("TollPoint"), QStringLiteral("identity"), -1},
    };
    return list;
}

// Passes both lists on with the connection and returns createMissing's answer unchanged. When
// failures is left out, a null pointer is handed on.
bool TollStationTables::createTables(QSqlDatabase& db, QStringList* failures)
{
    return createMissing(db, tables(), addedColumns(), failures);
}
