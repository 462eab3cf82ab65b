#include "ItemDisposal.h"

#include <QGraphicsItem>

#include <algorithm>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GLinkCenterLine.h"
#include "GVertex.h"
#include "KovaScriptHooks.h"

namespace {

// The kinds a link or a connector makes as its own children.
bool ownChildKind(int type)
{
    return type == GLane::Type || type == GVertex::Type || type == GLinkCenterLine::Type ||
           type == GLaneConnector::Type;
}

bool onlyOwnChildren(const QGraphicsItem* item)
{
    const QList<QGraphicsItem*> children = item->childItems();
    return std::all_of(children.begin(), children.end(),
                       [](const QGraphicsItem* child) { return ownChildKind(child->type()) && onlyOwnChildren(child); });
}

// A Python object around an item or one of its lanes or lane connectors must raise from now
// on, not when the item is deleted (the destructors announce it once more then; the address
// cannot have been handed out again meanwhile). The lanes and lane connectors are found as the
// item's children: the release has already emptied a connector's own list of them.
void announceGone(QGraphicsItem* item)
{
    if (item->type() == GLink::Type)
        KovaScriptHooks::objectGone(static_cast<ILink*>(static_cast<GLink*>(item)));
    else if (item->type() == GConnector::Type)
        KovaScriptHooks::objectGone(static_cast<IConnector*>(static_cast<GConnector*>(item)));
    const QList<QGraphicsItem*> children = item->childItems();
    for (QGraphicsItem* child : children) {
        if (child->type() == GLane::Type)
            KovaScriptHooks::objectGone(static_cast<ILane*>(static_cast<GLane*>(child)));
        else if (child->type() == GLaneConnector::Type)
            KovaScriptHooks::objectGone(static_cast<ILaneConnector*>(static_cast<GLaneConnector*>(child)));
    }
}

} // namespace

ItemDisposal::Hold::Hold(ItemDisposal& disposal) : mDisposal(disposal)
{
    ++mDisposal.mHolds;
    mDisposal.mTimer.stop();
}

ItemDisposal::Hold::~Hold()
{
    if (--mDisposal.mHolds == 0 && mDisposal.pending() > 0)
        mDisposal.mTimer.start();
}

ItemDisposal::ItemDisposal()
{
    mTimer.setInterval(0);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { deleteSlice(); });
}

ItemDisposal::~ItemDisposal()
{
    finish();
}

bool ItemDisposal::mayWait(QGraphicsItem* item)
{
    if (!item || item->scene() || item->parentItem())
        return false;
    return (item->type() == GLink::Type || item->type() == GConnector::Type) && onlyOwnChildren(item);
}

void ItemDisposal::dispose(const QList<QGraphicsItem*>& items)
{
    if (items.isEmpty())
        return;
    finish();
    for (QGraphicsItem* item : items)
        announceGone(item);
    mQueue.append(items);
    if (mHolds == 0)
        mTimer.start();
}

void ItemDisposal::deleteSlice()
{
    const int end = std::min(int(mQueue.size()), mNext + kSliceSize);
    while (mNext < end)
        delete mQueue.at(mNext++);
    if (mNext >= mQueue.size()) {
        mQueue.clear();
        mNext = 0;
        mTimer.stop();
    }
}

void ItemDisposal::finish()
{
    while (pending() > 0)
        deleteSlice();
    mTimer.stop();
}
