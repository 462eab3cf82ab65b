// A store of paths by key text (snapshot files and the like) used by the cluster library, which implements and
// owns the concrete stores. Copying copies the paths and the storage type. Not locked.
#pragma once

#include <string>
#include <unordered_map>

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT IStorage
{
public:
    enum StorageType { LocalStorage = 0, SharedStorage = 1 };

    IStorage() = default;
    explicit IStorage(StorageType type);
    IStorage(const IStorage& other) = default;
    IStorage& operator=(const IStorage& other) = default;

    virtual bool load() = 0;
    virtual bool save() = 0;
    // Inserts or replaces the path of the key; the third argument is not used.
    virtual void storeNewPath(const std::string& key, const std::string& path, unsigned char);
    // The stored path, or an empty text when the key is absent.
    virtual std::string getPathByKey(const std::string& key) const;
    virtual bool hasPathOfKey(const std::string& key) const;
    virtual ~IStorage();

    StorageType storageType() const { return mStorageType; }

protected:
    std::unordered_map<std::string, std::string> mPaths;
    StorageType mStorageType = LocalStorage;
};
