// A stand-in for the optional cluster library in kernel tests: its distributed manager hands out a
// conjunction object of the test's own class (Conj derives from IConjDsWithKova), reachable as
// mManager->mConj; the other parts of the library are absent. Install with gpKovaCluster and
// set it back to null before the object goes.
#pragma once
#include <QJsonObject>
#include <QString>
#include <memory>

#include "IConjDsWithKova.h"
#include "IDistributedManager.h"
#include "IKovaCluster.h"
#include "KovaTestCluster.h"

namespace simutest {

template <typename Conj> class FakeDistributedManager : public IDistributedManager
{
public:
    bool start() override { return mbStarted = true; }
    std::shared_ptr<IConjDsWithKova> getConj() override { return mConj; }
    std::shared_ptr<Conj> mConj = std::make_shared<Conj>();
};

template <typename Conj> class FakeKovaCluster : public kovatest::NullCluster
{
public:
    std::shared_ptr<IDistributedManager> distributedManager() override { return mManager; }
    std::shared_ptr<FakeDistributedManager<Conj>> mManager = std::make_shared<FakeDistributedManager<Conj>>();
};

} // namespace simutest
