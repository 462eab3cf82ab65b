// Pooled allocation of elements of one type in blocks of 1000 nodes (MemCache::MemPool).
// Each pool is a process-lifetime global (the network library's point and lamp-state pools,
// the simulation kernel's vehicle, trace and speed pools); it owns its blocks and frees them
// only in clear() or at destruction. acquire() and release() may be called from any thread:
// the free list is guarded by the pool's own std::mutex. The links of a node in use belong
// to its owner (who threads it into chains of its own) and are guarded by the owner's lock.
#pragma once
#include <cstddef>
#include <mutex>

namespace MemCache {

// One pooled element followed by its two links. While the node is free, mpNext points to the
// next free node and mpPrev back to the previous one; while it is in use the owner may chain
// it with the same two links. The element is the first member, so that an element pointer
// handed out by acquire() is also the address of its node (see nodeOf).
template <typename T> struct MemNode
{
    T mElement{};
    MemNode* mpNext = nullptr;
    MemNode* mpPrev = nullptr;

    // The node that holds an element handed out by a pool (never for other objects).
    static MemNode* nodeOf(T* element) { return reinterpret_cast<MemNode*>(element); }
};

template <typename T, int BlockSize = 1000> class MemPool
{
public:
    static constexpr int kBlockSize = BlockSize;
    using Node = MemNode<T>;

    MemPool() = default;
    ~MemPool() { clear(); }
    MemPool(const MemPool&) = delete;
    MemPool& operator=(const MemPool&) = delete;

    // A free node; when none is left, a block of kBlockSize default-constructed nodes is added
    // first and its last node is handed out. Both links of the returned node are null. The node
    // comes back as its previous user left it: the caller re-initialises the element.
    Node* acquireNode()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        if (!mpFreeHead)
            addBlockLocked();
        Node* node = mpFreeHead;
        mpFreeHead = node->mpNext;
        if (mpFreeHead)
            mpFreeHead->mpPrev = nullptr;
        node->mpNext = nullptr;
        node->mpPrev = nullptr;
        ++mInUse;
        return node;
    }
    T* acquire() { return &acquireNode()->mElement; }

    // Puts a node taken from this pool back at the head of the free list (null is ignored), so
    // the node released last is the next one acquired.
    void releaseNode(Node* node)
    {
        if (!node)
            return;
        std::lock_guard<std::mutex> guard(mMutex);
        node->mpPrev = nullptr;
        node->mpNext = mpFreeHead;
        if (mpFreeHead)
            mpFreeHead->mpPrev = node;
        mpFreeHead = node;
        --mInUse;
    }
    void release(T* element) { releaseNode(element ? Node::nodeOf(element) : nullptr); }

    // Destroys every block with its elements; nodes still in use become invalid. Called at
    // shutdown, when no thread holds a node any more.
    void clear()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        while (mpBlockHead) {
            Block* block = mpBlockHead;
            mpBlockHead = block->mpPrevBlock;
            delete block;
        }
        mpFreeHead = nullptr;
        mBlockCount = 0;
        mInUse = 0;
    }

    // Number of blocks allocated so far.
    int blockCount() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mBlockCount;
    }
    // Number of nodes handed out and not given back.
    long inUseCount() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mInUse;
    }

private:
    struct Block
    {
        Node mNodes[BlockSize];
        Block* mpPrevBlock = nullptr;
    };

    // Links the new block's nodes so that node kBlockSize-1 is the free-list head and each
    // node's next link points to the node before it.
    void addBlockLocked()
    {
        Block* block = new Block;
        block->mNodes[0].mpNext = nullptr;
        for (int i = 1; i < BlockSize; ++i) {
            block->mNodes[i].mpNext = &block->mNodes[i - 1];
            block->mNodes[i - 1].mpPrev = &block->mNodes[i];
        }
        block->mNodes[BlockSize - 1].mpPrev = nullptr;
        mpFreeHead = &block->mNodes[BlockSize - 1];
        block->mpPrevBlock = mpBlockHead;
        mpBlockHead = block;
        ++mBlockCount;
    }

    mutable std::mutex mMutex;
    Node* mpFreeHead = nullptr;
    Block* mpBlockHead = nullptr;
    int mBlockCount = 0;
    long mInUse = 0;
};

} // namespace MemCache
