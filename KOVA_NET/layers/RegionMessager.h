// The small object through which a pedestrian region announces that it is about to be
// destroyed: each region item owns one and deletes it in its destructor, which emits
// sigRegionToBeDestroyed. The pedestrian model connects to it. GUI thread only.
#pragma once
#include <QObject>

#include "KovaNetGlobal.h"

class IGraphicsRegionItem;

class KOVA_NET_EXPORT RegionMessager : public QObject
{
    Q_OBJECT

public:
    explicit RegionMessager(IGraphicsRegionItem* region, QObject* parent = nullptr);
    // Emits sigRegionToBeDestroyed(region) before the object goes.
    ~RegionMessager() override;

    IGraphicsRegionItem* region() const { return mpRegion; }

signals:
    void sigRegionToBeDestroyed(IGraphicsRegionItem* region);

private:
    IGraphicsRegionItem* mpRegion = nullptr; // the region it speaks for; not owned
};
