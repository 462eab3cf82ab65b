#include "DbStatementWatchdog.h"

#include <QObject>
#include <QSqlDriver>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include "CallDbResult.h"
#include "DbConnectionLoss.h"
#include "DbFailureList.h"
#include "ServerClientCalls.h"

namespace {

using WatchdogClock = std::chrono::steady_clock;

// One watched connection and what the last looks at its thread saw.
struct WatchedConnection
{
    PGconn* connection = nullptr;
    int socket = -1;
    pid_t thread = 0;
    std::chrono::milliseconds deadline{0};
    // The thread was blocked on the socket at the last look, with this many context switches
    // since it started; blocked without a switch since `since`.
    bool waiting = false;
    long long switches = -1;
    WatchdogClock::time_point since;
    bool cut = false;
};

struct WatchdogRegistry
{
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<WatchedConnection> entries;
    bool started = false;
};

// Never destroyed: the client library frees connections during the process's exit as well,
// and its notice of that must still find the registry.
WatchdogRegistry& watchdogRegistry()
{
    static WatchdogRegistry* instance = new WatchdogRegistry;
    return *instance;
}

// The whole text of a small file of /proc (empty when it cannot be read).
std::string readProcText(const char* path)
{
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[2048];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

// Voluntary plus involuntary context switches of the thread; -1 when unknown. A thread blocked
// in one wait all along adds none.
long long contextSwitches(pid_t thread)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/status", static_cast<int>(thread));
    const std::string text = readProcText(path);
    long long total = 0;
    int found = 0;
    for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return -1;
        total += std::strtoll(text.c_str() + at + std::strlen(key), nullptr, 10);
        ++found;
    }
    return found == 2 ? total : -1;
}

// True when the thread is blocked in poll() or ppoll() on exactly this one socket: the client
// library waiting for the server's answer (or for room to send).
bool blockedOnSocket(pid_t thread, int socket)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", static_cast<int>(thread));
    const std::string text = readProcText(path);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    bool polling = number == SYS_ppoll;
#ifdef SYS_poll
    polling = polling || number == SYS_poll;
#endif
    if (end == text.c_str() || !polling)
        return false;
    const unsigned long long fds = std::strtoull(end, &end, 16);
    const unsigned long long count = std::strtoull(end, &end, 16);
    if (count != 1 || fds == 0)
        return false;
    // The poll entry lies on the blocked thread's stack; read through the kernel, so that a
    // thread that has just moved on yields a wrong answer for one look at worst, never a fault.
    pollfd entry{};
    iovec local{&entry, sizeof entry};
    iovec remote{reinterpret_cast<void*>(static_cast<uintptr_t>(fds)), sizeof entry};
    if (::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(sizeof entry))
        return false;
    return entry.fd == socket;
}

// Ends the statement the thread waits for: a cancel sent to the server, the failure recorded and
// reported as the connection's loss, and the socket shut, so that the wait ends at once.
void cutConnection(WatchedConnection& watched)
{
    if (PGcancel* cancel = serverclient::getCancel(watched.connection)) {
        // The cancel opens a connection of its own to the server, which may be stopped too: it
        // runs apart, and ends whenever the server answers.
        std::thread([cancel] {
            char error[256];
            serverclient::cancel(cancel, error, sizeof error);
            serverclient::freeCancel(cancel);
        }).detach();
    }
    const QString text = QObject::tr("数据库服务器在 %1 秒内未应答（语句时限加余量），语句已取消，连接已断开")
                             .arg(double(watched.deadline.count()) / 1000.0);
    DbConnectionLoss::noteCause(watched.connection, text);
    DbFailureList::add(CallDbResult(QString(), 0, text));
    ::shutdown(watched.socket, SHUT_RDWR);
    watched.cut = true;
}

void runWatchdog()
{
    WatchdogRegistry& reg = watchdogRegistry();
    std::unique_lock<std::mutex> lock(reg.mutex);
    for (;;) {
        if (reg.entries.empty())
            reg.wake.wait(lock);
        else
            reg.wake.wait_for(lock, std::chrono::milliseconds(100));
        const WatchdogClock::time_point now = WatchdogClock::now();
        for (WatchedConnection& watched : reg.entries) {
            if (watched.cut)
                continue;
            // The switch count read on both sides of the look: equal, the look saw one wait.
            const long long before = contextSwitches(watched.thread);
            const bool blocked = blockedOnSocket(watched.thread, watched.socket);
            const long long after = contextSwitches(watched.thread);
            if (!blocked || before < 0 || before != after) {
                watched.waiting = false;
                continue;
            }
            if (!watched.waiting || after != watched.switches) {
                watched.waiting = true;
                watched.switches = after;
                watched.since = now;
                continue;
            }
            if (now - watched.since >= watched.deadline)
                cutConnection(watched);
        }
    }
}

// The client library's notices about a watched connection: freed or reset, it is watched no more.
int onConnectionEvent(PGEventId id, void* info, void*)
{
    PGconn* connection = nullptr;
    if (id == PGEVT_CONNDESTROY)
        connection = static_cast<PGEventConnDestroy*>(info)->conn;
    else if (id == PGEVT_CONNRESET)
        connection = static_cast<PGEventConnReset*>(info)->conn;
    if (connection) {
        DbConnectionLoss::forget(connection);
        WatchdogRegistry& reg = watchdogRegistry();
        std::lock_guard<std::mutex> lock(reg.mutex);
        for (auto it = reg.entries.begin(); it != reg.entries.end();) {
            if (it->connection == connection)
                it = reg.entries.erase(it);
            else
                ++it;
        }
    }
    return 1;
}

} // namespace

void DbStatementWatchdog::watch(QSqlDatabase& db, int statementTimeoutSeconds)
{
    if (statementTimeoutSeconds <= 0 || !db.isOpen())
        return;
    PGconn* connection = DbConnectionLoss::serverHandle(db.driver());
    if (!connection || serverclient::status(connection) != CONNECTION_OK || serverclient::socket(connection) < 0)
        return;
    WatchdogRegistry& reg = watchdogRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    for (const WatchedConnection& watched : reg.entries)
        if (watched.connection == connection)
            return;
    if (!serverclient::registerEventProc(connection, &onConnectionEvent, "kova statement watchdog", nullptr))
        return;
    WatchedConnection watched;
    watched.connection = connection;
    watched.socket = serverclient::socket(connection);
    watched.thread = static_cast<pid_t>(::syscall(SYS_gettid));
    watched.deadline = std::chrono::milliseconds(qint64(statementTimeoutSeconds) * 1000 + kMarginMs);
    reg.entries.push_back(watched);
    if (!reg.started) {
        reg.started = true;
        std::thread(runWatchdog).detach();
    }
    reg.wake.notify_all();
}

int DbStatementWatchdog::watchedCount()
{
    WatchdogRegistry& reg = watchdogRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    return static_cast<int>(reg.entries.size());
}
