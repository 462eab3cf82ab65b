// What opening and saving a network file do per detector kind (DetectorKind): the open's
// progress line and the ids of the kind's records in the file, whether the loader's threads make
// the items (else the reader makes them one by one), and the writing of the scene's items of the
// kind into the file. One row per kind, the one place a new kind joins the network's open and save.
// Ownership: the rows are constants of the library. Threads: the open's and the save's threads
// (the scene is not changed while they run).
#pragma once
#include <QList>
#include <QString>
#include <QVector>

#include "DetectorKind.h"
#include "DetectorStore.h"
#include "KovaNetGlobal.h"

class GraphicsScene;

struct KOVA_NET_EXPORT DetectorKindFile
{
    DetectorKind kind;
    QString openTitle; // the open's progress line
    StoreReply<bool> (DetectorStore::*ids)(QList<long>& ids);
    bool madeInPasses; // the loader's creation pass makes the items (else one by one)
    // Writes every item of the kind in scene; false at the first refused or failed one.
    // allocated(kind, id) refuses an item whose id could not be allocated.
    bool (*save)(DetectorStore& store, const GraphicsScene& scene, bool (*allocated)(const char*, long));
};

// The rows, in DetectorKind order (the order of the open and the save).
KOVA_NET_EXPORT const QVector<DetectorKindFile>& detectorKindFiles();
