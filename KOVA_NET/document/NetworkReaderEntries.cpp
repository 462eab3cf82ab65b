// The ways into the network reader: a file whose header may be scrambled, a plain file, a
// network on a PostgreSQL server and the recovery of the open network.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "DBTools.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "NetworkFile.h"
#include "NetworkReader.h"

namespace {

// Hands a reopen's progress to the open's observer and keeps its notices back: the user hears of
// the reopen in one notice of its own.
class ProgressOnly : public NetworkDocumentObserver
{
public:
    explicit ProgressOnly(NetworkDocumentObserver* shown) : mpShown(shown) {}
    void progressTitle(const QString& title) override
    {
        if (mpShown)
            mpShown->progressTitle(title);
    }
    void progressMessage(const QString& text) override
    {
        if (mpShown)
            mpShown->progressMessage(text);
    }
    void progressRange(int minimum, int maximum) override
    {
        if (mpShown)
            mpShown->progressRange(minimum, maximum);
    }
    void progressValue(int value) override
    {
        if (mpShown)
            mpShown->progressValue(value);
    }
    void progressTurn(bool force) override
    {
        if (mpShown)
            mpShown->progressTurn(force);
    }
    void notice(const NetworkNotice&) override {}
    void unreadRows(const QStringList& rows) override
    {
        if (mpShown)
            mpShown->unreadRows(rows);
    }

private:
    NetworkDocumentObserver* mpShown = nullptr;
};

// The file a probe found nothing in, as it was then (device, inode, size, time of the last
// change): the read of it that follows does not judge it again. GUI thread.
struct ProbedFile
{
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 changed = -1;

    static bool stamp(const QString& path, ProbedFile& out)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return false;
        out = ProbedFile{QFileInfo(path).absoluteFilePath(), info.st_dev, info.st_ino, info.st_size,
                         qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
        return true;
    }
    bool operator==(const ProbedFile& o) const
    {
        return path == o.path && device == o.device && inode == o.inode && size == o.size && changed == o.changed;
    }
};

ProbedFile& lastCleanProbe()
{
    static ProbedFile probed;
    return probed;
}

} // namespace

bool NetworkReader::refusesFile(const QString& path)
{
    const QString where = QDir::toNativeSeparators(path);
    auto refuse = [this](NetworkNotice::Kind kind, const QString& title, const QString& text) {
        lastCleanProbe() = ProbedFile();
        mbReadRefused = true;
        notify(kind, title, text, QMessageBox::Ok);
        return true;
    };
    const QString notFile = FileHelper::notRegularFileReason(path);
    if (!notFile.isEmpty())
        return refuse(NetworkNotice::Warning, QStringLiteral("提示信息"),
                      QStringLiteral("“%1”%2，未打开；当前路网保持不变。").arg(where, notFile));
    ProbedFile now;
    if (ProbedFile::stamp(path, now) && now == lastCleanProbe())
        return false;
    QString detail;
    if (!NetFileSafety::mayBeNetworkFile(path, &detail)) {
        if (NetFileSafety::isHeldLocked(detail))
            return refuse(NetworkNotice::Warning, QStringLiteral("提示信息"), NetFileSafety::heldFileOpenText(where));
        QString text = QStringLiteral("“%1”不是路网文件，未打开；当前路网保持不变。").arg(where);
        if (!detail.isEmpty())
            text += QStringLiteral("\n\n详细信息：%1").arg(detail);
        return refuse(NetworkNotice::Warning, QStringLiteral("提示信息"), text);
    }
    const QStringList failures = NetFileSafety::openFailures(path);
    if (!failures.isEmpty())
        return refuse(NetworkNotice::Critical, QStringLiteral("错误信息"), NetFileSafety::refusedOpenText(where, failures));
    // Judged on the file as it was before the probe: a change in between is judged again.
    ProbedFile after;
    lastCleanProbe() = ProbedFile::stamp(path, after) && after == now ? now : ProbedFile();
    return false;
}

NetworkReader::ReadFailures::ReadFailures(NetworkReader& reader) : mReader(reader), mbOwn(!reader.mpFailures)
{
    if (mbOwn)
        mReader.mpFailures = std::make_unique<DbFailureList::Collection>();
}

