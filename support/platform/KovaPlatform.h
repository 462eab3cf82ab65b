// Small answers about the host platform that stand in for the Windows facilities the
// system was first written against: the computer name and the shared-library names; and the
// toolkit platform of a program that shows no window. Static only; the names are safe from any
// thread, the platform choice belongs to main() before the application object is made.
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
    // For a program that shows no window (the offscreen runner, the samples builder, the
    // benchmarks, a script's headless host), called before its application object is made: with
    // neither DISPLAY nor QT_QPA_PLATFORM set (a server, a container, a batch job) the toolkit
    // would abort for want of its X11 platform, so QT_QPA_PLATFORM becomes "offscreen". A
    // platform given (QT_QPA_PLATFORM, or "-platform" on the command line) is left alone, and so
    // is a display present unless evenWithDisplay (a benchmark that times its work without a
    // display's drawing). True when it chose the offscreen platform.
    static bool chooseOffscreenPlatform(bool evenWithDisplay = false);
};
