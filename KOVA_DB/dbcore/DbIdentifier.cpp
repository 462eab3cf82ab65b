/*
 * Lets a name into statement text only after isPlain has matched it, then quotes it.
 */
#include "DbIdentifier.h"

#include <QRegularExpression>
#include <QSqlDatabase>

bool DbIdentifier::isPlain(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

bool DbIdentifier::quote(const QSqlDatabase& db, const QString& name, QString& text, bool exactCase)
{
    if (!isPlain(name))
        return false;
    // Quoted names are matched exactly by the server, so LinkID becomes "linkid" on QPSQL and
    // stays "LinkID" elsewhere.
    const bool fold = !exactCase && db.driverName() == QLatin1String("QPSQL");
    // A plain identifier holds no double quote: nothing inside needs escaping.
    text = QLatin1Char('"') + (fold ? name.toLower() : name) + QLatin1Char('"');
    return true;
}
