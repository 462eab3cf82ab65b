/*
 * Looks up eight libpq functions by name at run time and forwards calls to them. The first use of
 * any function in serverclient runs calls(), which fills one table of function pointers; after
 * that the table is only read. Each forwarder tests its own pointer and gives a fixed neutral
 * answer when it is null, so callers need not ask available() first.
 */
#include "ServerClientCalls.h"

#include <dlfcn.h>

#include <mutex>

namespace {
// The library's name with its interface version: the calls below have kept their form across it.
constexpr const char* kLibraryName = "libpq.so.5";

// One pointer per libpq function, null until found. The types must agree with the libpq headers,
// because nothing checks them at the look-up.
struct Calls
{
    ConnStatusType (*status)(const PGconn*) = nullptr;
    PGTransactionStatusType (*transactionStatus)(const PGconn*) = nullptr;
    int (*socket)(const PGconn*) = nullptr;
    char* (*errorMessage)(const PGconn*) = nullptr;
    int (*registerEventProc)(PGconn*, PGEventProc, const char*, void*) = nullptr;
    PGcancel* (*getCancel)(PGconn*) = nullptr;
    int (*cancel)(PGcancel*, char*, int) = nullptr;
    void (*freeCancel)(PGcancel*) = nullptr;
    bool complete = false;
};

// F is deduced from the field passed in, so the cast follows the field's declared type. dlsym
// gives null for a name the library lacks, and the field is then null too.
template <typename F> void take(void* library, const char* name, F& call)
{
    call = reinterpret_cast<F>(::dlsym(library, name));
}

const Calls& calls()
{
    static Calls found;
    static std::once_flag once;
    // Concurrent first callers wait here until the table is filled. The early return below also
    // counts as done, so a failed load is not tried again.
    std::call_once(once, [] {
        // The driver's copy when it is loaded; otherwise the library is loaded here (and kept: a
        // handle it gave out may be used at any time after).
        void* library = ::dlopen(kLibraryName, RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            library = ::dlopen(kLibraryName, RTLD_LAZY);
        if (!library)
            return;
        take(library, "PQstatus", found.status);
        take(library, "PQtransactionStatus", found.transactionStatus);
        take(library, "PQsocket", found.socket);
        take(library, "PQerrorMessage", found.errorMessage);
        take(library, "PQregisterEventProc", found.registerEventProc);
        take(library, "PQgetCancel", found.getCancel);
        take(library, "PQcancel", found.cancel);
        take(library, "PQfreeCancel", found.freeCancel);
        // One missing name makes this false, although the forwarders whose own pointers were found
        // still work.
        found.complete = found.status && found.transactionStatus && found.socket && found.errorMessage &&
                         found.registerEventProc && found.getCancel && found.cancel && found.freeCancel;
    });
    return found;
}
} // namespace

namespace serverclient {
bool available()
{
    return calls().complete;
}

ConnStatusType status(const PGconn* connection)
{
    return calls().status ? calls().status(connection) : CONNECTION_OK;
}

PGTransactionStatusType transactionStatus(const PGconn* connection)
{
    return calls().transactionStatus ? calls().transactionStatus(connection) : PQTRANS_UNKNOWN;
}

int socket(const PGconn* connection)
{
    return calls().socket ? calls().socket(connection) : -1;
}

const char* errorMessage(const PGconn* connection)
{
    const char* text = calls().errorMessage ? calls().errorMessage(connection) : nullptr;
    return text ? text : "";
}

int registerEventProc(PGconn* connection, PGEventProc proc, const char* name, void* passThrough)
{
    return calls().registerEventProc ? calls().registerEventProc(connection, proc, name, passThrough) : 0;
}

PGcancel* getCancel(PGconn* connection)
{
    return calls().getCancel ? calls().getCancel(connection) : nullptr;
}

int cancel(PGcancel* request, char* errorBuffer, int errorBufferSize)
{
    // On the fallback answer 0, errorBuffer is left unwritten.
    return calls().cancel ? calls().cancel(request, errorBuffer, errorBufferSize) : 0;
}

void freeCancel(PGcancel* request)
{
    if (calls().freeCancel)
        calls().freeCancel(request);
}
} // namespace serverclient
