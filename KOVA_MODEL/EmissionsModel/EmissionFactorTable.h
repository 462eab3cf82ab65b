// The emission-rate table: grams per second of each gas for an emission vehicle class, a speed
// bucket and an acceleration bucket, read from the built-in rate file (GBK text, CR LF, two
// heading lines, then "class,gas,speed,acceleration,rate" lines). Filled on the GUI thread before
// a run's workers start and only read afterwards, without a lock: a reader must never insert.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

#include "KovaModelGlobal.h"

// class -> speed key (km/h bucket 0..140, 140 for "140<=") -> acceleration key (tenths of m/s²,
// -20 for "<=-2" .. 100 for "10<=") -> gas -> rate (g/s).
using EmissionFactorTable = QHash<QString, QHash<int, QHash<int, QHash<QString, double>>>>;

namespace emissionfactors {

// Resource path of the rate file that ships with the library.
constexpr const char* kRateFileResource = ":/EmissionsModel/resource/20230109_Emission_Data.csv";

// Adds the data lines of a rate file's bytes to the table (a later line with the same four keys
// replaces an earlier one; nothing is cleared). The bytes are decoded as GBK whatever the locale,
// line ends may be CR LF or LF, and a last line without a line break counts. A field that does not
// convert gives 0; a line of fewer than five fields is passed over. Returns the data lines taken.
KOVA_MODEL_EXPORT int parseRateFile(const QByteArray& gbkBytes, EmissionFactorTable& table);
// Reads the file (or resource) and parses it into the table; false, with the table unchanged, when
// it cannot be read.
KOVA_MODEL_EXPORT bool loadRateFile(const QString& path, EmissionFactorTable& table);

// The bucket keys the readers form: speed in m/s converted to km/h and rounded, capped at 140
// (below 0 gives 0); acceleration in m/s² times ten, rounded and clamped to -20..100.
KOVA_MODEL_EXPORT int speedKey(double metresPerSecond);
KOVA_MODEL_EXPORT int accelerationKey(double metresPerSecondSquared);

} // namespace emissionfactors
