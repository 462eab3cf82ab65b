// Base of the scene items that built-in models and plug-ins add to the network scene (through
// NetInterface::addCustomerItem) and that the network saves through insertRecord(). The scene owns the items;
// they are created and touched on the GUI thread. Subclasses implement boundingRect() and paint().
// During a run the manager thread shows and hides event zones: it sets shownForRun at once and hands
// the toolkit change to the GUI thread (GraphicsScene::changeOnSceneThread); the vehicle steps, on
// any thread, read shownForRun and never the toolkit's visibility.
#pragma once

#include <QGraphicsObject>
#include <QString>
#include <QVariant>

#include <atomic>

#include "KovaInterfacesGlobal.h"

class QSqlDatabase;
class ISection;

class KOVA_INTERFACES_EXPORT CustomerGraphicsObject : public QGraphicsObject
{
    Q_OBJECT

public:
    // Item type of a plug-in item that does not choose its own: just below every built-in item code.
    static constexpr int DefaultItemType = 66536;

    explicit CustomerGraphicsObject(QGraphicsItem* parent = nullptr);
    ~CustomerGraphicsObject() override;

    virtual long long identification();
    virtual QString tableName();
    virtual double distToStartPoint(); // scene units along road()
    virtual double length();           // scene units
    virtual bool insertRecord(QSqlDatabase& db);
    virtual ISection* road();
    virtual void adjust();
    virtual void detect();
    virtual void clearSubItem();
    virtual void restoreData(void* pData, int size);

    int type() const override;

    // A font size fit for drawing: the given size, but never below 1.
    double calcFontSize(double size) const;

    // Whether the item is shown, as a run's steps read it (any thread): the visibility the GUI
    // thread gave it last, or the one handed to the GUI thread that it has not applied yet.
    bool shownForRun() const { return mbShownForRun.load(std::memory_order_acquire); }
    // A change of the visibility handed to the GUI thread: shownForRun answers `shown` from now on;
    // the GUI thread calls endShownChange once it has applied it.
    void beginShownChange(bool shown)
    {
        mPendingShownChanges.fetch_add(1, std::memory_order_acq_rel);
        mbShownForRun.store(shown, std::memory_order_release);
    }
    void endShownChange() { mPendingShownChanges.fetch_sub(1, std::memory_order_acq_rel); }

protected:
    QVariant extension(const QVariant& variant) const override;
    // Keeps shownForRun with the toolkit's visibility, unless a handed-over change is on its way.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    std::atomic<bool> mbShownForRun{true}; // a new item is visible
    std::atomic<int> mPendingShownChanges{0};
};