NetworkReader::ReadFailures::~ReadFailures()
{
    if (mbOwn)
        mReader.mpFailures.reset();
}

QList<CallDbResult> NetworkReader::readFailures() const
{
    return mpFailures ? mpFailures->failures() : DbFailureList::snapshot();
}

QString NetworkReader::failureText(const QString& head) const
{
    QString text = head;
    const QList<CallDbResult> failures = readFailures();
    if (!failures.isEmpty())
        text += QStringLiteral("( %1 )").arg(failures.last().errorText);
    return text;
}

void NetworkReader::closePreviousDatabase(QSqlDatabase& db, bool keepConnection)
{
    const QString previous = db.databaseName();
    const QString driver = db.driverName();
    const bool kept = keepConnection && db.isOpen() && driver == QLatin1String("QPSQL");
    const QString keptName = kept ? db.connectionName() : QString();
    if (!kept) {
        db.close();
        db = QSqlDatabase(); // a connection removed while a handle refers to it stays "in use"
    }
    // The probe of the server network about to be opened stays until the open's read holds its
    // snapshot.
    const QString probe = NetFileSafety::heldServerProbeName();
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name != probe && name != keptName)
            QSqlDatabase::removeDatabase(name);
    // The file of the previous network is stored scrambled again, through a whole copy.
    if (driver == QLatin1String("QSQLITE") && QFileInfo(previous).isFile())
        NetFileSafety::scrambleFileSafely(db, previous);
}

bool NetworkReader::reopenPrevious(const QString& path, long netId)
{
    if (!mbReopensPrevious || (path.isEmpty() && netId < 0))
        return false;
    ProgressOnly progress(mpObserver);
    NetworkReader again(&progress, mpHooks);
    again.mbReopensPrevious = false;
    const bool read = path.isEmpty() ? again.readServer(netId) : again.readFile(path);
    const QString where = path.isEmpty() ? QStringLiteral("%1 路网 %2").arg(mFile.settings().name).arg(netId)
                                         : QDir::toNativeSeparators(path);
    if (read)
        notify(NetworkNotice::Information, QStringLiteral("提示信息"),
               QStringLiteral("之前的路网已重新打开：%1").arg(where));
    else
        notify(NetworkNotice::Warning, QStringLiteral("提示信息"),
               QStringLiteral("之前的路网“%1”也未能重新打开，现在没有打开的路网。").arg(where));
    return read;
}

namespace {
// Tells the reader's watchers that an entry point has ended, however it ends.
struct EntryEnd
{
    NetworkReader& reader;
    ~EntryEnd() { emit reader.signalCloseWindow(); }
};
} // namespace

