// A multi-valued hash guarded by its own read-write lock (SafeHash). The scene's relation
// tables, the route items' lane-connector tables, the detector stores and the kernel's
// caution maps are SafeHash instances: the GUI thread and the simulation threads read and
// write them at the same time. Every operation takes the lock itself (a std::shared_mutex,
// not recursive: never call a SafeHash operation from inside read() or write()). The hash
// does not own its values; holders that own them delete what takeAll() or takeEverything()
// hands back.
#pragma once
#include <QList>
#include <QMultiHash>

#include <mutex>
#include <shared_mutex>
#include <utility>

template <typename K, typename V> class SafeHash
{
public:
    using Hash = QMultiHash<K, V>;

    SafeHash() = default;
    SafeHash(const SafeHash&) = delete;
    SafeHash& operator=(const SafeHash&) = delete;

    // Adds (key, value) as a further value of key.
    void insert(const K& key, const V& value)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        mHash.insert(key, value);
    }
    // Adds (key, value) unless the value is already among the key's values; true when added.
    bool insertUnique(const K& key, const V& value)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        if (mHash.contains(key, value))
            return false;
        mHash.insert(key, value);
        return true;
    }
    // Adds (key, value) only when the key has no value yet; true when added. The test and the
    // insertion happen under one write lock, so two threads cannot both add a first value.
    bool insertIfKeyAbsent(const K& key, const V& value)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        if (mHash.contains(key))
            return false;
        mHash.insert(key, value);
        return true;
    }

    // Every value, in hash order.
    QList<V> values() const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.values();
    }
    // Every value stored under the key, the most recently added first.
    QList<V> values(const K& key) const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.values(key);
    }
    // The value added last under the key, or the given default.
    V value(const K& key, const V& defaultValue = V()) const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.value(key, defaultValue);
    }
    // The distinct keys.
    QList<K> keys() const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.uniqueKeys();
    }
    bool contains(const K& key) const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.contains(key);
    }
    bool contains(const K& key, const V& value) const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.contains(key, value);
    }
    // Number of (key, value) pairs.
    int size() const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return mHash.size();
    }
    bool isEmpty() const { return size() == 0; }

    // Removes the key with all its values; returns how many pairs went.
    int remove(const K& key)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        return mHash.remove(key);
    }
    // Removes every (key, value) pair equal to the given one; returns how many went.
    int remove(const K& key, const V& value)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        return mHash.remove(key, value);
    }
    // Removes the key and returns its values (most recently added first).
    QList<V> takeAll(const K& key)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        QList<V> taken = mHash.values(key);
        mHash.remove(key);
        return taken;
    }
    // Empties the hash and returns every value it held (for holders that own them).
    QList<V> takeEverything()
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        QList<V> taken = mHash.values();
        mHash.clear();
        return taken;
    }
    void clear()
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        mHash.clear();
    }

    // Runs fn(const Hash&) under the read lock, for look-ups that need several steps at once.
    template <typename F> auto read(F&& fn) const
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        return std::forward<F>(fn)(static_cast<const Hash&>(mHash));
    }
    // Runs fn(Hash&) under the write lock, for changes that need several steps at once.
    template <typename F> auto write(F&& fn)
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        return std::forward<F>(fn)(mHash);
    }

private:
    mutable std::shared_mutex mLock;
    Hash mHash;
};
