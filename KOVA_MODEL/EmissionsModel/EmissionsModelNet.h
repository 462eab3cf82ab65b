// Network part of the emissions model: after a network is opened it loads the evaluation areas
// and the vehicle types' emission classes and selects every vehicle type; on deletion it takes an
// area out of the scene and the registry; inside the network save's transaction it writes the
// settings file, the class rows still missing and table EvaluateArea. GUI thread only.
#pragma once
#include <QObject>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT EmissionsModelNet : public QObject, public IModelNet
{
    Q_OBJECT
public:
    ~EmissionsModelNet() override;
    void afterLoadNet() override;
    // An evaluation area leaves the scene and emissionsState().areas (the item is not destroyed): true.
    // Null and every other item: false.
    bool removeItemFromScene(QGraphicsItem* pItem) override;
    // A failed statement is in the database layer's failure list, which fails the save.
    void deleteCustomerData() override;
    bool paintLaneObject(ILaneObject*, QPainter*) override { return false; }

signals:
    void sendLoadNetEnd();
};
