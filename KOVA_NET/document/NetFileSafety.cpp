#include "NetFileSafety.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

#include "DBTools.h"
#include "DbOpenRefusal.h"
#include "DbRowChecks.h"
#include "DbSchemaProbe.h"
#include "DbSharedRead.h"
#include "FileHelper.h"
#include "NetFileScramble.h"
#include "NetworkDatabase.h"
#include "NetworkFile.h"
#include "SchemaUpgrade.h"

namespace NetFileSafety {

namespace {

KillHook& hookHolder()
{
    static KillHook hook;
    return hook;
}

} // namespace

void setKillHook(KillHook hook)
{
    hookHolder() = std::move(hook);
}

void killPoint(int point)
{
    if (hookHolder())
        hookHolder()(point);
}

bool setNormalPermissions(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    return file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ReadUser | QFileDevice::WriteUser);
}

bool syncFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// Makes a rename durable: the folder's entry is flushed as well.
void syncFolderOf(const QString& path)
{
    const QByteArray native = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(native.constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool replaceFile(const QString& from, const QString& to)
{
    const bool ok = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    if (ok)
        syncFolderOf(to);
    return ok;
}

QString workCopyPath(const QString& path)
{
    const QFileInfo info(path);
    const QString tail = QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // A file name may have 255 bytes: the name of a long target is shortened (by whole
    // characters) so that its work copy can still be made.
    constexpr int kNameMax = 255;
    QString name = info.fileName();
    while (!name.isEmpty() && 1 + name.toUtf8().size() + tail.toUtf8().size() > kNameMax)
        name.chop(1);
    return QStringLiteral("%1/.%2%3").arg(info.absolutePath(), name, tail);
}

int removeStaleWorkCopies(const QString& folder)
{
    // ".<file name>.<pid>.part": the work copy of a process that no longer runs was left by a
    // Save As or a backup killed midway; the copy of a running instance stays. The database's
    // own files beside a work copy (its rollback journal, its write-ahead log and index) go with it.
    int removed = 0;
    static const QStringList kSuffixes = {QStringLiteral(".part"), QStringLiteral(".part-journal"),
                                          QStringLiteral(".part-wal"), QStringLiteral(".part-shm")};
    QStringList patterns;
    for (const QString& suffix : kSuffixes)
        patterns << QStringLiteral(".*") + suffix;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        QString name = entry.fileName();
        for (const QString& suffix : kSuffixes)
            if (name.endsWith(suffix)) {
                name = name.left(name.size() - suffix.size()) + QStringLiteral(".part");
                break;
            }
        const QStringList parts = name.split(QLatin1Char('.'));
        if (parts.size() < 4)
            continue;
        bool number = false;
        const qint64 pid = parts.at(parts.size() - 2).toLongLong(&number);
        if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        const bool running = ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
        if (!running && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

bool copyFileSafely(const QString& src, const QString& dst, bool replaceExisting)
{
    if (!replaceExisting && QFileInfo::exists(dst))
        return false;
    const QString work = workCopyPath(dst);
    QFile::remove(work);
    if (!QFile::copy(src, work))
        return false;
    QFile(work).setPermissions(QFile(src).permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!syncFile(work) || (!replaceExisting && QFileInfo::exists(dst)) || !replaceFile(work, dst)) {
        QFile::remove(work);
        return false;
    }
    return true;
}

namespace {

// Changes the file through a whole copy beside it: the copy is made, changed, flushed and
// renamed over the file; the file is never seen half changed.
bool changeThroughCopy(const QString& path, const std::function<bool(const QString& copy)>& change)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString work = workCopyPath(path);
    QFile::remove(work);
    if (!QFile::copy(path, work))
        return false;
    if (!change(work) || !syncFile(work)) {
        QFile::remove(work);
        return false;
    }
    killPoint(HeaderCopyToggled);
    if (!replaceFile(work, path)) {
        QFile::remove(work);
        return false;
    }
    return true;
}

} // namespace

namespace {

// Headers are scrambled only by the first two schema generations; for later ones no copy is
// made at all (the database layer would leave the copy as it is).
// The schema version a scramble of version (0 or less: the open database's) uses.
int scrambleVersion(int version)
{
    return version <= 0 ? NetworkFile::ofOpenNetwork().schemaVersion() : version;
}

bool hasScrambleKey(int version)
{
    const int effective = scrambleVersion(version);
    return effective == 1 || effective == 2;
}

} // namespace

bool headerIsPlain(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

bool toggleHeaderSafely(QSqlDatabase& db, const QString& path, int version)
{
    Q_UNUSED(db) // the header is the file's alone: no connection takes part
    if (!hasScrambleKey(version))
        return false;
    return changeThroughCopy(
        path, [version](const QString& copy) { return NetFileScramble::toggleByKey1(copy, scrambleVersion(version)); });
}

bool scrambleFileSafely(QSqlDatabase& db, const QString& path)
{
    if (!hasScrambleKey(0))
        return false;
    return changeThroughCopy(
        path, [&db](const QString& copy) { return NetFileScramble::scramble(db, copy, scrambleVersion(0)); });
}

QString baseName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

namespace {

// Runs use on a read-only connection of its own to the plain SQLite file at path, never the
// window's. False (with SQLite's text in why) when the file does not open.
bool withReadOnlyProbe(const QString& path, const std::function<void(QSqlDatabase&)>& use, QString* why)
{
    const QString name = QStringLiteral("kova-network-probe");
    bool opened = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(path);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        opened = probe.open();
        if (opened) {
            use(probe);
            probe.close();
        } else if (why) {
            *why = probe.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

// The first bytes of a plain SQLite file, with their closing zero.
const QByteArray& plainSqliteHeader()
{
    static const QByteArray header("SQLite format 3", 16);
    return header;
}

// bytes with their first bytes combined with each key in turn, as a header toggle of the oldest
// generations combines them (a key covers as many bytes as its text has).
QByteArray toggledBytes(QByteArray bytes, const QStringList& keys)
{
    for (const QString& key : keys) {
        const QByteArray k = key.toUtf8();
        for (int i = 0; i < bytes.size() && i < k.size(); ++i)
            bytes[i] = char(bytes[i] ^ k[i]);
    }
    return bytes;
}

// Runs use on a connection of its own to a copy of the network file at path in a temporary
// folder, with the copy's header made plain as the open makes the file's (the toggles it tries,
// in its order: the second generation's key, the first's, both on top of each other). The file
// itself is only read. False when no such copy could be made or opened: the open judges the
// file then, as it always did.
bool withPlainCopy(const QString& path, const std::function<void(QSqlDatabase&)>& use)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString copy = folder.filePath(QStringLiteral("probe.kova"));
    if (!QFile::copy(path, copy))
        return false;
    {
        QFile file(copy);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray head = file.read(1024); // longer than every key
        if (!head.startsWith(plainSqliteHeader())) {
            const QList<QStringList> toggles{{NetFileScramble::key1Version2()},
                                             {NetFileScramble::key1()},
                                             {NetFileScramble::key1(), NetFileScramble::key1Version2()}};
            const auto plain = std::find_if(toggles.begin(), toggles.end(), [&head](const QStringList& keys) {
                return toggledBytes(head, keys).startsWith(plainSqliteHeader());
            });
            if (plain == toggles.end())
                return false;
            head = toggledBytes(head, *plain);
            if (!file.seek(0) || file.write(head) != head.size() || !file.flush())
                return false;
        }
    }
    const QString name = QStringLiteral("kova-network-copy-probe");
    bool opened = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(copy);
        opened = probe.open();
        if (opened) {
            use(probe);
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

// What the open of a file the open upgrades first (a toggled header, a version before 5) would
// refuse, judged on an upgraded copy: the layer's open checks on the plain copy, the upgrade
// the open runs (with the layer's caches of the open network kept), then the row rules.
QStringList upgradedCopyFailures(const QString& path)
{
    QStringList failures;
    withPlainCopy(path, [&failures](QSqlDatabase& copy) {
        const QString refusal = DbOpenRefusal::of(copy);
        if (!refusal.isEmpty()) {
            failures = QStringList{refusal};
            return;
        }
        SchemaUpgrade::updateProbeCopy(copy, NetworkDatabase::pluginTables());
        failures = DbRowChecks::networkFailures(copy, -1);
    });
    return failures;
}

// What an open of network netId (-1: the file's only one) of the database would refuse: the
// layer's own open checks, then the failures of the row rules.
QStringList probedFailures(QSqlDatabase& probe, long netId)
{
    const QString refusal = DbOpenRefusal::of(probe);
    if (!refusal.isEmpty())
        return {refusal};
    // The rules are those of the layouts from version 5 on; an older file is brought up to
    // them by the open's upgrade first and checked by the read itself.
    if (DbOpenRefusal::storedVersion(probe) < 5)
        return {};
    return DbRowChecks::networkFailures(probe, netId);
}

} // namespace

bool mayBeNetworkFile(const QString& path, QString* detail)
{
    auto refuse = [detail](const QString& why) {
        if (detail)
            *detail = why;
        return false;
    };
    // Judged before it is opened: the open of a named pipe would wait for a writer.
    const QString notFile = FileHelper::notRegularFileReason(path);
    if (!notFile.isEmpty())
        return refuse(notFile);
    const QByteArray& sqliteHeader = plainSqliteHeader();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    const QByteArray head = file.read(sqliteHeader.size());
    file.close();
    if (head.size() < sqliteHeader.size())
        return refuse(QStringLiteral("file is not a database"));
    if (head != sqliteHeader) {
        // The header toggles of the oldest generations: each key, and both first-pair keys on top
        // of each other (the loader tries them in turn).
        const QList<QStringList> toggles{{NetFileScramble::key1()},
                                         {NetFileScramble::key1Version2()},
                                         {NetFileScramble::key2()},
                                         {NetFileScramble::key2Version2()},
                                         {NetFileScramble::key1(), NetFileScramble::key1Version2()}};
        for (const QStringList& keys : toggles) {
            if (toggledBytes(head, keys) == sqliteHeader)
                return true;
        }
        return refuse(QStringLiteral("file is not a database"));
    }
    bool network = false;
    QString why;
    withReadOnlyProbe(
        path,
        [&](QSqlDatabase& probe) {
            QSqlQuery query(probe);
            if (query.exec(QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                          "lower(name) = 'idgenerater'")) &&
                query.next())
                network = query.value(0).toInt() > 0;
            else
                why = query.lastError().text();
            query.finish();
            if (!network && why.isEmpty())
                why = QStringLiteral("no network tables");
        },
        &why);
    return network ? true : refuse(why);
}

QStringList listedTexts(const QStringList& texts)
{
    constexpr int kListed = 10;
    if (texts.size() <= kListed)
        return texts;
    return texts.mid(0, kListed) << QStringLiteral("……（另有 %1 条）").arg(texts.size() - kListed);
}

bool isHeldLocked(const QString& sqliteText)
{
    // SQLITE_BUSY and SQLITE_LOCKED as SQLite words them ("database table is locked" and
    // "database schema is locked" are the second).
    return sqliteText.contains(QLatin1String("database is locked")) ||
           sqliteText.contains(QLatin1String("table is locked")) ||
           sqliteText.contains(QLatin1String("schema is locked"));
}

QString heldFileOpenText(const QString& where)
{
    return QStringLiteral("“%1”正被另一程序占用（已锁定），未打开；当前路网保持不变。请在该程序关闭此文件后再试。")
        .arg(where);
}

QString heldFileSaveText(const QString& where)
{
    return QStringLiteral(
               "路网文件“%1”正被另一程序占用（已锁定），无法保存！路网文件未作任何改动。请在该程序关闭此文件后再试。")
        .arg(where);
}

QString refusedOpenText(const QString& where, const QStringList& failures)
{
    return QStringLiteral("“%1”中有 %2 处数据无法读取，路网未打开；当前路网保持不变：\r\n%3")
        .arg(where)
        .arg(failures.size())
        .arg(listedTexts(failures).join(QStringLiteral("\r\n")));
}

QStringList openFailures(const QString& path)
{
    QStringList failures;
    if (!FileHelper::notRegularFileReason(path).isEmpty())
        return failures; // no file to judge (mayBeNetworkFile says what it is)
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failures;
    const bool plain = file.read(plainSqliteHeader().size()) == plainSqliteHeader();
    file.close();
    // A toggled header (the oldest generations) is made plain and the file upgraded by the open
    // before it reads a row: such a file is judged on an upgraded copy of its own.
    if (!plain)
        return upgradedCopyFailures(path);
    // The file as the probe is about to read it; the finding holds only if the probe finds
    // nothing and the file is still the same afterwards, and then the open that follows does not
    // look for it again.
    DbOpenRefusal::vouch(path);
    bool checked = false;
    withReadOnlyProbe(
        path,
        [&](QSqlDatabase& probe) {
            // The rules ask the catalogue about the same tables again and again: answered once
            // each (the probe only reads).
            const DbSchemaProbe::Hold probes;
            failures = probedFailures(probe, -1);
            checked = DbOpenRefusal::storedVersion(probe) >= 5;
            DbSchemaProbe::forget(probe);
        },
        nullptr);
    if (!failures.isEmpty() || !checked || !DbOpenRefusal::isVouched(path))
        DbOpenRefusal::forgetVouch();
    // So is a file of a version before 5 (the rules are those of the later layouts).
    if (failures.isEmpty() && !checked)
        failures = upgradedCopyFailures(path);
    return failures;
}

namespace {

// The probe that found nothing, kept open in the transaction it judged in: on a connection of its
// own, or on the window's connection itself (shared), whose open then takes the transaction over.
struct ServerVouch
{
    QString connection;
    QString snapshot;
    long netId = -1;
    bool shared = false;
};
ServerVouch& heldVouch()
{
    static ServerVouch vouch;
    return vouch;
}

const QString kServerProbe = QStringLiteral("kova-server-probe");

// The failures of network netId judged in a repeatable-read transaction on probe (read-only unless
// the open that follows reads on in it), whose snapshot goes into snapshot; false (the
// transaction rolled back) when that could not be begun or a statement failed in it (a failed
// statement ends the transaction on a server, so the rules after it would have judged nothing).
bool judgedInSnapshot(QSqlDatabase& probe, long netId, bool readOnly, QStringList& failures, QString& snapshot)
{
    if (!probe.transaction())
        return false;
    QSqlQuery query(probe);
    bool ok = query.exec(readOnly ? QStringLiteral("set transaction isolation level repeatable read read only")
                                  : QStringLiteral("set transaction isolation level repeatable read")) &&
              query.exec(QStringLiteral("select pg_export_snapshot()")) && query.next();
    if (ok) {
        snapshot = query.value(0).toString();
        query.finish();
        const DbSchemaProbe::Hold probes;
        failures = probedFailures(probe, netId);
        DbSchemaProbe::forget(probe);
        ok = !snapshot.isEmpty() && QSqlQuery(probe).exec(QStringLiteral("select 1"));
    }
    if (!ok)
        probe.rollback();
    return ok;
}

// Judges network netId on probe; true when it found nothing and the transaction it judged in
// stays open (snapshot), false with the transaction ended otherwise.
bool judgedAndKept(QSqlDatabase& probe, long netId, bool readOnly, QStringList& failures, QString& snapshot)
{
    const bool judged = judgedInSnapshot(probe, netId, readOnly, failures, snapshot);
    if (judged && failures.isEmpty())
        return true;
    if (judged) {
        probe.rollback();
    } else {
        // Judged again statement by statement: a statement that failed in the
        // transaction left the rules after it unjudged.
        failures.clear();
        const DbSchemaProbe::Hold probes;
        failures = probedFailures(probe, netId);
        DbSchemaProbe::forget(probe);
    }
    return false;
}

} // namespace

QStringList serverOpenFailures(const QSqlDatabase& server, long netId)
{
    releaseServerVouch();
    QStringList failures;
    if (!server.isOpen() || server.driverName() == QLatin1String("QSQLITE") || netId < 0)
        return failures;
    // The window's connection itself when the open that follows keeps it (idle, answering, the
    // settings the open connects with): no transaction of the open network's is on it, so a
    // statement that fails here ends none, and the open reads on in the transaction judged in
    // instead of connecting (and hashing the password) once more for the probe.
    QSqlDatabase window = server;
    if (NetworkFile::ofOpenNetwork().keepsServerConnection(window)) {
        QString snapshot;
        if (judgedAndKept(window, netId, false, failures, snapshot)) {
            DbSharedRead::hold(window, snapshot);
            heldVouch() = ServerVouch{window.connectionName(), snapshot, netId, true};
        }
        return failures;
    }
    bool kept = false;
    {
        // Else the same server, database and account on a connection of its own: a statement
        // that fails here ends no transaction of the open network's.
        QSqlDatabase probe = QSqlDatabase::cloneDatabase(server, kServerProbe);
        // A server that cannot be reached now is left to the open, which reports it.
        if (probe.open()) {
            QString snapshot;
            kept = judgedAndKept(probe, netId, true, failures, snapshot);
            if (kept)
                heldVouch() = ServerVouch{kServerProbe, snapshot, netId, false};
            else
                probe.close();
        }
    }
    if (!kept)
        QSqlDatabase::removeDatabase(kServerProbe);
    return failures;
}

QString takeServerVouch(const QSqlDatabase& db, long netId)
{
    const ServerVouch& vouch = heldVouch();
    if (vouch.connection.isEmpty() || vouch.netId != netId || !QSqlDatabase::contains(vouch.connection))
        return QString();
    // Held on the window's connection: only that very connection, still in the transaction.
    if (vouch.shared)
        return DbSharedRead::holds(db) ? vouch.snapshot : QString();
    const QSqlDatabase probe = QSqlDatabase::database(vouch.connection, false);
    const bool same = probe.isOpen() && db.isOpen() && probe.driverName() == db.driverName() &&
                      probe.hostName() == db.hostName() && probe.port() == db.port() &&
                      probe.databaseName() == db.databaseName() && probe.userName() == db.userName();
    return same ? vouch.snapshot : QString();
}

void releaseServerVouch()
{
    ServerVouch& vouch = heldVouch();
    if (vouch.connection.isEmpty())
        return;
    const QString name = vouch.connection;
    const bool shared = vouch.shared;
    vouch = ServerVouch();
    if (shared) {
        // The window's connection stays; only a transaction its open did not take over ends.
        DbSharedRead::releaseHeld();
        return;
    }
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase probe = QSqlDatabase::database(name, false);
            probe.rollback(); // it changed nothing
            probe.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QString heldServerProbeName()
{
    const ServerVouch& vouch = heldVouch();
    return vouch.shared ? QString() : vouch.connection;
}

bool isTemporaryNetwork(const QString& databaseName)
{
    return databaseName.indexOf(QLatin1String(".tmp")) > 0;
}

QString normalisedNetPath(const QString& path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(result).suffix().isEmpty())
        result += QLatin1String(".kova");
    return result;
}

QString uniqueCopyPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString base = baseName(path);
    const QString suffix = info.completeSuffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1/%2-副本%3.%4").arg(folder, base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

namespace {

constexpr int kBackupStampLength = 14; // yyyyMMddhhmmss

} // namespace

QStringList backupsOf(const QString& netPath, const QString& backupDir)
{
    // The network file's whole name, "_", the stamp and ".backup": "road.kova" never claims the
    // backups of "road_v2.kova", nor "a.b.kova" those of "a.c.kova". Backups named by an earlier
    // build after the name up to its first dot are not matched, so never pruned for another file.
    const QString prefix = QFileInfo(netPath).fileName() + QLatin1Char('_');
    const QString suffix = QStringLiteral(".backup");
    QStringList result;
    const QFileInfoList entries = QDir(backupDir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!entry.isFile() || name.size() != prefix.size() + kBackupStampLength + suffix.size() ||
            !name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const QStringRef stamp = name.midRef(prefix.size(), kBackupStampLength);
        if (std::all_of(stamp.begin(), stamp.end(),
                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            result.append(entry.absoluteFilePath());
    }
    return result;
}

QString backupPath(const QString& netPath, const QString& backupDir, const QDateTime& now)
{
    return QStringLiteral("%1/%2_%3.backup")
        .arg(QDir::cleanPath(backupDir), QFileInfo(netPath).fileName(), now.toString(QStringLiteral("yyyyMMddhhmmss")));
}

void pruneBackups(const QString& netPath, const QString& backupDir, const QDateTime& now)
{
    QStringList backups = backupsOf(netPath, backupDir);
    const qint64 present = now.toSecsSinceEpoch();
    while (backups.size() >= 10) {
        int oldest = -1;
        qint64 oldestTime = 0;
        for (int i = 0; i < backups.size(); ++i) {
            const qint64 t = QFileInfo(backups.at(i)).lastModified().toSecsSinceEpoch();
            if (t < present && (oldest < 0 || t < oldestTime)) {
                oldest = i;
                oldestTime = t;
            }
        }
        if (oldest < 0)
            break;
        QFile::remove(backups.takeAt(oldest));
    }
}

bool makeBackup(QSqlDatabase& db, const QString& netPath, const QString& backupDir, const QDateTime& now)
{
    // A backup of this second exists already: no new one, and so none pruned for it.
    const QString target = backupPath(netPath, backupDir, now);
    if (QFileInfo::exists(target) || !QFileInfo(netPath).isFile())
        return false;
    pruneBackups(netPath, backupDir, now);
    const QString work = workCopyPath(target);
    QFile::remove(work);
    if (!QFile::copy(netPath, work))
        return false;
    killPoint(BackupCopied);
    // Stored like a closed network file: scrambled when it reads as a plain database.
    NetFileScramble::scramble(db, work, scrambleVersion(0));
    if (!syncFile(work) || QFileInfo::exists(target) || !replaceFile(work, target)) {
        QFile::remove(work);
        return false;
    }
    return true;
}

} // namespace NetFileSafety
