// Calls queued from another thread for an object's thread: they run there, from its event loop,
// with everything the queueing thread wrote into them, and are dropped, unrun, with the object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KovaQueuedCall.h"
#include "KovaTestSupport.h"

namespace {

// Serves the GUI thread's event loop until `done` is true.
void serveUntil(const std::atomic<bool>& done)
{
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(KovaQueuedCall, CallsFromWorkersRunOnTheObjectsThreadWithWhatTheyCarry)
{
    // Each worker queues calls that carry text it has just built (heap memory written on the
    // worker, read on the GUI thread: an unseen hand-over is what the sanitizer reports).
    constexpr int workers = 4;
    constexpr int callsEach = 50;
    QObject context;
    std::vector<std::string> received;
    std::atomic<int> runs{0};
    std::atomic<bool> allRan{false};
    std::atomic<bool> offThread{false};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < callsEach; ++i) {
                auto text = std::make_shared<std::string>(std::to_string(w) + ":" + std::to_string(i));
                ASSERT_TRUE(kovaQueueCall(&context, [&, text] {
                    if (QThread::currentThread() != context.thread())
                        offThread = true;
                    received.push_back(*text);
                    if (++runs == workers * callsEach)
                        allRan = true;
                }));
            }
        });
    }
    serveUntil(allRan);
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(offThread.load());
    ASSERT_EQ(received.size(), size_t(workers * callsEach));
    // Each worker's calls run in the order it queued them.
    std::vector<int> next(workers, 0);
    for (const std::string& text : received) {
        const int w = std::stoi(text.substr(0, text.find(':')));
        EXPECT_EQ(text, std::to_string(w) + ":" + std::to_string(next[w]));
        ++next[w];
    }
}

TEST(KovaQueuedCall, CallsForAnObjectThatGoesFirstAreDroppedUnrun)
{
    auto context = std::make_unique<QObject>();
    auto carried = std::make_shared<int>(7);
    std::atomic<bool> ran{false};
    std::thread worker([&] { EXPECT_TRUE(kovaQueueCall(context.get(), [&ran, carried] { ran = true; })); });
    worker.join();
    EXPECT_EQ(carried.use_count(), 2); // queued with its capture
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(carried.use_count(), 1); // and released with the object
}

TEST(KovaQueuedCall, NoObjectQueuesNothing)
{
    bool ran = false;
    EXPECT_FALSE(kovaQueueCall(nullptr, [&ran] { ran = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