bool NetworkReader::readFile(const QString& path)
{
    const ReadFailures collecting(*this);
    const EntryEnd ending{*this};
    mNetPath = path;
    mNetId = -1;
    mOpenMode = QStringLiteral("openFileByKey");
    mbReadRefused = false;
    // Refused before the open network is closed: it stays open, and the refused file is never
    // written (no header toggled, no permissions changed, nothing scrambled at the end).
    if (refusesFile(path)) {
        // With no network open nothing is left of one either (no path a save could use).
        if (!gDB.isOpen())
            failOpen();
        return false;
    }
    // A probe's finding holds for the one read that follows it.
    lastCleanProbe() = ProbedFile();
    // The network open now, read again when this read fails once it is closed.
    const QString previous =
        gDB.isOpen() && gDB.driverName() == QLatin1String("QSQLITE") ? gDB.databaseName() : QString();
    if (gDB.isOpen()) {
        gpScene->init();
        closePreviousDatabase(gDB);
    }
    if (QFileInfo::exists(mNetPath)) {
        bool loaded = openFile(gDB, -1);
        // Why the file as it is was not opened (each open clears the failures recorded before).
        const QList<CallDbResult> firstFailures = loaded ? QList<CallDbResult>() : readFailures();
        const QString firstReason = firstFailures.isEmpty() ? QString() : firstFailures.last().errorText;
        // Each header variant is tried on the file renamed into place whole; a failed try
        // puts the bytes back the same way, so the file on disk is never half toggled.
        // A file that opened but whose read failed is no other variant's: none is tried.
        auto toggle = [this](int version) { return NetFileSafety::toggleHeaderSafely(gDB, mNetPath, version); };
        if (!loaded && !mbReadRefused && toggle(0)) {
            loaded = openFile(gDB, -1);
            if (!loaded) {
                toggle(0);
                if (!mbReadRefused && mFile.schemaVersion() == 2 && toggle(1)) {
                    loaded = openFile(gDB, -1);
                    if (!loaded && !mbReadRefused && toggle(0)) {
                        loaded = openFile(gDB, -1);
                        if (!loaded)
                            toggle(0);
                    }
                    if (!loaded)
                        toggle(1);
                }
            }
        }
        if (!loaded && !mbReadRefused) { // a refused read has told the user already
            // Every header variant failed: the reasons of all of them, so that the one of the file
            // as it is (a refusal of its contents) is not hidden behind "not a database" of the
            // variants tried after it.
            QStringList reasons;
            if (!firstReason.isEmpty())
                reasons.append(firstReason);
            const QList<CallDbResult> failures = readFailures();
            if (!failures.isEmpty() && !reasons.contains(failures.last().errorText))
                reasons.append(failures.last().errorText);
            const QString head = QStringLiteral("打开数据文件时发生错误");
            notify(NetworkNotice::Critical, QStringLiteral("错误信息"),
                   reasons.isEmpty() ? failureText(head)
                                     : QStringLiteral("%1( %2 )").arg(head, reasons.join(QStringLiteral("; "))),
                   QMessageBox::Yes, false);
        }
        if (loaded)
            emit forLoadedNetFile();
        else
            reopenPrevious(previous, -1);
        return loaded;
    }
    return false;
}

bool NetworkReader::readServer(long netId)
{
    const ReadFailures collecting(*this);
    const EntryEnd ending{*this};
    mNetPath.clear();
    mNetId = netId;
    const long previous = gDB.isOpen() && gDB.driverName() == QLatin1String("QPSQL") ? gNet.id() : -1;
    if (gDB.isOpen()) {
        // The scene's own empty-out: a plain clear of the toolkit scene would also delete the
        // background and grid items the scene keeps for its whole life. The old links and
        // connectors go after the load (KOVA::openPostgreSql holds them back meanwhile).
        gpScene->initReleasingLater();
        Net::releaseNet();
        // A probe held for this network connected to the same server, database and account as
        // the window's connection: the open keeps that connection rather than connecting again.
        mbKeepServerConnection = !NetFileSafety::takeServerVouch(gDB, mNetId).isEmpty();
        closePreviousDatabase(gDB, mbKeepServerConnection);
    }
    const bool loaded = openFile(gDB, int(mNetId));
    mbKeepServerConnection = false;
    if (!loaded && !mbReadRefused) // a refused read has told the user already
        notify(NetworkNotice::Critical, QStringLiteral("错误信息"), failureText(QStringLiteral("打开数据库时发生错误")),
               QMessageBox::Yes, false);
    if (loaded)
        emit forLoadedNetFile();
    else
        reopenPrevious(QString(), previous);
    return loaded;
}

void NetworkReader::readPlainFile(QSqlDatabase& db, const QString& path, long netId)
{
    const ReadFailures collecting(*this);
    const EntryEnd ending{*this};
    mOpenMode = QStringLiteral("openFileByPath");
    mNetPath = path;
    mNetId = netId;
    if (db.isOpen()) {
        gpScene->init();
        closePreviousDatabase(db);
        mpHooks->setTitleSuffix(QString());
    }
    openFile(db, -1);
}

bool NetworkReader::readForRecover(QSqlDatabase& db, long netId)
{
    if (netId < 0)
        return false;
    const ReadFailures collecting(*this);
    mNetId = netId;
    // A server read says its own end.
    if (mFile.settings().onServer())
        return readServer(netId);
    const EntryEnd ending{*this};
    if (mFile.settings().inFile()) {
        // The network is read from the file open now: it stays the network's file (an empty
        // path would forget where the next Save writes).
        if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
            return false;
        mNetPath = db.databaseName();
        return openFile(db, int(netId));
    }
    return false;
}
