// Deletes the link and connector items of a released network a slice at a time from the event
// loop, so that opening another network does not first wait for the destructors of every item
// and for the memory of their point lists to be freed (seconds for a city network): the new
// network is shown and usable while the old one's items go. Owned by the scene; GUI thread only.
//
// Only items that nothing else reaches are queued: off the toolkit scene, without a parent
// item, with children of the kinds the links and connectors make themselves (lanes, vertex
// handles, centre lines, lane connectors). The script layer hears at once that they are gone.
// While a hold lives no slice is deleted: the open of the next network runs event loops of its
// own (its progress window), whose turns belong to the load. What is still queued when more
// comes is deleted first (at most one network's items wait, however many opens follow each
// other without a turn of the event loop), and the rest when the owner goes.
#pragma once
#include <QList>
#include <QTimer>

#include "KovaNetGlobal.h"

class QGraphicsItem;

class KOVA_NET_EXPORT ItemDisposal
{
public:
    // Items deleted per turn of the event loop.
    static constexpr int kSliceSize = 200;

    // Holds the deletion back while it lives (holds may nest); the deletion goes on when the
    // last one ends.
    class KOVA_NET_EXPORT Hold
    {
    public:
        explicit Hold(ItemDisposal& disposal);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        ItemDisposal& mDisposal;
    };

    ItemDisposal();
    ItemDisposal(const ItemDisposal&) = delete;
    ItemDisposal& operator=(const ItemDisposal&) = delete;
    ~ItemDisposal(); // deletes what is still queued

    // True when the item may be queued (see above).
    static bool mayWait(QGraphicsItem* item);
    // Deletes what is still queued, then queues the items, announced to the script layer now.
    void dispose(const QList<QGraphicsItem*>& items);
    // Deletes the next slice of the queue, in queue order.
    void deleteSlice();
    // Deletes what is still queued, now.
    void finish();
    int pending() const { return int(mQueue.size()) - mNext; }

private:
    QList<QGraphicsItem*> mQueue;
    int mNext = 0;  // first item of mQueue not deleted yet
    int mHolds = 0; // live holds
    QTimer mTimer;
};
