// Network part of the tools model: creates its tables in a network file, makes the restriction,
// text and picture items after a network is loaded, writes them back inside the saver's transaction and
// takes its items out of the scene when the user deletes them. GUI thread only.
#pragma once
#include <QObject>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ToolsModelNet : public QObject, public IModelNet
{
    Q_OBJECT
public:
    ~ToolsModelNet() override;
    // Creates the tables where missing, then loads the texts and pictures into the scene.
    void afterLoadNet() override;
    // Restriction items (their record leaves the lane too), texts and pictures leave the scene: true. A link item:
    // true without doing anything. Anything else: false.
    bool removeItemFromScene(QGraphicsItem* pItem) override;
    // The save hook: rewrites "NetText" and "NetImage" from the scene's items, numbered from 1.
    // A failed statement is recorded in the database layer's failure list, which fails the save.
    void deleteCustomerData() override;
    bool paintLaneObject(ILaneObject*, QPainter*) override { return false; }

    // False (and nothing created or written) on a database of several networks: the tables belong
    // to single-network files.
    static bool tablesAllowed();
};
