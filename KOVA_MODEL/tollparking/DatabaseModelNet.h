// What the network parts of the toll and the parking model share: both load after a network load
// and write inside the saver's transaction on the network database (gDB) through loadFrom and
// writeTo, which tests call on a connection of their own; both drop their items of an earlier
// load, and record the undo entry of a removed item the same way. GUI thread.
#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <initializer_list>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT DatabaseModelNet : public QObject, public IModelNet
{
    Q_OBJECT

public:
    // loadFrom(gDB).
    void afterLoadNet() override;
    // writeTo(gDB).
    void deleteCustomerData() override;

    // The model's objects of the opened network; false when a table could not be read.
    virtual bool loadFrom(QSqlDatabase& db) = 0;
    // The model's objects into the network's tables; false fails the save.
    virtual bool writeTo(QSqlDatabase& db) = 0;

protected:
    // An undo entry "removed" for the item of that type and id on the scene's list (none without
    // a scene).
    static void recordRemovalUndo(const QString& text, int type, long long id);
    // The scene's customer items of those types leave it, without undo entries (nothing without a
    // scene).
    static void removeSceneItemsOfTypes(std::initializer_list<int> types);
    // True while the host's network still has the link: a removal of its item is then not final
    // (an undoable step in progress), and the model keeps what lies on it.
    static bool linkStillInNetwork(long linkId);
};
