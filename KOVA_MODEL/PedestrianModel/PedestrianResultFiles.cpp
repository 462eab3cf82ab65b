/*
 * Writes the collected trajectory lines and the closed travel measurements as CSV files into a
 * result folder. Each writer makes the folder, gathers its lines in memory and hands them to
 * writeLines, which opens, fills and commits one file. A file that fails makes the result false
 * but does not keep the other files from being tried, while a folder that cannot be made ends the
 * call at once. File names and headings come from gModelWords.
 */
#include "PedestrianResultFiles.h"

#include <QList>
#include <algorithm>
#include <cmath>

#include "DetectorSupport.h"
#include "KOVA_MODEL_Words.h"
#include "PedestrianResultText.h"
#include "ResultTextFile.h"
#include "TravelMeasurement.h"

namespace PedestrianResultFiles {

namespace {
// The parts are joined as they stand, so folder must already end with its separator. The id keeps
// detectors of the same name apart: a name part "A" with id 7 ends in "A(ID7).csv".
QString detectorPath(const QString& folder, const QString& prefix, const QString& name, long id)
{
    return folder + prefix + DetectorSupport::fileNamePart(name) + QStringLiteral("(ID%1)").arg(id) +
           QStringLiteral(".csv");
}

bool writeLines(ResultTextFile& file, const QString& header, const QStringList& lines)
{
    if (!file.open())
        return false;
    // The header is written without a line break, unlike the lines, so its text has to bring its
    // own.
    file << header;
    for (const QString& line : lines)
        file << line << QStringLiteral("\n");
    return file.commit();
}
} // namespace

QString baseInfoPath(const QString& folder)
{
    return folder + gModelWords.mPedestrian006 + QStringLiteral(".csv");
}

QString trajectoryPath(const QString& folder)
{
    return folder + gModelWords.mPedestrian007 + QStringLiteral(".csv");
}

QString detectorAggregatePath(const QString& folder, const QString& name, long id)
{
    return detectorPath(folder, gModelWords.mPedestrian010, name, id);
}

QString detectorSamplePath(const QString& folder, const QString& name, long id)
{
    return detectorPath(folder, gModelWords.mPedestrian011, name, id);
}

bool writeTrajectories(const QString& folder, const QStringList& baseInfoLines,
                       const QMap<long, QStringList>& trajectoryLines)
{
    if (!ResultTextFile::makeFolder(folder))
        return false;
    ResultTextFile base(baseInfoPath(folder));
    const bool baseOk = writeLines(base, gModelWords.mPedestrian008, baseInfoLines);
    QStringList all;
    // QMap iterates in ascending key order, which gives the order by pedestrian id without a sort.
    for (auto it = trajectoryLines.constBegin(); it != trajectoryLines.constEnd(); ++it)
        all += it.value();
    ResultTextFile trajectory(trajectoryPath(folder));
    const bool trajectoryOk = writeLines(trajectory, gModelWords.mPedestrian009, all);
    return baseOk && trajectoryOk;
}

bool writeTravelDetectors(const QString& folder, const TravelMeasurement& measurement)
{
    using PedestrianResultText::real;
    bool ok = true;
    const QHash<long, TravelMeasurement::Periods>& closed = measurement.closed();
    // The hash has no fixed order; sorting the ids makes detectors come in the same order each
    // time.
    QList<long> ids = closed.keys();
    std::sort(ids.begin(), ids.end());
    for (long id : ids) {
        PedestrianTravelDetector detector;
        // A detector the measurement no longer knows is passed over and does not count as a
        // failure.
        if (!measurement.detector(id, detector))
            continue;
        // Made inside the loop, so a run without closed measurements creates no folder here.
        if (!ResultTextFile::makeFolder(folder))
            return false;
        QStringList aggregates;
        QStringList samples;
        const TravelMeasurement::Periods& periods = closed.value(id);
        for (auto period = periods.constBegin(); period != periods.constEnd(); ++period) {
            // Skipping empty periods also keeps the divisions by count below from dividing by 0.
            if (period->isEmpty())
                continue;
            const int k = period.key();
            QList<long> pedestrians = period->keys();
            // Ordered by end time, with the id deciding between equal times, so the order is the
            // same on each run.
            std::sort(pedestrians.begin(), pedestrians.end(), [&period](long a, long b) {
                const double ea = period->value(a).endTime;
                const double eb = period->value(b).endTime;
                return ea != eb ? ea < eb : a < b;
            });
            // Period k ends at startRecordTime + k * dataInterval and starts one interval earlier.
            // With k = 3, an interval of 60 and a start of 30, it runs from 150 to 210.
            const int from = k * detector.dataInterval + detector.startRecordTime - detector.dataInterval;
            const int to = k * detector.dataInterval + detector.startRecordTime;
            double timeSum = 0, distanceSum = 0, delaySum = 0;
            int delayCount = 0;
            for (long pedestrian : pedestrians) {
                const TravelMeasurement::Record& r = period->value(pedestrian);
                samples << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
                               .arg(k)
                               .arg(from)
                               .arg(to)
                               .arg(pedestrian)
                               .arg(real(r.startTime), real(r.endTime), real(r.travelTime), real(r.travelDistance),
                                    real(r.delay), real(r.desiredSpeed));
                timeSum += r.travelTime;
                distanceSum += r.travelDistance;
                // A delay over a desired speed of 0 is unknown: it is left out of the mean.
                if (std::isfinite(r.delay)) {
                    delaySum += r.delay;
                    ++delayCount;
                }
            }
            const int count = pedestrians.size();
            // Times and distances are averaged over all pedestrians, delays over the finite ones
            // only. Delays of 2, infinity and 4 give a mean of 3 with a count of 3; with no finite
            // delay the field stays empty.
            aggregates << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                              .arg(k)
                              .arg(from)
                              .arg(to)
                              .arg(real(timeSum / count), real(distanceSum / count),
                                   real(delayCount > 0 ? delaySum / delayCount : std::nan("")))
                              .arg(count);
        }
        ResultTextFile aggregateFile(detectorAggregatePath(folder, detector.name, id));
        // writeLines stands left of && so that it still runs after an earlier file has failed.
        ok = writeLines(aggregateFile, gModelWords.mPedestrian012, aggregates) && ok;
        ResultTextFile sampleFile(detectorSamplePath(folder, detector.name, id));
        ok = writeLines(sampleFile, gModelWords.mPedestrian013, samples) && ok;
    }
    return ok;
}

} // namespace PedestrianResultFiles
