// Reads and writes the junction model's two tables of the network database (gDB): Junction, one
// row per junction with its definition as JSON, and JunctionCommon, the model's settings by key.
// Every value is bound. One instance (gpJunctionSqlOperate), used on the GUI thread only. The
// tables live in single-network files: on a multi-network database they are neither created nor
// written, and every write answers false with lastError() saying so.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

#include "KovaModelGlobal.h"

class GJunction;
class JunctionAlgorithm;

class KOVA_MODEL_EXPORT JunctionSqlOperate : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Loads the common settings into gpJunctionAlgorithm and then the junctions; true when both
    // succeeded (a failed settings load skips the junctions).
    bool initGlobalData();
    // Applies the rows of JunctionCommon and fills the flow periods from "TimeRanking". A missing
    // table holds nothing: the tables are made by the first write, never by a load.
    bool loadCommonSettings();
    // Empties gmJunctions and makes one item per row of Junction, added to the scene. A row whose JSON is no object is
    // skipped with a log line naming it; the others load.
    bool loadJunctions();
    // Applies the stored JSON of a junction to its item; false (nothing applied) when the text is
    // not a JSON object.
    bool parseJunctionJson(GJunction* junction, const QString& json);
    static QString junctionToJson(GJunction* junction);

    bool insertJunction(GJunction* junction);
    bool updateJunction(GJunction* junction);
    bool deleteJunction(GJunction* junction);
    // Stores one setting: integers in decimal, doubles with two decimals, other values as text.
    // An empty text is not written except for "TimeRanking" (which clears the periods).
    bool saveCommonValue(const QString& key, const QVariant& value);
    // The text saveCommonValue stores for the value.
    static QString commonValueText(const QVariant& value);
    // Fills gmFlowTimeIntervals and gmTimeRanking from a "TimeRanking" text ("id,start,end;...";
    // parts of other than three fields are skipped; from a period id 0 on, ids are raised by 1).
    static void loadTimeRanking(const QString& text);
    // The "TimeRanking" text of the current flow periods.
    static QString timeRankingText();

    // Why the last write failed (empty after a success).
    QString lastError() const { return mLastError; }
    // False on a multi-network database, whose files hold no model tables.
    static bool tablesAvailable();

private:
    bool execWrite(const QString& statement, const QVariantMap& values);
    // Runs an insert or update with the junction's id, name and JSON bound.
    bool writeJunctionRow(const QString& statement, GJunction* junction);

    QString mLastError;
};

KOVA_MODEL_EXPORT extern JunctionSqlOperate* gpJunctionSqlOperate;
