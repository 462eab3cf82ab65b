/*
 * Chains a lamp's recorded states in pool nodes. A caller acquires a node, fills it and appends
 * it; from then on the chain holds it until release gives it back. Changes take the lock
 * exclusively, while counting and copying share it.
 */
#include "LampStatusChain.h"

#include "KovaNetGlobals.h"
#include "NetUnits.h"

LampStatusChain::~LampStatusChain()
{
    release();
}

LampStatusChain::Node* LampStatusChain::acquire()
{
    return gLampStatusMemPool.acquireNode();
}

void LampStatusChain::fillPlace(LampStatus& status, QPointF pos, double zValue)
{
    const double scale = NetUnits::scale();
    status.mX = float(pos.x());
    status.mY = float(pos.y());
    status.mZ = 0;
    status.mXm = float(pos.x() * scale);
    // Scene y grows downwards, hence the sign: y = 20 at scale 0.5 gives -10 m.
    status.mYm = float(-pos.y() * scale);
    status.mZm = float(zValue * scale);
}

// The node must arrive with null links, as list() follows mpNext to the end.
void LampStatusChain::append(Node* node)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    if (!mpLast) {
        mpFirst = node;
        mpLast = node;
        miCount = 1;
        return;
    }
    node->mpPrev = mpLast;
    mpLast->mpNext = node;
    mpLast = node;
    ++miCount;
}

int LampStatusChain::count() const
{
    std::shared_lock<std::shared_mutex> lock(mLock);
    return miCount;
}

QList<LampStatus> LampStatusChain::list() const
{
    std::shared_lock<std::shared_mutex> lock(mLock);
    QList<LampStatus> states;
    for (Node* node = mpFirst; node; node = node->mpNext)
        states.append(node->mElement);
    return states;
}

void LampStatusChain::release()
{
    Node* node = nullptr;
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        node = mpFirst;
        mpFirst = nullptr;
        mpLast = nullptr;
        miCount = 0;
    }
    // The nodes are already detached, so they are returned without holding up other threads.
    while (node) {
        Node* next = node->mpNext;
        gLampStatusMemPool.releaseNode(node);
        node = next;
    }
}
