// A loading worker: creates the scene items of one batch of record ids of one kind through the
// loader (IRoadNetLoader) while a network is opened, and puts them into gpScene; or re-fits
// one link to the connector areas around it.
//
// The loader's protocol: construct; init (creation form); start mpThread; invoke runs() through
// a connection whose receiving context is the worker; wait until mpThread has stopped; read
// mlItem; destroy the worker. The worker object stays in the thread that made it (the GUI
// thread), so runs() executes there and creates every item in the GUI thread; mpThread only
// runs an idle event loop until runs() asks it to quit, which tells the loader that the batch
// is done. No lock is taken: the loader's operations and GraphicsScene::addItem run in the
// GUI thread.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "KovaNetGlobal.h"

class QGraphicsItem;
class QSqlDatabase;
class QThread;
class GLink;
class GConnector;
class IRoadNetLoader;

class KOVA_NET_EXPORT CreateGItemThread : public QObject
{
    Q_OBJECT

public:
    // Kind 0, no loader, network id 0, empty lists, items added to the scene; makes mpThread.
    CreateGItemThread();
    // Stops mpThread (asks it to quit and waits when it still runs) and deletes it.
    ~CreateGItemThread() override;

    // A creation run: the ids (copied) of the kind, read through db for network netId.
    void init(IRoadNetLoader* loader, QSqlDatabase* db, long netId, int type, QList<long> ids, bool addToScene);
    // A re-fit run (kind 65553) of the link `item`.
    void init(int type, QGraphicsItem* item, bool addToScene);

    QThread* mpThread = nullptr; // owned
    QString msName;
    QList<QGraphicsItem*> mlItem; // created by the last run, in creation order
    int miType = 0;
    QList<long> mlId;
    QGraphicsItem* mpItem = nullptr;
    IRoadNetLoader* mpLoader = nullptr; // not owned
    QSqlDatabase* mpDatabase = nullptr; // not owned
    long mNetId = 0;
    bool mbAddToScene = true;

public slots:
    // Performs the prepared run.
    void runs();

signals:
    // Declared for the loader's connections; the worker emits none of them.
    void signalAddItemToScene(QGraphicsItem* pItem);
    void signalAddGLinkToScene(GLink* pGLink);
    void signalAddGConnectorToScene(GConnector* pGConnector);

private:
    // The item of one id from the loader, or null (also for a kind without an operation).
    QGraphicsItem* createOne(long id);
    void refitLink();
};
