// Small checks and operations on a network database's tables: which vocabulary the stored
// words are in, columns added with a default, constraint probes of vertices and connector
// areas, and the text form of a point list. Static functions over the caller's connection, on
// its thread.
#pragma once
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT SchemaChecks
{
public:
    SchemaChecks() = delete;

    // Switches gSpecialWords to the vocabulary the database's link types are stored in
    // (Chinese when the first motorway type word is, English otherwise).
    static void judgeIsInter(QSqlDatabase& db);
    // Adds each named column the table lacks (exact name, letter case ignored) as NOT NULL with
    // its default; a name that is not a plain identifier is refused, a failure logged. False
    // only when the three lists do not match.
    static bool alterTable(QSqlDatabase& db, const QString& tableName, const QStringList& names,
                           const QStringList& types, const QStringList& defaults);
    // True when the statement runs and finds no row.
    static bool checkConstraint(QSqlDatabase& db, const QString& statement);
    static bool checkLinkVertex(QSqlDatabase& db, long linkId, long vertexId);
    static bool checkNodeVertex(QSqlDatabase& db, long nodeId, long vertexId);
    // True unless a connector without a connector area is stored.
    static bool checkConnectorArea(QSqlDatabase& db, long netId);
    // The points of object's "data" array as "x,y;x,y" (shortest exact numbers).
    static QString breakPoints(const QJsonObject& object);
};
