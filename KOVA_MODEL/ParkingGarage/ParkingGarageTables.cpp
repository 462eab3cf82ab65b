/*
 * Holds the SQL schema of the roadside parking model as data and hands it to a shared routine that
 * brings a database up to it. One list pairs each table name with its CREATE statement, a second
 * names columns to add to tables that already stand, and createTables passes both on with the
 * caller's connection. Nothing here opens the connection or reads rows. Both lists are built on
 * first use and stay constant, so the only state that changes is the database itself.
 */
#include "ParkingGarageTables.h"

namespace {
// Ends a "references" clause, so it is appended once per foreign key: ParkingRoutingLaneConnector
// has four keys and takes it four times. The leading space keeps it apart from the bracket before
// it. Where foreign keys are enforced, a row that is still referred to cannot be deleted or have
// its key changed, so routing links and lane connectors must go before their ParkingRouting row,
// and that row before its decision point and region.
const QString kRestrict = QStringLiteral(" ON DELETE RESTRICT ON UPDATE RESTRICT");
}

// The list is a function-local static: the first call builds it and later calls return the same
// object, so the reference stays valid while the program runs. The statements say IF NOT EXISTS,
// which leaves a table already in the file as it is. Editing a column here therefore reaches newly
// made tables only.
const QVector<ModelTables::Table>& ParkingGarageTables::tables()
{
    // Tables that others refer to come first: ParkingRegion and ParkingDecisionPoint before
    // ParkingRouting, and that before its link and lane connector tables. Link, Lane and Connector
    // are referred to but not listed, so they have to come from elsewhere. A stall's key is the
    // pair (ID, parkingGarageID), so stall 1 may occur in two garages. ParkingStall declares no
    // foreign key, so the database does not tie its rows to a region. ParkingGarageParkTime,
    // ParkingParam and StaticPathTime have no primary key and accept duplicate rows.
    static const QVector<ModelTables::Table> list{
        {QStringLiteral("ParkingRegion"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ParkingRegion (ID bigint not null, NAME varchar(32) null, linkID "
                        "bigint not null, laneNumber bigint not null, location Numeric(12, 2) not null, length "
                        "Numeric(12, 2) not null, findParkingStallStrategy bigint default -1, parkingStallPos bigint "
                        "default -1, arrangeType bigint default -1, firstAttract int default -1, midAttract int "
                        "default -1, lastAttract int default -1, menaValue Numeric(12, 2) not null, variance "
                        "Numeric(12, 2) not null, parkingSpeed Numeric(12, 2) not null, joinGap Numeric(12, 2) not "
                        "null, parkingType int default -1, attract int default -1, startTime bigint default -1, "
                        "endTime bigint default -1, chargeType int default -1, price Numeric(12, 2) not null, "
                        "constraint PK_ParkingRegion primary key (ID))")},
        {QStringLiteral("ParkingStall"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ParkingStall (ID bigint not null, parkingGarageID bigint not "
                        "null, linkID bigint not null, parkingStallPos bigint default -1, parkingStallArrangeType "
                        "bigint default -1, parkingStallType int not null, parkingStallLength Numeric(12, 2) not "
                        "null, parkingStallWidth Numeric(12, 2) not null, location Numeric(12, 2) not null, length "
                        "Numeric(12, 2) not null, laneNumber bigint not null, constraint PK_ParkingStall primary key "
                        "(ID, parkingGarageID))")},
        {QStringLiteral("ParkingGarageParkTimeDis"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ParkingGarageParkTimeDis (ID bigint not null, NAME varchar(32) "
                        "null, constraint PK_ParkingTimeDis primary key (ID))")},
        {QStringLiteral("ParkingGarageParkTime"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ParkingGarageParkTime (ParkingTimeDisID bigint not null, time "
                        "bigint not null, prop Numeric(12, 2) not null)")},
        {QStringLiteral("ParkingDecisionPoint"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ParkingDecisionPoint (id Bigint not null, name Varchar(32) not "
                        "null, linkID Bigint not null, X Numeric(15, 5) default 0, Y Numeric(15, 5) default 0, Z "
                        "Numeric(15, 5) default 0, location Numeric(15, 5) not null, constraint "
                        "PK_PARKINGDECISIONPOINT primary key (id), constraint FK_PARKINGDECISION_RELATIONS_LINK "
                        "foreign key (linkID) references Link (linkID)") +
             kRestrict + QStringLiteral(")")},
        {QStringLiteral("ParkingRouting"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS [ParkingRouting] ([ID] Bigint not null, [parkingDeciPointID] "
                        "Bigint not null, [parkingGarageID] Bigint not null, constraint [PK_PARKINGROUTING] primary "
                        "key ([ID]), constraint [FK_PARKINGROUTING_RELATIONS_DECISION] foreign key "
                        "([parkingDeciPointID]) references [ParkingDecisionPoint] ([ID])") +
             kRestrict +
             QStringLiteral(", constraint [FK_PARKINGROUTING_RELATIONS_ROADSIDEPARKINGGARAGE] foreign key "
                            "([parkingGarageID]) references [ParkingRegion] ([ID])") +
             kRestrict + QStringLiteral(")")},
        {QStringLiteral("ParkingRoutingLink"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS [ParkingRoutingLink] ([routingID] Bigint not null, [linkID] "
                        "Bigint not null, [num1] Integer not null, [num2] Integer not null, constraint "
                        "[PK_PARKINGROUTINGLINK] primary key ([routingID], [linkID], [num1]), constraint "
                        "[FK_PARKINGROUTINGL_RELATIONS_LINK] foreign key ([linkID]) references [Link] ([linkID])") +
             kRestrict +
             QStringLiteral(", constraint [FK_PARKINGROUTINGL_RELATIONS_ROUTING] foreign key ([routingID]) "
                            "references [ParkingRouting] ([id])") +
             kRestrict + QStringLiteral(")")},
        {QStringLiteral("ParkingRoutingLaneConnector"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS [ParkingRoutingLaneConnector] ([routingID] Bigint not null, "
                        "[connID] Bigint not null, [laneID1] Bigint not null, [laneID2] Bigint not null, constraint "
                        "[PK_ROUTINGLANECONNECTOR] primary key ([connID], [routingID], [laneID1], [laneID2]), "
                        "constraint [FK_ROUTINGL_ROUTINGLA_CONNECTO] foreign key ([connID]) references [Connector] "
                        "([connID])") +
             kRestrict +
             QStringLiteral(", constraint [FK_ROUTINGL_ROUTINGLA_ROUTING] foreign key ([routingID]) references "
                            "[ParkingRouting] ([ID])") +
             kRestrict +
             QStringLiteral(", constraint [FK_ROUTINGL_ROUTINGLA_FromLANE] foreign key ([laneID2]) references "
                            "[Lane] ([laneID])") +
             kRestrict +
             QStringLiteral(", constraint [FK_ROUTINGL_ROUTINGLA_ToLANE] foreign key ([laneID1]) references [Lane] "
                            "([laneID])") +
             kRestrict + QStringLiteral(")")},
        {QStringLiteral("ParkingParam"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ParkingParam (staticPathTimeID bigint not null, "
                        "parkingDeciPointID bigint not null, routingID bigint not null, parkingRoutingID bigint not "
                        "null, parkingGarageID bigint not null, vehicleType bigint not null, prop Numeric(12, 2) not "
                        "null, parkingTimeDisId bigint not null, parkingSelection bigint not null)")},
        {QStringLiteral("StaticPathTime"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS StaticPathTime (id bigint not null, parkingDeciPointID bigint not "
                        "null, routingID bigint not null, startTime bigint not null, endTime bigint not null)")},
    };
    return list;
}

const QVector<ModelTables::AddedColumn>& ParkingGarageTables::addedColumns()
{
    // The CREATE text for ParkingStall has no identity column, so a newly made table depends on
    // this entry as much as an old one does. Dropping the entry would leave new files without the
    // column.
    static const QVector<ModelTables::AddedColumn> list{
        {QStringLiteral("ParkingStall"), QStringLiteral("identity"), -1}};
    return list;
}

bool ParkingGarageTables::createTables(QSqlDatabase& db, QStringList* failures)
{
    // The result and the failure list come straight from the shared routine; failures may be null,
    // as it is by default.
    return ModelTables::createMissing(db, tables(), addedColumns(), failures);
}
