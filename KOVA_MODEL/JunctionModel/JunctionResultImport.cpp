/*
 * Rebuilds junctions and turns from the per-turn CSV files of earlier runs, so that their values
 * can be shown without the network. Adding or releasing a folder loads all chosen folders again,
 * and each successful match of a folder path replaces what the one before it left, so the last one
 * decides the content. Junctions are recognised by the file names alone and get fresh ids; the
 * rows then fill each turn's indicator history. The object owns the raw GJunction pointers and
 * deletes them at each reload and in its destructor.
 */
#include "JunctionResultImport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QtDebug>

#include "GJunction.h"
#include "JunctionRecords.h"
#include "JunctionResultFiles.h"
#include "KovaCsv.h"
#include "KovaDialogService.h"

namespace {
// Has to equal the prefix the result writer puts before its turn files.
const QString kAggregatePrefix = QStringLiteral("节点_集计数据_");

// Sorting by name makes the order of data items and the numbering of junctions repeatable between
// loads.
QStringList csvFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
}

// A field as a value: empty and "nan" are 0; false for any other text that is no number.
bool fieldValue(const QString& field, double& value)
{
    if (field.isEmpty() || field == QLatin1String("nan")) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = field.toDouble(&ok);
    return ok;
}
} // namespace

JunctionResultImport::~JunctionResultImport()
{
    clearJunctions();
}

void JunctionResultImport::clearJunctions()
{
    // Deleting leaves the map full of dangling pointers, so it is emptied at once. Pointers handed
    // out through junctions() end here as well.
    qDeleteAll(mmJunctions);
    mmJunctions.clear();
}

bool JunctionResultImport::addFolder(const QString& folder)
{
    bool hasAggregates = false;
    for (const QString& name : csvFiles(folder))
        hasAggregates = hasAggregates || name.contains(kAggregatePrefix);
    if (!hasAggregates) {
        KovaDialogService::instance()->warning(nullptr, QStringLiteral("提示信息"),
                                               QStringLiteral("所选文件夹没有节点_集计数据，请检查路径是否正确"));
        return false;
    }
    if (mlResultFolders.contains(folder))
        return false;
    mlResultFolders.append(folder);
    reloadResultFolders();
    return true;
}

void JunctionResultImport::releaseFolder(const QString& folder)
{
    mlResultFolders.removeAll(folder);
    reloadResultFolders();
}

void JunctionResultImport::reloadResultFolders()
{
    // Emptied before the loop, so that nothing remains on show once the last folder has been
    // released.
    mlDataItems.clear();
    clearJunctions();
    for (const QString& folder : qAsConst(mlResultFolders))
        loadResultFolder(folder);
}

