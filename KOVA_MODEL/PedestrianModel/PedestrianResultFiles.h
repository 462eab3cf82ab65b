// The pedestrian model's result files in a run's result folder: the two trajectory files (basic
// information of every pedestrian made, and every pedestrian's line per step, grouped by
// pedestrian in ascending id) and two files per travel detector that closed a measurement (period
// aggregates and single measurements). Names and heading lines are those the evaluation charts
// look for; a detector name becomes a safe file-name part. UTF-8, each file written whole. Called
// in the GUI thread at the stop.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include "KovaModelGlobal.h"

class TravelMeasurement;

namespace PedestrianResultFiles {

KOVA_MODEL_EXPORT QString baseInfoPath(const QString& folder);
KOVA_MODEL_EXPORT QString trajectoryPath(const QString& folder);
KOVA_MODEL_EXPORT QString detectorAggregatePath(const QString& folder, const QString& name, long id);
KOVA_MODEL_EXPORT QString detectorSamplePath(const QString& folder, const QString& name, long id);

// Writes both trajectory files; false when either could not be written.
KOVA_MODEL_EXPORT bool writeTrajectories(const QString& folder, const QStringList& baseInfoLines,
                                         const QMap<long, QStringList>& trajectoryLines);
// Writes the files of every detector with closed measurements; false when any could not be written.
KOVA_MODEL_EXPORT bool writeTravelDetectors(const QString& folder, const TravelMeasurement& measurement);

} // namespace PedestrianResultFiles
