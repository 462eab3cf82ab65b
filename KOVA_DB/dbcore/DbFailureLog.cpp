/*
 * Turns a failure list into one text block and passes it to MyLogger under the base name of the
 * network's file.
 */
#include "DbFailureLog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>

#include "MyLogger.h"

namespace DbFailureLog {

QString text(const QList<CallDbResult>& failures, const QString& name, const QString& stamp)
{
    QString text;
    for (int i = 0; i < failures.size(); ++i) {
        const CallDbResult& result = failures.at(i);
        if (i == 0)
            text += name + QStringLiteral("  ") + stamp;
        // Numbers start at 1, and statement and id lines appear only when present: a failed
        // connection gives just its number and error text.
        text += QLatin1Char('\n') + QString::number(i + 1) + QLatin1Char('\n');
        if (!result.statement.isEmpty())
            text += QLatin1Char('"') + result.statement + QStringLiteral("\"\n");
        if (result.insertId > 0)
            text += QStringLiteral("id:%1\n").arg(result.insertId);
        text += result.errorText;
    }
    return text;
}

void write(const QSqlDatabase& db, const QList<CallDbResult>& failures, const QString& fallbackName)
{
    // baseName() stops at the first dot, so "city.v2.db" logs as "city".
    QString name = QFileInfo(db.databaseName()).baseName();
    if (name.isEmpty())
        name = QFileInfo(fallbackName).baseName();
    MyLogger(name).error(
        text(failures, name, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}

} // namespace DbFailureLog
