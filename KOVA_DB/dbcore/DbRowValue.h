// Values of a selected row as both schema layers read them: columns by name, whole
// numbers and flags converted one way for every reader, so that a value reads the same
// from a file of either schema.
#pragma once
#include <QString>
#include <QVariant>

#include "KovaDbGlobal.h"

class QSqlQuery;

class KOVA_DB_EXPORT DbRowValue
{
public:
    DbRowValue() = delete;

    // Value of a column of the current row by name, ignoring letter case; an invalid
    // QVariant (reads as 0, false or "") when the row has no such column.
    static QVariant column(const QSqlQuery& query, const QString& column);
    // A whole number: a real value is cut toward zero (2.7 gives 2, -2.7 gives -2), a
    // number stored as text is accepted, NULL and other text give 0.
    static qint64 wholeOf(const QVariant& value);
    // A flag: true for a non-zero number and for any text other than "", "0" and "false".
    static bool flagOf(const QVariant& value);
    // A stored link-type word as the application uses it: translated back from English
    // and retired words replaced by their successors.
    static QString linkTypeWord(const QString& stored);
};
