// Header scrambling of network files of the two oldest schema generations (versions 1 and 2):
// the first bytes of the file are combined with a key text by exclusive or, so one routine both
// scrambles and restores. Each generation has a pair of keys; the first key of a pair is the
// one files are scrambled with, the second one older builds used as well. The keys are fixed:
// files scrambled by one build open only with the same texts.
//
// Runs on the thread that owns the main connection while no connection has the file open for
// writing.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class QSqlDatabase;

namespace NetFileScramble {

// The key of the first pair (version 1: 33 characters, version 2: 38) and of the second pair
// (17 and 22).
KOVA_DB_EXPORT QString key1();
KOVA_DB_EXPORT QString key1Version2();
KOVA_DB_EXPORT QString key2();
KOVA_DB_EXPORT QString key2Version2();

// Toggles the first bytes of the file with the key (as many bytes as the key has, fewer for a
// shorter file). False when the file cannot be read or the bytes cannot be written back.
KOVA_DB_EXPORT bool toggle(const QString& path, const QString& key);
// The same with the first pair's key of schema version 1, whatever the version.
KOVA_DB_EXPORT bool toggle(const QString& path);
// The same with the first / second pair's key of schema version 1 or 2; a version of 0 or less
// means the open network's schema version (NetworkFile::ofOpenNetwork); false (the file
// untouched) for any other version.
KOVA_DB_EXPORT bool toggleByKey1(const QString& path, int version);
KOVA_DB_EXPORT bool toggleByKey2(const QString& path, int version);
// Scrambles a plain network file of that version with the first pair's key; a file that does
// not answer as a network database (opened with db's driver and server settings) is left alone
// (false), and so is a missing one.
KOVA_DB_EXPORT bool scramble(const QSqlDatabase& db, const QString& path, int version);

} // namespace NetFileScramble
