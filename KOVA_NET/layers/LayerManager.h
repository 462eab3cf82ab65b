// The layers of the open network (levels of a building or a station) on which pedestrian
// regions lie: the ordered list of layers, a layer's position by id, and for every region item
// the stacking order (z value), visibility, edit lock and height that its layer gives it. The
// main window creates the one instance and publishes it in gpLayerManager; the loader fills it
// when a network is opened. GUI thread only; nothing is locked.
//
// Units: a layer's height is its elevation as stored; z values are positions in the list
// (0 for the lowest layer).
#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "KovaNetGlobal.h"
#include "LayerDbInfo.h"

class IGraphicsRegionItem;
class TGraphicsQueueRegionItem;

// One layer: its stored record and the region items on it (in the order they joined; not
// owned). Held and handed out by value.
struct KOVA_NET_EXPORT LayerInfo : public LayerDbInfo
{
    LayerInfo() = default;
    explicit LayerInfo(const LayerDbInfo& record) : LayerDbInfo(record) {}
    LayerInfo(const LayerInfo&) = default;
    LayerInfo(LayerInfo&&) = default;
    LayerInfo& operator=(const LayerInfo&) = default;
    LayerInfo& operator=(LayerInfo&&) = default;

    QList<IGraphicsRegionItem*> mlRegionItem;
};

class KOVA_NET_EXPORT LayerManager : public QObject
{
    Q_OBJECT

public:
    explicit LayerManager(QObject* parent = nullptr);
    ~LayerManager() override;

    long getCurrentLayerId() const { return mCurrentLayerId; }
    void setCurrentLayerId(long id) { mCurrentLayerId = id; } // no check, no signal

    // A new layer with an id drawn under "LayerId" (0 when the allocator gives none), appended
    // on top; emits sigRefreshLayerInfo(false) and returns a copy.
    LayerInfo addLayerInfo(QString name, double height, bool visible, bool locked);
    // Known id: sets the four values (the items follow only on refreshLayerInfo or
    // setLayersInfo), emits sigRefreshLayerInfo(false), true. Unknown id: false.
    bool updateLayerInfo(long id, QString name, double height, bool visible, bool locked);
    // While loading: replaces the layer of that id by one built from the record (with no
    // items), or appends it when the id is new; emits nothing.
    void updateLayerInfo(long id, const LayerDbInfo& record);
    // Replaces the whole list: positions are entered again, the region items of layers that
    // are no longer listed leave the scene, and every listed item takes its layer's lock,
    // z value, visibility and height.
    void setLayersInfo(const QList<LayerInfo>& layers);
    // Applies the current list again and emits sigRefreshLayerInfo(false).
    void refreshLayerInfo();
    // Empties the list and the index; emits nothing.
    void clearLayerInfo();

    QList<LayerInfo> getLayersInfo() const { return mlLayerInfo; }
    // The ids in the index's own order (not the display order; use getLayersInfo for that).
    QList<long> getLayersId() const { return mhLayerIndex.keys(); }
    bool validLayerId(long id) const { return mhLayerIndex.contains(id); }
    // 0 for an unknown id.
    double getLayerHeightById(long id) const;
    // The layer's position as a double; 0 for an unknown id.
    double getZValueByLayerId(long id) const;
    // The z value of a stair region from its start layer to its end layer: the start layer's
    // plus 0.01, or with showOnTop the larger of the two layers' plus 0.01.
    double getStairZValue(long startLayerId, long endLayerId, bool showOnTop) const;

    // A region item entered the scene: it joins its layer (or the current, the first or a new
    // layer when it has none); refresh emits sigRefreshLayerInfo.
    void regionItemAdded(IGraphicsRegionItem* item, bool refresh);
    // The item's owner changed its layer id: it leaves every other layer and takes the state
    // of its new one.
    void onRegionLayerInfoUpdated(IGraphicsRegionItem* item);
    // A region item leaves: it is taken off its layer's list (null is ignored).
    void onPedestrianRegionItemRemoved(IGraphicsRegionItem* item);

signals:
    void sigRefreshLayerInfo(bool changeCurrent);

private:
    // A stair's z value from its two layers and its start and end heights from those it knows.
    void refreshStair(TGraphicsQueueRegionItem* stair) const;
    // Appends the layer and enters its position; returns the position.
    int appendLayer(const LayerInfo& layer);
    // Gives the item the lock, z value, visibility and height of the layer at that position.
    void applyLayerTo(IGraphicsRegionItem* item, int position);
    static long drawLayerId();

    long mCurrentLayerId = 0;
    QList<LayerInfo> mlLayerInfo;  // display order; position 0 is the lowest
    QHash<long, int> mhLayerIndex; // layer id -> position in mlLayerInfo
};

// The layers of the open network; set by the main window (tests set their own).
extern KOVA_NET_EXPORT LayerManager* gpLayerManager;
