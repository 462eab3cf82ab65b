/*
 * Converts one stored key and value text per call into a number and writes it to the one parameter
 * member the key selects, so settings can be applied in any order.
 */
#include "JunctionAlgorithm.h"

#include <QtDebug>
#include <cmath>

// Null until an instance is assigned.
QSharedPointer<JunctionAlgorithm> gpJunctionAlgorithm;

void JunctionAlgorithm::applyCommonSetting(const QString& key, const QString& value)
{
    if (key.isEmpty() || value.isEmpty())
        return;
    bool isNumber = false;
    // Parsing follows the C locale whatever the system's: " 0.15 " is accepted, "0,15" is not.
    const double number = value.trimmed().toDouble(&isNumber);
    if (!isNumber) {
        // A damaged value must not turn a parameter into 0 (a zero interval or dispersion).
        qWarning().noquote()
            << QStringLiteral("JunctionCommon value \"%1\" of %2 is no number; the default stays").arg(value, key);
        return;
    }
    // Drops the fraction before scaling, so "2.9" gives 2000 ms.
    const auto wholeSecondsInMs = [number] { return static_cast<int>(std::trunc(number)) * 1000; };
    // Keys match case-sensitively; integer members truncate, so "3.7" gives 3.
    if (key == QLatin1String("LineMinPathNum"))
        minPathNum = static_cast<int>(number);
    else if (key == QLatin1String("Theta"))
        theta = number;
    else if (key == QLatin1String("BPRA"))
        bprA = number;
    else if (key == QLatin1String("BPRB"))
        bprB = static_cast<int>(number);
    else if (key == QLatin1String("MaxIterateNum"))
        maxIterateNum = static_cast<int>(number);
    else if (key == QLatin1String("IntervalSeconds"))
        evaluationInterval = static_cast<int>(number * 1000); // keeps fractions of a second
    else if (key == QLatin1String("SpeedLimit"))
        stopSpeed = static_cast<int>(number);
    else if (key == QLatin1String("TimeLimit"))
        stopTime = wholeSecondsInMs();
    else if (key == QLatin1String("ConflictTimeLimit"))
        conflictTime = wholeSecondsInMs();
}
