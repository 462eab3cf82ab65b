/*
 * Keeps one path per key in memory; loading and saving are left to the subclass.
 */
#include "IStorage.h"

IStorage::IStorage(StorageType type) : mStorageType(type) {}

void IStorage::storeNewPath(const std::string& key, const std::string& path, unsigned char)
{
    mPaths[key] = path;
}

std::string IStorage::getPathByKey(const std::string& key) const
{
    const auto it = mPaths.find(key);
    // find adds no entry for a missing key, as operator[] would; hasPathOfKey tells a stored empty
    // path from an absent one.
    return it == mPaths.end() ? std::string() : it->second;
}

bool IStorage::hasPathOfKey(const std::string& key) const
{
    return mPaths.find(key) != mPaths.end();
}

IStorage::~IStorage() = default;
