// Native launcher: a host program starts the workbench by calling kovari(). It finds the
// window library next to the host program, loads it at run time and calls its exported
// factory. The host creates the application object before the call and runs the event
// loop afterwards; the launcher neither shows the window nor installs logging. GUI thread.
#pragma once

#include <QString>

#include "KovaInterfacesGlobal.h"

class QMainWindow;

// Builds the main window through the window library; null on any failure. argc is not
// used. With argv, baseFolder(argv[0]) becomes the support library's base folder and the
// window library is looked for in hostFolder(argv[0]).
KOVA_INTERFACES_EXPORT QMainWindow* kovari(int argc, char* argv[], QString netFile);
// The same as kovari(0, nullptr, netFile): the library is looked for in the application
// folder and the base folder keeps its value.
KOVA_INTERFACES_EXPORT QMainWindow* kovari(QString netFile);

// Helpers of kovari(), public for the host and the tests.
class KOVA_INTERFACES_EXPORT KovaLauncher
{
public:
    KovaLauncher() = delete;

    // File name of the window library on this platform ("libKOVA_WIN.so" here).
    static QString windowLibraryFileName();
    // Folder of argv[0] with "/" separators and a trailing "/"; the executable's real
    // folder when argv[0] is not an absolute path.
    static QString hostFolder(const char* argv0);
    // The folder the user started the program from, which gets "config.json", "Doc/", "Data/"
    // and "Backup/": that of argv[0] as typed, made absolute against the current folder and
    // with symbolic links not followed ("./kovari" through a link in a workspace is that
    // workspace); hostFolder when argv[0] names no folder (a PATH search). "/" separators, a
    // trailing "/".
    static QString baseFolder(const char* argv0);

    // Debug-log texts, translated once when the library is loaded.
    static const QString msgLoadFailed;    // "加载动态库失败"
    static const QString msgFactoryFailed; // "创建工厂方法指针失败"
};
