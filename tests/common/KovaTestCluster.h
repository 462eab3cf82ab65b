// A cluster object for tests that answers every operation with nothing (null, false); a test
// derives from it and overrides only what it looks at.
#pragma once
#include <QJsonObject>
#include <QString>

#include <memory>

#include "IKovaCluster.h"

namespace kovatest {

class NullCluster : public IKovaCluster
{
public:
    bool init(const QJsonObject&) override { return true; }
    std::shared_ptr<IDistributedManager> distributedManager() override { return nullptr; }
    IMaster* master() override { return nullptr; }
    IWorker* worker() override { return nullptr; }
    IParallelSimulator* parallelSimulator() override { return nullptr; }
    bool catchSnapshot(QString&) override { return false; }
    bool loadSnapshot(const QString&) override { return false; }
    void release() override {}
};

} // namespace kovatest
