// Small plug-in libraries for the plug-in manager's tests, one source built with different
// switches (see CMakeLists.txt): which of the exports exist, what "classFactory" returns, and
// whether the plug-in accepts its check. Every library that creates plug-ins keeps a log of what
// happened to them ("init <name>", "unload <name>", "destroy <name>", "current-in-init",
// "current-in-unload"), read through the export "kovaProbeLog".
#include <QStringList>

#include <stdexcept>

#include "KovaGlobals.h"
#include "KovaPlugin.h"

namespace {
QStringList& probeLog()
{
    static QStringList log;
    return log;
}

#ifndef KOVA_TP_NAME
#define KOVA_TP_NAME "KovaProbe"
#endif

class ProbePlugin : public KovaPlugin
{
public:
    ProbePlugin() : KovaPlugin(QStringLiteral(KOVA_TP_NAME)) {}
    ~ProbePlugin() override { probeLog() << QStringLiteral("destroy ") + name(); }
    void init() override
    {
#ifdef KOVA_TP_THROW_INIT
        throw std::runtime_error("init refused");
#endif
#ifdef KOVA_TP_NULL_INIT
        // A plug-in bug no handler catches: the process that runs it gets SIGSEGV.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
#endif
        probeLog() << QStringLiteral("init ") + name();
        if (gpKovaPlugin == this)
            probeLog() << QStringLiteral("current-in-init");
    }
    void unload() override
    {
        probeLog() << QStringLiteral("unload ") + name();
        if (gpKovaPlugin == this)
            probeLog() << QStringLiteral("current-in-unload");
    }
#ifdef KOVA_TP_UNCHECKED
    bool isChecked() override
    {
        return false;
    }
#endif
};
#ifdef KOVA_TP_THROW_STATIC
// Runs when the library is loaded: a host that loads a candidate only to look at its exports
// ends there.
struct ThrowOnLoad
{
    ThrowOnLoad() { throw std::runtime_error("static initializer refused"); }
} gThrowOnLoad;
#endif
} // namespace

extern "C" {
Q_DECL_EXPORT QStringList* kovaProbeLog()
{
    return &probeLog();
}

#ifndef KOVA_TP_NO_EXPORTS
Q_DECL_EXPORT const char* name()
{
    return KOVA_TP_NAME;
}
Q_DECL_EXPORT const char* description()
{
    return "probe";
}
Q_DECL_EXPORT const char* category()
{
    return "test";
}
#ifndef KOVA_TP_NO_VERSION
Q_DECL_EXPORT const char* version()
{
    return "1";
}
#endif
#ifndef KOVA_TP_NO_FACTORY
Q_DECL_EXPORT KovaPlugin* classFactory(KovaInterface*)
{
#ifdef KOVA_TP_NULL_FACTORY
    return nullptr;
#elif defined(KOVA_TP_THROW_FACTORY)
    throw std::runtime_error("factory refused");
#else
    return new ProbePlugin();
#endif
}
#endif
#endif
}
