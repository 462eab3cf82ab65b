// The checked reading of a network's rows: before any reader turns rows into records, the rows
// of the tables a network read uses are checked against one table of column rules, so that a
// value no reader can use is named (table, key, column, value, why) instead of being read as 0
// or dropping its object without a word. A number of the wrong storage kind (text, a blob) or
// out of its bounds, and a missing table the network needs, are failures of the read; a row
// whose reference names no row of the network is a refusal (the row is not read, and says so).
// The rules of the road tables and of the built-in models' tables (toll, parking, junction,
// road-work zone, pedestrian areas and path points) and of the 3D scene's tables are built in;
// another model adds the rules of its own tables once (addRules).
// Threads: the rule table is filled while no read runs (at start and by the models'
// registration); the checks run on the thread that reads the network.
#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "CallDbResult.h"
#include "DbPointList.h"
#include "KovaDbGlobal.h"

class QSqlDatabase;

namespace DbRowChecks {

enum class Kind {
    // A whole number within [min, max] (ids, counts, serial numbers).
    Whole,
    // A finite number within [min, max] (coordinates, widths, speeds, shares).
    Number,
    // A whole number naming a row of refTable.refColumn (of the same network).
    Reference,
    // Well-formed JSON text, or NULL or empty (checked on SQLite files).
    Json,
    // Text, or a whole or finite number (kept as its text); a blob or an infinite number, which
    // would be read as another text, is named (checked on SQLite files). With textOnly a number
    // is named too (a kind's name, which no number is).
    Text,
    // A point list of the 3D scene (DbPointList, of pointShape), as text or bytes: a number in
    // its place, an entry whose numbers the scene cannot take, or more entries than its bound
    // (checked on SQLite files).
    PointList,
};

struct Rule
{
    QString table;
    // The key of the row in failure texts: a column or an expression of columns.
    QString key;
    QString column;
    Kind kind = Kind::Number;
    double min = 0;
    double max = 0;
    // NULL is accepted (and left to the reader's default).
    bool nullable = false;
    QString refTable;
    QString refColumn;
    // A stored 0 is accepted below min (an old default the reader replaces) and, for a
    // reference, names no row (none chosen).
    bool zeroIsDefault = false;
    DbPointList::Shape pointShape = DbPointList::Shape::Points;
    // Text rules: a number is no value of the column either.
    bool textOnly = false;
};

// Largest whole number a rule accepts as an id: exact as a double.
constexpr double kMaxWhole = 9007199254740992.0;
// Largest coordinate (scene pixels) and largest width, radius or offset (metres) a row may hold.
constexpr double kMaxCoordinate = 1e8;
constexpr double kMaxWidth = 1000;
// Network scale (metres per scene pixel) bounds: beyond them the geometry of a network of any
// size degenerates (curves of millions of points, or none).
constexpr double kMinScale = 1e-4;
constexpr double kMaxScale = 1e4;

// The rules of the road tables (links, vertices, lanes, connectors, lane connectors, the
// configuration) followed by every rule a model added.
KOVA_DB_EXPORT QList<Rule> networkRules();
// Adds rules of a model's tables to networkRules (a table that a file may lack is skipped).
KOVA_DB_EXPORT void addRules(const QList<Rule>& rules);
// The bounds the rules give a number column of a table, in the units the table stores (false
// when no rule checks the column as a number): the one table of bounds that the setters of the
// objects a script makes check against too, so that a save never writes a value the next open
// refuses.
KOVA_DB_EXPORT bool columnBounds(const QString& table, const QString& column, double* low, double* high);
// A line of a log for a setter's value that is not taken: "IBusStationLine.setGetOutPercent():
// argument 1 is out of range: give 0 to 100 % (150); the value is not taken" (why: "out of range:
// give 0 to 100 %", "not a finite number").
KOVA_DB_EXPORT QString setterRefusalLine(const QString& method, int argument, const QString& why, double value);
// For the setters of a record kept in table: true when value lies within the column's bounds;
// else the refusal line (the range in the stored unit, `unit`) goes to the log as a warning and the
// record keeps its value.
KOVA_DB_EXPORT bool columnTakes(const char* method, const char* table, const char* column, double value,
                                const char* unit);
// Tables every network file holds: a read of a file without one of them fails.
KOVA_DB_EXPORT QStringList requiredTables();

// Checks the rows of the tables the rules name (of network netId when the table has a NetId
// column; a table the file lacks is skipped, the column of a rule the table lacks too) and
// hands each bad row to sink; true when none was found.
KOVA_DB_EXPORT bool checkRules(QSqlDatabase& db, long netId, const QList<Rule>& rules, const CallDbResult::Sink& sink);
// The checks of a whole network read: the required tables, then networkRules. Failures and
// refusals go to sink; true when none was found.
KOVA_DB_EXPORT bool checkNetwork(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink);
// The same with the layer's failure list as the sink.
KOVA_DB_EXPORT bool checkNetwork(QSqlDatabase& db, long netId);
// The texts of the failures (not the refusals) checkNetwork finds, then those the readers would
// find: a table they select from missing (the version table; the nodes, the vehicle types and
// the lanes' and connectors' closed vehicle types while links, lanes or connectors are stored),
// a column they name missing (the keys they list and look rows up by, the references they join
// by, the columns they order rows by, where the open's upgrade does not add them), a network past
// the bound of lanes the link reader refuses (RecordChecks::linkLanesWithinBound).
// What would refuse a read of the network: for a probe before an open gives up the network that
// is open.
KOVA_DB_EXPORT QStringList networkFailures(QSqlDatabase& db, long netId);
// The checks of a read that a caller makes outside the network read (a plug-in or script calling
// the layer's readers, a tool without the window): checkNetwork once for the database as it is
// (an SQLite file unchanged since, by this connection or another, or a server database no
// transaction has written to since, is not checked again), its failures handed to sink (again,
// for an unchanged database).
// Refusals are not: these readers do not leave such rows out. Nothing is checked inside a read
// whose rows were checked at its start (DbReadSnapshot::rowsChecked: the network document's read
// and its loader threads). True when no failure was found: false refuses the read.
KOVA_DB_EXPORT bool checkBeforeRead(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink);
// The rest of checkNetwork (with the layer's failure list as the sink) once networkFailures of the
// same unchanged file found none: the reference look-ups, whose bad rows are refusals.
KOVA_DB_EXPORT bool checkReferences(QSqlDatabase& db, long netId);
// Rows of table (of network netId) whose key column names none of built: each a refusal
// ("not built"). For the objects a reader leaves out for reasons of its own (a link whose
// vertex rows were refused), so that every row the read skipped is named.
KOVA_DB_EXPORT void accountBuilt(QSqlDatabase& db, long netId, const QString& table, const QString& keyColumn,
                                 const QSet<long>& built);
// accountBuilt in two steps, for a read of the ids on another connection at the same snapshot:
// the ids its statement reads (false, nothing recorded, when it would read none or the statement
// failed: accountBuilt then records what it records), then its refusals for those ids.
KOVA_DB_EXPORT bool readAccountedIds(QSqlDatabase& db, long netId, const QString& table, const QString& keyColumn,
                                     QList<long>& ids);
KOVA_DB_EXPORT void accountIds(const QString& table, const QString& keyColumn, const QList<long>& ids,
                               const QSet<long>& built);
// The text of a failure about one row.
KOVA_DB_EXPORT QString rowText(const QString& table, const QString& key, const QString& column, const QString& value,
                               const QString& why);
// The table and key of a row a text of rowText names (false for another text): so that a row
// already named is not named again by the accounting.
KOVA_DB_EXPORT bool rowOfText(const QString& text, QString* table, QString* key);

} // namespace DbRowChecks
