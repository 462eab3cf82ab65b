// The road-item fixture with a network file and the real network interface: a fresh copy of the
// shipped template opened as gDB, and a BuilderNetInterface plugged into the shared test host,
// so that tests work through gpKovaInterface->netInterface() only, as plug-ins and scripts do.
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QVector3D>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestNetInterface.h"
#include "NetFileFixture.h"

namespace nettest {

class NetInterfaceFixture : public NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        kovatest::testHost().setNetInterface(&mNet);
    }
    void TearDown() override
    {
        kovatest::testHost().setNetInterface(nullptr);
        NetFileFixture::TearDown();
    }

    NetInterface* net() { return gpKovaInterface->netInterface(); }
    kovatest::KovaTestHost& host() { return kovatest::testHost(); }

    // A straight link along x from x0 to x1 at height y with the given number of lanes.
    ILink* straightLink(double x0, double x1, double y, int lanes)
    {
        return net()->createLink3D({QVector3D(float(x0), float(y), 0), QVector3D(float(x1), float(y), 0)}, lanes);
    }

    kovatest::BuilderNetInterface mNet;
};

} // namespace nettest
