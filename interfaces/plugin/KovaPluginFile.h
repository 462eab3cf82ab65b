// Checks on a plug-in library file made before anything loads it: the dynamic loader maps a
// file's segments as its headers say, and a file cut short then ends the process with SIGBUS
// at first touch. Pure functions on the file's bytes; any thread.
#pragma once
#include <QByteArray>
#include <QString>

#include "KovaInterfacesGlobal.h"

namespace KovaPluginFile {

// Why the file cannot be a loadable shared library of this platform, or an empty text: a 64-bit
// little-endian ELF shared object for this machine whose program headers, loadable segments,
// section header table and sections all lie inside the file.
KOVA_INTERFACES_EXPORT QString libraryFault(const QByteArray& image);
// The same for a file on disk (an unreadable file is a fault).
KOVA_INTERFACES_EXPORT QString libraryFileFault(const QString& path);

} // namespace KovaPluginFile