void JunctionResultImport::loadResultFolder(const QString& folder)
{
    // Captures the network name from the parent folder: "/out/city.kova/run1" gives "city".
    static const QRegularExpression networkPattern(QStringLiteral("/([^/]+)\\.kova/[^/]+$"));
    // "节点_集计数据_A_东左(ID7).csv" gives "A" and "东左(ID7)". A junction's intensity file shares the
    // prefix but has no "(ID" part, so it does not match and is passed over.
    static const QRegularExpression filePattern(QStringLiteral("节点_集计数据_([^_]+)_([^\\(]+\\(ID\\d+\\))\\.csv"));
    static const QRegularExpression idPattern(QStringLiteral("\\(ID(\\d+)\\)"));
    QString path = folder;
    // The network pattern ends at a folder name, so trailing slashes would defeat it. The size
    // test leaves a lone "/" as it is.
    while (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    const QRegularExpressionMatch network = networkPattern.match(path);
    if (!network.hasMatch()) {
        qDebug() << "No match found for junction identifier";
        return;
    }
    msNetworkName = network.captured(1);
    qDebug() << "Extracted junction identifier:" << msNetworkName;
    clearJunctions();
    mhDataItemKeys.clear();
    mlDataItems.clear();
    mSkippedLines = 0;
    QHash<QString, int> junctionIds;
    // Column -> indicator id.
    static const int kIndicators[] = {0, 0, 0, 8, 1, 2, 7, 3, 4};
    for (const QString& fileName : csvFiles(path)) {
        const QRegularExpressionMatch match = filePattern.match(fileName);
        if (!match.hasMatch())
            continue;
        const QString junctionName = match.captured(1);
        const QString turnText = match.captured(2);
        const QString item = junctionName + QLatin1Char('_') + turnText;
        qDebug() << fileName;
        mlDataItems.append(item);
        // The first character is the direction and the rest up to the bracket the turn type:
        // "东左(ID7)" is split into "东" and "左".
        const int direction = turnDirectionId(turnText.left(1));
        const int turnType = turnDirectionId(turnText.mid(1, turnText.indexOf(QLatin1Char('(')) - 1));
        if (!junctionIds.contains(junctionName)) {
            // Ids are given out as 1, 2, 3 in file order and are unrelated to those the junctions
            // have in their network. Files with the same junction name share one junction.
            const int id = mmJunctions.isEmpty() ? 1 : mmJunctions.lastKey() + 1;
            auto* junction = new GJunction(id);
            junction->junctionData->name = junctionName;
            mmJunctions.insert(id, junction);
            junctionIds.insert(junctionName, id);
        }
        GJunction* junction = mmJunctions.value(junctionIds.value(junctionName));
        const QRegularExpressionMatch idMatch = idPattern.match(fileName);
        if (!idMatch.hasMatch()) {
            qDebug() << "No match found,strFilename:" << fileName;
            continue;
        }
        bool ok = false;
        int turnId = idMatch.captured(1).toInt(&ok);
        if (!ok) {
            qDebug() << "Conversion to int failed,strFilename:" << fileName;
            turnId = 0;
        }
        JunctionData& data = *junction->junctionData;
        if (!data.mTurnConnectors.contains(turnId)) {
            auto turn = QSharedPointer<TurnInfo>::create();
            turn->nTurnningID = turnId;
            turn->turnKey = qMakePair(direction, turnType);
            turn->turnResult = newEvaluationResult();
            data.mTurnConnectors.insert(turnId, turn);
            // Empty results for the approach and the turn type; the rows read below go into the
            // turn's own result only.
            data.hApproachResults.insert(direction, newEvaluationResult());
            data.hTurnResults.insert(qMakePair(direction, turnType), newEvaluationResult());
        }
        mhDataItemKeys.insert(item, qMakePair(junction->junctionData->id, turnId));
        QFile file(path + QLatin1Char('/') + fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream stream(&file);
        stream.setCodec(junctionResultCodec());
        // Records as the writers put them (KovaCsv): a quoted field keeps its commas.
        QList<QStringList> records = KovaCsv::records(stream.readAll());
        if (!records.isEmpty())
            records.removeFirst();
        JunctionEvaluationResult& result = *data.mTurnConnectors.value(turnId)->turnResult;
        for (const QStringList& fields : qAsConst(records)) {
            if (fields.size() == 1 && fields.first().isEmpty())
                continue; // an empty line
            // Indexed by file column. Column 0, the period number, is never converted, so text
            // there does not make a row invalid.
            double values[9] = {};
            bool valid = fields.size() >= 9;
            for (int column = 1; valid && column < 9; ++column)
                valid = fieldValue(fields.at(column), values[column]);
            // The whole row is dropped before anything is appended, which keeps the six histories
            // equally long and their entries aligned by interval.
            if (!valid) {
                ++mSkippedLines;
                continue;
            }
            result.time = values[2];
            // The file counts the vehicles of each interval ("车辆数(n)"); the charts draw flows in
            // veh/h, as their axis says, so the count becomes a rate over the interval's length.
            const double seconds = values[2] - values[1];
            // 25 vehicles between 300 s and 600 s become 25 * 3600 / 300 = 300 veh/h. Where both
            // times are equal the count stays, which avoids a division by zero.
            if (seconds > 0)
                values[4] *= 3600.0 / seconds;
            // The reverse of the writer's kColumns: column 3 goes to indicator 8, column 4 to 1,
            // column 5 to 2, and so on.
            for (int column = 3; column < 9; ++column)
                result.hIndicatorHistory[kIndicators[column]].append(values[column]);
        }
    }
    // One message for the whole folder, after all its files, instead of one per bad row.
    if (mSkippedLines > 0)
        KovaDialogService::instance()->warning(
            nullptr, QStringLiteral("提示信息"),
            QStringLiteral("%1 行结果数据字段不全或不是数字，已跳过。").arg(mSkippedLines));
}
