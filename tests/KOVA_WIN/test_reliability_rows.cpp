// Damaged rows of a copy of the shipped crossroads sample opened through the window's open by
// path: every row is either read into the network or named in what the window says (refused
// open, or opened with the rows not read listed), the open leaves the file byte for byte as it
// was, a refused open keeps the network that was open, and a Save after an open that left rows
// unread asks before it drops them (answered No, the file stays as it was).
#include <QAction>
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "GLink.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "NetFileCommands.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetFileScramble.h"
#include "WinIoFixture.h"

namespace rowstest {

using winiotest::RecordingDialogs;
using winiotest::rowsInFile;

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs the statements on the file through a side connection, as damage from outside would.
void damageFile(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
}

// The first column of the first row of a statement on the file.
QVariant valueInFile(const QString& path, const QString& statement)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return value;
}

enum class Outcome { Refused, OpenedWithRowsListed };

struct DamageCase
{
    const char* name;
    QStringList statements;
    Outcome outcome;
    // Each must appear in what the window said.
    QStringList named;
};

std::ostream& operator<<(std::ostream& os, const DamageCase& c)
{
    return os << c.name;
}

const QString kFourthLinkVertex = QStringLiteral("(select rowid from LinkVertex limit 1 offset 3)");

QList<DamageCase> damageCases()
{
    const auto sql = [](const char* text) { return QString::fromLatin1(text); };
    return {
        {"LinkVertexNamesNoLink",
         {QStringLiteral("update LinkVertex set LinkID = -1 where rowid = %1").arg(kFourthLinkVertex)},
         Outcome::OpenedWithRowsListed,
         {QStringLiteral("LinkVertex"), QStringLiteral("-1")}},
        {"VertexKeyMoved",
         {sql("update Vertex set VertexID = 1e9 where rowid = (select min(rowid) from Vertex)")},
         Outcome::OpenedWithRowsListed,
         {QStringLiteral("LinkVertex"), QStringLiteral("VertexID")}},
        {"ConnectorNamesNoLink",
         {sql("update Connector set StartLinkID = 100000 where rowid = (select min(rowid) from Connector)")},
         Outcome::OpenedWithRowsListed,
         {QStringLiteral("Connector"), QStringLiteral("100000")}},
        {"LaneConnectorLaneBeyondTheRange",
         {sql("update LaneConnector set EndLaneID = 9223372036854775807 where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("LaneConnector"), QStringLiteral("EndLaneID")}},
        {"LaneLinkIsText",
         {sql("update Lane set LinkID = 'x' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("'x'")}},
        {"VertexXIsText",
         {sql("update Vertex set X = 'x' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Vertex"), QStringLiteral("X")}},
        // A column the link reader takes without a rule of its own read text as 0, which a save wrote.
        {"LinkStartNodeIsText",
         {sql("update Link set StartNodeID = 'x' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Link"), QStringLiteral("StartNodeID")}},
        {"LinkEndNodeIsABlob",
         {sql("update Link set EndNodeID = x'0102' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Link"), QStringLiteral("EndNodeID")}},
        // The 3D tables: a pillar on a link the network lacks is a row not read (the save asks
        // before it drops it); a value the 3D readers cannot keep refuses the open.
        {"PillarOnAMissingLink",
         {sql("insert into Viable values (1, 'pier', 'type', 987654, 1, 2, 3)")},
         Outcome::OpenedWithRowsListed,
         {QStringLiteral("Viable"), QStringLiteral("987654")}},
        {"FlowerbedWidthIsText",
         {sql("insert into Flowerbed values (1, 10, 'wide', '', 1, 1, 1, 1, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)")},
         Outcome::Refused,
         {QStringLiteral("Flowerbed"), QStringLiteral("Width")}},
        {"RoadSubgradeInfinite",
         {sql("update OpenGlLink set SubgradeThickness = 9e999 where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("OpenGlLink"), QStringLiteral("SubgradeThickness")}},
        {"LaneWidthIsEmpty",
         {sql("update Lane set Width = '' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("Width")}},
        {"LaneWidthIsInfinite",
         {sql("update Lane set Width = 9e999 where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("Width")}},
        {"LimitSpeedIsText",
         {sql("update Link set LimitSpeed = 'x' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("Link"), QStringLiteral("LimitSpeed")}},
        {"LaneCountZero",
         {sql("update Link set laneNumber = 0 where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("laneNumber")}},
        {"LaneCountText",
         {sql("update Link set laneNumber = 'abc' where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("laneNumber")}},
        {"LaneCountNotWhole",
         {sql("update Link set laneNumber = 2.5 where rowid = 1")},
         Outcome::Refused,
         {QStringLiteral("laneNumber"), QStringLiteral("2.5")}},
        {"ConnectorExtensionHuge",
         {sql("update Connector set ext1 = 1e308 where ConnID = 5")},
         Outcome::Refused,
         {QStringLiteral("Connector"), QStringLiteral("ext1")}},
        {"ConnectorExtensionInfinite",
         {sql("update Connector set ext2 = 9e999 where ConnID = 5")},
         Outcome::Refused,
         {QStringLiteral("ext2")}},
        {"ScaleHuge",
         {sql("update Configuration set scale = 1e9")},
         Outcome::Refused,
         {QStringLiteral("Configuration"), QStringLiteral("scale")}},
        {"ScaleNegative", {sql("update Configuration set scale = -1")}, Outcome::Refused, {QStringLiteral("scale")}},
        {"NoLinkTable", {sql("drop table Link")}, Outcome::Refused, {QStringLiteral("Link")}},
        {"NoLaneTable", {sql("drop table Lane")}, Outcome::Refused, {QStringLiteral("Lane")}},
        // Tables a reader selects from while it reads links, lanes and connectors.
        {"NoNodeTable", {sql("drop table Node")}, Outcome::Refused, {QStringLiteral("Node")}},
        {"NoVehicleTypeTable", {sql("drop table VehicleType")}, Outcome::Refused, {QStringLiteral("VehicleType")}},
        {"NoLaneClosureTable",
         {sql("drop table LaneLimitVehicle")},
         Outcome::Refused,
         {QStringLiteral("LaneLimitVehicle")}},
        {"NoConnectorClosureTable",
         {sql("drop table ConnectorLimitVehicle")},
         Outcome::Refused,
         {QStringLiteral("ConnectorLimitVehicle")}},
        {"NoVersionTable", {sql("drop table DbVersion")}, Outcome::Refused, {QStringLiteral("DbVersion")}},
        // Columns a reader names (a key, a reference it joins by, an order), which the open's upgrade
        // does not add back.
        {"NoVertexPlaceColumn",
         {sql("alter table LinkVertex drop column Num")},
         Outcome::Refused,
         {QStringLiteral("LinkVertex"), QStringLiteral("Num")}},
        {"NoLaneSerialNumberColumn",
         {sql("alter table Lane drop column SerialNumber")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("SerialNumber")}},
        {"NoDetectorLinkColumn",
         {sql("alter table VehicleQueueCounter drop column roadID")},
         Outcome::Refused,
         {QStringLiteral("VehicleQueueCounter"), QStringLiteral("roadID")}},
        {"NoLaneLinkColumn",
         {sql("create table LaneCopy as select LaneID, SerialNumber, Width, ExpectTravelDirection, ActionType, "
              "centerLinePointsJson, leftBreakPointsJson, rightBreakPointsJson, otherAttrsJson, emergencyLane from "
              "Lane"),
          sql("drop table Lane"), sql("alter table LaneCopy rename to Lane")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("LinkID")}},
        {"NoVehicleTypeKeyColumn",
         {sql("create table TypeCopy as select vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, "
              "maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity "
              "from VehicleType"),
          sql("drop table VehicleType"), sql("alter table TypeCopy rename to VehicleType")},
         Outcome::Refused,
         {QStringLiteral("VehicleType"), QStringLiteral("vehicleTypeCode")}},
        {"NoLaneChangeLocationColumn",
         {sql("alter table LaneLimitChange drop column location")},
         Outcome::Refused,
         {QStringLiteral("LaneLimitChange"), QStringLiteral("location")}},
        // The network's own id, by which the open chooses the network.
        {"NetIdIsText",
         {sql("update Net set NetId = 'x'")},
         Outcome::Refused,
         {QStringLiteral("Net"), QStringLiteral("'x'")}},
        {"NetIdNotWhole",
         {sql("update Net set NetId = 1.5")},
         Outcome::Refused,
         {QStringLiteral("Net"), QStringLiteral("1.5")}},
        {"NetIdNegative",
         {sql("update Net set NetId = -1")},
         Outcome::Refused,
         {QStringLiteral("Net"), QStringLiteral("-1")}},
        {"LaneCounterBeyondTheRange",
         {sql("delete from Lane"), sql("update IDGenerater set ID = 9223372036854775807 where TableName = 'Lane'")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("9223372036854775807")}},
        // The first counter the lanes made from the lane counts could not continue.
        {"LaneCounterAtTheBound",
         {sql("delete from Lane"), sql("update IDGenerater set ID = 9007199254740992 where TableName = 'Lane'")},
         Outcome::Refused,
         {QStringLiteral("Lane"), QStringLiteral("9007199254740992")}},
    };
}

// The window with a copy of the sample at mPath, opened by path as the open entry points do.
class RowsWindowTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        const QString folder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("rows"));
        QDir().mkpath(folder);
        mPath = folder + QStringLiteral("/c.kova");
        QFile::remove(mPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
        QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        gpKovaInterface = nullptr;
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }
    void open()
    {
        mDialogs.mlRequests.clear();
        QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath));
    }
    bool opened() const { return gDB.isOpen() && gDB.databaseName() == mPath && !gpScene->mlGLink.isEmpty(); }
    QString said() const { return mDialogs.texts().join(QLatin1Char('|')); }

    RecordingDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
    QString mPath;
};

class ReliabilityRowsTest : public RowsWindowTest, public testing::WithParamInterface<DamageCase>
{};

TEST_P(ReliabilityRowsTest, DamagedRowIsNamedTheOpenWritesNothingAndNoSaveDropsItUnasked)
{
    const DamageCase& c = GetParam();
    // A sound network is open when the damaged one is opened: a refused open keeps it.
    const QString sound = QFileInfo(mPath).absolutePath() + QStringLiteral("/sound.kova");
    QFile::remove(sound);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), sound));
    QFile::setPermissions(sound, QFile::ReadOwner | QFile::WriteOwner);
    mDialogs.mlRequests.clear();
    QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, sound));
    ASSERT_EQ(gDB.databaseName(), sound) << said().toStdString();
    const int soundLinks = gpScene->mlGLink.size();
    ASSERT_GT(soundLinks, 0);

    damageFile(mPath, c.statements);
    const QByteArray before = fileHash(mPath);
    const int links = std::max(0, rowsInFile(mPath, QStringLiteral("Link")));

    open();
    EXPECT_EQ(fileHash(mPath), before) << "the open changed the file";
    for (const QString& name : c.named)
        EXPECT_TRUE(said().contains(name)) << name.toStdString() << " in: " << said().toStdString();
    if (c.outcome == Outcome::Refused) {
        EXPECT_FALSE(opened()) << said().toStdString();
        EXPECT_TRUE(gDB.isOpen());
        EXPECT_EQ(gDB.databaseName(), sound);
        EXPECT_EQ(gpScene->mlGLink.size(), soundLinks);
        return;
    }
    ASSERT_TRUE(opened()) << said().toStdString();
    ASSERT_FALSE(NetFileCommands::unreadRows().isEmpty());

    // Save asks (the rows not read would be dropped); answered No, nothing is written.
    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    ASSERT_FALSE(mDialogs.mlRequests.isEmpty());
    EXPECT_EQ(mDialogs.mlRequests.first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(mDialogs.mlRequests.first().text.contains(QString::number(NetFileCommands::unreadRows().size())))
        << mDialogs.mlRequests.first().text.toStdString();
    EXPECT_FALSE(NetFileCommands::lastSaveOutcome().saved);
    EXPECT_EQ(fileHash(mPath), before);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), links);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReliabilityRowsTest, testing::ValuesIn(damageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Files of the earlier layouts, which the open upgrades in place before it reads a row: a version
// before 5, and the toggled headers of the two oldest generations (the second's key, the first's,
// both on top of each other). The sample is given the layout's version row, then its header keys.
struct EarlierLayout
{
    const char* name;
    int version;
    QStringList keys;
};

std::ostream& operator<<(std::ostream& os, const EarlierLayout& l)
{
    return os << l.name;
}

// Made when the cases are listed, after the layer's keys are (not while statics are made).
QList<EarlierLayout> earlierLayouts()
{
    return {
        {"Version4", 4, {}},
        {"Version3", 3, {}},
        {"Version2Toggled", 2, {NetFileScramble::key1Version2()}},
        {"Version2ToggledWithTheFirstKey", 2, {NetFileScramble::key1()}},
        {"Version2ToggledTwice", 2, {NetFileScramble::key1(), NetFileScramble::key1Version2()}},
    };
}

class ReliabilityEarlierLayoutTest : public RowsWindowTest, public testing::WithParamInterface<EarlierLayout>
{
protected:
    void toEarlierLayout(const QStringList& damage)
    {
        const EarlierLayout& layout = GetParam();
        damageFile(mPath, QStringList(damage)
                              << QStringLiteral("update DbVersion set versionId = %1").arg(layout.version));
        QSqlDatabase none;
        for (const QString& key : layout.keys)
            ASSERT_TRUE(NetFileScramble::toggle(mPath, key));
    }
    void openSoundNetwork()
    {
        mSound = QFileInfo(mPath).absolutePath() + QStringLiteral("/sound.kova");
        QFile::remove(mSound);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mSound));
        QFile::setPermissions(mSound, QFile::ReadOwner | QFile::WriteOwner);
        mDialogs.mlRequests.clear();
        QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mSound));
        ASSERT_EQ(gDB.databaseName(), mSound) << said().toStdString();
    }
    QString mSound;
};

// A damaged row of such a file is found before anything of the open network is given up: the box
// names it, the network that was open stays open, and the file is not touched (neither upgraded nor
// its header made plain). The same file without the damage still opens without a word.
TEST_P(ReliabilityEarlierLayoutTest, ADamagedRowIsRefusedBeforeTheOpenNetworkIsGivenUpAndASoundFileOpens)
{
    const struct
    {
        const char* damage;
        QStringList named;
    } damages[] = {
        {"update Connector set ext1 = 1e308 where ConnID = 5", {QStringLiteral("Connector"), QStringLiteral("ext1")}},
        {"update Lane set Width = 'x' where rowid = 1", {QStringLiteral("Lane"), QStringLiteral("Width")}},
        {"update Link set laneNumber = 'abc' where rowid = 1", {QStringLiteral("laneNumber")}},
        {"drop table Lane", {QStringLiteral("Lane")}},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.damage);
        openSoundNetwork();
        const int soundLinks = gpScene->mlGLink.size();
        const long soundFirst = gpScene->mlGLink.isEmpty() ? -1 : gpScene->mlGLink.first()->id();
        QFile::remove(mPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
        QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
        toEarlierLayout({QString::fromLatin1(d.damage)});
        const QByteArray before = fileHash(mPath);

        open();
        EXPECT_TRUE(said().contains(QStringLiteral("路网未打开；当前路网保持不变"))) << said().toStdString();
        for (const QString& name : d.named)
            EXPECT_TRUE(said().contains(name)) << name.toStdString() << " in: " << said().toStdString();
        EXPECT_TRUE(gDB.isOpen());
        EXPECT_EQ(gDB.databaseName(), mSound);
        ASSERT_EQ(gpScene->mlGLink.size(), soundLinks);
        EXPECT_EQ(gpScene->mlGLink.first()->id(), soundFirst);
        EXPECT_EQ(fileHash(mPath), before) << "the refused open changed the file";
    }

    QFile::remove(mPath);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
    QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
    const int links = rowsInFile(mPath, QStringLiteral("Link"));
    toEarlierLayout({});
    open();
    EXPECT_TRUE(opened()) << said().toStdString();
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << said().toStdString();
    EXPECT_EQ(gpScene->mlGLink.size(), links);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReliabilityEarlierLayoutTest, testing::ValuesIn(earlierLayouts()),
                         [](const testing::TestParamInfo<EarlierLayout>& info) { return info.param.name; });

class ReliabilityRowsSoundTest : public ReliabilityRowsTest
{};

// The sample as shipped opens without a word and without a change to the file; so do its links
// alone without lane rows (their lanes are made from the lane counts, with ids counted in
// memory), and their Save then stores the lanes and whole-number counters.
TEST_F(ReliabilityRowsSoundTest, SoundFilesOpenSilentlyAndUnchanged)
{
    for (bool withoutLanes : {false, true}) {
        SCOPED_TRACE(withoutLanes ? "without lane rows" : "as shipped");
        if (withoutLanes)
            damageFile(mPath, {QStringLiteral("delete from LaneConnector"), QStringLiteral("delete from Connector"),
                               QStringLiteral("delete from Lane")});
        const QByteArray before = fileHash(mPath);
        open();
        EXPECT_TRUE(opened());
        EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << said().toStdString();
        EXPECT_TRUE(NetFileCommands::unreadRows().isEmpty());
        EXPECT_EQ(fileHash(mPath), before);
    }
    mWindow->form().actionSave->trigger();
    EXPECT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();
    EXPECT_GT(rowsInFile(mPath, QStringLiteral("Lane")), 0);
    EXPECT_EQ(
        valueInFile(mPath, QStringLiteral("select count(*) from IDGenerater where typeof(ID) <> 'integer'")).toInt(),
        0);
}

// Every table of the sample dropped in turn, each from a copy of its own, while the network
// opened last is open: the open either shows the damaged network or refuses it with that network
// kept. What only a reader would find once the scene was emptied (a table it selects from, the
// read then refused whole) must be found before: no table may cost the user the open network.
TEST_F(RowsWindowTest, NoTableMissingFromTheFileCostsTheOpenNetwork)
{
    QStringList tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tables"));
        db.setDatabaseName(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name")));
        while (query.next())
            tables << query.value(0).toString();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tables"));
    ASSERT_GT(tables.size(), 100);

    const QString folder = QFileInfo(mPath).absolutePath();
    open();
    ASSERT_TRUE(opened()) << said().toStdString();
    QStringList lost;
    QStringList changed;
    for (const QString& table : qAsConst(tables)) {
        const QString openBefore = gDB.databaseName();
        const int linksBefore = gpScene->mlGLink.size();
        const QString path = QStringLiteral("%1/without-%2.kova").arg(folder, table);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        damageFile(path, {QStringLiteral("drop table %1").arg(table)});
        const QByteArray before = fileHash(path);
        mDialogs.mlRequests.clear();
        QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
        const bool openedIt = gDB.isOpen() && gDB.databaseName() == path && !gpScene->mlGLink.isEmpty();
        const bool kept = gDB.isOpen() && gDB.databaseName() == openBefore && gpScene->mlGLink.size() == linksBefore;
        if (!openedIt && !kept) {
            lost << QStringLiteral("%1 (%2)").arg(table, said());
            open();
            ASSERT_TRUE(opened()) << said().toStdString();
        }
        // A refused open writes nothing (an open that goes on may give the file the tables its
        // upgrade makes).
        if (!openedIt && fileHash(path) != before)
            changed << table;
    }
    EXPECT_TRUE(lost.isEmpty()) << "the open network was lost for: " << lost.join(QLatin1String("\n")).toStdString();
    EXPECT_TRUE(changed.isEmpty()) << "the refused open changed the file for: "
                                   << changed.join(QLatin1Char(' ')).toStdString();
}

// A failure no probe can foresee, met once the network that was open is closed: the file is cut
// short in the middle of the read (its links built, the rest not yet read), as a disk that stops
// answering leaves a read. The open is refused whole, and the network that was open is read
// again from its file, the user told so: a Save then writes it where it was. When that was the
// very file being opened, nothing is open, and the user hears that too.
TEST_F(RowsWindowTest, AnOpenThatFailsMidwayReadsTheNetworkThatWasOpenAgain)
{
    struct Case
    {
        const char* name;
        bool sameFile;
    };
    const Case cases[] = {{"another file was open", false}, {"the same file was open", true}};
    struct HookReset
    {
        ~HookReset() { NetFileSafety::setKillHook({}); }
    } hookReset;
    const QString other = QFileInfo(mPath).absolutePath() + QStringLiteral("/other.kova");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& path : {mPath, other}) {
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString previous = c.sameFile ? mPath : other;
        mDialogs.mlRequests.clear();
        QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, previous));
        ASSERT_EQ(gDB.databaseName(), previous) << said().toStdString();
        const winiotest::NetworkCounts before = winiotest::sceneCounts();
        ASSERT_GT(before.links, 0);
        ASSERT_GT(before.connectors, 0);

        int cuts = 0;
        NetFileSafety::setKillHook([this, &cuts](int point) {
            if (point == NetFileSafety::OpenLinksBuilt && cuts++ == 0)
                QFile::resize(mPath, 4096); // the first page only
        });
        open();
        NetFileSafety::setKillHook({});
        ASSERT_GE(cuts, 1);
        EXPECT_TRUE(said().contains(QStringLiteral("读取路网时数据库报告错误，路网未打开"))) << said().toStdString();
        if (!c.sameFile) {
            EXPECT_TRUE(said().contains(QStringLiteral("之前的路网已重新打开：%1").arg(QDir::toNativeSeparators(other))))
                << said().toStdString();
            EXPECT_EQ(gDB.databaseName(), other);
            EXPECT_EQ(winiotest::sceneCounts(), before);
            EXPECT_TRUE(mWindow->windowTitle().endsWith(other)) << mWindow->windowTitle().toStdString();
            const QByteArray stored = fileHash(other);
            mDialogs.mlRequests.clear();
            mWindow->form().actionSave->trigger();
            EXPECT_TRUE(NetFileCommands::lastSaveOutcome().saved) << said().toStdString();
            EXPECT_NE(fileHash(other), stored); // its log row, at least
            EXPECT_EQ(rowsInFile(other, QStringLiteral("Link")), before.links);
        } else {
            EXPECT_TRUE(said().contains(QStringLiteral("之前的路网“%1”也未能重新打开").arg(QDir::toNativeSeparators(mPath))))
                << said().toStdString();
            EXPECT_FALSE(gDB.isOpen());
            EXPECT_TRUE(gpScene->mlGLink.isEmpty());
            EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
        }
    }
}

} // namespace rowstest
