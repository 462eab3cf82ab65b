// Small answers about the host platform that stand in for the Windows facilities the
// system was first written against: the computer name and the shared-library names.
// Static only; safe from any thread.
#pragma once
#include <QString>
#include <QStringList>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaPlatform
{
public:
    // The computer name (the host name here); used in the names of log folders.
    static QString computerName();
    // File name of a shared library for a base name: "KOVA_WIN" -> "libKOVA_WIN.so".
    static QString sharedLibraryFileName(const QString& baseName);
    // Name filters that match plug-in libraries in a folder ("*.so").
    static QStringList sharedLibraryFilters();
};
