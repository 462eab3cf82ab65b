/*
 * Answers host questions through QSysInfo and compile-time platform macros, and selects Qt's
 * offscreen plugin through the process environment, which Qt reads while the application object is
 * constructed.
 */
#include "KovaPlatform.h"

#include <QSysInfo>
#include <QtGlobal>

QString KovaPlatform::computerName()
{
    return QSysInfo::machineHostName();
}

QString KovaPlatform::sharedLibraryFileName(const QString& baseName)
{
#if defined(Q_OS_WIN)
    return baseName + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("lib") + baseName + QStringLiteral(".dylib");
#else
    return QStringLiteral("lib") + baseName + QStringLiteral(".so");
#endif
}

QStringList KovaPlatform::sharedLibraryFilters()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("*.dll")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("*.dylib")};
#else
    return {QStringLiteral("*.so")};
#endif
}

bool KovaPlatform::chooseOffscreenPlatform(bool evenWithDisplay)
{
    // A variable that is set but empty counts as unset. With DISPLAY=:0 the answer is false unless
    // evenWithDisplay is true.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        (!evenWithDisplay && !qEnvironmentVariableIsEmpty("DISPLAY")))
        return false;
    return qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}
