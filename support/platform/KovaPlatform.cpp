#include "KovaPlatform.h"

#include <QSysInfo>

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
