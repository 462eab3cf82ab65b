// Helpers shared by every test executable: the private folders the test main prepared,
// and the reset that brings the process back to its start state between tests.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace kovatest {
// Private temporary folder of this test process (removed at exit).
QString tempRoot();
// Folder used as the application base folder of this test process ("<tempRoot>/base/").
QString baseDir();
// Folder of the checked-in test fixtures.
QString fixturesDir();
// Sets the interface language of the configuration ("__language"); null removes the value.
// The configuration is reset after every test.
void setInterfaceLanguage(const char* language);

// For as long as it lives, file and folder permissions hold for the calling thread even when the
// tests run as root (as under CI): the thread's filesystem user becomes "nobody" (group "nogroup"), which drops the
// rights that ignore permissions. The process's private folder is opened for that user to pass
// through. Without root rights it changes nothing.
class PermissionsEnforced
{
public:
    PermissionsEnforced();
    ~PermissionsEnforced();
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    bool mSwitched = false;
};

// Brings every global of the libraries the executable links back to its start state,
// through the libraries' own calls: the state of the higher libraries first (database
// connections closed and removed, the open network released, caches and failure lists
// emptied, the network scene and its globals back to start; see KovaTestNet.cpp,
// KovaTestDb.cpp and KovaTestInterfaces.cpp), then the support library's
// (log handler, dialog service, message handler, configuration cache, base folder), and
// last the private folder of the process is emptied and its folders made again. The
// test main runs it before and after every test, plain TEST cases included.
void resetGlobalState();

// Ends the process when the set-up of a shared fixture has failed. ASSERT_* returns only from the
// function it is written in, so a fixture whose SetUp calls its base's would go on with what the
// failed step left empty (no network file on a full disk: no open network, no scene) and crash;
// and GoogleTest runs TearDown after any set-up failure, where a fixture built on the base cleans up
// what it never made (a folder member still empty names the working folder). A base fixture calls
// this after its steps: when the running case has a fatal failure (its cause already printed), the
// case is named as failed and the process ends with exit code 1, before anything above the base
// runs on a half-made fixture.
void stopIfSetUpFailed();

// Removes a test's folder and everything in it; answers whether it is gone. To QDir an empty path
// (a member a failed set-up never filled) or a relative one names the working folder or a folder
// in it, so those are refused as a failure of the case and nothing is removed.
bool removeFolder(const QString& path);

// Layers of the resets, run from the highest down.
enum class ResetLayer { Interfaces = 1, Database = 2, Network = 3, Simulation = 4, Model = 5, Window = 6 };
// Adds the reset of a library above the support library. The small object libraries
// of tests/common (KovaTestInterfaces, KovaTestDb, KovaTestNet) register theirs at load time, so an
// executable resets exactly the libraries it links.
bool registerReset(ResetLayer layer, void (*reset)());

// Base of the fixtures: the whole fixture, its members included, lives between two
// resets (run on construction and after destruction), so SetUp starts from the start
// state and no test sees what another one left.
class Test : public ::testing::Test
{
protected:
    Test() { resetGlobalState(); }
    ~Test() override { resetGlobalState(); }
};

// A test's worker thread running one function. Qt's wait() orders the worker's writes
// before the waiting thread with locks of Qt's own, which ThreadSanitizer cannot see; the
// flag the worker sets last and finish() reads after the wait shows it that order, so the
// test's reads of what the worker wrote are not reported as races.
class WorkerThread : public QThread
{
public:
    explicit WorkerThread(std::function<void()> work) : mWork(std::move(work)) {}
    // True once the function has returned (false when msecs pass first).
    bool finish(unsigned long msecs = ULONG_MAX) { return wait(msecs) && mDone.load(std::memory_order_acquire); }

protected:
    void run() override
    {
        mWork();
        mDone.store(true, std::memory_order_release);
    }

private:
    std::function<void()> mWork;
    std::atomic<bool> mDone{false};
};

// Ends the test process with a message when a step that must finish does not finish in
// time: a hang becomes a failure. The limit is far above what the step needs.
class HangGuard
{
public:
    HangGuard(const char* what, std::chrono::seconds limit)
        : mThread([this, what, limit] {
              std::unique_lock<std::mutex> lock(mMutex);
              if (!mDone.wait_for(lock, limit, [this] { return mFinished; })) {
                  std::fprintf(stderr, "FAILED: %s did not finish within %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {}
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mFinished = true;
        }
        mDone.notify_all();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mFinished = false;
    std::thread mThread;
};

template <typename T> class TestWithParam : public Test, public ::testing::WithParamInterface<T>
{};
} // namespace kovatest
