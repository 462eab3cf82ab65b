// The junction evaluation's result files of one run: per turn its interval rows, the conflict
// points, their conflicting pairs and intensities, and the PET and TTC samples. GUI thread, after
// the simulation threads ended, holding the evaluation's mutex.
#pragma once
#include <QString>

#include "KovaModelGlobal.h"

class QTextCodec;

// "<base folder>/SimuResult(Junction)/<network file name>/<run start yyyyMMddHHmmss>/".
KOVA_MODEL_EXPORT QString junctionResultFolder();
// The codec of the result files: the locale's, or UTF-8 where the locale's cannot hold their
// texts (a plain ASCII locale).
KOVA_MODEL_EXPORT QTextCodec* junctionResultCodec();
// Writes every file into the folder (made with its parents); nothing without junctions. A file
// that cannot be opened is logged as a warning and skipped; false when any was.
KOVA_MODEL_EXPORT bool writeJunctionResultFiles(const QString& folder, int evaluationIntervalMs);

// Values as the files give them: queue lengths in metres, speeds in km/h.
KOVA_MODEL_EXPORT double queueLengthInMetres(double sceneUnits);
KOVA_MODEL_EXPORT double speedInKmh(double metresPerSecond);
