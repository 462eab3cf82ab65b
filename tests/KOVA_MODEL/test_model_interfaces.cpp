// The model halves of the network and simulation interfaces, and the library's logger hand-over.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <type_traits>
#include <utility>

#include "KOVA_MODEL.h"
#include "KovaTestSupport.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ModelSimuInterfaceBaseImpl.h"

namespace {
TEST(ModelInterfacesTest, PedestrianQueriesAnswerEmptyWithoutPedestrianModel)
{
    ModelSimuInterfaceBaseImpl simu;
    SimuInterface& asInterface = simu;
    EXPECT_TRUE(asInterface.allPedestrianStarted().isEmpty());
    EXPECT_TRUE(asInterface.getPedestriansStatusByRegionId(1).isEmpty());

    ModelSimuInterfaceBaseImpl copy(simu);
    copy = simu;
    EXPECT_TRUE(copy.allPedestrianStarted().isEmpty());
    ModelSimuInterfaceBaseImpl moved(std::move(copy));
    moved = ModelSimuInterfaceBaseImpl();
    EXPECT_TRUE(static_cast<SimuInterface&>(moved).getPedestriansStatusByRegionId(1).isEmpty());
    static_assert(std::is_nothrow_move_constructible<ModelSimuInterfaceBaseImpl>::value, "moved, not copied");
    static_assert(std::is_nothrow_move_assignable<ModelSimuInterfaceBaseImpl>::value, "moved, not copied");
}

TEST(ModelInterfacesTest, ModelNetworkOperationsGiveFailureResultsWithoutModels)
{
    ModelNetInterfaceBaseImpl net;
    NetInterface& asInterface = net;
    EXPECT_EQ(asInterface.findJunction(1), nullptr);
    EXPECT_TRUE(asInterface.getAllJunctions().isEmpty());
    EXPECT_FALSE(asInterface.removeJunction(1));
    EXPECT_TRUE(asInterface.tollLanes().isEmpty());
    EXPECT_TRUE(asInterface.parkingRegions().isEmpty());
    ModelNetInterfaceBaseImpl copy(net);
    copy = net;
    EXPECT_EQ(static_cast<NetInterface&>(copy).findJunction(1), nullptr);
    ModelNetInterfaceBaseImpl moved(std::move(copy));
    moved = ModelNetInterfaceBaseImpl();
    EXPECT_TRUE(static_cast<NetInterface&>(moved).tollLanes().isEmpty());
    static_assert(std::is_nothrow_move_constructible<ModelNetInterfaceBaseImpl>::value, "moved, not copied");
    static_assert(std::is_nothrow_move_assignable<ModelNetInterfaceBaseImpl>::value, "moved, not copied");
}

TEST(ModelInterfacesTest, RegisteredLoggerReceivesTheLibrarysLog)
{
    const auto previous = spdlog::default_logger();
    std::ostringstream out;
    auto logger = std::make_shared<spdlog::logger>("model", std::make_shared<spdlog::sinks::ostream_sink_mt>(out));
    KOVA_MODEL::registerSpdlogger(logger);
    spdlog::info("hello model");
    KOVA_MODEL::registerSpdlogger(nullptr); // ignored
    EXPECT_EQ(spdlog::default_logger(), logger);
    spdlog::set_default_logger(previous);
    EXPECT_NE(out.str().find("hello model"), std::string::npos);
}
} // namespace
