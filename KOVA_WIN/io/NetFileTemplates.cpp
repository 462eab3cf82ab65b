/*
 * Makes a network file from a template and, when that worked for a non-temporary file, stores its
 * path under a setting whose name depends on the data folder. A failed creation leaves the stored
 * path as it was.
 */
#include "NetFileTemplates.h"

#include <QCryptographicHash>
#include <QDir>

#include "FileHelper.h"
#include "KovaSettings.h"
#include "NetFileSafety.h"
#include "NetInterfaceBaseImpl.h"

namespace NetFileCommands {

QString lastNetFileSetting()
{
    // A key of its own per workspace: "dbFilePath/<hash of the workspace's data folder>".
    const QByteArray folder = QDir::cleanPath(FileHelper::dataDir()).toUtf8();
    // cleanPath drops a trailing slash, so both spellings of a folder share one key; 16 hex digits
    // are the hash's first 8 bytes.
    return QStringLiteral("dbFilePath/") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

void rememberNetFile(const QString& path)
{
    KovaSettings::writeValue(KovaSettings::mainKey(), lastNetFileSetting(), path);
}

bool createNetFileWithResource(const QString& path, long dbVersion, bool temporary)
{
    NetInterfaceBaseImpl net;
    const bool ok = net.createEmptyNetFile(path, dbVersion);
    if (ok) {
        NetFileSafety::setNormalPermissions(path);
        if (!temporary)
            rememberNetFile(path);
    }
    return ok;
}

} // namespace NetFileCommands
