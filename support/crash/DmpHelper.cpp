#include "DmpHelper.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

int gExitCode = 0;

namespace {

constexpr int kDmpPathMax = 4096;
constexpr int kDmpFrames = 128;

// Base folder as set through FileHelper, and the executable's folder used when none is
// set (a report must never land in the file-system root). Written outside the handler,
// read by it; the length is published last so the handler sees a complete text.
char gDmpBaseFolder[kDmpPathMax];
std::atomic<int> gDmpBaseLength{0};
char gDmpExeFolder[kDmpPathMax];
std::atomic<int> gDmpExeLength{0};

void dmpFillExeFolder()
{
    char buf[kDmpPathMax];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return;
    buf[n] = '\0';
    char* slash = std::strrchr(buf, '/');
    if (!slash || slash == buf)
        return; // no folder, or the root folder itself: leave the fallback unset
    *slash = '\0';
    std::memcpy(gDmpExeFolder, buf, size_t(slash - buf) + 1);
    gDmpExeLength.store(int(slash - buf), std::memory_order_release);
}

// Small async-signal-safe text helpers.
struct DmpText
{
    char data[kDmpPathMax + 128];
    int length = 0;
    void add(const char* s, int n)
    {
        for (int i = 0; i < n && length < int(sizeof(data)) - 1; ++i)
            data[length++] = s[i];
        data[length] = '\0';
    }
    void add(const char* s) { add(s, int(std::strlen(s))); }
    void addNumber(unsigned long long v)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            add(&digits[--n], 1);
    }
    void addHex(unsigned long long v)
    {
        static const char hex[] = "0123456789abcdef";
        char digits[20];
        int n = 0;
        do {
            digits[n++] = hex[v & 0xf];
            v >>= 4;
        } while (v);
        add("0x");
        while (n)
            add(&digits[--n], 1);
    }
};

const char* dmpSignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void dmpHandler(int sig, siginfo_t* info, void* context)
{
    DmpHelper::callback(sig, info, context);
}

const int kDmpSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

} // namespace

void DmpHelper::setDumpFolder(const QString& folder)
{
    const QByteArray bytes = folder.toUtf8();
    gDmpBaseLength.store(0, std::memory_order_release);
    if (bytes.isEmpty() || bytes.size() >= kDmpPathMax - 64)
        return; // too long to hold: behave as if unset rather than truncating the path
    std::memcpy(gDmpBaseFolder, bytes.constData(), size_t(bytes.size()) + 1);
    gDmpBaseLength.store(int(bytes.size()), std::memory_order_release);
}

QString DmpHelper::dumpFilePath(long long msSinceEpoch)
{
    if (gDmpExeLength.load() == 0)
        dmpFillExeFolder();
    QByteArray folder;
    if (const int n = gDmpBaseLength.load(std::memory_order_acquire))
        folder = QByteArray(gDmpBaseFolder, n);
    else if (const int m = gDmpExeLength.load(std::memory_order_acquire))
        folder = QByteArray(gDmpExeFolder, m);
    else
        return QString();
    return QString::fromUtf8(folder) + QStringLiteral("/kova_") + QString::number(msSinceEpoch) +
           QStringLiteral(".dmp");
}

void DmpHelper::setupDump()
{
    dmpFillExeFolder();

    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* warm[2];
    backtrace(warm, 2);

    // The alternate stack lets the handler run after a stack overflow of this thread.
    static char* altStack = nullptr;
    if (!altStack) {
        const size_t size = 64 * 1024;
        altStack = static_cast<char*>(std::malloc(size));
        if (altStack) {
            stack_t ss{};
            ss.ss_sp = altStack;
            ss.ss_size = size;
            ss.ss_flags = 0;
            sigaltstack(&ss, nullptr);
        }
    }

    struct sigaction sa
    {};
    sa.sa_sigaction = dmpHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int sig : kDmpSignals)
        sigaction(sig, &sa, nullptr);
}

void DmpHelper::callback(int sig, void* infoPtr, void* /*context*/)
{
    const siginfo_t* info = static_cast<const siginfo_t*>(infoPtr);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long ms =
        (unsigned long long)now.tv_sec * 1000ULL + (unsigned long long)now.tv_nsec / 1000000ULL;

    DmpText path;
    int baseLength = gDmpBaseLength.load(std::memory_order_acquire);
    if (baseLength > 0)
        path.add(gDmpBaseFolder, baseLength);
    else if ((baseLength = gDmpExeLength.load(std::memory_order_acquire)) > 0)
        path.add(gDmpExeFolder, baseLength);

    if (path.length > 0) {
        path.add("/kova_");
        path.addNumber(ms);
        path.add(".dmp");
        const int fd = open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fchmod(fd, 0600); // an existing file of that name keeps its mode otherwise
            DmpText head;
            head.add("Kovari crash report\nsignal: ");
            head.addNumber((unsigned long long)sig);
            head.add(" (");
            head.add(dmpSignalName(sig));
            head.add(")\naddress: ");
            head.addHex(info ? (unsigned long long)(uintptr_t)info->si_addr : 0ULL);
            head.add("\ncode: ");
            head.addNumber(info ? (unsigned long long)(unsigned int)info->si_code : 0ULL);
            head.add("\npid: ");
            head.addNumber((unsigned long long)getpid());
            head.add("\ntime_ms: ");
            head.addNumber(ms);
            head.add("\nbacktrace:\n");
            ssize_t ignored = write(fd, head.data, size_t(head.length));
            void* frames[kDmpFrames];
            const int count = backtrace(frames, kDmpFrames);
            backtrace_symbols_fd(frames, count, fd);
            ignored = write(fd, "end of report\n", 14);
            (void)ignored;
            close(fd);
        }
    }

    // Let the process die of the original signal, so the parent sees the real cause.
    struct sigaction dfl
    {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}
