#include "LampStatusChain.h"

#include "KovaNetGlobals.h"

LampStatusChain::~LampStatusChain()
{
    release();
}

LampStatusChain::Node* LampStatusChain::acquire()
{
    return gLampStatusMemPool.acquireNode();
}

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
    while (node) {
        Node* next = node->mpNext;
        gLampStatusMemPool.releaseNode(node);
        node = next;
    }
}
