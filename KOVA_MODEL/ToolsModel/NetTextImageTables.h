// The records of the network's free texts and pictures and the two tables that store them
// ("NetText", "NetImage"). Records are values; the functions run on the GUI thread against the
// open network file (gDB), inside the saver's transaction when they write.
#pragma once
#include <QList>
#include <QPointF>
#include <QString>

#include "KovaModelGlobal.h"

class QSqlDatabase;

// One free text on the network.
struct NetTextRecord
{
    qint64 id = 0;
    int angle = 0;           // rotation, degrees
    double fontSize = 8.0;   // metres
    qint32 frontColor = 255; // red in the top byte, then green, blue; alpha in the low byte
    QString frontFamily = QStringLiteral("Microsoft YaHei UI");
    QString text;    // lines separated by line feeds
    double posX = 0; // top-left corner, scene units
    double posY = 0;
};

// One picture on the network.
struct NetImageRecord
{
    qint64 id = 0;
    int angle = 0;       // rotation, degrees
    QPointF topLeft;     // scene units
    QPointF bottomRight; // scene units
    QString imgPath;     // as the user chose it; a relative path is relative to the network file
};

namespace netTextImageTables {

// Creates the tool model's four tables where missing, in order, stopping at the first failure;
// false then. Existing tables stay as they are.
KOVA_MODEL_EXPORT bool createTables(QSqlDatabase& db);
// Every stored text (picture), in the order the rows come back; empty when the table is missing.
KOVA_MODEL_EXPORT QList<NetTextRecord> loadNetTextRecords(QSqlDatabase& db);
KOVA_MODEL_EXPORT QList<NetImageRecord> loadNetImageRecords(QSqlDatabase& db);
// Replaces both tables' rows by the records given, numbered 1 to n (texts and pictures counted
// apart, in list order). Every failed statement is recorded in the database layer's failure list
// and fails the whole (the caller's transaction is then rolled back); false then.
KOVA_MODEL_EXPORT bool saveNetTextAndImageRecords(QSqlDatabase& db, const QList<NetTextRecord>& texts,
                                                  const QList<NetImageRecord>& images);

} // namespace netTextImageTables
