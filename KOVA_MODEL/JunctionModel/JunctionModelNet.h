// The junction model's network part: rebuilds the junctions of a loaded network from its tables
// and removes a junction's row when the host removes its item. Owned by JunctionModel; GUI thread.
#pragma once
#include <QObject>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class GJunction;

class KOVA_MODEL_EXPORT JunctionModelNet : public QObject, public IModelNet
{
    Q_OBJECT
public:
    JunctionModelNet() = default;
    // Deletes the junction items of the network read last (the model owns them) and empties the
    // model-wide junction tables.
    ~JunctionModelNet() override;
    JunctionModelNet(const JunctionModelNet&) = delete;
    JunctionModelNet& operator=(const JunctionModelNet&) = delete;

    // Empties the junction tables, deletes the junction items of the previous network and its
    // preview item, makes a new JunctionAlgorithm, loads the settings and junctions, and makes a
    // new preview item.
    void afterLoadNet() override;
    // For a junction item: deletes its row and, on success, takes it out of gmJunctions, the scene
    // and the turn-flow table (the item is not deleted). False for any other item or a failure.
    bool removeItemFromScene(QGraphicsItem* pItem) override;

signals:
    void sendLoadNetEnd();
};
