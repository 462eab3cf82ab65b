// The scene side of each detector kind (DetectorKind): the scene's list of the kind's items and
// how the loader's creation pass makes one from the file. One small interface and one row per
// kind, the one place a new kind's items join the scene's copies and the loader.
// Ownership: the rows are constants of the library. Threads: the GUI thread, and the loader's
// creation threads for load (which only read the file and make an item outside the scene).
#pragma once
#include <QList>
#include <QVector>

#include "DetectorKind.h"
#include "KovaNetGlobal.h"

class GraphicsScene;
class IRoadNetLoader;
class QGraphicsItem;
class QSqlDatabase;

class KOVA_NET_EXPORT DetectorItemKind
{
public:
    virtual ~DetectorItemKind();
    virtual DetectorKind kind() const = 0;
    // The kind's scene item type (NetItemType).
    int itemType() const;

    // Makes to's list of the kind's items the list of from (the items stay owned by their scene).
    virtual void share(GraphicsScene& to, const GraphicsScene& from) const = 0;
    // Empties the scene's list of the kind (nothing is deleted).
    virtual void forget(GraphicsScene& scene) const = 0;
    // The number of the kind's items the scene lists.
    virtual int count(const GraphicsScene& scene) const = 0;
    // The item with the record id in the file, made by the loader and not yet in the scene; null
    // when it could not be read, or for a kind the window makes one by one.
    virtual QGraphicsItem* load(IRoadNetLoader& loader, QSqlDatabase& db, long netId, long id) const = 0;
};

// The rows, in DetectorKind order.
KOVA_NET_EXPORT const QVector<const DetectorItemKind*>& detectorItemKinds();
// The row of the scene item type, null for a type that is no detector kind's.
KOVA_NET_EXPORT const DetectorItemKind* detectorItemKindOfType(int itemType);
