// A junction test on the sample crossroads (centre at scene point (412, 412), scale 1): the
// network file of SimuNetFixture, the crossroads built into it and the junction model's network
// part. junctionOverCentre() draws a junction over the crossing as the area tool does.
#pragma once
#include <QSqlQuery>

#include "GConnector.h"
#include "GJunction.h"
#include "GLink.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "JunctionAlgorithm.h"
#include "JunctionModelNet.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"

namespace junctiontest {

constexpr double kCentre = 412;

class JunctionCrossroadsFixture : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        mNet = std::make_unique<JunctionModelNet>();
        mNet->afterLoadNet();
        ASSERT_TRUE(gpJunctionAlgorithm);
    }
    void TearDown() override
    {
        mNet.reset();
        SimuNetFixture::TearDown();
    }

    // A new junction over the rectangle centre ± half, with its sections collected, not stored.
    GJunction* drawJunction(double half, const QString& name)
    {
        const int id = gmJunctions.isEmpty() ? 1 : gmJunctions.lastKey() + 1;
        auto* junction = new GJunction(id);
        junction->mFromPoint = QPointF(kCentre - half, kCentre - half);
        junction->mToPoint = QPointF(kCentre + half, kCentre + half);
        junction->junctionData->name = name;
        gpScene->addItem(junction);
        junction->collectSections();
        return junction;
    }

    // The turns of the junction as the area tool derives them.
    static void addConnectorTurns(GJunction* junction) { junction->deriveTurns(); }

    static int rowCount(const QString& table)
    {
        QSqlQuery query(gDB);
        if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    samplenets::SampleNetwork mBuilt;
    std::unique_ptr<JunctionModelNet> mNet;
};

} // namespace junctiontest
