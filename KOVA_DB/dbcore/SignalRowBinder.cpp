/*
 * Copies the fields of in-memory signal records into the named placeholders of a statement the
 * caller has prepared, and leaves running it to the caller. There is one bind method per kind of
 * row, and they draw on shared conversions for names, for a phase pointer and for a phase list. Qt
 * matches placeholder names with their letter case, so the caller's SQL must spell them exactly as
 * they are here.
 */
#include "SignalRowBinder.h"

#include <QSqlQuery>
#include <QStringList>

#include "CrossWalkSignalLamp.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

// The controller id is a parameter and is not taken from plan.trafficLightId, so the caller
// decides which controller the row is stored under.
void SignalRowBinder::bindPlan(QSqlQuery& query, const SignalPlan& plan, qlonglong controllerId)
{
    query.bindValue(QStringLiteral(":SignalPlanId"), static_cast<qlonglong>(plan.mId));
    query.bindValue(QStringLiteral(":name"), nameValue(plan.mName));
    query.bindValue(QStringLiteral(":cycle"), plan.cycle());
    query.bindValue(QStringLiteral(":startTime"), plan.startTime());
    query.bindValue(QStringLiteral(":endTime"), plan.endTime());
    query.bindValue(QStringLiteral(":TrafficLightId"), controllerId);
    query.bindValue(QStringLiteral(":phasedifference"), plan.phasedifference());
}

void SignalRowBinder::bindPhase(QSqlQuery& query, const SignalPhase& phase, qlonglong planId)
{
    query.bindValue(QStringLiteral(":NweSignalPhaseId"), static_cast<qlonglong>(phase.mId));
    query.bindValue(QStringLiteral(":lsignalLampsId"), phase.lsignalLampsId);
    query.bindValue(QStringLiteral(":SignalPlanId"), planId);
}

void SignalRowBinder::bindColor(QSqlQuery& query, qlonglong phaseId, int serialNumber, const QString& color,
                                int interval)
{
    query.bindValue(QStringLiteral(":signalPhaseID"), phaseId);
    query.bindValue(QStringLiteral(":serialNumber"), serialNumber);
    // SignalRowReader::readColors undoes this with trEnToZh, so the two conversions must stay
    // paired.
    query.bindValue(QStringLiteral(":color"), gSpecialWords.trZhToEn(color));
    query.bindValue(QStringLiteral(":timeLength"), interval);
}

void SignalRowBinder::bindLamp(QSqlQuery& query, const SignalLamp& lamp, bool withController, bool withPhaseList)
{
    query.bindValue(QStringLiteral(":signalLampID"), static_cast<qlonglong>(lamp.signalLampID));
    query.bindValue(QStringLiteral(":signalPhaseID"), phaseColumn(lamp.signalPhase));
    query.bindValue(QStringLiteral(":laneID"), static_cast<qlonglong>(lamp.laneID));
    query.bindValue(QStringLiteral(":toLaneID"), static_cast<qlonglong>(lamp.toLaneID));
    query.bindValue(QStringLiteral(":name"), nameValue(lamp.name));
    query.bindValue(QStringLiteral(":x"), lamp.x);
    query.bindValue(QStringLiteral(":y"), lamp.y);
    query.bindValue(QStringLiteral(":z"), lamp.z);
    // The two optional columns are bound only on request, so the flags must agree with the
    // placeholders in the caller's statement.
    if (withController)
        query.bindValue(QStringLiteral(":TrafficLightId"), lamp.TrafficLightId);
    if (withPhaseList)
        query.bindValue(QStringLiteral(":signalPhaseIDs"), phaseIdText(lamp.phases));
}

void SignalRowBinder::bindCrossWalkLamp(QSqlQuery& query, const CrossWalkSignalLamp& lamp)
{
    query.bindValue(QStringLiteral(":crossWalkTrafficLightId"), static_cast<qlonglong>(lamp.id));
    // Spelled with a small final d here but as :signalPhaseID in bindLamp; the statements have to
    // differ in the same way.
    query.bindValue(QStringLiteral(":signalPhaseId"), phaseColumn(lamp.signalPhase));
    query.bindValue(QStringLiteral(":crossWalkId"), static_cast<qlonglong>(lamp.crossWalkId));
    query.bindValue(QStringLiteral(":pos"), lamp.posToBlob());
    query.bindValue(QStringLiteral(":direction"), lamp.directionToBlob());
    query.bindValue(QStringLiteral(":trafficLightId"), lamp.trafficLightId);
    query.bindValue(QStringLiteral(":signalPhaseIDs"), phaseIdText(lamp.phases));
}

qlonglong SignalRowBinder::phaseColumn(const SignalPhase* phase)
{
    // SignalRowReader::readCrossWalkLamp tests for this same -1, so a change here needs one there.
    return phase ? static_cast<qlonglong>(phase->mId) : -1;
}

QString SignalRowBinder::phaseIdText(const QList<SignalPhase*>& phases)
{
    QStringList ids;
    for (const SignalPhase* phase : phases) {
        // A null entry is left out together with its comma: phases 12, null, 13 give "12,13".
        if (phase)
            ids.append(QString::number(phase->mId));
    }
    return ids.join(QLatin1Char(','));
}
