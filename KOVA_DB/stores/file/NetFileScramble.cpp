#include "NetFileScramble.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstring>

#include "NetworkFile.h"

namespace NetFileScramble {

QString key1()
{
    return QStringLiteral("Kv7#nQ2@rT9!mW4$xL8%pZ3^bH6&jD1*s");
}

QString key1Version2()
{
    return QStringLiteral("Gf5!tR8@yU2#iO7$pA4%sD9^fG3&hJ6*kL1(zX");
}

QString key2()
{
    return QStringLiteral("Qw3$eR6%tY9^uI2&o");
}

QString key2Version2()
{
    return QStringLiteral("Zx4#cV7$bN1%mQ8^wE5&rT");
}

bool toggle(const QString& path, const QString& key)
{
    char keyBytes[1024];
    std::memset(keyBytes, 0, sizeof keyBytes);
    const QByteArray utf8 = key.toUtf8();
    std::memcpy(keyBytes, utf8.constData(), static_cast<size_t>(std::min(utf8.size(), 1023)));
    qint64 n = static_cast<qint64>(std::strlen(keyBytes));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char data[1024];
    std::memset(data, 0, sizeof data);
    const qint64 read = file.read(data, n);
    file.close();
    if (read < 0)
        return false;
    n = read;

    for (qint64 i = 0; i < n; ++i)
        data[i] = static_cast<char>(data[i] ^ keyBytes[i]);

    // The owner must be able to write the bytes back; nobody else gains any right.
    const QFileDevice::Permissions permissions = file.permissions();
    const QFileDevice::Permissions ownerWrite = QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if ((permissions & ownerWrite) != ownerWrite)
        file.setPermissions(permissions | ownerWrite);

    if (!file.open(QIODevice::ReadWrite)) {
        qWarning().noquote() << QObject::tr("无法写入网络文件 %1: %2").arg(path, file.errorString());
        return false;
    }
    const bool written = file.write(data, n) == n && file.flush();
    if (!written)
        qWarning().noquote() << QObject::tr("无法写入网络文件 %1: %2").arg(path, file.errorString());
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool toggle(const QString& path)
{
    const QString key = key1();
    return !key.isEmpty() && toggle(path, key);
}

namespace {
// The version a key is chosen by: 0 or less stands for the open network's.
int keyVersion(int version)
{
    return version <= 0 ? NetworkFile::ofOpenNetwork().schemaVersion() : version;
}
} // namespace

bool toggleByKey1(const QString& path, int version)
{
    version = keyVersion(version);
    if (version == 1)
        return toggle(path, key1());
    if (version == 2)
        return toggle(path, key1Version2());
    return false;
}

bool toggleByKey2(const QString& path, int version)
{
    version = keyVersion(version);
    if (version == 1)
        return toggle(path, key2());
    if (version == 2)
        return toggle(path, key2Version2());
    return false;
}

bool scramble(const QSqlDatabase& db, const QString& path, int version)
{
    // The SQLite driver would create a missing file.
    if (!QFileInfo(path).isFile())
        return false;

    bool scrambledAlready = false;
    {
        QSqlDatabase probe =
            QSqlDatabase::addDatabase(db.driverName().isEmpty() ? QStringLiteral("QSQLITE") : db.driverName(), path);
        probe.setHostName(db.hostName());
        probe.setPort(db.port());
        probe.setUserName(db.userName());
        probe.setPassword(db.password());
        // The file to scramble is the one probed.
        probe.setDatabaseName(probe.driverName() == QLatin1String("QSQLITE") ? path : db.databaseName());
        if (probe.open()) {
            QSqlQuery query(probe);
            scrambledAlready = !query.exec(QStringLiteral("select count(*) from IDGenerater"));
            query.finish();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(path);
    if (scrambledAlready)
        return false;
    return toggleByKey1(path, version);
}

} // namespace NetFileScramble
