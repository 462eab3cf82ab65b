// The network library's globals, its C export and the logger hand-over.
#include <gtest/gtest.h>

#include <QLibrary>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "KovaNetGlobals.h"
#include "NetLogging.h"
#include "RandomNumber.h"

// The tests here work on objects shared by the whole process, so those that take a pool node or
// swap the default logger put things back before they end.
TEST(NetGlobals, DrawingIsPermittedAtStart)
{
    EXPECT_TRUE(gbIsPermittedToDraw.load());
}

TEST(NetGlobals, SceneIsForGraphicsIsACExportAnsweringFalse)
{
    // Calls the function as linked into the test; the look-up below reaches it by name at run
    // time, as a host would.
    EXPECT_FALSE(sceneIsForGraphics());
    // Hosts find it by its plain C name in the library file.
    QLibrary library(QStringLiteral(KOVA_NET_LIBRARY_FILE));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    using Fn = bool (*)();
    auto fn = reinterpret_cast<Fn>(library.resolve("sceneIsForGraphics"));
    ASSERT_NE(fn, nullptr);
    EXPECT_FALSE(fn());
}

TEST(NetGlobals, RandomSourcesAreTwoDistinctTables)
{
    ASSERT_NE(gRandomNumberManager.mpVehiBaseInfoRandom, nullptr);
    ASSERT_NE(gRandomNumberManager.mpVehiDrivingRandom, nullptr);
    EXPECT_NE(gRandomNumberManager.mpVehiBaseInfoRandom, gRandomNumberManager.mpVehiDrivingRandom);
    // A draw at a caller's position is repeatable and advances only the caller's cursor.
    long a = 17;
    long b = 17;
    const long first = gRandomNumberManager.mpVehiBaseInfoRandom->rand(a);
    EXPECT_EQ(gRandomNumberManager.mpVehiBaseInfoRandom->rand(b), first);
    // The position moves by one per draw, from 17 to 18. Both cursors started at 17, which is why
    // the two draws agree.
    EXPECT_EQ(a, 18);
}

TEST(NetGlobals, PointPoolHandsOutAndTakesBackNodes)
{
    const long before = gPointMemPool.inUseCount();
    QPointF* p = gPointMemPool.acquire();
    ASSERT_NE(p, nullptr);
    *p = QPointF(1.5, 2.5);
    EXPECT_EQ(gPointMemPool.inUseCount(), before + 1);
    EXPECT_GE(gPointMemPool.blockCount(), 1);
    gPointMemPool.release(p);
    EXPECT_EQ(gPointMemPool.inUseCount(), before);
    // The node released last is the first handed out again, so the same address returns.
    EXPECT_EQ(gPointMemPool.acquire(), p);
    gPointMemPool.release(p);
}

TEST(NetLogging, RegisteredLoggerBecomesTheDefault)
{
    // Kept so that the default logger can be restored at the end.
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    std::ostringstream text;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
    auto logger = std::make_shared<spdlog::logger>("host", sink);
    KOVA_NET::registerSpdlogger(logger);
    EXPECT_EQ(spdlog::default_logger().get(), logger.get());
    spdlog::info("reached the host {}", 42);
    // Flushed before the text is read, so the check does not depend on when the logger passes its
    // output on.
    logger->flush();
    EXPECT_NE(text.str().find("reached the host 42"), std::string::npos);

    KOVA_NET::registerSpdlogger(nullptr); // ignored: the host's logger stays
    EXPECT_EQ(spdlog::default_logger().get(), logger.get());
    // The sink writes into the local stream text by reference, so this logger must not stay the
    // default after the test returns.
    spdlog::set_default_logger(previous);
}
